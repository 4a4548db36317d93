// The objects of the detail whose content can be taller than they are, measured before the
// detail prints: text and picture fields in their rows, subforms by their records, and the plug-in
// areas that say they grow.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "forms/drawing/form_drawing.h"
#include "forms/runtime/objects/object_tests.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/text_edit.h"
#include "print/area_printing.h"
#include "print/records/records_printer.h"

namespace kz::record_printing {
namespace {

// A picture taller than its field prints in rows of this height.
constexpr int kPictureRowHeight = 16;

// A picture field in rows, the last one as high as what is left.
GrowingObject GrowingPicture(Handle object, const RecordBuffer& record) {
    const FieldObject& field = ObjectAs<FieldObject>(object);
    GrowingObject grown{.object = object, .growth = Growth::Picture};
    const int height = PictureFrame(GetRecordFieldHandle(record, field.field)).Height();
    for (int done = 0; done < height; done += kPictureRowHeight) {
        grown.lineHeights.push_back(std::min(kPictureRowHeight, height - done));
    }
    return grown;
}

// A subform's height before its records print: its header and first break area, and the detail
// of each subrecord as the form draws it (a related table's records are not counted ahead).
GrowingObject MeasuredSubform(Handle object, const SubformSource& source,
                              const RecordBuffer& record) {
    GrowingObject grown{.object = object, .growth = Growth::Subform};
    const FormAreas areas(source.entry->markers);
    grown.lineHeights.push_back(areas.header.Height());
    if (source.subtableField != 0) {
        const size_t rows = GetSubrecords(record, source.subtableField).size();
        grown.lineHeights.insert(grown.lineHeights.end(), rows, areas.detail.Height());
    }
    if (!areas.breaks.empty()) grown.lineHeights.push_back(areas.breaks.front().Height());
    return grown;
}

// The text height of a field's value as the field draws it: its rows, a line each.
std::optional<GrowingObject> MeasureObjectContent(Handle object, const RecordBuffer& record) {
    const FieldObject& field = ObjectAs<FieldObject>(object);
    const FieldValue value = GetRecordFieldValue(record, field.field);
    const std::string text = FieldValueDisplayText(value, FieldType::Text, field.format);
    const ScopedTextState textState;
    toolbox::SetTextFont(field.font);
    toolbox::SetTextSize(field.size);
    toolbox::SetTextFace(field.style);
    const TextEditHandle edit = toolbox::TextEditStyleNew(field.rect, field.rect);
    if (edit == nullptr) return std::nullopt;
    toolbox::TextEditSetText(text, edit);
    GrowingObject grown{object, {}};
    for (int line = 1; line <= (*edit)->lineCount; ++line) {
        grown.lineHeights.push_back(toolbox::TextEditGetHeight(line, line, edit));
    }
    toolbox::TextEditDispose(edit);
    return grown;
}

}  // namespace

SubformSource FindSubformSource(const FieldArray& fields, Handle object) {
    const auto& list = ObjectAs<IncludedListObject>(object);
    SubformSource source;
    if (list.table > 0 && fields.HasField(list.table) &&
        fields.Field(list.table).type == FieldType::Subtable) {
        source.fields = fields.Field(list.table).subtable.get();
        source.subtableField = list.table;
    } else if (list.table < 0 && IsTableNumber(-list.table)) {
        source.relatedTable = static_cast<TableNumber>(-list.table);
        source.fields = &TableFields(source.relatedTable);
    }
    if (source.fields == nullptr || source.fields->formList == nullptr) return {};
    const TableFormList& forms = *source.fields->formList;
    source.entry = forms.Find(FindIncludedFormByName(list.listFormName, 0, forms));
    return source.entry != nullptr ? source : SubformSource{};
}

bool RecordsPrinter::AreaGrows(Handle area) {
    const auto asked = std::ranges::find(areaGrowth_, area, &std::pair<Handle, bool>::first);
    if (asked != areaGrowth_.end()) return asked->second;
    const bool grows = AreaGrowsWhenPrinted(area);
    areaGrowth_.emplace_back(area, grows);
    return grows;
}

Rect RecordsPrinter::AreaOnPage(Handle area, int top, int bottom) const {
    const Rect& rect = ObjectOf(area).rect;
    return {static_cast<int16_t>(top), static_cast<int16_t>(left_ + rect.left),
            static_cast<int16_t>(bottom),
            static_cast<int16_t>(std::min<int>(right_, left_ + rect.right))};
}

// The rows that a growing area says it has to print, the last one as high as what is left.
GrowingObject RecordsPrinter::MeasurePluginArea(Handle area) {
    GrowingObject grown{.object = area, .growth = Growth::PluginArea};
    const int room = UsableHeight() - ReservedBottom();
    const int height = PluginAreaHeightLeft(area, AreaOnPage(area, page_.position, room));
    for (int done = 0; done < height; done += kAreaPrintRowHeight) {
        grown.lineHeights.push_back(std::min(kAreaPrintRowHeight, height - done));
    }
    return grown;
}

// The objects of the detail whose content is taller than they are, with the heights of their
// rows: text and picture fields, subforms, whose records always print, and the plug-in areas that
// grow.
std::vector<GrowingObject> RecordsPrinter::GrowingObjects() {
    std::vector<GrowingObject> growing;
    const RecordPtr record = Record();
    if (record == nullptr) return growing;
    const ScopedPort page(page_.port);
    const auto inDetail = [&](const FormObject& shape) {
        return shape.hidden == 0 && shape.rect.top >= areas_.detail.top &&
               shape.rect.top < areas_.detail.bottom;
    };
    for (Handle object = GetPageObjects(form_, 1); object != nullptr;
         object = ObjectOf(object).next) {
        const FormObject& shape = ObjectOf(object);
        if (!inDetail(shape)) continue;
        if (IsPluginAreaObject(object)) {
            if (AreaGrows(object)) growing.push_back(MeasurePluginArea(object));
            continue;
        }
        if (shape.kind == FormObjectKind::IncludedList) {
            const SubformSource source = FindSubformSource(fields_, object);
            if (source.entry != nullptr) {
                growing.push_back(MeasuredSubform(object, source, *record));
            }
            continue;
        }
        if (shape.kind != FormObjectKind::Field) continue;
        const auto& field = static_cast<const FieldObject&>(shape);
        if (field.table != 0 || !fields_.HasField(field.field)) continue;
        const FieldType type = fields_.Field(field.field).type;
        std::optional<GrowingObject> grown;
        if (type == FieldType::Picture) {
            grown = GrowingPicture(object, *record);
        } else if (type == FieldType::Text) {
            grown = MeasureObjectContent(object, *record);
        }
        if (grown && grown->ContentHeight() > field.rect.Height()) {
            growing.push_back(std::move(*grown));
        }
    }
    static_cast<void>(GetPageObjects(form_, 0));
    std::ranges::sort(growing, {},
                      [](const GrowingObject& g) { return ObjectOf(g.object).rect.top; });
    return growing;
}

// The detail's height with its growing objects at the height of their content.
int RecordsPrinter::MeasureRecordDetail(const std::vector<GrowingObject>& growing) const {
    int height = areas_.detail.Height();
    for (const GrowingObject& grown : growing) {
        height += grown.ContentHeight() - ObjectOf(grown.object).rect.Height();
    }
    return height;
}

}  // namespace kz::record_printing
