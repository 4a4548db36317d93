// The language's share of a process record: CurrentProcess->language.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "language/runtime/break_totals.h"
#include "language/values/pointer_record.h"
#include "language/variables/variable.h"
#include "shell/processes/process_record.h"

namespace kz {

struct Activation;

struct TriggerCall {
    int32_t record = 0;
    int16_t table = 0;
    uint8_t event = 0;
};

struct LanguageProcessState {
    LanguageProcessState();
    ~LanguageProcessState();

    // In a compiled structure all processes share the table of the first one.
    std::shared_ptr<VariableTable> ownVariables = std::make_shared<VariableTable>();
    // Another table while a dialog has put its own in place.
    VariableTable* variables = ownVariables.get();

    PString31 errorMethod;      // Empty when none is installed.
    int16_t deferredError = 0;  // Raised, and kept for that method.
    bool inErrorMethod = false;
    bool errorsShown = true;
    int32_t stackAllowance = 0;  // By how much less than usual a method may start with.
    // The least free stack that has been measured, as the call chain notes it.
    int32_t leastFreeStack = std::numeric_limits<int32_t>::max();
    int methodsRunByName = 0;  // While not 0, commands show no wait cursor.

    // What the object whose method is running stands for; nil outside object methods.
    PointerRecord currentObject;
    // The subtable fields that lead to the subrecord a form shows, outermost first.
    std::vector<int16_t> subtablePath;
    // The triggers that are running, outermost first.
    std::vector<TriggerCall> triggerCalls;
    // Declared by a method, filled while records print.
    BreakTotals breakTotals;

    // The runner's. One for each depth of call reached so far, reused from call to call; they live
    // here so that a process that is killed still frees its local variables.
    std::vector<std::unique_ptr<Activation>> activations;
    size_t callDepth = 0;
    // The changes to the call chain that project method calls have made since it was last looked
    // at, which it has not been told of.
    uint32_t unrecordedChainChanges = 0;
};

inline LanguageProcessState& CurrentLanguageState() {
    return *CurrentProcess->language;
}

}  // namespace kz
