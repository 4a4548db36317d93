/*
 * Runs a routine's instructions until it returns or meets an error that it cannot recover from.
 * Interpret jumps by opcode to a piece of code that first tries a short cut for plain values,
 * array elements or joined texts. When the short cut answers false, PerformInstruction does the
 * same instruction from its beginning, so a short cut must not leave a step half done. Errors
 * travel in ErrorVariable, which is looked at after the general way and after calls, but not after
 * a short cut. Loops count their turns and regularly share the processor.
 */
#include "language/runtime/interpreter.h"

#include <cmath>
#include <functional>

#include "language/runtime/methods.h"
#include "language/values/boolean_elements.h"
#include "platform/byte_order.h"
#include "platform/scope_guard.h"
#include "shell/processes/scheduler.h"

// The short cuts answer false, having changed nothing, for any case that they do not cover.
#define KZ_SHORT_CUT [[gnu::always_inline]] inline bool

namespace kz {
namespace {

// A longint converts to a double without loss. Other types are left to the general way.
KZ_SHORT_CUT ReadNumber(const ValueCell& cell, double& number) {
    if (cell.type == ValueType::Real) [[likely]] {
        number = cell.real;
    } else if (cell.type == ValueType::Longint) {
        number = cell.longint;
    } else {
        return false;
    }
    return true;
}

KZ_SHORT_CUT AsWholeNumber(double number, int32_t& whole) {
    // Written as a negation so that a NaN, for which each comparison is false, is refused too. The
    // range must be tested before the cast, which is undefined for a number that does not fit.
    if (!(std::abs(number) <= INT32_MAX)) return false;
    whole = static_cast<int32_t>(number);
    // 3.5 is cut to 3 and no longer matches, so it is refused. `whole` has been written by then
    // and must not be used after false.
    return whole == number;
}

KZ_SHORT_CUT MayRetype(const VariableSlot& slot) {
    // A declared variable has to keep its type, and a cell that owns a handle would lose it if the
    // type were simply overwritten.
    return !slot.IsDeclared() && !OwnsHandles(slot.value.type);
}

KZ_SHORT_CUT WriteNumber(VariableSlot& slot, double number) {
    if (slot.value.type == ValueType::Real) [[likely]] {
        // The order matters for longints: an undeclared one becomes a Real, and only one that may
        // not be retyped stays a Longint. That one takes 4 but refuses 2.5, which the general way
        // then settles.
        slot.value.real = number;
    } else if (MayRetype(slot)) {
        slot.value.type = ValueType::Real;
        slot.value.real = number;
    } else if (int32_t whole;
               slot.value.type == ValueType::Longint && AsWholeNumber(number, whole)) {
        slot.value.longint = whole;
    } else {
        return false;
    }
    return true;
}

KZ_SHORT_CUT WriteBoolean(VariableSlot& slot, bool flag) {
    // A cell that is a Boolean already can be written even when it is declared, as its type does
    // not change.
    if (slot.value.type != ValueType::Boolean && !MayRetype(slot)) return false;
    slot.value.type = ValueType::Boolean;
    slot.value.integer = flag;
    return true;
}

KZ_SHORT_CUT ReadNumbers(const Frame& frame, const Instruction& in, double& left, double& right) {
    // The form says beforehand where the operands lie, which saves working out their areas. A
    // constant on the right is known to be a real and is read without a test of its type.
    switch (in.form) {
        case OperandForm::Slots:
            return ReadNumber(frame.LocalSlot(in.b).value, left) &&
                   ReadNumber(frame.LocalSlot(in.c).value, right);
        case OperandForm::RealConstantRight:
            right = frame.ConstantCell(in.c).real;
            return ReadNumber(frame.LocalSlot(in.b).value, left);
        default: return ReadNumber(frame.Cell(in.b), left) && ReadNumber(frame.Cell(in.c), right);
    }
}

// The target of a calculation.
inline VariableSlot& TargetSlot(const Frame& frame, const Instruction& in) {
    // Every form but Any promises that the target lies in the call's slots.
    return in.form == OperandForm::Any ? frame.Slot(in.a) : frame.LocalSlot(in.a);
}

struct Remainder {
    double operator()(double left, double right) const {
        // Counters are whole, and whole numbers that a real holds exactly divide exactly, and
        // sooner, as integers.
        constexpr double kExactlyWhole = 9007199254740992.0;
        // The range is tested before the casts, which would be undefined for a real too large for
        // the integer. A negative dividend goes to `fmod`.
        if (left >= 0 && left < kExactlyWhole && std::abs(right) < kExactlyWhole) {
            const auto dividend = static_cast<int64_t>(left);
            const auto divisor = static_cast<int64_t>(right);
            // The casts drop fractions, so 7.5 becomes 7, differs and goes to `fmod`. For 17 and 5
            // both match and the answer is 2. A zero divisor must not reach `%`.
            if (dividend == left && divisor == right && divisor != 0) {
                return static_cast<double>(dividend % divisor);
            }
        }
        return std::fmod(left, right);
    }
};

// A temporary that held a text from another line takes the number as the general way would. Out
// of line, so that it costs the other short cuts nothing.
[[gnu::noinline]] bool WriteNumberToTemporary(const Frame& frame, Operand target, double number) {
    if (!frame.GetRoutine().IsTemporary(target)) return false;
    VariableSlot& slot = frame.Slot(target);
    if (slot.value.type == ValueType::Text) {
        // The handle passes to the call's spares, where a later join can take it up again. The
        // cell is then made Undefined so that it no longer counts as the owner when the number is
        // written.
        frame.GetActivation().KeepSpareText(slot.value.text.characters,
                                            std::max<int16_t>(slot.value.text.length, 0));
        slot.value.type = ValueType::Undefined;
    }
    SetValueCellReal(slot.value, number);
    slot.MarkChanged();
    return true;
}

template <typename Arithmetic>
KZ_SHORT_CUT Calculate(const Frame& frame, const Instruction& in, Arithmetic arithmetic) {
    constexpr bool kDivides =
        std::is_same_v<Arithmetic, std::divides<>> || std::is_same_v<Arithmetic, Remainder>;
    double left, right;
    if (!ReadNumbers(frame, in, left, right)) return false;
    // Division by zero is left to the general way. For the other operations `kDivides` is false
    // and the test falls away.
    if (kDivides && right == 0) return false;
    const double result = arithmetic(left, right);
    // If neither can write the result, the target is unchanged and the general way calculates once
    // more from the operands.
    return WriteNumber(TargetSlot(frame, in), result) ||
           WriteNumberToTemporary(frame, in.a, result);
}

KZ_SHORT_CUT CompareNumbers(const Frame& frame, const Instruction& in, bool& holds) {
    double left, right;
    if (!ReadNumbers(frame, in, left, right)) return false;
    // The relation found is a bit, and `relations` holds the bits that satisfy the comparison. For
    // "less or equal" those are less and equal, so 2 against 3 holds and 3 against 2 does not.
    holds = (static_cast<uint8_t>(RelateReals(left, right)) & in.relations) != 0;
    return true;
}

KZ_SHORT_CUT CopyPlainValue(const Frame& frame, const Instruction& in) {
    const VariableSlot* source = frame.Find(in.b);
    VariableSlot* target = frame.Find(in.a);
    if (source == nullptr || target == nullptr) return false;
    double number;
    // A number that the target refuses, such as 2.5 for a declared longint, gives false; so does a
    // value that is neither a number nor a Boolean.
    const bool copied = ReadNumber(source->value, number)
                            ? WriteNumber(*target, number)
                            : source->value.type == ValueType::Boolean &&
                                  WriteBoolean(*target, source->value.boolean != 0);
    if (copied) target->MarkChanged();
    return copied;
}

KZ_SHORT_CUT ReadIndex(const VariableSlot* array, const ValueCell& cell, int32_t& index) {
    double number;
    // Both ends are allowed: with a count of 10 the indexes 0 to 10 pass. The index may be a real
    // if it is whole, so 3.0 is taken and 3.5 is not.
    return array != nullptr && array->value.IsArray() && ReadNumber(cell, number) &&
           AsWholeNumber(number, index) && index >= 0 && index <= array->value.array.count;
}

inline uint8_t* ElementAt(const ArrayData& array, int32_t index, size_t size) {
    // Element 0 lies at the start of the block, so index 3 with a size of 4 is at byte 12. Use the
    // address at once, as the block behind a handle may move.
    return *array.elements.Get() + static_cast<size_t>(index) * size;
}

KZ_SHORT_CUT GetPlainElement(const Frame& frame, const Instruction& in) {
    const VariableSlot* slot = frame.Find(in.b);
    int32_t index;
    // Once this passes, `slot` exists, holds an array and has an element at `index`; the code
    // below relies on all three.
    if (!ReadIndex(slot, frame.Cell(in.c), index)) return false;
    const ArrayData& array = slot->value.array;
    VariableSlot& target = frame.Slot(in.a);
    switch (slot->value.type) {
        case ValueType::BooleanArray: return WriteBoolean(target, GetBooleanElement(array, index));
        case ValueType::LongintArray:
            return WriteNumber(target,
                               LoadInteger<int32_t>(ElementAt(array, index, sizeof(int32_t))));
        // The real's 64 bits are loaded as an integer and reinterpreted, not converted, which
        // mirrors how SetPlainElement stores them.
        case ValueType::RealArray:
            return WriteNumber(target, std::bit_cast<double>(LoadInteger<uint64_t>(
                                           ElementAt(array, index, sizeof(double)))));
        default: return false;
    }
}

KZ_SHORT_CUT SetPlainElement(const Frame& frame, const Instruction& in) {
    VariableSlot* slot = frame.Find(in.a);
    int32_t index;
    if (!ReadIndex(slot, frame.Cell(in.c), index)) return false;
    const ArrayData& array = slot->value.array;
    const ValueType type = slot->value.type;
    const ValueCell& value = frame.Cell(in.b);
    double number;
    int32_t whole;
    // Value and array must match: a number for a Boolean array, or 2.5 for a longint array, falls
    // through to false with nothing written.
    if (type == ValueType::BooleanArray && value.type == ValueType::Boolean) {
        SetBooleanElement(array, index, value.boolean != 0);
    } else if (!ReadNumber(value, number)) {
        return false;
    } else if (type == ValueType::RealArray) {
        StoreInteger(ElementAt(array, index, sizeof number), std::bit_cast<uint64_t>(number));
    } else if (type == ValueType::LongintArray && AsWholeNumber(number, whole)) {
        StoreInteger(ElementAt(array, index, sizeof whole), whole);
    } else {
        return false;
    }
    slot->MarkChanged();
    return true;
}

// EnterFor has made the end and the step reals.
KZ_SHORT_CUT StepCounter(const Frame& frame, const Instruction& in, bool& goesOn) {
    const bool isLocal = in.form == OperandForm::Slots;
    // Slot cannot reach a named variable, so such a counter takes the general way.
    if (!isLocal && in.a.GetArea() == Area::Named) return false;
    VariableSlot& counter = isLocal ? frame.LocalSlot(in.a) : frame.Slot(in.a);
    double count;
    if (!ReadNumber(counter.value, count)) return false;
    const double step = frame.LocalSlot(in.c).value.real;
    goesOn = !IsPastEnd(count + step, frame.LocalSlot(in.b).value.real, step);
    // A longint counter at 2147483647 cannot take the next value, so this answers false with the
    // counter unchanged, and StepCountedLoop decides. The counter is written on the last step too.
    return WriteNumber(counter, count + step);
}

// Where the routine goes on after an error in that instruction; null when it stops.
const Instruction* Recover(const Routine& routine, const Instruction& failed) {
    // Only a method gets the chance to handle its error; for other kinds of routine the error ends
    // the run.
    if (routine.kind != RoutineKind::Method || !RunErrorHandlingMethod()) return nullptr;
    return &routine.instructions[routine.resumeAt[failed.line]];
}

}  // namespace

void ShareProcessor() {
    SwitchToSchedulerIfDue();
    // Looked at after the switch, since the request may arrive while other processes run. An error
    // that is already there is kept rather than replaced by the abort.
    if (CurrentProcess->abortRequested && ErrorVariable == 0) ErrorVariable = kProcessAborted;
}

// Each instruction's way ends in a jump of its own to the next one's, rather than in one shared
// dispatch: the processor then predicts each jump from the instruction it follows, which a loop's
// body repeats. The table lists the ways in the order of the opcodes.
void Interpret(Activation& activation) {
    const ScopedValue current(CurrentMethodContext, &activation);
    const Frame frame(activation);
    int turnsLeft = kStepsBetweenSharing;
    const Instruction* in = frame.GetRoutine().instructions.data();
    bool holds = false;
    bool jumps = false;

    // clang-format off
    static constexpr void* kWays[] = {
        &&load, &&assign,                                              // Load, Assign
        &&add, &&subtract, &&multiply, &&divide, &&binary, &&compare,  // Add to Compare
        &&generalWay,                                                  // Negate
        &&jump, &&loop, &&jumpUnless, &&jumpCompared,                  // Jump to JumpUnlessCompared
        &&generalWay, &&generalWay,                                    // JumpIfDecided, EnterFor
        &&repeatFor, &&getElement, &&setElement,                       // RepeatFor to SetElement
        &&generalWay, &&generalWay, &&generalWay,                      // GetCharacter to GetField
        &&generalWay, &&generalWay, &&generalWay, &&generalWay,        // ReferToVariable to ...
        &&generalWay, &&generalWay, &&generalWay, &&generalWay,        // ... MakePointer
        &&callCommand, &&callMethod, &&generalWay,                     // CallCommand to CallRoutine
        &&generalWay, &&finish,                                        // Fail, Return
    };
    // clang-format on
    static_assert(std::size(kWays) == static_cast<size_t>(Opcode::Return) + 1);
    // The size check notices a missing entry; these fix the opcodes at which groups of the table
    // begin, so that one inserted further up stops the build instead of shifting the labels.
    static_assert(static_cast<int>(Opcode::Negate) == 8 &&
                  static_cast<int>(Opcode::JumpIfDecided) == 13 &&
                  static_cast<int>(Opcode::GetCharacter) == 18 &&
                  static_cast<int>(Opcode::ReferToVariable) == 21 &&
                  static_cast<int>(Opcode::CallCommand) == 29);
// A jump goes `number` instructions on from the next one, so a way adds it to `in` and goes on.
#define KZ_GO() goto* kWays[static_cast<size_t>(in->opcode)]
// The extra step is part of the distance: from instruction 5 a `number` of 2 leads to 8, and -4
// leads to 2.
#define KZ_NEXT() \
    do {          \
        ++in;     \
        KZ_GO();  \
    } while (false)
// After an error `in` must still point to the failed instruction, whose line Recover needs. The
// instruction that it answers is carried out itself, hence no step forward.
#define KZ_NEXT_OR_RECOVER()                                            \
    do {                                                                \
        if (ErrorVariable == 0) KZ_NEXT();                              \
        if ((in = Recover(frame.GetRoutine(), *in)) == nullptr) return; \
        KZ_GO();                                                        \
    } while (false)

    // Nothing checks `in` against the end of the list, so a routine needs at least one
    // instruction, and each path through it must come to a Return or an error.
    KZ_GO();

load:
assign:
    if (CopyPlainValue(frame, *in)) KZ_NEXT();
    goto generalWay;
add:
    // Numbers are tried first. A text added to itself is refused by JoinTextsInPlace and is
    // appended to by ApplyOperator instead.
    if (Calculate(frame, *in, std::plus<>()) || JoinTextsInPlace(frame, *in)) KZ_NEXT();
    goto generalWay;
subtract:
    if (Calculate(frame, *in, std::minus<>())) KZ_NEXT();
    goto generalWay;
multiply:
    if (Calculate(frame, *in, std::multiplies<>())) KZ_NEXT();
    goto generalWay;
divide:
    if (Calculate(frame, *in, std::divides<>())) KZ_NEXT();
    goto generalWay;
binary:
    if (in->op == Operator::Remainder && Calculate(frame, *in, Remainder())) KZ_NEXT();
    goto generalWay;
compare:
    // A comparison that succeeds may still meet a target that cannot become a Boolean, such as a
    // temporary holding a text; the general way then repeats it.
    if (CompareNumbers(frame, *in, holds) && WriteBoolean(frame.Slot(in->a), holds)) KZ_NEXT();
    goto generalWay;
getElement:
    if (GetPlainElement(frame, *in)) KZ_NEXT();
    goto generalWay;
setElement:
    if (SetPlainElement(frame, *in)) KZ_NEXT();
    goto generalWay;
jump:
    in += in->number;
    KZ_NEXT();
jumpUnless:
    // The general way raises the error that a condition of another type deserves.
    if (frame.Cell(in->b).type != ValueType::Boolean) goto generalWay;
    if (frame.Cell(in->b).boolean == 0) in += in->number;
    KZ_NEXT();
jumpCompared:
    if (!CompareNumbers(frame, *in, holds)) goto generalWay;
    if (!holds) in += in->number;
    KZ_NEXT();
// Every so many turns a loop takes the general way, which shares the processor.
loop:
    // The turn is not lost: PerformInstruction answers true for a Loop, so the general way makes
    // the same jump.
    if (--turnsLeft <= 0) goto generalWay;
    in += in->number;
    KZ_NEXT();
repeatFor:
    // The turns must be tested before StepCounter, which changes the counter. The other way round,
    // the general way would step it a second time.
    if (--turnsLeft <= 0 || !StepCounter(frame, *in, holds)) goto generalWay;
    if (holds) in += in->number;
    KZ_NEXT();
// Calls of commands and methods skip the general way's second dispatch.
callCommand:
    // Recorded before the call, so that the activation shows where it stands while the called code
    // runs. Short cuts skip this.
    activation.instruction = in;
    CallCommand(frame, frame.GetRoutine().calls[in->number], frame.Cell(in->a));
    KZ_NEXT_OR_RECOVER();
callMethod:
    activation.instruction = in;
    CallMethod(frame, frame.GetRoutine().calls[in->number], frame.Cell(in->a));
    KZ_NEXT_OR_RECOVER();

generalWay:
    activation.instruction = in;
    jumps = PerformInstruction(frame, *in);
    // The processor is shared after the instruction is complete. An abort noticed there sets
    // ErrorVariable and is handled below like an error of this instruction.
    if (turnsLeft <= 0) {
        turnsLeft = kStepsBetweenSharing;
        ShareProcessor();
    }
    // With an error `in` stays put even if a jump was asked for, because recovery starts from the
    // failed instruction.
    if (ErrorVariable == 0 && jumps) in += in->number;
    KZ_NEXT_OR_RECOVER();

finish:
    return;
#undef KZ_NEXT_OR_RECOVER
#undef KZ_NEXT
#undef KZ_GO
}

}  // namespace kz
