// The methods that run when a table's records are loaded, saved or deleted.
#pragma once

#include <cstdint>

#include "db/files/structure.h"

namespace kz {

// Runs the trigger on the table's current record, if the table has one for the event. Answers 0
// when the operation may go on; otherwise the trigger's $0, or the error that stopped it (which
// is then in ErrorVariable too). Can yield.
[[nodiscard]] int32_t RunTableTrigger(TableNumber table, TriggerEvent event);

// The event of the innermost trigger that is running in this process.
TriggerEvent CurrentTriggerEvent();

}  // namespace kz
