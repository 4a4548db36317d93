/*
 * Evaluates one binary operator on two typed cells and writes the answer into a third.
 * EvaluateOperator builds a short-lived Operation, which sends comparisons to RelateValues and
 * everything else to a handler picked by the operand types. A handler either stores the result or
 * raises an error and leaves it untouched. As the result may be one of the operands, whatever is
 * needed from them is read before it is written. Comparisons of reals depend on the shared
 * RealComparisonPrecision.
 */
#include "language/values/operators.h"

#include <algorithm>
#include <compare>
#include <cstring>
#include <string>

#include "foundation/numbers/numerics.h"
#include "language/code/vocabulary.h"
#include "language/errors.h"
#include "language/text/collation.h"
#include "language/values/assignment.h"
#include "language/values/date_arithmetic.h"
#include "language/values/pointer_record.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

constexpr double kDefaultPrecision = 1e-6;

// The enumerators are distinct bits, so Less and Equal together give 1 | 2 = 3.
template <typename... Relations>
constexpr uint8_t SetOf(Relations... relations) {
    return (static_cast<uint8_t>(relations) | ...);
}

Relation EqualOrUnrelated(bool equal) {
    return equal ? Relation::Equal : Relation::Unrelated;
}

Relation RelationOf(TextOrder order) {
    if (order == TextOrder::Equal) return Relation::Equal;
    return order == TextOrder::Less ? Relation::Less : Relation::Greater;
}

Relation RelationOf(std::strong_ordering order) {
    if (std::is_eq(order)) return Relation::Equal;
    return std::is_lt(order) ? Relation::Less : Relation::Greater;
}

// One application of an operator. Each step answers false once it has raised an error.
class Operation {
public:
    Operation(const ValueCell& left, Operator op, const ValueCell& right, ValueCell& result)
        : left_(left), right_(right), result_(result), op_(op) {}

    bool Evaluate() {
        if (left_.IsUndefined() || right_.IsUndefined()) return Fail(SyntaxError::UndefinedValue);
        // Nonzero only for comparisons, which are taken out before the types pick a handler, since
        // pictures, pointers and BLOBs can be compared but take no other operator.
        if (const uint8_t accepted = RelationsAcceptedBy(op_)) return Compare(accepted);
        if (IsQuantityType(left_.type) && IsQuantityType(right_.type)) return OnQuantities();
        // The order matters from here on, as a handler relies on the earlier tests having failed.
        // OnDates may assume that at least one side is a date and neither is a text.
        if (left_.IsText() || right_.IsText()) return OnTexts();
        if (left_.type == ValueType::Date || right_.type == ValueType::Date) return OnDates();
        return OnBooleans();
    }

private:
    bool Fail(SyntaxError error = SyntaxError::WrongOperands) const {
        RaiseSyntaxError(error, GetOperatorText(op_));
        return false;
    }

    bool Compare(uint8_t accepted) {
        const bool asksOrder = op_ != Operator::Equal && op_ != Operator::NotEqual;
        // Looking at the left side is enough: RelateValues answers only when the right side
        // belongs to the same family.
        const bool hasOrder =
            IsQuantityType(left_.type) || left_.IsText() || left_.type == ValueType::Date;
        const std::optional<Relation> relation = RelateValues(left_, right_);
        if (!relation || (asksOrder && !hasOrder)) return Fail();
        // For LessOrEqual, `accepted` is 3: Less (1) gives 3 & 1, true, while Greater (4) gives 3
        // & 4, false.
        SetValueCellBoolean(result_, (accepted & SetOf(*relation)) != 0);
        return true;
    }

    bool OnBooleans() {
        // Whatever no other handler took ends up here, pictures and pointers included, hence the
        // test of both types.
        if (left_.type != ValueType::Boolean || right_.type != ValueType::Boolean) return Fail();
        if (op_ != Operator::And && op_ != Operator::Or) return Fail();
        SetValueCellBoolean(result_, op_ == Operator::And ? left_.boolean && right_.boolean
                                                          : left_.boolean || right_.boolean);
        return true;
    }

