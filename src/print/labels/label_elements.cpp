/*
 * Adds elements to a label document and turns field elements into text. The functions that add one
 * share a path: refuse when the document is full, copy a look, replace its kind and content,
 * measure the rectangle, and append. Field elements have two texts: FieldReferencesText names the
 * fields for the editor and is stored in the element, while FieldElementText reads the values from
 * the current records each time. Measuring uses the toolbox's text settings, which are saved and
 * restored around it.
 */
#include "print/labels/label_elements.h"

#include <algorithm>
#include <cmath>

#include "db/engine/records/field_value.h"
#include "db/engine/records/record_buffer.h"
#include "db/engine/table_state.h"
#include "db/files/structure.h"
#include "foundation/resources.h"
#include "language/formats/alpha_formats.h"
#include "language/formats/date_formats.h"
#include "language/formats/number_formats.h"
#include "platform/graphics/picture/picture.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/events.h"

namespace kz {
namespace {

constexpr int kRefusalBeepTicks = 10;
constexpr size_t kLongestStaticText = 255;
constexpr int16_t kSmallestShape = 3;
// Room a new field element leaves beside its references.
constexpr double kFieldElementWidening = 1.2;
constexpr double kConvertedFieldElementWidening = 3;
// Texts are separated from the lines of a text box by this much.
constexpr int kLineSpacing = 2;
constexpr char kLineSeparator = '\r';
constexpr char kFieldJoiner = '+';
// 'STR#' 1301 item 5 stands between two values printed on one line.
constexpr int16_t kLabelTextsList = 1301;
constexpr int16_t kValueSeparatorItem = 5;

// ElementCount leaves out element 0, so 500 elements fit beside it and the request for one more is
// refused with a beep. Callers must ask before they change the document.
bool Refused(const LabelDocument& document) {
    if (document.ElementCount() < kMostLabelElements) return false;
    toolbox::SystemBeep(kRefusalBeepTicks);
    return true;
}

// The look may be copied from a selected element, so both state flags are cleared. The count after
// the push is also the new element's index: the first one added after element 0 gets 1. The push
// may move the elements in memory, so references to them do not outlast this call.
int Append(LabelDocument& document, LabelElement element) {
    element.selected = false;
    element.inside = false;
    document.elements.push_back(std::move(element));
    document.redrawPending = true;
    return document.ElementCount();
}

// Gives the width of the widest line at the element's real font size, without zoom.
int TextWidthIn(const LabelElement& element, std::string_view text) {
    const ScopedTextState saved;
    toolbox::SetTextFont(element.fontNumber);
    toolbox::SetTextSize(element.fontSize);
    toolbox::SetTextFace(TextFace{element.style});
    int widest = 0;
    size_t start = 0;
    // The comparison includes the end of the text, so empty text and text that ends in a separator
    // still measure a last, empty line. On the last line find gives npos, which min turns into the
    // text's size; start then passes the end and the loop stops.
    while (start <= text.size()) {
        const size_t end = std::min(text.find(kLineSeparator, start), text.size());
        widest = std::max(widest, toolbox::TextWidth(text.substr(start, end - start)));
        start = end + 1;
    }
    return widest;
}

// None stands for a table or field that does not exist. The table number is checked first because
// it is used to look up the fields.
FieldType TypeOfField(TableNumber table, FieldNumber field) {
    if (table < 1 || table > TableCount()) return FieldType::None;
    const FieldArray& fields = TableFields(table);
    return fields.HasField(field) ? fields.Field(field).type : FieldType::None;
}

std::string FieldReference(const LabelField& field) {
    const auto table = static_cast<TableNumber>(field.table);
    const auto number = static_cast<FieldNumber>(field.FieldNumber());
    // An element can name a table or field that the structure does not have; it then shows "?" in
    // place of a name such as [People]Name.
    if (table < 1 || table > TableCount() || !TableFields(table).HasField(number)) return "?";
    return "[" + std::string(TableName(table)) + "]" +
           std::string(TableFields(table).Field(number).name);
}

// Reads the leading digits and stops at the first other character: "12x" gives 12, and an empty
// format or one without a leading digit gives 0.
int16_t FormatCode(std::string_view format) {
    int code = 0;
    for (const char digit : format) {
        if (digit < '0' || digit > '9') break;
        code = code * 10 + (digit - '0');
    }
    return static_cast<int16_t>(code);
}

// Numbers and alpha values go through the element's format, dates and times by the number it
// holds; an empty format leaves each in its own form.
std::string ValueText(FieldType type, const FieldValue& value, std::string_view format) {
    // The type must be that of the field the value came from, because std::get throws when the
    // value holds another alternative.
    switch (type) {
        case FieldType::Alpha: return FormatAlpha(FieldValueText(value), format);
        case FieldType::Text: return std::string(FieldValueText(value));
        case FieldType::Real:
            return format.empty() ? RealToText(std::get<double>(value))
                                  : FormatNumber(std::get<double>(value), format);
        case FieldType::Date: return DateToText(std::get<Date>(value), FormatCode(format));
        case FieldType::Boolean: return BooleanToText(std::get<bool>(value)).ToString();
        case FieldType::Integer:
        case FieldType::Longint:
            return format.empty() ? std::to_string(std::get<int32_t>(value))
                                  : FormatNumber(std::get<int32_t>(value), format);
        case FieldType::Time: return TimeToText(std::get<int32_t>(value), FormatCode(format));
        case FieldType::EightByte: return {};
        default: return std::string(FieldValueText(value));
    }
}

// The field's value in the current record of its table; none when that has no record.
std::optional<FieldValue> CurrentValue(const LabelField& field) {
    const auto table = static_cast<TableNumber>(field.table);
    // This test comes before the table's state is fetched, so a table number out of range goes no
    // further. The loaded test then guards the use of the record.
    if (TypeOfField(table, field.FieldNumber()) == FieldType::None) return std::nullopt;
    const TableState& state = TableStateOf(table);
    if (!state.IsLoaded()) return std::nullopt;
    return GetRecordFieldValue(*state.record, field.FieldNumber());
}

}  // namespace

bool LabelAcceptsFieldType(FieldType type) {
    switch (type) {
        case FieldType::Alpha:
        case FieldType::Real:
        case FieldType::Text:
        case FieldType::Picture:
        case FieldType::Date:
        case FieldType::Boolean:
        case FieldType::Integer:
        case FieldType::Longint:
        case FieldType::Time: return true;
        default: return false;
    }
}

// Only the type of the last field added is looked at. An element whose last field is a picture
// takes no more, since FieldElementText gives no text once the first field is a picture.
bool ElementAcceptsField(const LabelElement& element, FieldType type) {
    if (element.kind != LabelElementKind::Fields || !LabelAcceptsFieldType(type)) return false;
    const auto last = static_cast<FieldType>(element.fieldType);
    return last != FieldType::Picture && LabelAcceptsFieldType(last);
}

int ElementLineHeight(const LabelElement& element) {
    const ScopedTextState saved;
    toolbox::SetTextFont(element.fontNumber);
    toolbox::SetTextSize(element.fontSize);
    toolbox::SetTextFace(TextFace{element.style});
    return toolbox::GetFontInfo().LineHeight() + kLineSpacing;
}

int ElementTextHeight(const LabelElement& element) {
    // Separators stand between lines, so there is one line more than separators: empty text counts
    // as one line, and one separator makes two.
    const auto lines = 1 + std::ranges::count(element.text, kLineSeparator);
    return ElementLineHeight(element) * static_cast<int>(lines);
}

std::optional<int> AddTextElement(LabelDocument& document, std::string_view text, Point at,
                                  const LabelElement& look) {
    if (Refused(document)) return std::nullopt;
    LabelElement element = look;
    element.kind = LabelElementKind::Text;
    // The text is cut to 255 bytes before it is measured, so the rectangle fits what is kept.
    element.text = std::string(text.substr(0, std::min(text.size(), kLongestStaticText)));
    // The look may come from an element of another kind, whose fields and picture must not stay
    // behind in a text element.
    element.fields.clear();
    element.picture.clear();
    // At least one point wide, so that an element with empty text still has a rectangle with an
    // area.
    const int width = std::max(1, TextWidthIn(element, element.text));
    element.rect = {at.v, at.h, at.v + ElementTextHeight(element), at.h + width};
    return Append(document, std::move(element));
}

std::optional<int> AddShapeElement(LabelDocument& document, LabelElementKind kind, Rect rect,
                                   const LabelElement& look) {
    if (Refused(document)) return std::nullopt;
    LabelElement element = look;
    element.kind = kind;
    element.text.clear();
    element.fields.clear();
    element.picture.clear();
    // Gives the shape a height and width of at least 3, also when the rectangle is empty or turned
    // over: with top 10, a bottom of 10 or of 5 becomes 13.
    rect.bottom = std::max<int16_t>(rect.bottom, static_cast<int16_t>(rect.top + kSmallestShape));
    rect.right = std::max<int16_t>(rect.right, static_cast<int16_t>(rect.left + kSmallestShape));
    element.rect = rect;
    return Append(document, std::move(element));
}

std::optional<int> AddPictureElement(LabelDocument& document, ByteVector picture, Point at) {
    if (Refused(document)) return std::nullopt;
    // Pictures take their look from element 0, which the document must therefore still hold.
    LabelElement element = document.elements.front();
    element.kind = LabelElementKind::Picture;
    element.text.clear();
    // The frame is read before the bytes are moved into the element, since the move may leave the
    // parameter empty. The rectangle takes the picture's full size.
    const Rect frame = PictureFrame(picture);
    element.rect = {at.v, at.h, at.v + frame.Height(), at.h + frame.Width()};
    element.picture = std::move(picture);
    return Append(document, std::move(element));
}

std::optional<int> AddFieldElement(LabelDocument& document, TableNumber table, FieldNumber field,
                                   Point at, const LabelElement& look, FieldRoom room) {
    if (Refused(document)) return std::nullopt;
    LabelElement element = look;
    element.kind = LabelElementKind::Fields;
    element.picture.clear();
    // The order matters from here on: the references text is made from the fields, and the width
    // is measured from that text.
    element.fields = {{.table = static_cast<int16_t>(table), .field = static_cast<int16_t>(field)}};
    element.fieldType = static_cast<int16_t>(TypeOfField(table, field));
    element.text = FieldReferencesText(element);
    const double widening =
        room == FieldRoom::Converted ? kConvertedFieldElementWidening : kFieldElementWidening;
    // The factor leaves room for values longer than the references: 101 points become 121 normally
    // and 303 for Converted, with fractions dropped. The height is a single line, as there is one
    // field.
    const auto width = static_cast<int>(widening * TextWidthIn(element, element.text));
    element.rect = {at.v, at.h, at.v + ElementLineHeight(element), at.h + std::max(width, 1)};
    return Append(document, std::move(element));
}

void AddFieldToElement(LabelDocument& document, int index, TableNumber table, FieldNumber field,
                       FieldPlacement placement) {
    // An index out of range makes at() throw before anything is changed. The limit on elements is
    // not asked about, because the document gains no element here.
    LabelElement& element = document.elements.at(static_cast<size_t>(index));
    const auto number = static_cast<int16_t>(field);
    const bool newLine = placement == FieldPlacement::NewLine;
    // The sign carries the line break: field 4 on a new line is stored as -4, and FieldNumber
    // gives back 4.
    element.fields.push_back({.table = static_cast<int16_t>(table),
                              .field = newLine ? static_cast<int16_t>(-number) : number});
    element.fieldType = static_cast<int16_t>(TypeOfField(table, field));
    // The whole text is made anew from the list, so the joiners agree with the signs of the
    // fields.
    element.text = FieldReferencesText(element);
    // A field on a new line makes the element one line taller. The width stays as it was, even
    // when the new reference is longer.
    if (newLine)
        element.rect.bottom =
            static_cast<int16_t>(element.rect.bottom + ElementLineHeight(element));
    document.redrawPending = true;
}

std::string FieldReferencesText(const LabelElement& element) {
    std::string text;
    for (const LabelField& field : element.fields) {
        // The first field gets no joiner, whatever its sign. Comparing addresses finds it, which
        // works because the loop runs over references to the stored fields. Fields 2, -3 and 4
        // give the second reference a line of its own and join the third to it with a plus sign.
        if (!text.empty() || &field != &element.fields.front()) {
            text += field.OnNewLine() ? kLineSeparator : kFieldJoiner;
        }
        text += FieldReference(field);
    }
    return text;
}

// Builds the text from the records that are current at the time of the call, so the same element
// gives different text as records change.
std::string FieldElementText(const LabelElement& element, Handle* picture) {
    std::string text;
    for (const LabelField& field : element.fields) {
        const std::optional<FieldValue> value = CurrentValue(field);
        const auto table = static_cast<TableNumber>(field.table);
        const FieldType type = TypeOfField(table, field.FieldNumber());
        // A picture in first place takes over the element: the text is empty and later fields are
        // not read. The handle is set only when the caller passed a place for it and a value
        // exists, so the caller must set it to null beforehand.
        if (&field == &element.fields.front() && type == FieldType::Picture) {
            if (picture != nullptr && value) {
                *picture = GetRecordFieldHandle(*TableStateOf(table).record, field.FieldNumber());
            }
            return {};
        }
        if (&field != &element.fields.front()) {
            // A line break is added even when this field or the earlier ones have no value, which
            // keeps later lines at their height. The separator on one line needs only some text
            // before it, so an empty first value brings none, but a missing value in the middle
            // leaves two in a row.
            if (field.OnNewLine()) {
                text += kLineSeparator;
            } else if (!text.empty()) {
                text += GetIndStringCached(kLabelTextsList, kValueSeparatorItem).View();
            }
        }
        // One format serves all fields of the element; ValueText applies it according to each
        // field's type. A field without a value adds nothing here.
        if (value) text += ValueText(type, *value, element.format);
    }
    return text;
}

}  // namespace kz
