/*
 * Puts current records aside on a stack for each table and brings them back. Locks follow from the
 * stack's contents: a pushed record counts as needed in record_locks.cpp, so entries are removed
 * before their locks are released.
 */
#include "db/engine/records/record_stack.h"

#include <utility>

#include "db/engine/records/current_record.h"
#include "db/engine/records/record_locks.h"
#include "db/engine/table_state.h"
#include "db/files/structure.h"

namespace kz {

bool PushRecord(TableNumber table) {
    TableState& state = TableStateOf(table);
    if (!state.IsLoaded()) return false;
    LoadedRecord pushed = state;
    // Copying the state alone is not enough: the pushed record needs a buffer of its own, which
    // later edits of the current one don't reach.
    pushed.record = CopyRecordBuffer(*state.record);
    if (!pushed.record) return false;
    state.recordStack.push_back(std::move(pushed));
    return true;
}

void PopRecord(TableNumber table) {
    TableState& state = TableStateOf(table);
    if (state.recordStack.empty()) return;
    // Unloading comes while the pushed copy is still on the stack, so a lock that both share
    // survives.
    UnloadCurrentRecord(table);
    // Assigns only the LoadedRecord part and leaves the table's stack and other state alone.
    static_cast<LoadedRecord&>(state) = std::move(state.recordStack.back());
    state.recordStack.pop_back();
    if (state.record) state.record->changedSinceShown.set();
    NoteCurrentRecordChanged(table);
}

void ClearPushedRecords() {
    ClearPushedRecordsAbove({});
}

std::vector<size_t> PushedRecordDepths() {
    std::vector<size_t> depths;
    for (TableNumber table = 1; table <= TableCount(); ++table) {
        depths.push_back(TableStateOf(table).recordStack.size());
    }
    return depths;
}

void ClearPushedRecordsAbove(const std::vector<size_t>& depths) {
    for (TableNumber table = 1; table <= TableCount(); ++table) {
        const auto index = static_cast<size_t>(table - 1);
        // With a mark of {2} and two tables, table 1 keeps 2 records and table 2 none.
        const size_t kept = index < depths.size() ? depths[index] : 0;
        std::vector<LoadedRecord>& stack = TableStateOf(table).recordStack;
        // Off the stack first: a record that is still on it keeps its lock.
        while (stack.size() > kept) {
            const RecordNumber record = stack.back().recordNumber;
            stack.pop_back();
            ReleaseRecordLock(record, table);
        }
    }
}

}  // namespace kz
