// Records printed through a table's output form. The form's markers cut it into areas, from the
// top: the page header, the break headers of the levels, the detail, the break areas, the footer.
// The header begins every page and the footer ends it at the same distance from the bottom; each
// record prints its detail; when the value of a sort level changes, the break areas of the levels
// that closed print their subtotals, deepest first.
//
// Every area runs the object methods and the form method with its event before its objects are
// drawn, so methods compute what the area shows. Methods can yield, and so does everything here.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "db/engine/queries/relations.h"
#include "db/engine/records/current_record.h"
#include "db/engine/records/record_buffer.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/table_state.h"
#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "debugger/process_hooks.h"
#include "forms/drawing/field_values.h"
#include "forms/drawing/form_drawing.h"
#include "forms/drawing/object_values.h"
#include "forms/form_loader.h"
#include "forms/form_object.h"
#include "forms/form_process_state.h"
#include "forms/runtime/events/form_event.h"
#include "forms/runtime/events/object_methods.h"
#include "forms/runtime/events/running_events.h"
#include "forms/runtime/objects/object_setup.h"
#include "forms/runtime/objects/object_tests.h"
#include "language/call_frames.h"
#include "language/errors.h"
#include "language/runtime/break_totals.h"
#include "language/runtime/method_context.h"
#include "language/runtime/methods.h"
#include "language/text/collation.h"
#include "language/values/operators.h"
#include "language/variables/variable_access.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/printing.h"
#include "platform/toolbox/text_edit.h"
#include "print/area_printing.h"
#include "print/break_printing.h"
#include "print/form_printing.h"
#include "print/print_job.h"
#include "print/print_process_state.h"
#include "print/printer_reservation.h"
#include "print/process_hooks.h"
#include "shell/processes/process_record.h"
#include "shell/shims/printing.h"

namespace kz {
namespace {

// The right edge of every printed area: the whole width of any page.
constexpr int16_t kAreaRight = 30000;
// Texts of sort levels are told apart by this many characters, as the sort does.
constexpr size_t kComparedTextLength = 80;

// A band of the form, from one marker to the next.
struct Area {
    int16_t top = 0;
    int16_t bottom = 0;

    int16_t Height() const { return static_cast<int16_t>(std::max(0, bottom - top)); }
};

// The areas of an output form, by its markers.
struct FormAreas {
    Area header;
    std::vector<Area> breakHeaders;  // [k - 1] for level k
    Area detail;
    std::vector<Area> breaks;  // A1 .. An from the top
    Area footer;

    explicit FormAreas(const FormMarkers& markers) {
        header = {0, markers.headerBottom};
        int16_t top = markers.headerBottom;
        for (const int16_t bottom : markers.breakHeaders) {
            breakHeaders.push_back({top, bottom});
            top = bottom;
        }
        detail = {top, markers.detailBottom};
        top = markers.detailBottom;
        std::vector<int16_t> breakMarkers = markers.breaks;
        if (breakMarkers.empty() && markers.breakBottom > markers.detailBottom) {
            breakMarkers.push_back(markers.breakBottom);
        }
        for (const int16_t bottom : breakMarkers) {
            breaks.push_back({top, bottom});
            top = bottom;
        }
        footer = {top, std::max(top, markers.footerBottom)};
    }

    // The break area of a level: A(n - level), the first for the levels n - 1 and deeper, and the
    // last (just above the footer) for the grand totals of level 0.
    std::optional<Area> BreakArea(int level) const {
        if (breaks.empty()) return std::nullopt;
        const int index = std::max(1, static_cast<int>(breaks.size()) - level);
        return breaks[index - 1];
    }
};

// An area that never says it is done stops after this much of the page's height, some thousand
// pages, so that a faulty package cannot print without end.
constexpr int kMostPrintedAreaHeight = 1 << 20;
// A picture taller than its field prints in rows of this height.
constexpr int kPictureRowHeight = 16;
// The display format that draws a picture at its own size from its field's top left corner, and
// the one that draws it as it is, which slices keep.
constexpr int kPictureAtItsSize = 4;
constexpr int kPictureAsItIs = 3;

// An object of the detail whose content can be taller than it is: a text or picture field, with
// the heights of the rows of its content (the lines of a text, slices of a picture), a subform,
// which prints the records of a subtable or a related table through a form of their own, or a
// plug-in area that asked to grow, with the rows that it said it would print.
enum class Growth : uint8_t { Text, Picture, Subform, PluginArea };

struct GrowingObject {
    Handle object = nullptr;
    std::vector<int> lineHeights;
    Growth growth = Growth::Text;

