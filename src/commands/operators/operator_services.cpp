// Services that compiled code asks of the dispatcher for what the interpreter does inline: typed
// fetches and stores of fields, the language's text comparisons, repeating a text, date arithmetic,
// an operator on two values and raising an error by number. Results go into the result cell that
// the caller chose, whose kind decides their form; comparisons answer -1, 0 or 1.
#include <algorithm>
#include <cmath>
#include <string>

#include "commands/command_handlers.h"
#include "language/fields/field_access.h"
#include "language/text/collation.h"
#include "language/values/date_arithmetic.h"
#include "language/values/operators.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

constexpr RuntimeErrorItem kRaisedErrorItem = 0;

// 0 equal, 1 first greater, -1 first less.
int32_t Signed(TextOrder order) {
    switch (order) {
        case TextOrder::Equal: return 0;
        case TextOrder::Greater: return 1;
        case TextOrder::Less: return -1;
    }
    // Reached only by a value outside the enumeration, which counts as equal.
    return 0;
}

// The kinds that count as numbers, both for converting a fetched field and for telling the count
// from the text in RepeatTextCommand.
bool IsNumberCell(const ValueCell& cell) {
    return cell.type == ValueType::Real || cell.type == ValueType::Longint ||
           cell.type == ValueType::EightByte;
}

// The field's value in the kind of the result cell where the two agree: a fixed string keeps its
// capacity, and a longint takes a real rounded.
void FetchFieldValueCommand(Frame frame) {
    OwnedValue fetched;
    // A failed fetch leaves the result cell as it was.
    if (!FetchFieldValue(GetParamField(frame, parameters::FetchFieldValue::kField), *fetched))
        return;
    // The kind is read from the result cell before anything is written to it, because the caller
    // set it to say which form it wants.
    const ValueType wanted = frame.result->type;
    const bool fixedText =
        wanted == ValueType::FixedString &&
        (fetched->type == ValueType::FixedString || fetched->type == ValueType::Text);
    const bool number =
        (wanted == ValueType::Longint || wanted == ValueType::EightByte) && IsNumberCell(*fetched);
    // When the kinds do not agree or the conversion fails, the value goes to the result in the
    // field's own kind.
    if ((fixedText || number) && ConvertValueCellToType(*fetched, *frame.result)) return;
    SetResultValue(frame, std::move(fetched));
}

// There is no result to set: what the assignment returns is dropped.
void StoreFieldValueCommand(Frame frame) {
    (void)AssignValueToField(GetParamValue(frame, parameters::StoreFieldValue::kValue),
                             GetParamField(frame, parameters::StoreFieldValue::kField));
}

void CompareTextCellsCommand(Frame frame) {
    SetResultLong(frame, Signed(CompareTextValueCells(
                             GetParamValue(frame, parameters::CompareTextCells::kFirst),
                             GetParamValue(frame, parameters::CompareTextCells::kSecond))));
}

// Compares instead of subtracting, so the answer is exactly -1, 0 or 1 whatever the distance.
int32_t CompareNumbers(int first, int second) {
    return first < second ? -1 : first > second ? 1 : 0;
}

// Orders two tokens by path length, then table, then field, each looked at only when those before
// it are equal. With equal path lengths, field 9 of table 2 comes before field 1 of table 3 and
// gives -1.
void CompareFieldTokensCommand(Frame frame) {
    const FieldToken first = GetParamField(frame, parameters::CompareFieldTokens::kFirst);
    const FieldToken second = GetParamField(frame, parameters::CompareFieldTokens::kSecond);
    int32_t order = CompareNumbers(first.pathLength, second.pathLength);
    if (order == 0) order = CompareNumbers(first.table, second.table);
    if (order == 0) order = CompareNumbers(first.field, second.field);
    SetResultLong(frame, order);
}

// The comparison takes Pascal strings, so both texts are first copied into strings of at most 255
// characters.
void CompareStringsCommand(Frame frame) {
    SetResultLong(frame,
                  Signed(CompareNamePStrings(
                      PString255(GetParamText(frame, parameters::CompareStrings::kFirst)),
                      PString255(GetParamText(frame, parameters::CompareStrings::kSecond)))));
}

// Serves both the string-to-text and the text-to-string command. The parameters are compared in
// the order given, so the sign always speaks of the first one.
void CompareStringAndTextCommand(Frame frame) {
    SetResultLong(frame, Signed(CompareTextForEquality(
                             GetParamText(frame, parameters::CompareStringToText::kFirst),
                             GetParamText(frame, parameters::CompareStringToText::kSecond))));
}

