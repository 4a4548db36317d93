// What a table's definition has to say before one of its records is loaded, saved or deleted.
#pragma once

#include "db/files/structure.h"
#include "platform/result_code.h"

namespace kz {

// kAccessDenied unless the user belongs to the group that guards the operation.
[[nodiscard]] ResultCode CheckTableAccess(TableNumber table, TriggerEvent operation);

// Runs the table's trigger on its current record if it is set for the event, and gives its
// refusal or its error. Can yield, and can leave another record current.
[[nodiscard]] ResultCode RunTriggerIfSet(TableNumber table, TriggerEvent event);

// Raises the failure, unless a trigger that it came from has already.
void RaiseRecordFailure(int16_t message, ResultCode error, TableNumber table, RecordNumber record);

}  // namespace kz
