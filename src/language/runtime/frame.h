// The operands of a running routine, and what instructions do with them.
#pragma once

#include <array>

#include "language/runtime/activation.h"
#include "language/variables/slot_access.h"
#include "platform/check.h"

namespace kz {

// The functions that answer a bool, a pointer or an optional have raised an error when they answer
// false, null or none.
class Frame {
public:
    explicit Frame(Activation& activation)
        : activation_(activation),
          routine_(*activation.routine),
          areas_{activation.slots.data(), activation.Parameters(),
                 const_cast<VariableSlot*>(routine_.constants.data())} {}

    Activation& GetActivation() const { return activation_; }
    const Routine& GetRoutine() const { return routine_; }
    Reference& GetReference(int32_t index) const { return activation_.references[index]; }

    // Not for a named variable.
    VariableSlot& Slot(Operand operand) const {
        auto* area = reinterpret_cast<std::byte*>(areas_[static_cast<size_t>(operand.GetArea())]);
        return *reinterpret_cast<VariableSlot*>(area + operand.Offset());
    }
    ValueCell& Cell(Operand operand) const { return Slot(operand).value; }
    // The same for an operand that is known to lie in the call's slots, or among the constants.
    VariableSlot& LocalSlot(Operand operand) const {
        KZ_ASSERT(operand.GetArea() == Area::Slots);
        return *reinterpret_cast<VariableSlot*>(
            reinterpret_cast<std::byte*>(areas_[static_cast<size_t>(Area::Slots)]) +
            operand.SlotOffset());
    }
    const ValueCell& ConstantCell(Operand operand) const {
        KZ_ASSERT(operand.GetArea() == Area::Constants);
        const auto* area =
            reinterpret_cast<const std::byte*>(areas_[static_cast<size_t>(Area::Constants)]);
        return reinterpret_cast<const VariableSlot*>(area + operand.Offset())->value;
    }

    // For any operand. Null, and no error, when a named variable does not exist.
    VariableSlot* Find(Operand operand) const {
        return operand.GetArea() == Area::Named ? FindNamed(operand) : &Slot(operand);
    }
    VariableSlot* FindOrCreate(Operand operand) const;

    // The operand's value, which must be defined. An array's current element number is put into
    // `spare`, which needs no clearing.
    const ValueCell* Value(Operand operand, ValueCell& spare) const;
    std::optional<double> Number(Operand operand) const;
    // A number that is not negative.
    std::optional<int32_t> Index(Operand operand) const;
    // Replaces the cell by the operand's value: a temporary's own, or else a copy.
    bool Take(Operand operand, ValueCell& cell) const;
    // The same for a value that must be defined.
    bool TakeDefined(Operand operand, ValueCell& cell) const;

    // Stores by the rules of assignment, and takes the value out of the cell.
    bool Store(Operand target, ValueCell& value) const;

    // The variable that the operand is, or that a temporary was loaded from; else no name.
    VariableRef NameOf(Operand operand) const;
    bool Report(AccessError error, Operand operand) const {
        return error ? ReportAccess(error, NameOf(operand)) : ErrorVariable == 0;
    }

private:
    VariableSlot* FindNamed(Operand operand) const;

    Activation& activation_;
    const Routine& routine_;
    const std::array<VariableSlot*, 3> areas_;
};

}  // namespace kz
