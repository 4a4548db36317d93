/*
 * Takes what the user typed into a form object, turns it into a value of the field's or variable's
 * type, checks it and stores it. AcceptAreaEntry reads the text from the edit record in two forms,
 * fills an EntryContext and passes both to AcceptEntryValue, which branches on the object's kind
 * and then on the type of the value. The context carries the verdict: a failed step clears its
 * accepted flag, and the checks and stores that follow do nothing once it is cleared. A field
 * stored outside quiet mode then has its automatic relation followed. Plug-in areas bypass all
 * this and are asked through events.
 */
#include "forms/runtime/entry/accepting.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>

#include "api/plugin_areas.h"
#include "db/engine/indexes/indexes.h"
#include "db/engine/process_state.h"
#include "db/engine/queries/related_lookup.h"
#include "db/engine/queries/relations.h"
#include "db/engine/records/current_record.h"
#include "db/engine/table_state.h"
#include "db/files/fields.h"
#include "editors/choice_lists/choice_lists.h"
#include "forms/drawing/active_objects.h"
#include "forms/form_object.h"
#include "forms/runtime/entry/entry_filters.h"
#include "forms/runtime/objects/object_tests.h"
#include "forms/runtime/windows/form_window.h"
#include "foundation/resources.h"
#include "foundation/text/pstrings.h"
#include "foundation/window/object_extras.h"
#include "language/alerts.h"
#include "language/formats/date_formats.h"
#include "language/formats/number_formats.h"
#include "language/text/collation.h"
#include "language/values/date_arithmetic.h"
#include "language/values/operators.h"
#include "language/variables/variable_access.h"
#include "ui/toolkit/hier/hier_list.h"