    int ContentHeight() const {
        int height = 0;
        for (const int line : lineHeights) height += line;
        return height;
    }
};

// Where the printing has got to on the page, shared by a form and the subforms printed inside it.
struct PageCursor {
    Port* port = nullptr;
    int position = 0;
    int usableHeight = 0;
};

// The value of a sort level, kept in its own type to be compared with the next record's.
using LevelValue = std::variant<std::monostate, std::string, double, Date, bool, int32_t, int64_t>;

bool SameLevelValue(const LevelValue& before, const LevelValue& now) {
    if (before.index() != now.index()) return false;
    if (const auto* text = std::get_if<std::string>(&before)) {
        return CompareTextCollated(*text, std::get<std::string>(now), CompareMode::SortOrder) ==
               TextOrder::Equal;
    }
    if (const auto* real = std::get_if<double>(&before)) {
        return std::abs(*real - std::get<double>(now)) <= RealComparisonPrecision;
    }
    // Eight-byte values are no quantities on this platform, so they always differ.
    if (std::holds_alternative<int64_t>(before)) return false;
    return before == now;
}

// One job of records through a form, from its first page to its last.
class RecordsPrinter {
public:
    RecordsPrinter(TableNumber table, const FormListEntry& entry, Handle form)
        : table_(table),
          fields_(TableFields(table)),
          entry_(entry),
          form_(form),
          areas_(entry.markers),
          page_(ownPage_) {}
    // A subform inside `outer`'s detail, in the columns of its object on the page: it shares the
    // page, and a page break inside it repeats the outer forms' headers before its own.
    RecordsPrinter(RecordsPrinter& outer, TableNumber table, FieldArray& fields,
                   const FormListEntry& entry, Handle form, int16_t left, int16_t right)
        : table_(table),
          fields_(fields),
          entry_(entry),
          form_(form),
          areas_(entry.markers),
          page_(outer.page_),
          outer_(&outer),
          left_(left),
          right_(right) {}

    void Print(RecordsToPrint records);
    // Prints the detail with the current record where the last one ended on the job's page, on a
    // new page when none is open or the rest of this one is too short. The job stays open.
    [[nodiscard]] ResultCode PrintDetailAlone();

private:
    PrintJobState& Job() const { return PrintJob(); }
    bool Aborted() const { return Job().aborted; }
    int UsableHeight() const { return page_.usableHeight; }
    // What the bottom of a page keeps free: the footer, and the first break area when it prints
    // at every page break; inside a subform, its own first break area below the outer forms'.
    int ReservedBottom() const {
        const std::optional<Area> first = areas_.BreakArea(kDeepestLevel);
        const int own = first && (outer_ != nullptr || !accumulating_) ? first->Height() : 0;
        if (outer_ != nullptr) return outer_->ReservedBottom() + own;
        return areas_.footer.Height() + own;
    }
    // Where the first band goes on a page: below the headers of this form and the outer ones.
    int TopOfPage() const {
        return (outer_ != nullptr ? outer_->TopOfPage() : 0) + areas_.header.Height();
    }
    // The record that the form shows: the table's current one, or the subrecord being printed.
    RecordPtr Record() const {
        return subtableField_ != 0 ? subrecord_ : TableStateOf(table_).record;
    }
    bool Fits(const Area& area) const {
        return page_.position + area.Height() <= UsableHeight() - ReservedBottom();
    }

    void RunAreaMethods(const Area& area, FormEvent event);
    // Runs the area's methods and gives its objects their values.
    void PrepareArea(const Area& area, FormEvent event);
    // Draws the objects that meet the band of the form with its top at `at` on the page.
    // Drawing paints the form's background too, so a band drawn over part of another is limited
    // to the columns between `left` and `right`.
    // `left` and `right` are in the form's coordinates; the printer's own columns bound them.
    void DrawBandObjects(const Area& band, int at, int left = 0, int right = kAreaRight);
    void PrintArea(const Area& area, FormEvent event);
    std::vector<GrowingObject> GrowingObjects();
    // Whether the plug-in area asked to grow; it is asked once for the job.
    bool AreaGrows(Handle area);
    // A plug-in area's rectangle in the page's coordinates, from `top` to `bottom`.
    Rect AreaOnPage(Handle area, int top, int bottom) const;
    GrowingObject MeasurePluginArea(Handle area);
    void PrintDetailBand(const Area& band);
    void DrawWithOnly(Handle shown, bool alone, const Area& band, int at);
    void PrintGrowingObject(const GrowingObject& grown);
    void PrintSubform(const GrowingObject& grown);
    void PrintGrowingPluginArea(const GrowingObject& grown);
    // The subform's header, each of its records' detail, then its first break area.
    void PrintSubformRecords();
    void PrintPageBreak();
    void PrintBreakAreas(int16_t fromLevel, int16_t toLevel);
    void PrintBreakHeaders(int16_t fromLevel);
    void PrintFooter();
    // Whether the record's detail was taller than an empty page, and so printed across pages.
    enum class DetailFit : bool { OnOnePage, AcrossPages };
    DetailFit PrintRecordDetail();
    int MeasureRecordDetail(const std::vector<GrowingObject>& growing) const;
    bool Load(RecordNumber record);
    bool LoadSelected(int32_t position);
    int16_t ChangedLevel() const;
    LevelValue CurrentLevelValue(int16_t level) const;