    bool OnQuantities() {
        // Both numbers are taken out now, so that Give may overwrite a result that is also an
        // operand. Times count in seconds.
        const double left = GetValueCellQuantity(left_);
        const double right = GetValueCellQuantity(right_);
        const bool divides =
            op_ == Operator::Divide || op_ == Operator::Remainder || op_ == Operator::IntegerDivide;
        // Without this test a zero on the right would yield infinity or NaN instead of an error.
        if (divides && right == 0) return Fail(SyntaxError::DivisionByZero);
        switch (op_) {
            case Operator::Add: return Give(left + right);
            case Operator::Subtract: return Give(left - right);
            case Operator::Multiply: return Give(left * right);
            case Operator::Divide: return Give(left / right);
            // The remainder takes the sign of the left operand, and the integer quotient is cut
            // towards zero: -7 and 2 give -1 and -3.
            case Operator::Remainder: return Give(std::fmod(left, right));
            case Operator::IntegerDivide: return Give(std::trunc(left / right));
            case Operator::Power: return Give(RaiseToPower(left, right));
            // Numbers are combined bit by bit after rounding to 32 bits: 6 and 3 give 2 with And,
            // 7 with Or.
            case Operator::And: return Give(RoundDoubleToLong(left) & RoundDoubleToLong(right));
            case Operator::Or: return Give(RoundDoubleToLong(left) | RoundDoubleToLong(right));
            default: return Fail();
        }
    }

    // Whether the result is still measured in seconds.
    bool GivesTime() const {
        const bool leftIsTime = left_.type == ValueType::Time;
        const bool rightIsTime = right_.type == ValueType::Time;
        switch (op_) {
            case Operator::Add:
            case Operator::Subtract:
            case Operator::Remainder: return leftIsTime || rightIsTime;
            // A time scaled by a number stays a time. Two times multiplied or divided give a plain
            // number: two hours by half an hour is 7200 / 1800 = 4.
            case Operator::Multiply: return leftIsTime != rightIsTime;
            case Operator::Divide: return leftIsTime && !rightIsTime;
            default: return false;
        }
    }

    bool Give(double number) {
        if (!GivesTime()) {
            SetValueCellReal(result_, number);
            return true;
        }
        // A filled optional means failure. A real that goes into a time can fail only by its
        // range, NaN included.
        if (CheckAssignment(*OwnedValue::OfReal(number), ValueType::Time)) {
            return Fail(SyntaxError::Overflow);
        }
        SetValueCellTime(result_, RoundDoubleToLong(number));
        return true;
    }

    bool OnDates() {
        // Equal types mean two dates here, as one side is known to be a date. 1 February minus 1
        // January of the same year gives the real 31.
        if (op_ == Operator::Subtract && left_.type == right_.type) {
            return Give(DateToDayNumber(left_.date) - DateToDayNumber(right_.date));
        }
        if (op_ == Operator::Add && left_.IsNumber())
            return Shift(right_.date, GetValueCellReal(left_));
        // With a number on the right, the date must be on the left. A number minus a date stops
        // here.
        if (!right_.IsNumber()) return Fail();
        if (op_ == Operator::Add) return Shift(left_.date, GetValueCellReal(right_));
        if (op_ == Operator::Subtract) return Shift(left_.date, -GetValueCellReal(right_));
        return Fail();
    }

    // The empty date stays empty.
    bool Shift(Date date, double days) {
        if (date != Date{}) {
            // The negated form refuses NaN too, and the bound keeps the rounding below within 32
            // bits.
            if (!(std::abs(days) < INT32_MAX)) return Fail(SyntaxError::Overflow);
            // Summed in 64 bits, because two 32-bit numbers can exceed 32. A day out of range
            // comes back as the empty date, which the next line turns into an error.
            date = DayNumberToDate(int64_t{DateToDayNumber(date)} + RoundDoubleToLong(days));
            if (date == Date{}) return Fail(SyntaxError::Overflow);
        }
        SetValueCellDate(result_, date);
        return true;
    }

    bool OnTexts() {
        if (op_ == Operator::Add && left_.IsText() && right_.IsText()) return Join();
        // One side is a text, so a number on the right leaves the text on the left.
        if (op_ == Operator::Multiply && right_.IsNumber()) return Repeat(left_, right_);
        if (op_ == Operator::Multiply && left_.IsNumber()) return Repeat(right_, left_);
        return Fail();
    }

    bool Join() {
        const std::string_view left = GetValueCellText(left_);
        const std::string_view right = GetValueCellText(right_);
        return GiveText(static_cast<double>(left.size() + right.size()), [&](uint8_t* characters) {
            // An empty text may have no characters to point to.
            if (!left.empty()) std::memcpy(characters, left.data(), left.size());
            if (!right.empty()) std::memcpy(characters + left.size(), right.data(), right.size());
        });
    }