// The count may come first or second. A fixed-string result takes only whole copies that fit.
void RepeatTextCommand(Frame frame) {
    // A number in first place is the count; otherwise the count is read from the second parameter.
    const bool countFirst = IsNumberCell(GetParamValue(frame, parameters::RepeatText::kFirst));
    const int textIndex = countFirst ? 2 : 1;
    const int count = GetParamShort(frame, countFirst ? 1 : 2);
    const std::string_view text = GetParamText(frame, textIndex);
    const size_t room = frame.result->type == ValueType::FixedString
                            ? static_cast<size_t>(frame.result->string.capacity)
                            : kMaxTextLength;
    std::string repeated;
    // Stops before the copy that would not fit: "abc" five times into a capacity of 10 gives three
    // copies, 9 characters. A count of 0 or less gives an empty text.
    for (int copy = 0; copy < count && repeated.size() + text.size() <= room; ++copy) {
        repeated += text;
        // An empty text never fills the room, so without this the loop would run through the whole
        // count for nothing.
        if (text.empty()) break;
    }
    SetResultText(frame, repeated);
}

// First date minus second, in days, so it is negative when the first is the earlier. The first day
// number is made a double before the subtraction, which suits the real result.
void DateDifferenceCommand(Frame frame) {
    SetResultReal(frame,
                  static_cast<double>(
                      DateToDayNumber(GetParamDate(frame, parameters::DateDifference::kFirst))) -
                      DateToDayNumber(GetParamDate(frame, parameters::DateDifference::kSecond)));
}

// Goes through day numbers, so months and years need no handling here. Both commands that use it
// must pass the date and the days in the places that AddDays gives them.
void MoveDate(Frame frame, int direction) {
    // Part days are rounded, with halves going away from zero: 2.5 moves by 3 days and -2.5 by -3.
    const int64_t days =
        static_cast<int64_t>(std::round(GetParamReal(frame, parameters::AddDays::kDays)));
    SetResultDate(frame,
                  DayNumberToDate(DateToDayNumber(GetParamDate(frame, parameters::AddDays::kDate)) +
                                  direction * days));
}

// The days are rounded before the sign is turned, so subtracting 2.5 goes back 3 days.
void SubtractDaysCommand(Frame frame) {
    MoveDate(frame, -1);
}

void AddDaysCommand(Frame frame) {
    MoveDate(frame, parameters::AddDays::kDate);
}

void TwoOperandOperatorCommand(Frame frame) {
    const int32_t code = GetParamLong(frame, parameters::TwoOperandOperator::kOperator);
    // The number comes from the caller and is checked before it is cast to an operator.
    // IntegerDivide has to stay the last operator, or those after it would be refused.
    if (code <= 0 || code > static_cast<int32_t>(Operator::IntegerDivide))
        return RaiseSyntaxError(SyntaxError::WrongValueType);
    OwnedValue result;
    // When the evaluation fails, the result cell is not written.
    if (EvaluateOperator(GetParamValue(frame, parameters::TwoOperandOperator::kLeft),
                         static_cast<Operator>(code),
                         GetParamValue(frame, parameters::TwoOperandOperator::kRight), *result)) {
        SetResultValue(frame, std::move(result));
    }
}

// The error is shown or handled as any other, but the error variable keeps the value it had.
void RaiseErrorCommand(Frame frame) {
    const int32_t number = GetParamLong(frame, parameters::RaiseError::kError);
    const int16_t saved = ErrorVariable;
    // The sign chooses the family: 0 and below are raised as runtime errors, 1 and above as syntax
    // errors.
    if (number < 1) {
        // Limited to the 16-bit range before the cast, so -40000 is raised as -32768. Adding 0
        // makes the limit an int, since std::max needs two arguments of one type.
        RaiseRuntimeError(kRaisedErrorItem,
                          static_cast<ResultCode>(std::max(number, INT16_MIN + 0)));
    } else {
        // Without the limit, 40000 in 16 bits would become -25536 and change its sign; it is
        // raised as 32767 instead.
        RaiseSyntaxError(static_cast<SyntaxError>(std::min(number, INT16_MAX + 0)));
    }
    ErrorVariable = saved;
}

constexpr CommandHandlerEntry kHandlers[] = {
    {Command::FetchFieldValue, FetchFieldValueCommand},
    {Command::StoreFieldValue, StoreFieldValueCommand},
    {Command::CompareTextCells, CompareTextCellsCommand},
    {Command::CompareFieldTokens, CompareFieldTokensCommand},
    {Command::CompareStrings, CompareStringsCommand},
    {Command::CompareStringToText, CompareStringAndTextCommand},
    {Command::CompareTextToString, CompareStringAndTextCommand},
    {Command::RepeatText, RepeatTextCommand},
    {Command::DateDifference, DateDifferenceCommand},
    {Command::SubtractDays, SubtractDaysCommand},
    {Command::AddDays, AddDaysCommand},
    {Command::TwoOperandOperator, TwoOperandOperatorCommand},
    {Command::RaiseError, RaiseErrorCommand},
};

}  // namespace

std::span<const CommandHandlerEntry> OperatorServiceHandlers() {
    // The span points at a table that lasts as long as the program, so the caller may keep it.
    return kHandlers;
}

}  // namespace kz