    static constexpr int kDeepestLevel = 1 << 14;

    TableNumber table_;
    FieldArray& fields_;
    const FormListEntry& entry_;
    Handle form_;
    FormAreas areas_;
    PageCursor ownPage_;
    PageCursor& page_;
    RecordsPrinter* outer_ = nullptr;
    // The columns of the page that a subform prints in, and the subtable field whose subrecords
    // it prints (0 for the records of a table).
    int16_t left_ = 0;
    int16_t right_ = kAreaRight;
    FieldNumber subtableField_ = 0;
    RecordPtr subrecord_;
    int16_t levels_ = 0;
    bool accumulating_ = false;
    std::vector<LevelValue> previousValues_;
    RecordNumber previousRecord_ = kNoRecord;
    // The plug-in areas of the detail that were asked whether they grow, with their answers.
    std::vector<std::pair<Handle, bool>> areaGrowth_;
};

void RecordsPrinter::RunAreaMethods(const Area& area, FormEvent event) {
    const RecordPtr record = Record();
    RunObjectListMethods(fields_, record, form_, ObjectListSource::Form, table_, event, area.top,
                         area.bottom, 0);
    if (entry_.codeId != 0 && IsFormEventEnabled(form_, event)) {
        PushFormMethodFrameByForm(&fields_, reinterpret_cast<const FormRecord*>(*form_));
        MethodSetting setting;
        setting.fields = &fields_;
        setting.record = record;
        setting.table = table_;
        setting.event = FormEventNumber(event);
        static_cast<void>(ExecuteStoredMethod(entry_.codeId, setting));
        PopCallFrame();
    }
    HideDebuggerWindow();
}

void RecordsPrinter::PrepareArea(const Area& area, FormEvent event) {
    CurrentPrintState().printArea =
        Rect(page_.position, 0, page_.position + area.Height(), kAreaRight);
    ErrorVariable = 0;
    RunAreaMethods(area, event);
    if (ErrorVariable != 0) return AbortPrintJob();
    InitFormObjectValues(&fields_, Record().get(), form_, NewRecordDefaults::Off,
                         PluginLoadFlag::Off, ObjectSetUp::Everything);
}

void RecordsPrinter::DrawBandObjects(const Area& band, int at, int left, int right) {
    if (Aborted() || page_.port == nullptr) return;
    const Rect drawn(at, std::max<int>(left_, left_ + left), at + band.Height(),
                     std::min<int>(right_, left_ + right));
    const ScopedPort page(page_.port);
    const ScopedClip clip(drawn);
    const ScopedDrawOffset offset(left_, static_cast<int16_t>(at - band.top));
    const ScopedValue drawRect(CurrentFormState().drawRect, drawn);
    // An included list prints its rows as a subform in the detail, and nothing elsewhere.
    DrawFormObjects(&fields_, Record().get(), GetPageObjects(form_, 1), FormValues::Shown,
                    ListPlaceholders::Hidden, nullptr, ExternalAreas::Drawn);
    static_cast<void>(GetPageObjects(form_, 0));
}

void RecordsPrinter::PrintArea(const Area& area, FormEvent event) {
    if (Aborted() || page_.port == nullptr) return;
    PrintProcessState& print = CurrentPrintState();
    PrepareArea(area, event);
    if (Aborted()) return;
    {
        const ScopedValue footer(print.printingFooter, event == FormEvent::PrintedFooter);
        DrawBandObjects(area, page_.position);
    }
    page_.position =
        event == FormEvent::HeaderDisplay ? page_.position + area.Height() : print.printArea.bottom;
    Job().progress = static_cast<int16_t>(std::clamp(page_.position, 0, UsableHeight()));
    PrintIdle();
}

void RecordsPrinter::PrintFooter() {
    if (areas_.footer.Height() == 0 || Aborted()) return;
    page_.position = UsableHeight() - areas_.footer.Height();
    PrintArea(areas_.footer, FormEvent::PrintedFooter);
}

void RecordsPrinter::PrintPageBreak() {
    if (Aborted()) return;
    if (!accumulating_ || outer_ != nullptr) {
        if (const std::optional<Area> first = areas_.BreakArea(kDeepestLevel)) {
            PrintArea(*first, FormEvent::PrintedBreak);
        }
    }
    if (outer_ != nullptr) {
        outer_->PrintPageBreak();
        PrintArea(areas_.header, FormEvent::HeaderDisplay);
        return;
    }
    PrintFooter();
    EndPrintJob(page_.port);
    BeginPrintJob(page_.port);
    if (page_.port == nullptr) return AbortPrintJob();
    page_.position = 0;
    PrintArea(areas_.header, FormEvent::HeaderDisplay);
}

void RecordsPrinter::PrintBreakAreas(int16_t fromLevel, int16_t toLevel) {
    for (int16_t level = fromLevel; level >= toLevel && !Aborted(); --level) {
        SetCurrentBreakLevel(level);
        const std::optional<Area> area = areas_.BreakArea(level);
        if (!area) continue;
        if (!Fits(*area)) PrintPageBreak();
        PrintArea(*area, FormEvent::PrintedBreak);
        CloseBreakGroup(level);
    }
}

void RecordsPrinter::PrintBreakHeaders(int16_t fromLevel) {
    const auto headers = static_cast<int16_t>(areas_.breakHeaders.size());
    for (int16_t level = fromLevel; level <= std::min(levels_, headers) && !Aborted(); ++level) {
        SetCurrentBreakLevel(level);
        const Area& area = areas_.breakHeaders[level - 1];
        if (!Fits(area)) PrintPageBreak();
        PrintArea(area, FormEvent::HeaderDisplay);
    }
}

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

// The form of a subform's rows, with the fields of its records: those of the subtable field, or
// of the related table when the object names a table.
struct SubformSource {
    FieldArray* fields = nullptr;
    TableNumber relatedTable = 0;  // 0 for a subtable
    FieldNumber subtableField = 0;
    const FormListEntry* entry = nullptr;
};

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
    TbTextFont(field.font);
    TbTextSize(field.size);
    TbTextFace(field.style);
    const TextEditHandle edit = TbTEStyleNew(field.rect, field.rect);
    if (edit == nullptr) return std::nullopt;
    TbTESetText(text, edit);
    GrowingObject grown{object, {}};
    for (int line = 1; line <= (*edit)->lineCount; ++line) {
        grown.lineHeights.push_back(TbTEGetHeight(line, line, edit));
    }
    TbTEDispose(edit);
    return grown;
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

// Draws a band of the detail, on a new page when it does not fit on this one.
void RecordsPrinter::PrintDetailBand(const Area& band) {
    if (band.Height() == 0 || Aborted()) return;
    if (!Fits(band) && page_.position > TopOfPage()) PrintPageBreak();
    DrawBandObjects(band, page_.position);
    page_.position += band.Height();
}

// Draws only `shown`, or everything but it, by hiding the rest meanwhile.
void RecordsPrinter::DrawWithOnly(Handle shown, bool alone, const Area& band, int at) {
    const Rect& columns = ObjectOf(shown).rect;
    std::vector<std::pair<Handle, uint8_t>> hidden;
    for (Handle object = GetPageObjects(form_, 1); object != nullptr;
         object = ObjectOf(object).next) {
        if ((object == shown) == alone) continue;
        hidden.emplace_back(object, ObjectOf(object).hidden);
        ObjectOf(object).hidden = 1;
    }
    static_cast<void>(GetPageObjects(form_, 0));
    if (alone) {
        DrawBandObjects(band, at, columns.left, columns.right);
    } else {
        DrawBandObjects(band, at);
    }
    for (const auto& [object, was] : hidden) ObjectOf(object).hidden = was;
}

// A text or picture taller than its field prints in slices of whole rows, as many as fit above
// the bottom of the page, and goes on below the header of the next.
void RecordsPrinter::PrintGrowingObject(const GrowingObject& grown) {
    FieldObject& field = ObjectAs<FieldObject>(grown.object);
    const Rect stored = field.rect;
    const int16_t scroll = field.textScroll;
    const PString255 format = field.format;
    const Area beside{stored.top, stored.bottom};
    if (!Fits(beside) && page_.position > TopOfPage()) PrintPageBreak();
    DrawWithOnly(grown.object, false, beside, page_.position);
    size_t line = 0;
    int printed = 0;
    while (line < grown.lineHeights.size() && !Aborted()) {
        int slice = 0;
        size_t next = line;
        while (next < grown.lineHeights.size() &&
               page_.position + slice + grown.lineHeights[next] <=
                   UsableHeight() - ReservedBottom()) {
            slice += grown.lineHeights[next++];
        }
        if (next == line) {
            if (page_.position <= TopOfPage()) break;  // not even one line fits a page
            PrintPageBreak();
            continue;
        }
        // The field shows the slice's rows only while it is drawn: a page break draws the
        // footer and the header with the same objects.
        const auto sliceBottom = static_cast<int16_t>(stored.top + slice);
        if (grown.growth == Growth::Picture) {
            // The whole picture, moved up by what is printed already; the band cuts the slice.
            field.rect.top = static_cast<int16_t>(stored.top - printed);
            field.rect.bottom = static_cast<int16_t>(field.rect.top + grown.ContentHeight());
            if (PictureDisplayCode(format) != kPictureAsItIs) {
                field.format = PString255(std::string(1, static_cast<char>(kPictureAtItsSize)));
            }
        } else {
            field.rect.bottom = sliceBottom;
            field.textScroll = static_cast<int16_t>(printed);
        }
        DrawWithOnly(grown.object, true, {stored.top, sliceBottom}, page_.position);
        field.rect = stored;
        field.textScroll = scroll;
        field.format = format;
        page_.position += slice;
        printed += slice;
        line = next;
        if (line < grown.lineHeights.size()) PrintPageBreak();
    }
    page_.position += std::max(0, stored.Height() - printed);
}

// A growing plug-in area prints as much of what it has left as the page holds in whole rows, and
// goes on below the header of the next page until it answers that nothing is left. It keeps at
// least its own height in the detail.
void RecordsPrinter::PrintGrowingPluginArea(const GrowingObject& grown) {
    const Rect stored = ObjectOf(grown.object).rect;
    const Area beside{stored.top, stored.bottom};
    if (!Fits(beside) && page_.position > TopOfPage()) PrintPageBreak();
    DrawWithOnly(grown.object, false, beside, page_.position);
    int printed = 0;
    while (!Aborted() && page_.port != nullptr && printed < kMostPrintedAreaHeight) {
        const int bottom = UsableHeight() - ReservedBottom();
        const ScopedPort page(page_.port);
        const int left =
            PluginAreaHeightLeft(grown.object, AreaOnPage(grown.object, page_.position, bottom));
        if (left == 0) break;
        const int rows = (bottom - page_.position) / kAreaPrintRowHeight * kAreaPrintRowHeight;
        const int slice = std::min(left, rows);
        if (slice <= 0) {
            if (page_.position <= TopOfPage()) break;  // not even one row fits a page
            PrintPageBreak();
            continue;
        }
        PrintPluginAreaSlice(grown.object,
                             AreaOnPage(grown.object, page_.position, page_.position + slice));
        page_.position += slice;
        printed += slice;
        Job().progress = static_cast<int16_t>(std::clamp(page_.position, 0, UsableHeight()));
        PrintIdle();
        if (slice < left) PrintPageBreak();
    }
    page_.position += std::max(0, stored.Height() - printed);
}

// A subform prints below what is beside it, in its object's columns, and the detail goes on
// below whichever ends lower.
void RecordsPrinter::PrintSubform(const GrowingObject& grown) {
    const Rect stored = ObjectOf(grown.object).rect;
    const Area beside{stored.top, stored.bottom};
    if (!Fits(beside) && page_.position > TopOfPage()) PrintPageBreak();
    DrawWithOnly(grown.object, false, beside, page_.position);
    const SubformSource source = FindSubformSource(fields_, grown.object);
    static_cast<void>(LoadForm(source.entry->formId));
    Handle form = std::exchange(LoadedFormObjects, nullptr);
    if (form == nullptr) return AbortPrintJob();
    const int start = page_.position;
    const int16_t page = Job().pageCounter;
    {
        RecordsPrinter inner(*this, source.relatedTable != 0 ? source.relatedTable : table_,
                             *source.fields, *source.entry, form,
                             static_cast<int16_t>(left_ + stored.left),
                             static_cast<int16_t>(std::min<int>(right_, left_ + stored.right)));
        inner.subtableField_ = source.subtableField;
        inner.PrintSubformRecords();
    }
    CloseFormObjects(form);
    DisposeFormObjectList(form);
    if (Job().pageCounter == page)
        page_.position = std::max(page_.position, start + stored.Height());
}

void RecordsPrinter::PrintSubformRecords() {
    PrintArea(areas_.header, FormEvent::HeaderDisplay);
    if (subtableField_ != 0) {
        const RecordPtr owner = outer_->Record();
        Subtable* subtable = owner != nullptr ? GetSubtable(*owner, subtableField_) : nullptr;
        const std::vector<RecordPtr> subrecords =
            subtable != nullptr ? subtable->stored : std::vector<RecordPtr>{};
        for (const RecordPtr& subrecord : subrecords) {
            if (Aborted()) break;
            subrecord_ = subtable->current = subrecord;
            PushSubtableLevel(subtableField_);
            static_cast<void>(PrintRecordDetail());
            PopSubtableLevel();
        }
        if (subtable != nullptr) subtable->current = nullptr;
        subrecord_ = nullptr;
    } else {
        // The related records of the outer form's record, chosen for the time of the subform.
        const RelatedTablesKeeper keeper;
        LoadRelatedRecords(outer_->table_, {.relateMany = true});
        const int32_t count = TableStateOf(table_).selection.Count();
        for (int32_t position = 0; position < count && !Aborted(); ++position) {
            if (LoadSelected(position)) static_cast<void>(PrintRecordDetail());
        }
    }
    if (!areas_.breaks.empty()) PrintArea(areas_.breaks.front(), FormEvent::PrintedBreak);
}

// The detail's height with its growing objects at the height of their content.
int RecordsPrinter::MeasureRecordDetail(const std::vector<GrowingObject>& growing) const {
    int height = areas_.detail.Height();
    for (const GrowingObject& grown : growing) {
        height += grown.ContentHeight() - ObjectOf(grown.object).rect.Height();
    }
    return height;
}

RecordsPrinter::DetailFit RecordsPrinter::PrintRecordDetail() {
    const Area& detail = areas_.detail;
    PrepareArea(detail, FormEvent::PrintedDetail);
    if (Aborted()) return DetailFit::OnOnePage;
    const std::vector<GrowingObject> growing = GrowingObjects();
    const int height = MeasureRecordDetail(growing);
    if (!Fits({0, static_cast<int16_t>(std::min(height, 32000))}) && page_.position > TopOfPage()) {
        PrintPageBreak();
    }
    int16_t from = detail.top;
    for (const GrowingObject& grown : growing) {
        const Rect& rect = ObjectOf(grown.object).rect;
        PrintDetailBand({from, rect.top});
        if (grown.growth == Growth::Subform) {
            PrintSubform(grown);
        } else if (grown.growth == Growth::PluginArea) {
            PrintGrowingPluginArea(grown);
        } else {
            PrintGrowingObject(grown);
        }
        from = std::max(from, rect.bottom);
    }
    PrintDetailBand({from, detail.bottom});
    PrintIdle();
    const int emptyPage = UsableHeight() - ReservedBottom() - TopOfPage();
    return height > emptyPage ? DetailFit::AcrossPages : DetailFit::OnOnePage;
}

// With the records that its automatic relations lead to, so that the areas show the related
// records of their own record. The related records of a subform leave the outer form's alone.
bool RecordsPrinter::Load(RecordNumber record) {
    constexpr LoadOptions kRelatedOnes{.relateOne = true};
    const LoadOptions options = outer_ != nullptr ? LoadOptions{} : kRelatedOnes;
    return LoadRecord(record, table_, options) && TableStateOf(table_).IsLoaded();
}

bool RecordsPrinter::LoadSelected(int32_t position) {
    const RecordNumber record = GetSelectedRecordNumber(position, table_);
    if (record == kNoRecord) return false;
    TableStateOf(table_).position = position;
    return Load(record);
}

// A formula's result, by its type, with texts told apart as the sort tells them apart.
LevelValue FormulaLevelValue(const MethodCode& formula, TableNumber table) {
    const OwnedValue result = EvaluateFormulaInTable(formula, FormulaUse::Expression, table);
    const ValueCell& cell = *result;
    if (cell.IsText()) {
        const std::string_view text = GetValueCellText(cell);
        return std::string(text.substr(0, std::min(text.size(), kComparedTextLength)));
    }
    switch (cell.type) {
        case ValueType::Real: return cell.real;
        case ValueType::Date: return cell.date;
        case ValueType::Boolean: return cell.boolean != 0;
        case ValueType::Integer: return int32_t{cell.integer};
        case ValueType::Longint: return cell.longint;
        case ValueType::Time: return cell.time;
        case ValueType::EightByte: return int64_t{0};
        default: return std::monostate{};
    }
}

LevelValue RecordsPrinter::CurrentLevelValue(int16_t level) const {
    const SortCriteria& sort = TableStateOf(table_).sortCriteria;
    const SortCriterion& criterion = sort.criteria[level - 1];
    if (criterion.formula != nullptr) return FormulaLevelValue(*criterion.formula, table_);
    const TableNumber owner = criterion.table == 0 ? table_ : criterion.table;
    if (!IsTableNumber(owner)) return std::monostate{};
    const TableState& state = TableStateOf(owner);
    if (!state.IsLoaded() || !TableFields(owner).HasField(criterion.field)) return {};
    const FieldValue value = GetRecordFieldValue(*state.record, criterion.field);
    return std::visit(
        [](const auto& held) -> LevelValue {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, PString80>) {
                return std::string(held.View());
            } else if constexpr (std::is_same_v<Held, ByteSpan>) {
                return std::string(AsText(held.first(std::min(held.size(), kComparedTextLength))));
            } else {
                return held;
            }
        },
        value);
}

int16_t RecordsPrinter::ChangedLevel() const {
    for (int16_t level = 1; level <= levels_; ++level) {
        if (!SameLevelValue(previousValues_[level], CurrentLevelValue(level))) return level;
    }
    return static_cast<int16_t>(levels_ + 1);
}

void RecordsPrinter::Print(RecordsToPrint records) {
    PrintProcessState& print = CurrentPrintState();
    TableState& state = TableStateOf(table_);
    BeginPrintJob(page_.port);
    if (page_.port == nullptr) return AbortPrintJob();
    const PrintRecordFields settings = ReadPrintRecord(EnginePrintRecord());
    page_.usableHeight = settings.page.Height();
    page_.position = 0;
    PrintArea(areas_.header, FormEvent::HeaderDisplay);

    const auto sortLevels = static_cast<int16_t>(state.sortCriteria.criteria.size());
    const bool currentOnly = records == RecordsToPrint::CurrentRecord;
    accumulating_ = CurrentBreakTotals().declared && !currentOnly;
    levels_ = print.explicitBreakLevels ? std::min(print.breakLevelRequest, sortLevels)
                                        : static_cast<int16_t>(std::max(0, sortLevels - 1));
    if (accumulating_) ResetRunningTotals(levels_);
    previousValues_.assign(levels_ + 1, LevelValue{});

    const RecordNumber current = state.IsLoaded() ? state.recordNumber : kNoRecord;
    const int32_t count = currentOnly ? 1 : state.selection.Count();
    bool first = true;
    for (int32_t position = 0; position < count && !Aborted(); ++position) {
        PrintIdle();
        if (!currentOnly && !LoadSelected(position)) continue;
        const RecordNumber record = state.recordNumber;
        if (accumulating_ && !first) {
            const int16_t level = ChangedLevel();
            if (level <= levels_) {
                static_cast<void>(Load(previousRecord_));
                PrintBreakAreas(levels_, level);
                if (print.pageBreakLevel > 0 && print.pageBreakLevel >= level) PrintPageBreak();
                static_cast<void>(Load(record));
                PrintBreakHeaders(level);
            }
        } else if (first) {
            PrintBreakHeaders(1);
        }
        // A record that took more than a page leaves the rest of its last one to itself.
        if (PrintRecordDetail() == DetailFit::AcrossPages && position + 1 < count) PrintPageBreak();
        if (accumulating_) AccumulateCurrentValues();
        for (int16_t level = 1; level <= levels_; ++level) {
            previousValues_[level] = CurrentLevelValue(level);
        }
        previousRecord_ = record;
        first = false;
    }
    if (accumulating_ && !Aborted() && previousRecord_ != kNoRecord) {
        static_cast<void>(Load(previousRecord_));
        PrintBreakAreas(levels_, 0);
    }
    if (!currentOnly) UnloadCurrentRecord(table_);
    if (currentOnly && current != kNoRecord) static_cast<void>(Load(current));
    if (!accumulating_ && !currentOnly && !Aborted() && !areas_.breaks.empty()) {
        const Area& last = areas_.breaks.back();
        if (page_.position + last.Height() > UsableHeight() - areas_.footer.Height())
            PrintPageBreak();
        PrintArea(last, FormEvent::PrintedBreak);
    }
    PrintFooter();
    SetCurrentBreakLevel(0);
    EndPrintJob(page_.port);
    ClosePrintPort(page_.port);
    CloseJobWindows();
}

ResultCode RecordsPrinter::PrintDetailAlone() {
    PrintJobState& job = PrintJob();
    const bool joined = job.begun && !job.pageClosed && CurrentProcessOwnsPrinting();
    page_.position = joined ? job.detailPosition : 0;
    PrepareArea(areas_.detail, FormEvent::PrintedDetail);
    if (ErrorVariable != 0) return kPrintAborted;
    page_.port = job.port;
    page_.usableHeight = ReadPrintRecord(EnginePrintRecord()).page.Height();
    if (!joined) {
        BeginPrintJob(page_.port);
        page_.position = 0;
    } else if (page_.position + areas_.detail.Height() > UsableHeight()) {
        EndPrintJob(page_.port);
        BeginPrintJob(page_.port);
        page_.position = 0;
    }
    if (page_.port == nullptr || Aborted()) {
        const ResultCode error = PrintError() != kNoError ? PrintError() : kPrintAborted;
        if (!joined) {
            AbortPrintJob();
            ClosePrintSession();
        }
        return error;
    }
    DrawBandObjects(areas_.detail, page_.position);
    page_.position += areas_.detail.Height();
    job.detailPosition = static_cast<int16_t>(std::min(page_.position, UsableHeight()));
    return kNoError;
}

bool IsAllZero(std::span<const uint8_t> bytes) {
    return std::ranges::all_of(bytes, [](uint8_t byte) { return byte == 0; });
}

// Whether the dialogs were accepted, or were not to be shown.
bool SettingsChosen(PrintDialogs dialogs) {
    if (dialogs == PrintDialogs::Skipped) return true;
    return PageSetupDialog(EnginePrintRecord()) &&
           PrintJobDialog(EnginePrintRecord(), PreviewChoice::Offered);
}

}  // namespace

