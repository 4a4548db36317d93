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
    if (!(std::abs(number) <= INT32_MAX)) return false;
    whole = static_cast<int32_t>(number);
    return whole == number;
}

KZ_SHORT_CUT MayRetype(const VariableSlot& slot) {
    return !slot.IsDeclared() && !OwnsHandles(slot.value.type);
}

KZ_SHORT_CUT WriteNumber(VariableSlot& slot, double number) {
    if (slot.value.type == ValueType::Real) [[likely]] {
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
    if (slot.value.type != ValueType::Boolean && !MayRetype(slot)) return false;
    slot.value.type = ValueType::Boolean;
    slot.value.integer = flag;
    return true;
}

KZ_SHORT_CUT ReadNumbers(const Frame& frame, const Instruction& in, double& left, double& right) {
    return ReadNumber(frame.Cell(in.b), left) && ReadNumber(frame.Cell(in.c), right);
}

struct Remainder {
    double operator()(double left, double right) const {
        // Counters are whole, and whole numbers that a real holds exactly divide exactly, and
        // sooner, as integers.
        constexpr double kExactlyWhole = 9007199254740992.0;
        if (left >= 0 && left < kExactlyWhole && std::abs(right) < kExactlyWhole) {
            const auto dividend = static_cast<int64_t>(left);
            const auto divisor = static_cast<int64_t>(right);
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
    if (kDivides && right == 0) return false;
    const double result = arithmetic(left, right);
    return WriteNumber(frame.Slot(in.a), result) || WriteNumberToTemporary(frame, in.a, result);
}

KZ_SHORT_CUT CompareNumbers(const Frame& frame, const Instruction& in, bool& holds) {
    double left, right;
    if (!ReadNumbers(frame, in, left, right)) return false;
    holds = (static_cast<uint8_t>(RelateReals(left, right)) & in.relations) != 0;
    return true;
}

KZ_SHORT_CUT CopyPlainValue(const Frame& frame, const Instruction& in) {
    const VariableSlot* source = frame.Find(in.b);
    VariableSlot* target = frame.Find(in.a);
    if (source == nullptr || target == nullptr) return false;
    double number;
    const bool copied = ReadNumber(source->value, number)
                            ? WriteNumber(*target, number)
                            : source->value.type == ValueType::Boolean &&
                                  WriteBoolean(*target, source->value.boolean != 0);
    if (copied) target->MarkChanged();
    return copied;
}

KZ_SHORT_CUT ReadIndex(const VariableSlot* array, const ValueCell& cell, int32_t& index) {
    double number;
    return array != nullptr && array->value.IsArray() && ReadNumber(cell, number) &&
           AsWholeNumber(number, index) && index >= 0 && index <= array->value.array.count;
}

inline uint8_t* ElementAt(const ArrayData& array, int32_t index, size_t size) {
    return *array.elements.Get() + static_cast<size_t>(index) * size;
}

KZ_SHORT_CUT GetPlainElement(const Frame& frame, const Instruction& in) {
    const VariableSlot* slot = frame.Find(in.b);
    int32_t index;
    if (!ReadIndex(slot, frame.Cell(in.c), index)) return false;
    const ArrayData& array = slot->value.array;
    VariableSlot& target = frame.Slot(in.a);
    switch (slot->value.type) {
        case ValueType::BooleanArray: return WriteBoolean(target, GetBooleanElement(array, index));
        case ValueType::LongintArray:
            return WriteNumber(target,
                               LoadInteger<int32_t>(ElementAt(array, index, sizeof(int32_t))));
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
    double count;
    if (in.a.GetArea() == Area::Named || !ReadNumber(frame.Cell(in.a), count)) return false;
    const double step = frame.Cell(in.c).real;
    goesOn = !IsPastEnd(count + step, frame.Cell(in.b).real, step);
    return WriteNumber(frame.Slot(in.a), count + step);
}

// Where the routine goes on after an error in that instruction; null when it stops.
const Instruction* Recover(const Routine& routine, const Instruction& failed) {
    if (routine.kind != RoutineKind::Method || !RunErrorHandlingMethod()) return nullptr;
    return &routine.instructions[routine.resumeAt[failed.line]];
}

}  // namespace

void ShareProcessor() {
    SwitchToSchedulerIfDue();
    if (CurrentProcess->abortRequested && ErrorVariable == 0) ErrorVariable = kProcessAborted;
}

void Interpret(Activation& activation) {
    const ScopedValue current(CurrentMethodContext, &activation);
    const Frame frame(activation);
    int turnsLeft = kStepsBetweenSharing;
    const Instruction* next = frame.GetRoutine().instructions.data();

    for (;;) {
        const Instruction& in = *next++;
        bool holds = false;
        switch (in.opcode) {
            case Opcode::Load:
            case Opcode::Assign:
                if (CopyPlainValue(frame, in)) continue;
                break;
            case Opcode::Add:
                if (Calculate(frame, in, std::plus<>())) continue;
                break;
            case Opcode::Subtract:
                if (Calculate(frame, in, std::minus<>())) continue;
                break;
            case Opcode::Multiply:
                if (Calculate(frame, in, std::multiplies<>())) continue;
                break;
            case Opcode::Divide:
                if (Calculate(frame, in, std::divides<>())) continue;
                break;
            case Opcode::Binary:
                if (in.op == Operator::Remainder && Calculate(frame, in, Remainder())) continue;
                break;
            case Opcode::Compare:
                if (CompareNumbers(frame, in, holds) && WriteBoolean(frame.Slot(in.a), holds))
                    continue;
                break;
            case Opcode::GetElement:
                if (GetPlainElement(frame, in)) continue;
                break;
            case Opcode::SetElement:
                if (SetPlainElement(frame, in)) continue;
                break;
            case Opcode::Jump: next += in.number; continue;
            case Opcode::JumpUnless:
                if (frame.Cell(in.b).type != ValueType::Boolean) break;
                if (frame.Cell(in.b).boolean == 0) next += in.number;
                continue;
            case Opcode::JumpUnlessCompared:
                if (!CompareNumbers(frame, in, holds)) break;
                if (!holds) next += in.number;
                continue;
            // Every so many turns a loop takes the general way, which shares the processor.
            case Opcode::Loop:
                if (--turnsLeft <= 0) break;
                next += in.number;
                continue;
            case Opcode::RepeatFor:
                if (--turnsLeft <= 0 || !StepCounter(frame, in, holds)) break;
                if (holds) next += in.number;
                continue;
            // Calls of methods skip the general way's second switch.
            case Opcode::CallMethod:
                activation.instruction = &in;
                CallMethod(frame, frame.GetRoutine().calls[in.number], frame.Cell(in.a));
                if (ErrorVariable != 0 && (next = Recover(frame.GetRoutine(), in)) == nullptr) {
                    return;
                }
                continue;
            case Opcode::Return: return;
            // The general way alone.
            case Opcode::Negate:
            case Opcode::JumpIfDecided:
            case Opcode::EnterFor:
            case Opcode::GetCharacter:
            case Opcode::SetCharacter:
            case Opcode::GetField:
            case Opcode::ReferToVariable:
            case Opcode::ReferToParameter:
            case Opcode::ReferToField:
            case Opcode::ReferToTarget:
            case Opcode::ReferToElement:
            case Opcode::GetReferenced:
            case Opcode::SetReferenced:
            case Opcode::MakePointer:
            case Opcode::CallCommand:
            case Opcode::CallRoutine:
            case Opcode::Fail: break;
            // Only the translator makes instructions, so the dispatch need not check the opcode.
            default: __builtin_unreachable();
        }

        activation.instruction = &in;
        if (PerformInstruction(frame, in)) next += in.number;
        if (turnsLeft <= 0) {
            turnsLeft = kStepsBetweenSharing;
            ShareProcessor();
        }
        if (ErrorVariable != 0 && (next = Recover(frame.GetRoutine(), in)) == nullptr) return;
    }
}

}  // namespace kz
