// Following the relations between tables.
#pragma once

#include "db/engine/records/current_record.h"

namespace kz {

// Follows the automatic relations of the table's current record. Can yield.
void LoadRelatedRecords(TableNumber table, LoadOptions options);

}  // namespace kz
