#include "forms/runtime/objects/form_variables.h"

#include <limits>

#include "forms/form_object.h"
#include "forms/runtime/drawing/display_levels.h"
#include "language/variables/variable_access.h"
#include "shell/processes/process_record.h"

namespace kz {

namespace {

// One mark for each process number, and for each display level, that the marks can hold.
constexpr int kLevelMarks = std::numeric_limits<VariableLevelMarks>::digits;

// An interprocess variable has one mark for each process up to 31; the others always see it
// changed, and their reads clear nothing.
bool TakeInterprocessChange(Variable* variable, ClearChangeMark clear) {
    const int process = CurrentProcess->number;
    if (process >= kLevelMarks || process < 0) return true;
    if (variable == nullptr) return false;
    const uint32_t bit = uint32_t{1} << process;
    const bool changed = (variable->levelMarks & bit) != 0;
    if (clear == ClearChangeMark::Yes) variable->levelMarks &= ~bit;
    return changed;
}

// A process variable counts as changed for the display being drawn when it carries a mark that
// lies outside the mask of that display's level.
bool HasChangeForLevel(const Variable* variable) {
    if (DisplayLevel >= kLevelMarks) return true;
    if (variable == nullptr) return false;
    return (variable->levelMarks & ~CurrentLevelMask()) != 0;
}

}  // namespace

bool GetFormVariableValue(ActiveObject& object, ValueCell& value, FormVariableFacts* facts,
                          ClearChangeMark clear) {
    value.type = ValueType::Undefined;
    const bool interprocess = object.interprocess != 0;
    VariableTable& table =
        interprocess && !CurrentProcess->inDialog ? InterprocessVariables() : ProcessVariables();
    Variable* variable = table.Find(object.variableName);
    if (variable == nullptr && CurrentProcess->inDialog) return false;
    if (variable != nullptr) CopyValueCell(variable->value, value);
    if (facts != nullptr) {
        facts->disabled = variable != nullptr && variable->IsDisabled();
        facts->interprocess = interprocess;
        facts->changed =
            interprocess ? TakeInterprocessChange(variable, clear) : HasChangeForLevel(variable);
    }
    return value.type != ValueType::Undefined;
}

}  // namespace kz
