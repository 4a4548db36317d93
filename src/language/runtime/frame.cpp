/*
 * Finds the slot behind an operand and moves values into and out of it for the running
 * instruction. Process and interprocess variables are found through a slot remembered in the
 * routine, and locals through the call that owns them. A failure is reported with the operand, and
 * an empty or false result tells the caller.
 */
#include "language/runtime/frame.h"

#include <cmath>
#include <string>

#include "language/variables/variable_access.h"

namespace kz {

VariableSlot* Frame::FindNamed(Operand operand) const {
    const NamedVariable& variable = routine_.namedVariables[operand.Index()];
    const VariableScope scope = variable.name.scope;
    // Not remembered, since the routine is shared while each call has locals of its own.
    if (scope == VariableScope::Local) return activation_.owner->FindLocal(variable.name.name);

    const VariableTable& table =
        scope == VariableScope::Process ? ProcessVariables() : InterprocessVariables();
    // A remembered slot holds only while the table's stamp is unchanged. A name that was not found
    // is searched for again each time.
    if (variable.stamp != table.Stamp() || variable.slot == nullptr) {
        variable.slot = table.Find(variable.name.name);
        variable.stamp = table.Stamp();
    }
    return variable.slot;
}

VariableSlot* Frame::FindOrCreate(Operand operand) const {
    VariableSlot* slot = Find(operand);
    return slot != nullptr ? slot : FindOrCreateVariableSlot(NameOf(operand));
}

// For an array the result is its current index, put into `spare`, which must then live as long as
// the pointer is used.
const ValueCell* Frame::Value(Operand operand, ValueCell& spare) const {
    const VariableSlot* slot = Find(operand);
    if (slot == nullptr || slot->value.IsUndefined()) {
        Report(SyntaxError::UndefinedValue, operand);
        return nullptr;
    }
    if (!slot->value.IsArray()) return &slot->value;
    SetValueCellReal(spare, slot->value.array.current);
    return &spare;
}

std::optional<double> Frame::Number(Operand operand) const {
    ValueCell spare;
    const ValueCell* value = Value(operand, spare);
    if (value == nullptr) return std::nullopt;
    if (IsQuantityType(value->type)) return GetValueCellQuantity(*value);
    Report(SyntaxError::NumberExpected, operand);
    return std::nullopt;
}

std::optional<int32_t> Frame::Index(Operand operand) const {
    const std::optional<double> number = Number(operand);
    if (!number) return std::nullopt;
    // Rounded before the range check, so -0.4 becomes index 0. In the default rounding mode 2.5
    // gives 2 and 3.5 gives 4.
    const double index = std::nearbyint(*number);
    if (index >= 0 && index <= INT32_MAX) return static_cast<int32_t>(index);
    Report(SyntaxError::IndexOutOfRange, operand);
    return std::nullopt;
}

bool Frame::Take(Operand operand, ValueCell& cell) const {
    VariableSlot* slot = Find(operand);
    // Only a temporary gives its value up; a variable must keep it and is copied. A missing slot
    // reads as undefined without an error here, which TakeDefined adds.
    if (slot == nullptr || !routine_.IsTemporary(operand) || slot->value.IsArray()) {
        return CopyAsOperand(slot != nullptr ? slot->value : kUndefinedValue, cell);
    }
    MoveValueCell(slot->value, cell);
    return true;
}

bool Frame::TakeDefined(Operand operand, ValueCell& cell) const {
    return Take(operand, cell) &&
           (!cell.IsUndefined() || Report(SyntaxError::UndefinedValue, operand));
}

bool Frame::Store(Operand target, ValueCell& value) const {
    if (routine_.IsTemporary(target)) {
        MoveValueCell(value, Cell(target));
        return true;
    }
    VariableSlot* slot = FindOrCreate(target);
    return slot != nullptr && Report(AssignToSlot(*slot, value), target);
}

VariableRef Frame::NameOf(Operand operand) const {
    const size_t index = operand.Index();
    if (operand.GetArea() == Area::Named) return routine_.namedVariables[index].name;
    if (operand.GetArea() == Area::Parameters) return {std::to_string(index), VariableScope::Local};
    if (operand.GetArea() == Area::Constants) return {};
    if (!routine_.IsTemporary(operand)) return {routine_.localNames[index], VariableScope::Local};

    // A temporary is named after the variable loaded into it, found by walking back from the
    // current instruction to the latest one that has it as `a`. If that is no Load, the value was
    // computed and has no name. The call's `instruction` must therefore point into this routine.
    for (const Instruction* earlier = activation_.instruction;
         earlier != routine_.instructions.data();) {
        if ((--earlier)->a != operand || earlier->opcode == Opcode::JumpIfDecided) continue;
        if (earlier->opcode == Opcode::Load) return NameOf(earlier->b);
        break;
    }
    return {};
}

}  // namespace kz
