/*
 * Readies the objects of a form for display or entry and puts them back when it closes. A walk
 * over a form or a chain expands references in static texts, writes default values into a new
 * record's fields and into variables, and loads plug-in areas; the closing walk restores the saved
 * texts and releases the areas. Expansion works on a text handle in repeated passes, each
 * replacing one bracketed reference with a field's value, a title or a variable's value. The saved
 * text and the area reference in each object mark what is already prepared, so setting up again
 * for another record does not repeat that work until the objects are closed.
 */
#include "forms/runtime/objects/object_setup.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "api/plugin_areas.h"
#include "db/engine/records/record_buffer.h"
#include "db/engine/records/sequence_numbers.h"
#include "db/engine/table_state.h"
#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "db/files/structure_format.h"
#include "editors/table_titles.h"
#include "forms/drawing/active_objects.h"
#include "forms/form_object.h"
#include "forms/form_process_state.h"
#include "forms/form_window.h"
#include "forms/runtime/objects/object_tests.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/text_references.h"
#include "foundation/text/characters.h"
#include "foundation/window/object_extras.h"
#include "language/code/vocabulary.h"
#include "language/formats/alpha_formats.h"
#include "language/formats/date_formats.h"
#include "language/formats/format_settings.h"
#include "language/formats/number_formats.h"
#include "language/text/collation.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/script.h"
#include "shell/processes/process_record.h"
#include "shell/resources/res_file.h"
#include "ui/toolkit/services/plugin_area_start.h"

