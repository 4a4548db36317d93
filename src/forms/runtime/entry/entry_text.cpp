/*
 * Builds the edit record of an open entry, measures wrapped text with a temporary one, and puts
 * changed values back into a record that is already open. A variable's refresh compiles the
 * object's entry filter, turns the value cell into text and writes it either through the filter's
 * positions or as plain text. A field's refresh checks the field and the record first, and hands
 * pictures and booleans to the drawing code. Both creation paths set the font fields and their
 * measures before the text is laid out, because line breaks and heights depend on them.
 */
#include "forms/runtime/entry/entry_text.h"

#include <algorithm>

#include "db/engine/records/record_buffer.h"
#include "db/files/fields.h"
#include "forms/drawing/field_values.h"
#include "forms/drawing/form_drawing.h"
#include "forms/drawing/object_values.h"
#include "forms/form_object.h"
#include "forms/runtime/entry/entry_filters.h"
#include "language/formats/date_formats.h"
#include "language/formats/number_formats.h"
#include "language/values/arrays.h"
#include "language/values/value_cell.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/text.h"

namespace kz {
namespace {

// Cuts Alpha and FixedString variable values in EntryFormOfValue; Text values and the fields' own
// Alpha values are not cut.
constexpr size_t kAlphaRoom = 80;
constexpr int16_t kEntryDateCode = 4;
constexpr int16_t kEightDigitDateCode = 7;
constexpr int16_t kEntryTimeCode = 1;

// A date is typed as eight digits when the filter shows exactly eight zeros.
int16_t EntryDateCode(PStringView emptyTemplate) {
    // The template "00/00/0000" holds eight zeros and gives code 7; "00/00/00" holds six and gives
    // code 4, as does an empty template.
    return std::ranges::count(emptyTemplate, '0') == 8 ? kEightDigitDateCode : kEntryDateCode;
}

void SetFontMeasures(TextEditRecord& record) {
    FontInfo font;
    {
        // Measuring needs the record's font set in the current drawing state; the inner block ends
        // the saved state's scope, so that the caller's text settings return before the record is
        // filled.
        ScopedTextState saved;
        toolbox::SetTextFont(record.font);
        toolbox::SetTextSize(record.size);
        toolbox::SetTextFace(record.face);
        font = toolbox::GetFontInfo();
    }
    // A font that reports no height still gives lines one pixel high, so the line height is never
    // zero or negative.
    record.lineHeight = static_cast<int16_t>(std::max(1, font.LineHeight()));
    record.fontAscent = static_cast<int16_t>(font.ascent);
}

// Puts the text in the record and keeps the selection as a person typing would expect: a range
// that was selected covers the new text, a caret goes to its end.
void ReplaceEntryText(std::string_view text, TextEditHandle edit) {
    // Length and selection are read before the new text goes in, since they describe the old one.
    const int oldLength = (*edit)->length;
    const bool range = (*edit)->selStart != (*edit)->selEnd;
    toolbox::TextEditSetText(text, edit);
    toolbox::TextEditCalculateText(edit);
    const auto length = static_cast<int>(text.size());
    // With "12" replaced by "12.5", a selected range becomes 0 to 4 and a caret goes to 4. When
    // the lengths are equal, no selection is set here.
    if (length != oldLength) {
        toolbox::TextEditSetSelection(range ? 0 : length, length, edit);
    }
    toolbox::TextEditUpdate((*edit)->viewRect, edit);
}

// The type must be the field's own: Integer, Longint and Time all arrive as int32_t, so only the
// type tells a time from a number, and std::get throws when the value holds another alternative.
std::string FieldEntryForm(const FieldValue& value, FieldType type) {
    switch (type) {
        case FieldType::Real: return RealToText(FieldValueNumber(value));
        case FieldType::Integer:
        case FieldType::Longint: return std::to_string(std::get<int32_t>(value));
        case FieldType::Time: return TimeToText(std::get<int32_t>(value), kEntryTimeCode);
        case FieldType::Date: return DateToText(std::get<Date>(value), kEntryDateCode);
        case FieldType::EightByte: return std::to_string(std::get<int64_t>(value));
        case FieldType::Alpha:
        case FieldType::Text: return std::string(FieldValueText(value));
        default: return {};
    }
}

}  // namespace

TextEditHandle NewEntryEditRecord(const Rect& rect, int16_t font, int16_t size, uint8_t style,
                                  int16_t scroll) {
    const Rect view = rect.Moved(DrawOffsetH, DrawOffsetV);
    TextEditHandle edit = toolbox::TextEditNew(ObjectTextDestination(view, scroll), view);
    // The caller owns the returned record and has to dispose of it.
    if (edit == nullptr) return nullptr;
    TextEditRecord& record = **edit;
    record.font = font;
    record.size = size;
    record.face = static_cast<TextFace>(style);
    SetFontMeasures(record);
    toolbox::TextEditCalculateText(edit);
    toolbox::TextEditDeactivate(edit);
    return edit;
}

int CountTextLines(std::string_view text, const Rect& rect, int16_t font, int16_t size,
                   uint8_t style) {
    // Zero also comes back when the temporary record can't be made, so it does not prove that the
    // text is empty.
    if (text.empty()) return 0;
    TextEditHandle edit = toolbox::TextEditNew(ObjectTextDestination(rect, 0), rect);
    if (edit == nullptr) return 0;
    (*edit)->font = font;
    (*edit)->size = size;
    (*edit)->face = static_cast<TextFace>(style);
    SetFontMeasures(**edit);
    toolbox::TextEditSetText(text, edit);
    toolbox::TextEditCalculateText(edit);
    const int lines = (*edit)->lineCount;
    toolbox::TextEditDispose(edit);
    return lines;
}

std::string EntryFormOfValue(const ValueCell& value, PStringView emptyTemplate) {
    switch (value.type) {
        case ValueType::Real: return RealToText(value.real);
        case ValueType::Longint: return std::to_string(value.longint);
        case ValueType::Integer: return std::to_string(value.integer);
        case ValueType::Date: return DateToText(value.date, EntryDateCode(emptyTemplate));
        case ValueType::Time: return TimeToText(value.time, kEntryTimeCode);
        case ValueType::Boolean: return std::string(BooleanToText(value.boolean != 0));
        case ValueType::Alpha:
        case ValueType::FixedString:
            return std::string(GetValueCellText(value).substr(0, kAlphaRoom));
        case ValueType::Text: return std::string(GetValueCellText(value));
        case ValueType::EightByte: return std::to_string(value.eightByte.Number());
        case ValueType::RealArray:
        case ValueType::IntegerArray:
        case ValueType::LongintArray:
        case ValueType::DateArray:
        case ValueType::TextArray:
        case ValueType::FixedStringArray:
        case ValueType::EightByteArray: {
            const ArrayValue& array = AsArray(value);
            const int32_t index = array.data.current;
            // Index 0 and the index equal to the count are both accepted: with a count of 3, 0 to
            // 3 give an element, while -1 and 4 give an empty text.
            if (index < 0 || index > array.data.count) return {};
            // The element's own type picks its form on the second pass, and the template goes
            // along so that an array of dates follows the filter too.
            return EntryFormOfValue(ViewArrayElement(array, index), emptyTemplate);
        }
        default: return {};
    }
}

void RefreshEntryFromVariable(Handle activeObject, TextEditHandle edit) {
    if (activeObject == nullptr || edit == nullptr) return;
    const ActiveObject& object = ObjectAs<ActiveObject>(activeObject);
    const ValueCell& value = object.interprocess != 0
                                 ? GetVariableValue(object.variableName)
                                 : GetProcessVariableValue(object.variableName);
    PString255 emptyTemplate;
    // Compiled before the value is converted, because the template it fills in decides the form of
    // a date. The segments belong to this function and are released at its end on both branches.
    Handle segments = CompileEntryFilter(object.extras, emptyTemplate);
    const std::string text = EntryFormOfValue(value, emptyTemplate);
    if (FilterHasPositions(segments)) {
        // The template goes in first, as the base into which the value is then placed by position.
        toolbox::TextEditSetText(emptyTemplate, edit);
        SetFilteredText(text, edit, segments);
        toolbox::TextEditUpdate((*edit)->viewRect, edit);
    } else {
        ReplaceEntryText(text, edit);
    }
    DisposeAndClear(segments);
}

void RefreshEntryFromField(const FieldArray& fields, const RecordBuffer* record, Handle fieldObject,
                           TextEditHandle edit) {
    if (fieldObject == nullptr || edit == nullptr) return;
    const FieldObject& object = ObjectAs<FieldObject>(fieldObject);
    // Guards the look-up below: an object whose field number the table does not have leaves the
    // entry as it is.
    if (!fields.HasField(object.field)) return;
    const FieldType type = fields.Field(object.field).type;
    // Tested before the record, so these types are drawn even when there is no record.
    if (type == FieldType::Picture || type == FieldType::Boolean) {
        DrawFieldObject(object, &fields, record, FieldDrawing::WithValue, EntryFocus::OnField);
        return;
    }
    if (record == nullptr) {
        ReplaceEntryText({}, edit);
        return;
    }
    ReplaceEntryText(FieldEntryForm(GetRecordFieldValue(*record, object.field), type), edit);
}

}  // namespace kz
