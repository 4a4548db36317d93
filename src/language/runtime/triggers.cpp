/*
 * Runs a table's trigger method between two matching pushes, one on the process's list of trigger
 * calls and one on the call frames, both undone when the method returns.
 */
#include "language/runtime/triggers.h"

#include "db/engine/table_state.h"
#include "language/call_frames.h"
#include "language/errors.h"
#include "language/process_state.h"
#include "language/runtime/methods.h"

namespace kz {

int32_t RunTableTrigger(TableNumber table, TriggerEvent event) {
    FieldArray& fields = TableFields(table);
    if (fields.codeResourceId == 0 || (TableRowOf(table).triggerEvents & TriggerBit(event)) == 0) {
        return 0;
    }
    std::vector<TriggerCall>& calls = CurrentLanguageState().triggerCalls;
    // Triggers can nest, so the list works as a stack whose last entry CurrentTriggerEvent reads.
    calls.push_back({TableStateOf(table).recordNumber, table, static_cast<uint8_t>(event)});
    PushTriggerFrame(table);
    const OwnedValue result =
        ExecuteStoredMethod(fields.codeResourceId, {.fields = &fields, .table = table});
    PopCallFrame();
    calls.pop_back();
    // A nonzero ErrorVariable outranks the method's own result.
    return ErrorVariable != 0 ? ErrorVariable : GetValueCellLong(*result);
}

TriggerEvent CurrentTriggerEvent() {
    const std::vector<TriggerCall>& calls = CurrentLanguageState().triggerCalls;
    return calls.empty() ? TriggerEvent::None : static_cast<TriggerEvent>(calls.back().event);
}

}  // namespace kz