namespace kz {

namespace {

// A longer content is cut to this many bytes before it is resolved, but the whole bracketed
// stretch still leaves the text.
constexpr size_t kMaxReferenceContent = 255;
constexpr size_t kMaxReferenceLength = 80;
constexpr size_t kMaxNameLength = 31;

// ---- Texts of values

std::string NumberText(double number, std::string_view format) {
    return format.empty() ? RealToText(number) : FormatNumber(number, format);
}

// Without a format the integer is written directly, so every digit is kept; with one it passes
// through a double, because FormatNumber takes one.
std::string WholeNumberText(int64_t number, std::string_view format) {
    return format.empty() ? std::to_string(number)
                          : FormatNumber(static_cast<double>(number), format);
}

std::string AlphaText(std::string_view text, std::string_view format) {
    return format.empty() ? std::string(text) : FormatAlpha(text, format);
}

// Dates and times take their format as a number written in text, so a reference ending in ";4"
// formats its date with code 4.
int16_t FormatCode(std::string_view format) {
    return static_cast<int16_t>(PStringToLong(PString255(format)));
}

// The text is chosen by the field's declared type, not by what the value happens to hold. Where
// the value is not of the expected alternative, get_if gives null and a zero number or a default
// Date is written instead. Types without a case here give an empty text, so their reference just
// disappears.
std::string FieldText(const RecordBuffer& record, const FieldDescriptor& descriptor,
                      FieldNumber field, std::string_view format) {
    const FieldValue value = GetRecordFieldValue(record, field);
    switch (descriptor.type) {
        case FieldType::Alpha: return AlphaText(FieldValueText(value), format);
        case FieldType::Real: return NumberText(FieldValueNumber(value), format);
        case FieldType::Text: return std::string(FieldValueText(value));
        case FieldType::Date: {
            const Date* date = std::get_if<Date>(&value);
            return DateToText(date != nullptr ? *date : Date{}, FormatCode(format));
        }
        case FieldType::Integer:
        case FieldType::Longint: {
            const int32_t* number = std::get_if<int32_t>(&value);
            return WholeNumberText(number != nullptr ? *number : 0, format);
        }
        case FieldType::Time: {
            const int32_t* seconds = std::get_if<int32_t>(&value);
            return TimeToText(seconds != nullptr ? *seconds : 0, FormatCode(format));
        }
        case FieldType::EightByte: {
            const int64_t* number = std::get_if<int64_t>(&value);
            return WholeNumberText(number != nullptr ? *number : 0, format);
        }
        default: return {};
    }
}

std::string VariableText(const ValueCell& value, std::string_view format) {
    switch (value.type) {
        case ValueType::Real: return NumberText(value.real, format);
        case ValueType::Text: {
            const std::string_view text = GetValueCellText(value);
            // A format is applied to the first 80 bytes at most; without one the text is inserted
            // whole, however long it is.
            return format.empty() ? std::string(text) : FormatAlpha(text.substr(0, 80), format);
        }
        case ValueType::Date: return DateToText(value.date, FormatCode(format));
        case ValueType::Time: return TimeToText(value.time, FormatCode(format));
        case ValueType::Integer: return WholeNumberText(value.integer, format);
        case ValueType::Longint: return WholeNumberText(value.longint, format);
        case ValueType::FixedString: return AlphaText(value.string.text.View(), format);
        case ValueType::EightByte: return WholeNumberText(value.eightByte.Number(), format);
        default: return {};
    }
}

// ---- Resolving one reference

// The number that the text is written as, digits only; 0 for any other text.
int ExactDecimal(std::string_view text) {
    // The limit also keeps the sum within an int: the largest accepted text, "99999", gives 99999.
    // "12a" and "-3" give 0, while "007" gives 7.
    constexpr size_t kMostDigits = 5;  // as many as a table number can have
    if (text.empty() || text.size() > kMostDigits) return 0;
    int number = 0;
    for (const char character : text) {
        if (character < '0' || character > '9') return 0;
        number = number * 10 + (character - '0');
    }
    return number;
}

// The table whose name the text is, else the one whose number it is exactly; 0 for none.
TableNumber FindTableByText(std::string_view text) {
    // Names are tried for all tables before the number is considered, so a table named "3" wins
    // over table number 3.
    for (TableNumber table = 1; table <= TableCount(); ++table) {
        if (SameText(TableName(table), text)) return table;
    }
    const int number = ExactDecimal(text);
    return IsTableNumber(number) ? static_cast<TableNumber>(number) : 0;
}

// Follows the same order as for tables: a field name first, then an exact number, with 0 meaning
// that the text is no field of this array.
FieldNumber FindFieldByText(const FieldArray& fields, std::string_view text) {
    for (FieldNumber field = 1; field <= fields.FieldCount(); ++field) {
        if (SameText(fields.Field(field).name.View(), text)) return field;
    }
    const int number = ExactDecimal(text);
    return fields.HasField(number) ? static_cast<FieldNumber>(number) : 0;
}

// Where a reference leads once its marks are off. A field of 0 means that no field matched; the
// caller then takes the table's title if `title` is set, or else tries a variable. `record` can be
// null even when `fields` is set.
struct ReferenceTarget {
    const FieldArray* fields = nullptr;
    const RecordBuffer* record = nullptr;
    FieldNumber field = 0;
    bool title = false;
};

// Takes the title mark and the table off the reference, leaving the name.
ReferenceTarget LocateReference(std::string_view& reference, const FieldArray* fields,
                                const RecordBuffer* record) {
    // Starts from the caller's fields and record, which stay in force when the reference names no
    // table or one that is not found.
    ReferenceTarget target{.fields = fields, .record = record};
    // The title mark goes first, along with anything before it. If the table marks are "[" and
    // "]", "?[People]City" becomes "[People]City" with `title` set, then the table is taken off
    // and "City" is left to look up among the fields of People.
    if (const size_t question = reference.find('?'); question != std::string_view::npos) {
        reference.remove_prefix(question + 1);
        target.title = true;
    }
    const std::string_view open = GetSyntaxText(SyntaxText::OpenTable);
    const std::string_view close = GetSyntaxText(SyntaxText::CloseTable);
    if (const size_t at = open.empty() ? std::string_view::npos : reference.find(open);
        at != std::string_view::npos) {
        // The caller's view is moved on even if no table is found, so what is later tried as a
        // variable name no longer carries the table part.
        reference.remove_prefix(at + open.size());
        if (const size_t end = close.empty() ? std::string_view::npos : reference.find(close);
            end != std::string_view::npos) {
            const std::string_view tableText = reference.substr(0, std::min(end, kMaxNameLength));
            reference.remove_prefix(end + close.size());
            if (const TableNumber table = FindTableByText(tableText); table != 0) {
                target.fields = &TableFields(table);
                target.record = TableStateOf(table).record.get();
            }
        }
    }
    if (target.fields != nullptr) target.field = FindFieldByText(*target.fields, reference);
    return target;
}

std::string VariableReferenceText(std::string_view reference, std::string_view format) {
    PString255 expanded(reference);
    ExpandInterprocessPrefix(expanded);
    std::string_view name = expanded;
    const std::string_view prefix = GetSyntaxText(SyntaxText::InterprocessPrefix);
    // The prefix is compared after ExpandInterprocessPrefix has run on a copy, since the
    // vocabulary's own spelling is what starts_with expects. It is taken off before the cut to 31
    // bytes, so it does not use up room meant for the name.
    const bool interprocess = !prefix.empty() && name.starts_with(prefix);
    if (interprocess) name.remove_prefix(prefix.size());
    const PString31 variable(name.substr(0, kMaxNameLength));
    const ValueCell& value =
        interprocess ? GetVariableValue(variable) : GetProcessVariableValue(variable);
    return VariableText(value, format);
}

// What the content between the brackets stands for.
std::string ResolveReference(std::string_view content, const FieldArray* fields,
                             const RecordBuffer* record) {
    std::string_view reference = content;
    std::string_view format;
    // The first semicolon splits the name from the format: "Price;##0" gives "Price" and "##0".
    // Later semicolons stay in the format, where number formats may need them.
    if (const size_t semicolon = content.find(';'); semicolon != std::string_view::npos) {
        reference = content.substr(0, semicolon);
        format = content.substr(semicolon + 1);
    }
    reference = reference.substr(0, kMaxReferenceLength);
    // Order of choice: a title if the title mark is present, then a field, then a variable. With
    // no tables at all, the marks are not looked for and the whole reference is taken as a
    // variable name.
    if (TableCount() > 0) {
        const ReferenceTarget target = LocateReference(reference, fields, record);
        if (target.title) {
            if (target.fields == nullptr) return {};
            // A title reference whose name matches no field gives the table's title, so
            // "?[People]" alone is enough to ask for it.
            return std::string(target.field != 0
                                   ? GetFieldTitle(*target.fields, target.field).View()
                                   : GetTableTitle(*target.fields).View());
        }
        if (target.field != 0) {
            // A field that exists but has no record to read from gives an empty text; it does not
            // fall through to a variable of the same name.
            if (target.record == nullptr) return {};
            return FieldText(*target.record, target.fields->Field(target.field), target.field,
                             format);
        }
    }
    return VariableReferenceText(reference, format);
}

// The byte after the ">" that closes the "<" at `open`, counting the "<" within; npos when the
// text ends first.
size_t MatchingClose(std::string_view text, size_t open) {
    // Counting depth lets a name contain brackets itself. In "<<>x>" the depth goes 1, 2, 1, 0, so
    // the match is the last byte and the content is "<>x", not "<".
    int depth = 1;
    for (size_t at = open + 1; at < text.size(); ++at) {
        if (text[at] == '<') {
            ++depth;
        } else if (text[at] == '>' && --depth == 0) {
            return at;
        }
    }
    return std::string_view::npos;
}

// The view points into the handle's block and is good only until the handle is resized or disposed
// of.
std::string_view HandleText(Handle handle) {
    const std::span<uint8_t> bytes = HandleBytes(handle);
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// One pass: replaces the first complete reference. False when there is none.
bool ExpandFirstReference(Handle text, const FieldArray* fields, const RecordBuffer* record) {
    const std::string_view characters = HandleText(text);
    const size_t open = characters.find('<');
    if (open == std::string_view::npos) return false;
    const size_t close = MatchingClose(characters, open);
    if (close == std::string_view::npos) return false;
    // The content is copied out because the memmove below overwrites it in place. In "Hi <Name>!"
    // open is 3 and close is 8, so the content is "Name".
    const std::string content(
        characters.substr(open + 1, std::min(close - open - 1, kMaxReferenceContent)));
    // Closes the gap before the value is inserted. For "Hi <Name>!" of 10 bytes the tail is 10 - 8
    // - 1 = 1 byte, the handle shrinks to 3 + 1 = 4 bytes, "Hi !", and a value "Ann" inserted at 3
    // gives "Hi Ann!". From here on `characters` no longer describes the text.
    const auto tail = static_cast<int32_t>(characters.size() - close - 1);
    std::memmove(*text + open, *text + close + 1, static_cast<size_t>(tail));
    [[maybe_unused]] const ResultCode shrunk =
        toolbox::SetHandleSize(text, static_cast<int32_t>(open) + tail);
    // An empty pair of brackets is simply removed, and true is returned so that the passes go on
    // to the next reference.
    if (content.empty()) return true;
    const std::string value = ResolveReference(content, fields, record);
    InsertBytesInHandle(value.data(), static_cast<int32_t>(value.size()), text,
                        static_cast<int32_t>(open));
    return true;
}

// ---- Defaults

std::string TodayText() {
    const CalendarTime now = toolbox::SecondsToDate(toolbox::ReadDateTime());
    return DateToText(Date{now.day, now.month, now.year}, 4);
}

std::string TimeOfDayText() {
    const CalendarTime now = toolbox::SecondsToDate(toolbox::ReadDateTime());
    // Seconds since midnight: 14:05:09 gives 50400 + 300 + 9 = 50709.
    return TimeToText(now.hour * 3600 + now.minute * 60 + now.second, 1);
}

// Turns the default's text into a value of the field's own type. No value comes back for types
// that cannot be written as text here, and the caller then leaves the field as it is.
std::optional<FieldValue> DefaultFieldValue(std::string_view text, FieldType type) {
    switch (type) {
        case FieldType::Alpha: return FieldValue(PString80(text));
        case FieldType::Real: {
            // Starts at 0 so that the result is defined even if the conversion does not write to
            // it; the dates and seconds below are prepared for the same reason.
            double number = 0;
            TextToReal(text, number);
            return FieldValue(number);
        }
        case FieldType::Text: return FieldValue(AsBytes(text));
        case FieldType::Date: {
            Date date;
            TextToDate(text, date);
            return FieldValue(date);
        }
        case FieldType::Boolean: return FieldValue(TextToBoolean(text));
        case FieldType::Integer:
        case FieldType::Longint: return FieldValue(PStringToLong(PString255(text)));
        case FieldType::Time: {
            int32_t seconds = 0;
            TextToTime(text, seconds);
            return FieldValue(seconds);
        }
        case FieldType::EightByte:
            // strtoll needs a terminated string, which a view does not promise, hence the copy. It
            // reads as far as the digits go, so "12ab" gives 12 and a text without leading digits
            // gives 0.
            return FieldValue(
                static_cast<int64_t>(std::strtoll(std::string(text).c_str(), nullptr, 10)));
        default: return std::nullopt;
    }
}

// Accepts digits, blanks and the current decimal separator, in any arrangement. "12 000" passes;
// "-5" does not, because of its sign, and an empty text does, as nothing in it speaks against a
// number.
bool IsNumberText(std::string_view text) {
    for (const char character : text) {
        const bool digit = character >= '0' && character <= '9';
        if (!digit && character != CurrentFormatSettings.decimalSeparator && character != ' ') {
            return false;
        }
    }
    return true;
}

// Builds a value of the requested kind. `like` is the variable's present value and matters for
// fixed strings alone, where it supplies the capacity.
OwnedValue DefaultVariableValue(std::string_view text, ValueType kind, const ValueCell& like) {
    switch (kind) {
        case ValueType::Real: {
            double number = 0;
            TextToReal(text, number);
            return OwnedValue::OfReal(number);
        }
        case ValueType::Date: {
            Date date;
            TextToDate(text, date);
            return OwnedValue::OfDate(date);
        }
        case ValueType::Time: {
            int32_t seconds = 0;
            TextToTime(text, seconds);
            return OwnedValue::OfTime(seconds);
        }
        case ValueType::Boolean: return OwnedValue::OfBoolean(TextToBoolean(text));
        case ValueType::Longint: return OwnedValue::OfLongint(PStringToLong(PString255(text)));
        case ValueType::FixedString: {
            // The variable keeps its declared capacity and a longer default is cut to it. A
            // negative capacity counts as 0, since the cast to size_t would otherwise make it
            // huge.
            const size_t capacity = static_cast<size_t>(std::max<int16_t>(like.string.capacity, 0));
            return OwnedValue::OfFixedString(text.substr(0, capacity), capacity);
        }
        case ValueType::EightByte: {
            OwnedValue value;
            value->type = ValueType::EightByte;
            value->eightByte =
                EightByteData::Of(std::strtoll(std::string(text).c_str(), nullptr, 10));
            return value;
        }
        default: return OwnedValue::OfText(text);
    }
}

// Returns a copy, because the expansion of a "#" code edits the text in place. The object's own
// default keeps its code and is worked out anew for the next record.
PString255 DefaultTextOf(Handle extras) {
    if (extras == nullptr) return {};
    return PString255(BlockAs<ObjectExtras>(extras)->defaultText.View());
}

// ---- Preparing objects

struct InitValuesContext {
    const FieldArray* fields = nullptr;
    RecordBuffer* record = nullptr;
    NewRecordDefaults defaults = NewRecordDefaults::Off;
    PluginLoadFlag pluginFlag = PluginLoadFlag::Off;
    ObjectSetUp setUp = ObjectSetUp::Everything;

    // ObjectSetUp::Everything makes both tests true, and each of the other two settings turns one
    // of them off, so two calls can together do what Everything does in one.
    bool PreparesStaticTexts() const { return setUp != ObjectSetUp::AllButStaticTexts; }
    bool PreparesOthers() const { return setUp != ObjectSetUp::StaticTextsOnly; }
};

void PutFieldDefault(const FieldObject& object, const InitValuesContext& context) {
    PString255 text = DefaultTextOf(object.extras);
    if (text.empty()) return;
    const FieldArray* fields = context.fields;
    RecordBuffer* record = context.record;
    // An object with a table of its own writes to that table's current record; table 0 means the
    // fields and record given for the walk.
    if (object.table != 0) {
        if (!IsTableNumber(object.table)) return;
        fields = &TableFields(object.table);
        record = TableStateOf(object.table).record.get();
    }
    if (fields == nullptr || record == nullptr || !fields->HasField(object.field)) return;
    if (!record->changed.test(static_cast<size_t>(object.field))) return;
    // Runs after the checks above, so a sequence number is not asked for when there is no field or
    // record to put it in. It also comes before the conversion, which needs the finished text.
    ExpandDefaultValueCode(text, object.table, fields);
    const std::optional<FieldValue> value =
        DefaultFieldValue(text.View(), fields->Field(object.field).type);
    if (value) [[maybe_unused]]
        const ResultCode stored = SetRecordFieldValue(*record, object.field, *value);
}

void PutVariableDefault(ActiveObject& object, const InitValuesContext& context) {
    PString255 text = DefaultTextOf(object.extras);
    if (text.empty()) return;
    const DefaultValueKind code = ExpandDefaultValueCode(text, 0, context.fields);
    const bool interprocess = object.interprocess != 0;
    const ValueCell& current = interprocess ? GetVariableValue(object.variableName)
                                            : GetProcessVariableValue(object.variableName);
    // The type is settled in two steps. The "#" code proposes one, which holds if the variable is
    // still undefined; a variable that already has a type keeps it and the text is converted to
    // that.
    ValueType kind = code == DefaultValueKind::Date   ? ValueType::Date
                     : code == DefaultValueKind::Time ? ValueType::Time
                                                      : ValueType::Text;
    if (current.type == ValueType::Undefined) {
        // An undefined variable given "12" becomes a real, while one given "12a" becomes a text.
        // Date and time codes skip this test, as their kind is already known.
        if (kind == ValueType::Text && IsNumberText(text.View())) kind = ValueType::Real;
    } else {
        switch (current.type) {
            case ValueType::FixedString:
            case ValueType::Text:
            case ValueType::Longint:
            case ValueType::Boolean:
            case ValueType::Real:
            case ValueType::Time:
            case ValueType::Date:
            case ValueType::EightByte: kind = current.type; break;
            // A variable of any other type is left untouched, since a default text cannot be
            // turned into such a value.
            default: return;
        }
    }
    // The new value is finished before the store, because `current` refers to the variable's
    // present value, which the store replaces.
    OwnedValue value = DefaultVariableValue(text.View(), kind, current);
    if (interprocess) {
        SetVariableValue(object.variableName, std::move(value));
    } else {
        SetProcessVariableValue(object.variableName, std::move(value));
    }
}

// What an area answers to the query event, a byte of its message each: the low one is
// kAreaTakesEvents for the events, the next 1 for drawing offscreen.
struct AreaQueryAnswer {
    uint8_t events = 0;
    uint8_t offscreen = 0;
};

// Splits the answer by bytes: a message of 257, which is 1 * 256 + 1, gives 1 for events and 1 for
// offscreen. The casts drop the higher bytes.
AreaQueryAnswer ReadAreaQueryAnswer(int32_t message) {
    constexpr int kBitsPerByte = 8;
    return {static_cast<uint8_t>(message), static_cast<uint8_t>(message >> kBitsPerByte)};
}

// An area is loaded once a form opening: the objects are set up again for each record, but an area
// that holds a reference keeps it, and with it what its routine made for it, until it is released.
void LoadPluginArea(Handle area, const InitValuesContext& context) {
    auto& object = ObjectAs<ActiveObject>(area);
    if (object.areaReference != 0) return;
    // Both flags are cleared first, since the answer to the query further down can only set them.
    object.areaAcceptsEvents = 0;
    object.areaDrawsOffscreen = 0;
    const int32_t recordCode = CurrentProcess->isWebProcess ? -2 : 0;
    int16_t flag = 0;
    if (context.pluginFlag == PluginLoadFlag::On) {
        const FormWindow* window = RunningFormWindow();
        // The flag is 0 when the walk does not ask for it, 2 when a running form window is not in
        // entry mode, and 1 otherwise, including when there is no such window.
        flag = window != nullptr && !window->entryMode ? 2 : 1;
    }
    const TableNumber table = context.fields != nullptr ? GetOwningTableNumber(*context.fields) : 0;
    InitPluginArea(area, recordCode, flag, table, 0);
    Rect& drawRect = CurrentFormState().drawRect;
    // The query is sent with the drawing rectangle opened to the whole plane, and the saved one
    // must be put back afterwards, because the form state is shared with drawing.
    const Rect savedRect = drawRect;
    drawRect = kWholePlane;
    // CurrentAreaEvent carries both question and answer: it is filled before the dispatch, and its
    // message is read back after it. Another area event in between would overwrite the answer.
    CurrentAreaEvent = AreaEvent{.what = kAreaQueryEvent};
    DispatchPluginAreaEvent(area, AreaEventKind::Current);
    drawRect = savedRect;
    // The object is fetched from its handle again rather than through the earlier reference, as
    // the area's routine has run since and the block may have moved.
    auto& loaded = ObjectAs<ActiveObject>(area);
    const AreaQueryAnswer answer = ReadAreaQueryAnswer(CurrentAreaEvent.message);
    if (answer.events == kAreaTakesEvents) loaded.areaAcceptsEvents = 1;
    if (answer.offscreen == 1) loaded.areaDrawsOffscreen = 1;
}

// Expands in place and keeps a copy of the original. A saved text means that the object is already
// expanded, so it is skipped until CloseObject puts the original back.
void ExpandStaticText(TextObject& object, const InitValuesContext& context) {
    if (object.savedText != nullptr || object.text == nullptr) return;
    // Takes the smaller of the recorded length and the real size, so the scan never runs past the
    // block.
    const int32_t length =
        std::min<int32_t>(object.textLength, toolbox::GetHandleSize(object.text));
    if (!TextHasReference(reinterpret_cast<const char*>(*object.text),
                          static_cast<size_t>(length))) {
        return;
    }
    // Without a copy there would be no way back to the references, so when memory is short the
    // text is left unexpanded.
    Handle saved = toolbox::CopyHandle(object.text);
    if (saved == nullptr) return;
    object.savedText = saved;
    object.savedTextLength = object.textLength;
    Handle text = object.text;
    // Bytes beyond the recorded length are cut off first; otherwise the expansion would treat them
    // as part of the text.
    [[maybe_unused]] const ResultCode cut = toolbox::SetHandleSize(text, length);
    ExpandTextReferences(text, context.fields, context.record);
    // The length field has 16 bits, so a longer expansion is recorded as 32767, the most it can
    // hold.
    object.textLength =
        static_cast<int16_t>(std::min<int32_t>(toolbox::GetHandleSize(text), 32767));
}

// A check box written with three states gets its flag here, since loading leaves it clear. A
// dialog may have set it already; it is never cleared.
void GiveThirdState(ActiveObject& box) {
    if (box.objectType == active_type::kCheckBox && HasThreeStates(box.extras)) box.threeState = 1;
}

// Each kind of object has its own condition. Static texts depend on the set-up mode alone, while
// field and variable defaults also need a new record. Plug-in areas are loaded with or without
// defaults and never receive a variable default.
void PrepareObject(Handle handle, const InitValuesContext& context) {
    FormObject& object = ObjectOf(handle);
    if (object.kind == FormObjectKind::Field) {
        if (context.defaults == NewRecordDefaults::On && context.PreparesOthers()) {
            PutFieldDefault(static_cast<FieldObject&>(object), context);
        }
    } else if (IsTextKind(object.kind)) {
        if (context.PreparesStaticTexts())
            ExpandStaticText(static_cast<TextObject&>(object), context);
    } else if (object.kind == FormObjectKind::Active && context.PreparesOthers()) {
        GiveThirdState(static_cast<ActiveObject&>(object));
        if (IsPluginAreaObject(handle)) {
            LoadPluginArea(handle, context);
        } else if (context.defaults == NewRecordDefaults::On) {
            PutVariableDefault(static_cast<ActiveObject&>(object), context);
        }
    }
}

void PrepareChain(Handle chain, const InitValuesContext& context) {
    for (Handle object = chain; object != nullptr; object = ObjectOf(object).next) {
        PrepareObject(object, context);
    }
}

// Undoes what PrepareObject did to static texts and plug-in areas. Defaults already written to
// records and variables stay.
void CloseObject(Handle handle) {
    FormObject& object = ObjectOf(handle);
    if (IsTextKind(object.kind)) {
        auto& text = static_cast<TextObject&>(object);
        if (text.savedText == nullptr) return;
        if (text.text != nullptr) toolbox::DisposeHandle(text.text);
        // Moves the original back and leaves savedText null. A second close therefore does nothing
        // to the text, and a later set-up expands it afresh.
        text.text = std::exchange(text.savedText, nullptr);
        text.textLength = text.savedTextLength;
        text.savedTextLength = 0;
    } else if (IsPluginAreaObject(handle)) {
        CurrentAreaEvent = AreaEvent{.what = kAreaReleaseEvent, .message = 130};
        DispatchPluginAreaEvent(handle, AreaEventKind::Release);
    }
}

void CloseChain(Handle chain) {
    for (Handle object = chain; object != nullptr; object = ObjectOf(object).next) {
        CloseObject(object);
    }
}

}  // namespace

// Opens a gap and fills it. Inserting 3 bytes at offset 3 of a 4-byte text grows it to 7, moves 1
// byte from 3 to 6 and writes bytes 3 to 5. `bytes` must not point into the same handle, because
// growing it can move the block. If it cannot grow, the text stays as it was and the caller is not
// told.
void InsertBytesInHandle(const void* bytes, int32_t count, Handle handle, int32_t offset) {
    if (handle == nullptr || count <= 0) return;
    const int32_t size = toolbox::GetHandleSize(handle);
    // An offset outside the text becomes its start or its end, so a large offset appends.
    offset = std::clamp(offset, 0, size);
    if (toolbox::SetHandleSize(handle, size + count) != kNoError) return;
    std::memmove(*handle + offset + count, *handle + offset, static_cast<size_t>(size - offset));
    std::memcpy(*handle + offset, bytes, static_cast<size_t>(count));
}

void InsertPStringInHandle(PStringView text, Handle handle, int32_t offset) {
    InsertBytesInHandle(text.data(), static_cast<int32_t>(text.size()), handle, offset);
}

// A quick test for a "<" followed somewhere by a ">", made before a copy of the text is taken. It
// does not match nested brackets: "<a<b>" passes here, yet the expansion finds no complete
// reference and leaves it unchanged.
bool TextHasReference(const char* text, size_t length) {
    const std::string_view characters(text, length);
    bool open = false;
    for (size_t at = 0; at < length; ++at) {
        // In a two-byte script, half of a character can have the same code as a bracket, so bytes
        // that are not whole characters are passed over.
        if (TwoByteScript && toolbox::GetCharacterByte(characters, static_cast<int32_t>(at)) !=
                                 CharacterByte::Single) {
            continue;
        }
        if (!open && characters[at] == '<') {
            open = true;
        } else if (open && characters[at] == '>') {
            return true;
        }
    }
    return false;
}

// Every pass searches from the start again, so references inside an inserted value are expanded
// too. A value that contains its own reference would go on for ever; the limits on passes and size
// stop it. The size is tested before a pass, so the last insertion can still take the text beyond
// the limit.
void ExpandTextReferences(Handle text, const FieldArray* fields, const RecordBuffer* record) {
    if (text == nullptr) return;
    for (int pass = 0; pass < kMaxReferencePasses; ++pass) {
        if (toolbox::GetHandleSize(text) > kMaxExpandedTextLength) return;
        if (!ExpandFirstReference(text, fields, record)) return;
    }
}

ResultCode ExpandReferencesInPString(PStringRef text, int maximumLength, const FieldArray* fields,
                                     const RecordBuffer* record, IndexedStringRefs indexed) {
    // Works on a copy, so the caller's text is unchanged if no handle can be made.
    PString255 work(text.View());
    // An indexed reference is looked up first, so that brackets in the string it leads to are
    // expanded as well. A lone ":" is ordinary text.
    if (indexed == IndexedStringRefs::Resolve && work.size() > 1 && work.View().front() == ':') {
        ResolveIndexedStringRef(work);
    }
    Handle handle = toolbox::CopyPointerToHandle(work.data(), static_cast<int32_t>(work.size()));
    if (handle == nullptr) return toolbox::MemoryError();
    ExpandTextReferences(handle, fields, record);
    const std::string_view expanded = HandleText(handle);
    // The view lies inside the handle, so the result must be copied out before the handle is
    // disposed of.
    work.Assign(expanded.substr(0, std::min<size_t>(expanded.size(), kMaxPStringLength)));
    toolbox::DisposeHandle(handle);
    // Cut a second time, to what the caller has room for; a negative maximum counts as 0 and gives
    // an empty text.
    text.Assign(work.View().substr(0, static_cast<size_t>(std::max(maximumLength, 0))));
    return kNoError;
}

// Replaces the first "#" code and returns the kind of value it suggests. With sequence number 12,
// "No #N/A" becomes "No 12/A" and stays a text. A date or time code sets the kind even with other
// words around it. Later codes in the same text are not expanded.
DefaultValueKind ExpandDefaultValueCode(PStringRef text, TableNumber table,
                                        const FieldArray* fields) {
    const std::string_view characters = text.View();
    const size_t mark = characters.find('#');
    // A "#" at the very end has no letter after it and is kept as ordinary text.
    if (mark == std::string_view::npos || mark + 1 >= characters.size()) {
        return DefaultValueKind::Text;
    }
    DefaultValueKind kind = DefaultValueKind::Text;
    std::string replacement;
    switch (characters[mark + 1]) {
        case 'D':
        case 'd':
            replacement = TodayText();
            kind = DefaultValueKind::Date;
            break;
        case 'H':
        case 'h':
            replacement = TimeOfDayText();
            kind = DefaultValueKind::Time;
            break;
        case 'N':
        case 'n': {
            // Table 0 stands for the table that owns the given fields. If that leads to no table
            // either, the code is replaced by nothing.
            if (table == 0 && fields != nullptr) table = GetOwningTableNumber(*fields);
            if (IsTableNumber(table)) replacement = std::to_string(GetSequenceNumber(table));
            break;
        }
        // An unknown letter is dropped together with its "#": "A#xB" becomes "AB".
        default: break;
    }
    // The result is put together in a separate string, because `characters` looks into the very
    // text that is assigned below.
    std::string expanded(characters.substr(0, mark));
    expanded += replacement;
    expanded += characters.substr(mark + 2);
    text.Assign(std::string_view(expanded).substr(0, kMaxPStringLength));
    return kind;
}

// The pages share one linked list, so each page's last object is cut off from the next while
// `visit` runs, and a plain walk to null stays on the page. The link is restored afterwards, so
// `visit` must not dispose of the last object or change what follows it. Pages without a first
// object are skipped.
void VisitPageChains(Handle form, const std::function<void(Handle chain, int16_t page)>& visit) {
    const size_t pageCount = FormPages(form).size();
    for (size_t page = 0; page < pageCount; ++page) {
        // The entry is copied and the page list fetched anew each round, so nothing points into
        // the form's block while `visit` runs.
        const FormPage entry = FormPages(form)[page];
        if (entry.first == nullptr) continue;
        Handle behind = nullptr;
        if (entry.last != nullptr) behind = std::exchange(ObjectOf(entry.last).next, nullptr);
        visit(entry.first, static_cast<int16_t>(page));
        if (entry.last != nullptr) ObjectOf(entry.last).next = behind;
    }
}

void InitFormObjectValues(const FieldArray* fields, RecordBuffer* record, Handle formOrChain,
                          NewRecordDefaults defaults, PluginLoadFlag pluginFlag,
                          ObjectSetUp setUp) {
    if (formOrChain == nullptr) return;
    const InitValuesContext context{.fields = fields,
                                    .record = record,
                                    .defaults = defaults,
                                    .pluginFlag = pluginFlag,
                                    .setUp = setUp};
    // The first object tells the two inputs apart: a form begins with a header and is walked page
    // by page, and anything else is taken as a plain chain and followed to its end.
    if (ObjectOf(formOrChain).kind != FormObjectKind::Header) {
        PrepareChain(formOrChain, context);
        return;
    }
    VisitPageChains(formOrChain, [&](Handle chain, int16_t) { PrepareChain(chain, context); });
}

// Sets the third-state flags alone, for callers that want neither defaults nor plug-in areas
// touched. It can be repeated, since the flag is only ever set.
void GiveThirdStates(Handle formOrChain) {
    const auto giveChain = [](Handle chain, int16_t) {
        for (Handle object = chain; object != nullptr; object = ObjectOf(object).next) {
            if (ObjectOf(object).kind == FormObjectKind::Active)
                GiveThirdState(ObjectAs<ActiveObject>(object));
        }
    };
    if (formOrChain == nullptr) return;
    if (ObjectOf(formOrChain).kind != FormObjectKind::Header) return giveChain(formOrChain, 0);
    VisitPageChains(formOrChain, giveChain);
}

void CloseFormObjects(Handle formOrChain) {
    if (formOrChain == nullptr) return;
    if (ObjectOf(formOrChain).kind != FormObjectKind::Header) {
        CloseChain(formOrChain);
        return;
    }
    VisitPageChains(formOrChain, [](Handle chain, int16_t) { CloseChain(chain); });
}

// Writes the forms named in each included list into the node of the table it shows. Lists whose
// source cannot be found or has no form list are passed over.
void SetIncludedListForms(const FieldArray& fields, Handle chain) {
    for (Handle object = chain; object != nullptr; object = ObjectOf(object).next) {
        if (ObjectOf(object).kind != FormObjectKind::IncludedList) continue;
        const auto& list = ObjectAs<IncludedListObject>(object);
        const FieldArray* source = nullptr;
        // The sign tells what the number means: 4 is field 4 of `fields`, whose subtable is shown,
        // and -3 is table 3. 0 fits neither case and leaves the list without a source.
        if (list.table > 0 && fields.HasField(list.table)) {
            source = fields.Field(list.table).subtable.get();
        } else if (list.table < 0 && IsTableNumber(-list.table)) {
            source = &TableFields(-list.table);
        }
        if (source == nullptr || source->formList == nullptr) continue;
        SubtableNode& node = FindSubtableNode(*source);
        // An empty name keeps the form that the node already has.
        if (!list.listFormName.empty()) {
            node.outputForm = static_cast<int16_t>(
                FindIncludedFormByName(list.listFormName, node.outputForm, *source->formList));
        }
        if (!list.detailFormName.empty()) {
            node.inputForm = static_cast<int16_t>(
                FindIncludedFormByName(list.detailFormName, node.inputForm, *source->formList));
        }
    }
}

void RemoveFormCodeResources(int16_t codeId) {
    if (codeId == 0) return;
    Handle code = ResFileGetResource(kMethodCodeType, codeId);
    if (code != nullptr) {
        // Taken out of the file before its memory is released, while the handle still identifies
        // the resource. The companion has the same id and is looked for only if the code itself
        // was there.
        ResFileRemoveResource(code);
        toolbox::DisposeHandle(code);
        if (Handle companion = ResFileGetResource("CCHE"_code, codeId); companion != nullptr) {
            ResFileRemoveResource(companion);
            toolbox::DisposeHandle(companion);
        }
    }
    // Cleared so that a resource that was not found, which is normal here, does not look like an
    // error to whoever reads this next.
    ResFileLastError = kNoError;
}

bool RemoveProjectFormHook(int16_t, bool) {
    return false;
}

bool RemoveTableFormHook(FieldArray&, int16_t, bool) {
    return false;
}

}  // namespace kz