const FormListEntry* OutputFormEntry(TableNumber table) {
    const FieldArray& fields = TableFields(table);
    if (fields.formList == nullptr) return nullptr;
    int number = FindSubtableNode(fields).outputForm;
    if (number == 0) number = fields.formList->defaultOutputForm;
    return fields.formList->Find(number);
}

ResultCode PrintFormDetail(TableNumber table, int16_t form) {
    const FieldArray& fields = TableFields(table);
    const FormListEntry* entry = fields.formList != nullptr ? fields.formList->Find(form) : nullptr;
    if (entry == nullptr) return kResourceNotFound;
    static_cast<void>(LoadForm(entry->formId));
    Handle objects = std::exchange(LoadedFormObjects, nullptr);
    if (objects == nullptr) return kResourceNotFound;
    PrintProcessState& print = CurrentPrintState();
    ResultCode result = kNoError;
    {
        const ScopedValue printing(print.printingForm, true);
        const ScopedValue named(PrintJob().documentName, std::string(entry->name.View()));
        result = RecordsPrinter(table, *entry, objects).PrintDetailAlone();
    }
    CloseFormObjects(objects);
    DisposeFormObjectList(objects);
    return result;
}

ResultCode UseFormPageSetup(TableNumber table, int16_t form) {
    const FieldArray& fields = TableFields(table);
    const FormListEntry* entry = fields.formList != nullptr ? fields.formList->Find(form) : nullptr;
    if (entry == nullptr) return kResourceNotFound;
    // A job of the process's own keeps the printer; otherwise it is taken only for the change.
    const bool held = CurrentProcessOwnsPrinting();
    if (!held) {
        if (const ResultCode error = OpenPrinting(); error != kNoError) {
            ReleasePrinter();
            return error;
        }
    }
    if (!IsAllZero(entry->printSettings) && EnginePrintRecord() != nullptr) {
        StorePrintRecord(entry->printSettings);
    }
    static_cast<void>(TbPrValidate(EnginePrintRecord()));
    if (!held) ReleasePrinter();
    // The next print keeps this set-up instead of its own form's.
    CurrentPrintState().settingsGiven = true;
    return kNoError;
}