namespace kz {
namespace {

// The alerts of refused entries, by string list and item.
namespace entry_alert {
// Item numbers have meaning only together with their list: item 4 is the longint range alert in
// list 80 but the late date alert in list 122. Pass the pair that belongs together to Refuse.
constexpr int16_t kNumbers = 80;
constexpr int16_t kIntegerOutOfRange = 3;
constexpr int16_t kLongintOutOfRange = 4;
constexpr int16_t kNotANumber = 5;
constexpr int16_t kDates = 14;
constexpr int16_t kNotADate = 7;
constexpr int16_t kTimes = 132;
constexpr int16_t kNotATime = 2;
constexpr int16_t kLimits = 122;
constexpr int16_t kNotInChoiceList = 1;
constexpr int16_t kAboveMaximum = 2;
constexpr int16_t kBelowMinimum = 3;
constexpr int16_t kDateAfterMaximum = 4;
constexpr int16_t kDateBeforeMinimum = 5;
constexpr int16_t kUniqueness = 24;
constexpr int16_t kDuplicateValue = 4;
}  // namespace entry_alert

// The longest text that context.text holds for the checks, and the first cut of an alpha field's
// value.
constexpr size_t kTypedTextRoom = 80;
// The part of a choice list item that is compared or parsed; the rest of a longer item is ignored.
constexpr size_t kChoiceItemRoom = 79;
// The part of the typed text that CheckTextEntry compares with the choice lists.
constexpr size_t kCheckedTextRoom = 30;

// Answers null when the object has no extras or when the block is too small to hold the structure,
// so that callers need a single test before they read a rule. Null means that the object has no
// lists and no limits.
const ObjectExtras* ExtrasOf(const EntryContext& context) {
    if (context.extras == nullptr ||
        toolbox::GetHandleSize(context.extras) < kEmptyObjectExtrasSize) {
        return nullptr;
    }
    return BlockAs<ObjectExtras>(context.extras);
}

// Only fields and active objects carry extras; any other kind answers null, which ExtrasOf takes
// as no rules.
Handle ObjectExtrasHandle(Handle object) {
    const FormObject& header = ObjectOf(object);
    if (header.kind == FormObjectKind::Field) return ObjectAs<FieldObject>(object).extras;
    if (header.kind == FormObjectKind::Active) return ObjectAs<ActiveObject>(object).extras;
    return nullptr;
}

// The bound keeps its value as raw bytes, read as a double or a date according to bound.type. Test
// the type before calling this or BoundDate, since neither does. The bytes are copied out because
// reading them through a cast pointer would break the language's aliasing and alignment rules.
double BoundNumber(const EntryBound& bound) {
    double number = 0;
    std::memcpy(&number, bound.value, sizeof number);
    return number;
}
Date BoundDate(const EntryBound& bound) {
    Date date;
    std::memcpy(&date, bound.value, sizeof date);
    return date;
}

// Calls `matches` on the text of every item of the list, depth first, until it answers true.
bool AnyChoiceItem(int16_t listId, const std::function<bool(std::string_view)>& matches) {
    HierList list;
    // The list is initialised before loading, so the walk and the disposal below have a list to
    // work on even when loading fails.
    InitHierList(&list, PresetSelection::No, static_cast<int16_t>(kMaxPStringLength));
    DiscardResult(LoadChoiceList(listId, &list, ListOptions::Leave),
                  "a list that cannot be loaded offers no choices");
    // A std::function rather than a plain auto lambda, because the walk has to call itself by
    // name. It goes along the siblings in a loop and recurses only into children and sublists, so
    // a long flat list does not deepen the stack.
    const std::function<bool(const HierListItem*)> walk = [&](const HierListItem* item) {
        for (; item != nullptr; item = item->next) {
            const std::string_view text = std::string_view(item->text).substr(0, kChoiceItemRoom);
            if (matches(text)) return true;
            if (walk(item->firstChild)) return true;
            if (item->sublist != nullptr && walk(item->sublist->firstItem)) return true;
        }
        return false;
    };
    // The answer is taken before the list is disposed of, because the texts handed to the callback
    // are views into its items.
    const bool found = walk(list.firstItem);
    DisposeHierList(&list);
    return found;
}

// An item "low..high" is a range, both ends included; any other item is one value.
template <typename Value>
bool MatchesChoiceItem(std::string_view item, const Value& value,
                       const std::function<std::optional<Value>(std::string_view)>& parse,
                       const std::function<bool(const Value&, const Value&)>& lessOrEqual,
                       const std::function<bool(const Value&, const Value&)>& equal) {
    // The dots are looked for before anything is parsed. With numbers, "10..20" gives low 10 and
    // high 20, so 10, 15 and 20 match and 21 does not; "20..10" matches nothing.
    const size_t dots = item.find("..");
    if (dots != std::string_view::npos) {
        const std::optional<Value> low = parse(item.substr(0, dots));
        const std::optional<Value> high = parse(item.substr(dots + 2));
        return low && high && lessOrEqual(*low, value) && lessOrEqual(value, *high);
    }
    // An item that the parser cannot read as a date or a time yields no value and so matches
    // nothing.
    const std::optional<Value> single = parse(item);
    return single && equal(*single, value);
}

// Applies the object's required and excluded lists to a number, date or time; the caller supplies
// how an item is parsed and compared. The value must be in the required list and must not be in
// the excluded one. A list without items therefore refuses every value when it is required and
// none when it is excluded.
template <typename Value>
void CheckChoiceLists(const Value& value, EntryContext& context,
                      const std::function<std::optional<Value>(std::string_view)>& parse,
                      const std::function<bool(const Value&, const Value&)>& lessOrEqual,
                      const std::function<bool(const Value&, const Value&)>& equal) {
    const ObjectExtras* extras = ExtrasOf(context);
    if (extras == nullptr || !context.accepted) return;
    const int16_t required = extras->requiredList;
    const int16_t excluded = extras->excludedList;
    const auto inList = [&](int16_t list) {
        return AnyChoiceItem(list, [&](std::string_view item) {
            return MatchesChoiceItem<Value>(item, value, parse, lessOrEqual, equal);
        });
    };
    if ((required != ObjectExtras::kNoList && !inList(required)) ||
        (excluded != ObjectExtras::kNoList && inList(excluded))) {
        context.Refuse(entry_alert::kLimits, entry_alert::kNotInChoiceList);
    }
}

std::optional<double> ParseReal(std::string_view text) {
    double number = 0;
    static_cast<void>(TextToReal(text, number));
    return number;
}
std::optional<Date> ParseDate(std::string_view text) {
    Date date;
    if (!TextToDate(text, date)) return std::nullopt;
    return date;
}
std::optional<int32_t> ParseTime(std::string_view text) {
    int32_t seconds = 0;
    if (!TextToTime(text, seconds)) return std::nullopt;
    return seconds;
}

// An empty date or time text clears the value; anything else must read as one.
bool IsBlank(std::string_view text) {
    // An empty text is blank too, because the search finds nothing in it. Only spaces count: a tab
    // makes the text non-blank.
    return text.find_first_not_of(' ') == std::string_view::npos;
}

FieldObject& FieldOf(const EntryContext& context) {
    return ObjectAs<FieldObject>(context.object);
}

void SelectWholeEntry(const EntryContext& context) {
    // There may be no edit record when AcceptEntryValue is called directly with a context that has
    // none.
    if (context.edit != nullptr) toolbox::TextEditSetSelection(0, kEndOfText, context.edit);
}

// Stores the value in the record unless the entry was refused, or withheld under skipped checks.
void StoreField(const FieldValue& value, EntryContext& context) {
    if (!context.accepted) return;
    // A failed store clears the flag without going through Refuse, so no refusal text is set and
    // no alert is shown from here, yet the entry does not count as accepted.
    if (SetRecordFieldValue(*context.record, context.field, value) != kNoError) {
        context.accepted = false;
    }
}

// The one-relation of the field, followed at once so that the form shows the related record. A
// wildcard lookup of an alpha asks the user to pick among the records that begin with the text.
void FollowAutomaticRelation(EntryContext& context) {
    const FieldDescriptor& field = context.fields->Field(context.field);
    if (!field.RelatesToTable()) return;
    const bool one = field.Has(kFieldAutomaticOne) || CurrentDatabaseState().allRelationsOne;
    // A relation that is not automatic is still followed while the database state asks for all
    // one-relations.
    if (!one) return;
    // The value is read back from the record rather than taken from the typed text, so the lookup
    // uses what was stored, after any truncation or rounding. This is why StoreField must run
    // first.
    const FieldValue value = GetRecordFieldValue(*context.record, context.field);
    const bool wildcardLookup = field.type == FieldType::Alpha &&
                                (field.relationOptions & kRelationWildcardLookup) != 0 &&
                                !FieldValueText(value).empty();
    if (!wildcardLookup) {
        SelectRelatedOne(field.relatedTable, field.relatedField, value);
        return;
    }
    std::string pattern(FieldValueText(value));
    const char wildcard = static_cast<char>(QueryWildcardChar);
    // Calling back() is allowed here because a wildcard lookup requires a non-empty text. "Smi"
    // gets the wildcard appended, while a text that already ends with it is left alone, so it is
    // never doubled at the end.
    if (pattern.back() != wildcard) pattern.push_back(wildcard);
    const RecordNumber found = LookUpRelatedRecord(field.relatedField, field.relatedTable,
                                                   field.relatedListField, PString80(pattern));
    const TableState& related = TableStateOf(field.relatedTable);
    // Records matched but the user chose none of them: the text stays to be mended.
    const bool declined = found == kNoRecord && related.selection.Count() > 0;
    MakeRecordCurrent(found, field.relatedTable, SelectionEffect::ReduceToRecord);
    if (declined) {
        // The flag is cleared directly, without an alert, since the user has just dismissed the
        // choice. The typed text is already in the record at this point.
        context.accepted = false;
        return;
    }
    if (found == kNoRecord || !related.IsLoaded()) return;  // the field keeps the text as typed
    // The field takes over the full value of the chosen record: after "Smi" was typed and the
    // record of "Smith" picked, the field holds "Smith".
    const FieldValue chosen = GetRecordFieldValue(*related.record, field.relatedField);
    DiscardResult(SetRecordFieldValue(*context.record, context.field, chosen),
                  "on failure the field keeps its value, which the user sees");
}

// Any skips the range test; it serves reals and eight-byte integers.
enum class NumberRange { Any, Integer, Longint };

// The typed number, refused when it is not one or lies outside the range, then checked against
// the object's rules. A number is read with its decimal point and rounded by the caller, so that
// "1.5" never loses its point to become 15.
double ReadTypedNumber(std::string_view typed, NumberRange range, EntryContext& context) {
    // The result is meaningful only while context.accepted is still true, so callers test the flag
    // before they round or store the number.
    double number = 0;
    static_cast<void>(TextToReal(typed, number));
    // Validity comes first because a NaN fails every comparison and would otherwise be reported as
    // out of range instead of as not a number.
    if (!IsValidReal(number)) {
        context.Refuse(entry_alert::kNumbers, entry_alert::kNotANumber);
    } else if (range == NumberRange::Integer && !IsIntegerInRange(number)) {
        context.Refuse(entry_alert::kNumbers, entry_alert::kIntegerOutOfRange);
    } else if (range == NumberRange::Longint && !IsLongintInRange(number)) {
        context.Refuse(entry_alert::kNumbers, entry_alert::kLongintOutOfRange);
    }
    // Needs no test of its own after a refusal above, because CheckRealEntry leaves a refused
    // context alone.
    CheckRealEntry(number, context);
    return number;
}

int64_t RoundToEightBytes(double number) {
    // Rounding a double that does not fit the integer type gives no defined result, so the number
    // is first held within 9.2e18 on either side, just inside the 64-bit limit of about 9.22e18.
    // Thus 1e19 becomes 9200000000000000000.
    return static_cast<int64_t>(std::llround(std::clamp(number, -9.2e18, 9.2e18)));
}

// An empty text clears a date or a time; anything else must read as one.
Date ReadTypedDate(std::string_view typed, EntryContext& context) {
    Date date;
    // Two tests are made because a text may be read as a date and still not pass IsValidDate.
    if (!IsBlank(typed) && (!TextToDate(typed, date) || !IsValidDate(date))) {
        context.Refuse(entry_alert::kDates, entry_alert::kNotADate);
    }
    // An empty date skips the lists and limits, so a field with a minimum date can still be
    // cleared.
    if (date != Date{}) CheckDateEntry(date, context);
    return date;
}

int32_t ReadTypedTime(std::string_view typed, EntryContext& context) {
    int32_t seconds = 0;
    if (!IsBlank(typed) && !TextToTime(typed, seconds)) {
        context.Refuse(entry_alert::kTimes, entry_alert::kNotATime);
    }
    // Unlike an empty date, a blank time is checked as 0 seconds: with a minimum of 3600 it is
    // refused as below the limit.
    CheckTimeEntry(seconds, context);
    return seconds;
}

// An alpha field keeps what fits its length; its value must be unique when the field asks.
void AcceptAlphaField(EntryContext& context, const FieldDescriptor& field,
                      std::string_view filtered) {
    // The text is cut before it is checked, so the lists, the uniqueness test and the record all
    // see the same value. With an alphaLength of 3, "ABCDE" is looked up and stored as "ABC".
    TextCheckFirst(context);
    PString80 text(filtered.substr(0, kTypedTextRoom));
    PStrTruncate(text, field.alphaLength);
    // CheckTextEntry reads context.text and not a parameter, so the text must be set before that
    // call.
    context.text = std::string(text);
    CheckTextEntry(context);
    TextCheckSecond(context);
    if (context.accepted) CheckUniqueValue(FieldValue(text), context);
    StoreField(FieldValue(text), context);
}

// A text field keeps all that was typed; its checks see the part that fits their room.
void AcceptTextField(EntryContext& context, std::string_view filtered) {
    // Of 200 typed characters, context.text holds the first 80 for the checks while the record
    // receives all 200. No uniqueness test is made for this type.
    TextCheckFirst(context);
    context.text = std::string(filtered.substr(0, kTypedTextRoom));
    CheckTextEntry(context);
    TextCheckSecond(context);
    StoreField(FieldValue(AsBytes(filtered)), context);
}

// A number in the range of the field's type, rounded to a whole one for the integer types.
void AcceptNumberField(EntryContext& context, const FieldDescriptor& field,
                       std::string_view typed) {
    const NumberRange range = field.type == FieldType::Integer   ? NumberRange::Integer
                              : field.type == FieldType::Longint ? NumberRange::Longint
                                                                 : NumberRange::Any;
    const double number = ReadTypedNumber(typed, range, context);
    // A refused number may be a NaN or lie outside the target type, and must not reach the
    // rounding below.
    if (!context.accepted) return;
    FieldValue value;
    if (field.type == FieldType::Real) {
        value = number;
    } else if (field.type == FieldType::EightByte) {
        value = RoundToEightBytes(number);
    } else {
        // Integer and longint fields share this branch, since both ranges fit 32 bits. Halves
        // round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
        value = static_cast<int32_t>(std::lround(number));
    }
    // Uniqueness is tested on the rounded value, the one that will be stored: typing 2.6 into an
    // integer field looks for a record that holds 3.
    CheckUniqueValue(value, context);
    StoreField(value, context);
}

// A date or a time read from what was typed, which must be unique when the field asks.
template <typename Value>
void AcceptReadField(EntryContext& context, Value value) {
    // The caller's argument, ReadTypedDate or ReadTypedTime, has already run, so a refusal is in
    // the context by now and turns both calls into no-ops.
    CheckUniqueValue(value, context);
    StoreField(value, context);
}

// Numbers, dates and times are read from the text that keeps the filter's literal characters;
// alpha and text fields store the text without them.
void AcceptField(EntryContext& context, std::string_view typed, std::string_view filtered) {
    const FieldDescriptor& field = context.fields->Field(context.field);
    switch (field.type) {
        case FieldType::Alpha: AcceptAlphaField(context, field, filtered); break;
        case FieldType::Text: AcceptTextField(context, filtered); break;
        case FieldType::Real:
        case FieldType::Integer:
        case FieldType::Longint:
        case FieldType::EightByte: AcceptNumberField(context, field, typed); break;
        case FieldType::Date: AcceptReadField(context, ReadTypedDate(typed, context)); break;
        case FieldType::Time: AcceptReadField(context, ReadTypedTime(typed, context)); break;
        // Leaves the context accepted with nothing stored, and returns before any relation is
        // followed.
        default: return;  // pictures, booleans and the like are not typed
    }
    // Following a relation changes the related table's current record and may ask the user to
    // choose, so it is left out in quiet mode and after a refusal.
    if (context.accepted && !context.Quiet()) FollowAutomaticRelation(context);
}

void WriteVariable(const ActiveObject& object, OwnedValue value) {
    if (object.interprocess != 0) {
        SetVariableValue(object.variableName, std::move(value));
    } else {
        SetProcessVariableValue(object.variableName, std::move(value));
    }
}

// A number keeps the variable's type: a longint is rounded, an eight-byte integer too.
void AcceptNumberVariable(EntryContext& context, const ActiveObject& object, ValueType type,
                          std::string_view typed) {
    // Only a longint is refused for its size; an eight-byte value is limited by RoundToEightBytes
    // instead, and a real is stored as read.
    const NumberRange range = type == ValueType::Longint ? NumberRange::Longint : NumberRange::Any;
    const double number = ReadTypedNumber(typed, range, context);
    if (!context.accepted) return;
    if (type == ValueType::Longint) {
        WriteVariable(object, OwnedValue::OfLongint(static_cast<int32_t>(std::lround(number))));
    } else if (type == ValueType::EightByte) {
        OwnedValue value;
        (*value).type = ValueType::EightByte;
        (*value).eightByte = EightByteData::Of(RoundToEightBytes(number));
        WriteVariable(object, std::move(value));
    } else {
        WriteVariable(object, OwnedValue::OfReal(number));
    }
}

// Text goes into a text variable, or one with no value yet; a fixed string keeps its capacity.
void AcceptTextVariable(EntryContext& context, const ActiveObject& object, const ValueCell& current,
                        std::string_view filtered) {
    const bool fixed = current.type == ValueType::FixedString;
    // The capacity is copied out and used both for the cut and for the new value: with a capacity
    // of 5, "Hannover" is stored as the fixed string "Hanno".
    const size_t capacity = fixed ? current.string.capacity : 0;
    TextCheckFirst(context);
    std::string_view text = filtered;
    if (fixed) text = text.substr(0, capacity);
    context.text = std::string(text.substr(0, kTypedTextRoom));
    CheckTextEntry(context);
    TextCheckSecond(context);
    if (!context.accepted) return;
    WriteVariable(object,
                  fixed ? OwnedValue::OfFixedString(text, capacity) : OwnedValue::OfText(text));
}

void AcceptVariable(EntryContext& context, std::string_view typed, std::string_view filtered) {
    const ActiveObject& object = ObjectAs<ActiveObject>(context.object);
    // The variable's present value decides how the text is read, as a variable has no field
    // descriptor to give its type. The same interprocess test governs reading here and writing in
    // WriteVariable, so both reach the same variable.
    const ValueCell& current = object.interprocess != 0
                                   ? GetVariableValue(object.variableName)
                                   : GetProcessVariableValue(object.variableName);
    typed = typed.substr(0, kTypedTextRoom);
    switch (current.type) {
        case ValueType::Real:
        case ValueType::EightByte:
        case ValueType::Longint: AcceptNumberVariable(context, object, current.type, typed); return;
        case ValueType::Date: {
            const Date date = ReadTypedDate(typed, context);
            if (context.accepted) WriteVariable(object, OwnedValue::OfDate(date));
            return;
        }
        case ValueType::Time: {
            const int32_t seconds = ReadTypedTime(typed, context);
            if (context.accepted) WriteVariable(object, OwnedValue::OfTime(seconds));
            return;
        }
        case ValueType::Text:
        case ValueType::Undefined:
        case ValueType::Boolean:
        case ValueType::FixedString: AcceptTextVariable(context, object, current, filtered); return;
        default: return;  // pictures, arrays and the like are not typed
    }
}

}  // namespace

void EntryContext::Refuse(int16_t list, int16_t item, PStringView replacement) {
    // The first refusal wins: a later one neither replaces the reason nor shows a second alert.
    if (!accepted) return;
    accepted = false;
    refusalList = list;
    refusalItem = item;
    // The text is composed in quiet mode too, so the reason stays in the context although no alert
    // appears. The replacement, such as the limit that was passed, goes in at the caret of the
    // list's string.
    PStrReplaceCaret(refusal, GetIndStringCached(list, item), replacement);
    if (!Quiet()) ShowAttentionAlert(refusal);
}

bool IsValidReal(double number) {
    if (std::isnan(number)) return false;
    // The text form is examined as well, so a number whose text comes out empty or spells "nan" in
    // any letter case is refused.
    const std::string text = RealToText(number);
    if (text.empty()) return false;
    std::string lower(text);
    // The parameter is unsigned char because tolower is undefined for negative values, which a
    // plain char can hold.
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("nan") == std::string::npos;
}

bool IsIntegerInRange(double number) {
    // ReadTypedNumber tests the number before it is rounded, so 32767.4 is out of range although
    // it would round to 32767.
    return number >= -32768.0 && number <= 32767.0;
}

bool IsLongintInRange(double number) {
    return number >= -2147483648.0 && number <= 2147483647.0;
}

void CheckRealEntry(double number, EntryContext& context) {
    // The lists come before the limits, and the first failure decides the alert. Equality goes
    // through RelateReals, while the two ends of a range are compared directly.
    CheckChoiceLists<double>(
        number, context, ParseReal, [](const double& a, const double& b) { return a <= b; },
        [](const double& a, const double& b) { return RelateReals(a, b) == Relation::Equal; });
    const ObjectExtras* extras = ExtrasOf(context);
    if (extras == nullptr || !context.accepted) return;
    // A bound applies only when its type says Real, so an unset limit is passed over. Both limits
    // are included: with a maximum of 100, 100 is accepted and 100.5 refused.
    if (extras->maximum.type == ValueType::Real && number > BoundNumber(extras->maximum)) {
        context.Refuse(entry_alert::kLimits, entry_alert::kAboveMaximum,
                       PString255(RealToText(BoundNumber(extras->maximum))));
    } else if (extras->minimum.type == ValueType::Real &&
               !(number >= BoundNumber(extras->minimum))) {
        context.Refuse(entry_alert::kLimits, entry_alert::kBelowMinimum,
                       PString255(RealToText(BoundNumber(extras->minimum))));
    }
}

void CheckDateEntry(Date date, EntryContext& context) {
    CheckChoiceLists<Date>(
        date, context, ParseDate,
        [](const Date& a, const Date& b) { return DateIsOnOrBefore(a, b); },
        [](const Date& a, const Date& b) { return DatesEqual(a, b); });
    const ObjectExtras* extras = ExtrasOf(context);
    if (extras == nullptr || !context.accepted) return;
    constexpr int16_t kLimitDateCode = 4;
    // The limit dates themselves are accepted, and a bound of another type is ignored.
    if (extras->maximum.type == ValueType::Date &&
        !DateIsOnOrBefore(date, BoundDate(extras->maximum))) {
        context.Refuse(entry_alert::kLimits, entry_alert::kDateAfterMaximum,
                       PString255(DateToText(BoundDate(extras->maximum), kLimitDateCode)));
    } else if (extras->minimum.type == ValueType::Date &&
               !DateIsOnOrAfter(date, BoundDate(extras->minimum))) {
        context.Refuse(entry_alert::kLimits, entry_alert::kDateBeforeMinimum,
                       PString255(DateToText(BoundDate(extras->minimum), kLimitDateCode)));
    }
}

void CheckTimeEntry(int32_t seconds, EntryContext& context) {
    CheckChoiceLists<int32_t>(
        seconds, context, ParseTime, [](const int32_t& a, const int32_t& b) { return a <= b; },
        [](const int32_t& a, const int32_t& b) { return a == b; });
    const ObjectExtras* extras = ExtrasOf(context);
    if (extras == nullptr || !context.accepted) return;
    constexpr int16_t kLimitTimeCode = 1;
    if (extras->maximum.type == ValueType::Time) {
        // Time limits are kept as doubles that count seconds, and are rounded to whole seconds so
        // that they compare with the entry as integers: 28800.0 stands for 8:00.
        const auto maximum = static_cast<int32_t>(std::lround(BoundNumber(extras->maximum)));
        if (seconds > maximum) {
            context.Refuse(entry_alert::kLimits, entry_alert::kAboveMaximum,
                           PString255(TimeToText(maximum, kLimitTimeCode)));
            return;
        }
    }
    if (extras->minimum.type == ValueType::Time) {
        const auto minimum = static_cast<int32_t>(std::lround(BoundNumber(extras->minimum)));
        if (seconds < minimum) {
            context.Refuse(entry_alert::kLimits, entry_alert::kBelowMinimum,
                           PString255(TimeToText(minimum, kLimitTimeCode)));
        }
    }
}

void CheckTextEntry(EntryContext& context) {
    const ObjectExtras* extras = ExtrasOf(context);
    if (extras == nullptr || !context.accepted) return;
    // Text is checked against the lists only; limits are not consulted. An item such as "10..20"
    // is no range here but is compared as those six characters.
    const PString255 typed(std::string_view(context.text).substr(0, kCheckedTextRoom));
    // The typed text is compared as it stands and the items may hold the wildcard, so that typing
    // the wildcard matches no item it does not spell.
    const auto inList = [&](int16_t list) {
        return AnyChoiceItem(list, [&](std::string_view item) {
            return ComparePStrings(typed, PString255(item)) == TextOrder::Equal;
        });
    };
    if ((extras->requiredList > 0 && !inList(extras->requiredList)) ||
        (extras->excludedList > 0 && inList(extras->excludedList))) {
        context.Refuse(entry_alert::kLimits, entry_alert::kNotInChoiceList);
    }
}

void CheckUniqueValue(const FieldValue& value, EntryContext& context) {
    // Callers may run this after a refusal; it then does nothing, so the first reason stands.
    if (!context.accepted || context.fields == nullptr || context.tableNumber <= 0) return;
    const FieldDescriptor& field = context.fields->Field(context.field);
    // A field whose index is still pending is not tested, because the lookup relies on that index.
    if (!field.MustBeUnique() || field.Has(kFieldIndexPending)) return;
    if (!BeginIndexAccess(field.indexNumber)) return;
    const RecordNumber holder = FindFirstRecordByKey(value, context.field, context.tableNumber);
    // Index access ends before any refusal, so it is not held while the alert waits for the user.
    EndIndexAccess();
    // The record being edited may itself hold the value: accepting record 12 again with its key
    // unchanged finds record 12, which is no duplicate.
    if (holder == kNoRecord || holder == context.recordNumber) return;
    context.Refuse(entry_alert::kUniqueness, entry_alert::kDuplicateValue, field.name);
    // In quiet mode the selection and the record's change marks stay as they are.
    if (context.Quiet()) return;
    SelectWholeEntry(context);
    context.record->changedSinceShown.reset(static_cast<size_t>(context.field));
}

// No external text checker can be installed in this engine, so neither half refuses anything.
void TextCheckFirst(EntryContext&) {}
void TextCheckSecond(EntryContext&) {}

EntryOutcome AcceptEntryValue(EntryContext& context, std::string_view typed,
                              std::string_view filtered) {
    // The verdict is reset here, so the same context can be used for another entry.
    context.accepted = true;
    // The extras are looked up only when the caller gave none, and this must happen before the
    // checks, which find the object's rules through them.
    if (context.extras == nullptr) context.extras = ObjectExtrasHandle(context.object);
    context.text = std::string(typed.substr(0, kTypedTextRoom));
    const FormObject& object = ObjectOf(context.object);
    if (object.kind == FormObjectKind::Field) {
        context.field = FieldOf(context).field;
        if (context.fields == nullptr || context.record == nullptr ||
            !context.fields->HasField(context.field)) {
            return EntryOutcome::Accepted;  // nothing to store into
        }
        AcceptField(context, typed, filtered);
    } else if (object.kind == FormObjectKind::Active) {
        AcceptVariable(context, typed, filtered);
    }
    if (context.accepted) return EntryOutcome::Accepted;
    // The same failure has two outcomes: Refused when the user could be told, Withheld when the
    // checks ran quietly.
    return context.Quiet() ? EntryOutcome::Withheld : EntryOutcome::Refused;
}

namespace {

// An area that shows the focus is told it loses it, and may keep the entry. One that was only asked
// whether its value stands shows the focus again.
EntryOutcome LeavePluginArea(Handle area, AreaCommit commit, const FormWindow& window) {
    // An area that is not selected has no focus to give up, so it gets no event.
    if (ObjectAs<ActiveObject>(area).areaSelected == 0) return EntryOutcome::Accepted;
    const int32_t answer = SendAreaEventInWindow(
        area, kAreaFocusLostEvent, commit == AreaCommit::Yes ? 0 : kAreaFocusKept, window);
    // The area's refusal comes before any deactivation, so an area that keeps its entry is left
    // active.
    if (answer == kAreaKeepsEntry) return EntryOutcome::Refused;
    if (commit == AreaCommit::Yes) {
        SendAreaEventInWindow(area, kAreaDeactivateEvent, 0, window);
    } else if (ObjectAs<ActiveObject>(area).areaSelected == 0) {
        SendAreaEventInWindow(area, kAreaFocusGainedEvent, kAreaFocusKept, window);
    }
    return EntryOutcome::Accepted;
}

}  // namespace

EntryOutcome AcceptAreaEntry(Handle pageObjects, FieldArray* fields, RecordBuffer* record,
                             Handle entryObject, TextEditHandle edit, EntryChecks checks,
                             int32_t recordNumber, int16_t tableNumber, Handle segments,
                             FormWindow& window, AreaCommit commit) {
    // Plug-in areas are handled before the test for an edit record, since they are asked through
    // events and need none.
    if (entryObject != nullptr && IsPluginAreaObject(entryObject)) {
        return LeavePluginArea(entryObject, commit, window);
    }
    if (entryObject == nullptr || edit == nullptr) return EntryOutcome::Accepted;
    const FormObject& object = ObjectOf(entryObject);
    if (object.kind == FormObjectKind::Active) {
        const uint8_t type = ObjectAs<ActiveObject>(entryObject).objectType;
        // Plug-in areas and hierarchical lists keep their values themselves.
        if (type == active_type::kExternalArea || type == active_type::kPluginArea ||
            type == active_type::kHierarchicalList) {
            return EntryOutcome::Accepted;
        }
    }
    // The extras are not set here; AcceptEntryValue finds them from the object.
    EntryContext context{.pageObjects = pageObjects,
                         .fields = fields,
                         .record = record,
                         .object = entryObject,
                         .edit = edit,
                         .segments = segments,
                         .window = &window,
                         .recordNumber = recordNumber,
                         .tableNumber = tableNumber,
                         .checks = checks};
    // Both forms are taken before anything is accepted, because the type that decides which one is
    // used is known only further down.
    const std::string typed = GetFilteredText(edit, segments, FilteredTextUse::KeepLiterals);
    const std::string filtered = GetFilteredText(edit, segments, FilteredTextUse::WithoutLiterals);
    return AcceptEntryValue(context, typed, filtered);
}

}  // namespace kz
