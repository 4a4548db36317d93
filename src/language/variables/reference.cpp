/*
 * Carries out reads and assignments on a place that is either a field or a variable, with or
 * without element indexes. Fields go straight to the field functions; for variables the slot is
 * found first, by the cached local or by name, and the slot functions do the rest.
 */
#include "language/variables/reference.h"

#include "language/fields/field_access.h"
#include "language/variables/slot_access.h"
#include "language/variables/variable_access.h"

namespace kz {

VariableSlot* Reference::Find() const {
    return local != nullptr ? local : FindVariableSlot(variable);
}

VariableSlot* Reference::FindOrCreate() const {
    return local != nullptr ? local : FindOrCreateVariableSlot(variable);
}

bool Reference::Read(ValueCell& cell) const {
    if (isField) return FetchFieldValue(field, cell);
    // A local that is gone is an error; any other variable that is missing is just undefined.
    const VariableSlot* slot = variable.activation != 0 ? FindOrCreate() : Find();
    // A null slot alone does not tell a missing variable from a failure, so the error state
    // decides. An error already pending also ends the read here.
    if (ErrorVariable != 0) return false;
    const ValueCell& value = slot != nullptr ? slot->value : kUndefinedValue;
    if (!variable.HasElement()) return CopyAsOperand(value, cell);
    return ReportAccess(ReadElement(value, variable.element, variable.secondElement, cell),
                        variable);
}

bool Reference::Assign(ValueCell& value) const {
    if (isField) return AssignValueToField(value, field);
    VariableSlot* slot = FindOrCreate();
    if (slot == nullptr) return false;
    if (!variable.HasElement()) return ReportAccess(AssignToSlot(*slot, value), variable);
    return ReportAccess(WriteElement(*slot, variable.element, variable.secondElement, value),
                        variable);
}

}  // namespace kz