PrintProcessState& CurrentPrintState() {
    return *CurrentProcess->print;
}

bool PrintsRecordsWithBreaks() {
    return CurrentPrintState().printingRecords;
}

bool PrintsFormsWithoutButtons() {
    return LeaveButtonsOutOfPrintedForms;
}

void PrintRecordsThroughForm(TableNumber table, PrintDialogs dialogs, RecordsToPrint records) {
    const auto owner = static_cast<TableNumber>(std::abs(table));
    PrintProcessState& print = CurrentPrintState();
    ++PrintNesting;
    if (!print.explicitBreakLevels) print.pageBreakLevel = 0;
    print.printingRecords = true;
    PrintJob().aborted = false;
    bool printed = false;

    if (const FormListEntry* entry = OutputFormEntry(owner)) {
        if (!print.settingsGiven && !IsAllZero(entry->printSettings) && EnginePrintRecord()) {
            StorePrintRecord(entry->printSettings);
        }
        if (PrintJob().begun && PrintJob().owner == CurrentProcessNumber &&
            !PrintJob().pageClosed) {
            Port* port = PrintJob().port;
            EndPrintJob(port);
            ClosePrintPort(port);
            ReleasePrinter();
        }
        if (OpenPrinting() == kNoError) {
            if (dialogs == PrintDialogs::Skipped && table > 0) TbPrValidate(EnginePrintRecord());
            const TableState& state = TableStateOf(owner);
            const bool hasRecords = records == RecordsToPrint::CurrentRecord
                                        ? state.IsLoaded()
                                        : state.selection.Count() > 0;
            if (hasRecords && SettingsChosen(dialogs)) {
                static_cast<void>(LoadForm(entry->formId));
                Handle form = std::exchange(LoadedFormObjects, nullptr);
                if (form != nullptr) {
                    const ScopedValue named(PrintJob().documentName,
                                            std::string(entry->name.View()));
                    RecordsPrinter(owner, *entry, form).Print(records);
                    CloseFormObjects(form);
                    DisposeFormObjectList(form);
                    printed = !PrintJob().aborted;
                }
            } else if (hasRecords) {
                PrintJob().aborted = true;  // the dialog's error says why
            }
            ReleasePrinter();
        }
    }

    // Nothing printed is no success, whether for want of a form, of records or of a printer.
    CurrentProcess->okFlag = printed ? 1 : 0;
    SyncOKVariable();
    print.printingRecords = false;
    PrintJob().aborted = false;
    if (table > 0) print.settingsGiven = false;
    print.explicitBreakLevels = false;
    --PrintNesting;
}

}  // namespace kz
