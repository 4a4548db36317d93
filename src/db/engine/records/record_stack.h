// Each table's stack of records put aside by the running process. A pushed record keeps its lock.
// Nothing here yields.
#pragma once

#include <cstddef>
#include <vector>

#include "db/engine/numbers.h"

namespace kz {

// Pushes a copy of the current record. False when there is none, or memory is short.
bool PushRecord(TableNumber table);

// Unloads the current record and makes the top of the stack current. Nothing on an empty stack.
void PopRecord(TableNumber table);

// Empties the stacks of all tables.
void ClearPushedRecords();

// How many records each table has pushed, table 1 first: a mark to clear back to.
std::vector<size_t> PushedRecordDepths();
// Releases what was pushed since the mark was taken; tables that it does not cover are emptied.
void ClearPushedRecordsAbove(const std::vector<size_t>& depths);

}  // namespace kz
