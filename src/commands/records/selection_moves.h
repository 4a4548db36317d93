// What the commands that change a selection do with the current record afterwards.
#pragma once

#include "db/engine/records/current_record.h"
#include "db/engine/table_state.h"

namespace kz {

// The position goes to the first record, which becomes current; with an empty selection there is
// no current record. Can yield.
inline void MakeFirstSelectedRecordCurrent(TableNumber table) {
    TableStateOf(table).position = 0;
    LoadSelectedRecord(table);
}

}  // namespace kz