    bool Repeat(const ValueCell& text, const ValueCell& times) {
        const std::string_view piece = GetValueCellText(text);
        const double wanted = std::nearbyint(GetValueCellReal(times));
        // An empty piece gets a count of 0; otherwise the loop would run for nothing, and infinity
        // times 0 would pass the length check as NaN. Negative and NaN counts give an empty text
        // as well, while 2.6 copies of a three-letter piece round to 3 and give 9 characters.
        const double count = piece.empty() || !(wanted > 0) ? 0 : wanted;
        return GiveText(count * static_cast<double>(piece.size()), [&](uint8_t* characters) {
            for (int copy = 0; copy < count; ++copy) {
                characters = std::ranges::copy(piece, characters).out;
            }
        });
    }

    template <typename Fill>
    bool GiveText(double length, Fill fill) {
        // The length arrives as a double so that a huge product is refused before the casts to 32
        // and 16 bits could garble it. The limit also bounds the loop in Repeat.
        if (length > kMaxTextLength) return Fail(SyntaxError::TextTooLong);
        const auto size = static_cast<int32_t>(length);
        if (ReusesResultHandle(size)) {
            fill(*result_.text.characters.Get());
            result_.text.length = static_cast<int16_t>(size);
            return true;
        }
        const Handle characters = toolbox::NewHandle(size);
        if (characters == nullptr) return RaiseNoMemoryForValue();
        // The operands are copied before the result is cleared, since clearing frees the
        // characters of a result that is also an operand.
        fill(*characters);
        SetValueCellEmpty(result_, ValueType::Text);
        result_.text = {static_cast<int16_t>(size), characters};
        return true;
    }

    // A result that replaces a text takes over its handle, unless that text is an operand.
    bool ReusesResultHandle(int32_t size) {
        // Resizing the handle of an operand would disturb the characters that `fill` has yet to
        // read.
        if (result_.type != ValueType::Text || &result_ == &left_ || &result_ == &right_) {
            return false;
        }
        const Handle characters = result_.text.characters;
        // A refused resize is no error yet: GiveText then tries a new handle.
        return characters != nullptr && toolbox::SetHandleSize(characters, size) == kNoError;
    }

    const ValueCell& left_;
    const ValueCell& right_;
    ValueCell& result_;
    const Operator op_;
};

}  // namespace

double RealComparisonPrecision = kDefaultPrecision;

uint8_t RelationsAcceptedBy(Operator op) {
    switch (op) {
        case Operator::Less: return SetOf(Relation::Less);
        case Operator::LessOrEqual: return SetOf(Relation::Less, Relation::Equal);
        case Operator::Equal: return SetOf(Relation::Equal);
        // Unrelated counts as not equal, so two differing booleans, or a NaN beside a number, make
        // this comparison true.
        case Operator::NotEqual:
            return SetOf(Relation::Less, Relation::Greater, Relation::Unrelated);
        case Operator::GreaterOrEqual: return SetOf(Relation::Greater, Relation::Equal);
        case Operator::Greater: return SetOf(Relation::Greater);
        default: return 0;
    }
}

std::optional<Relation> RelateValues(const ValueCell& left, const ValueCell& right) {
    // Quantities mix freely, so a time of 60 seconds equals the integer 60.
    if (IsQuantityType(left.type) && IsQuantityType(right.type)) {
        return RelateReals(GetValueCellQuantity(left), GetValueCellQuantity(right));
    }
    if (left.IsText() && right.IsText()) {
        return RelationOf(CompareTextForEquality(GetValueCellText(left), GetValueCellText(right)));
    }
    // Quantities and texts, the two families whose types may mix, are done with; the types must be
    // the same from here on.
    if (left.type != right.type) return std::nullopt;
    switch (left.type) {
        case ValueType::Date: return RelationOf(CompareDates(left.date, right.date));
        case ValueType::Boolean:
            return EqualOrUnrelated((left.boolean != 0) == (right.boolean != 0));
        case ValueType::Pointer:
            return EqualOrUnrelated(
                PointerValuesEqual(GetValueCellPointer(left), GetValueCellPointer(right)));
        case ValueType::Picture:
        case ValueType::Blob:
            return EqualOrUnrelated(std::ranges::equal(HandleBytes(left.block.handle),
                                                       HandleBytes(right.block.handle)));
        // Arrays end here, and so do two undefined values.
        default: return std::nullopt;
    }
}

bool EvaluateOperator(const ValueCell& left, Operator op, const ValueCell& right,
                      ValueCell& result) {
    return Operation(left, op, right, result).Evaluate();
}

}  // namespace kz
