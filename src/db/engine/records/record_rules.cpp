/*
 * Answers from a table's directory row whether an operation is allowed and whether its trigger has
 * to run, and raises what went wrong.
 */
#include "db/engine/records/record_rules.h"

#include <algorithm>

#include "db/engine/access_groups.h"
#include "language/errors.h"
#include "language/runtime/triggers.h"

namespace kz {
namespace {

int16_t GroupFor(const TableAccessGroups& groups, TriggerEvent operation) {
    switch (operation) {
        case TriggerEvent::SaveNew: return groups.add;
        case TriggerEvent::SaveExisting: return groups.save;
        case TriggerEvent::Delete: return groups.remove;
        default: return groups.load;
    }
}

}  // namespace

ResultCode CheckTableAccess(TableNumber table, TriggerEvent operation) {
    const int16_t group = GroupFor(TableRowOf(table).access, operation);
    // Group 0 leaves the operation open to everybody.
    return group == 0 || CurrentUserInGroup(group) ? kNoError : kAccessDenied;
}

// A table without a trigger for the event consents. An answer of 65536 comes back as 32767, where
// cutting it would leave 0.
ResultCode RunTriggerIfSet(TableNumber table, TriggerEvent event) {
    if ((TableRowOf(table).triggerEvents & TriggerBit(event)) == 0) return kNoError;
    // Cutting a large answer to 16 bits could turn a refusal into consent.
    return static_cast<ResultCode>(std::clamp(RunTableTrigger(table, event), INT16_MIN, INT16_MAX));
}

void RaiseRecordFailure(int16_t message, ResultCode error, TableNumber table, RecordNumber record) {
    // An ErrorVariable equal to the error shows that it was raised before.
    if (ErrorVariable != error) RaiseRecordError(message, error, table, record);
}

}  // namespace kz
