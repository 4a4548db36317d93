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
    pushed.record = CopyRecordBuffer(*state.record);
    if (!pushed.record) return false;
    state.recordStack.push_back(std::move(pushed));
    return true;
}

void PopRecord(TableNumber table) {
    TableState& state = TableStateOf(table);
    if (state.recordStack.empty()) return;
    UnloadCurrentRecord(table);
    static_cast<LoadedRecord&>(state) = std::move(state.recordStack.back());
    state.recordStack.pop_back();
    if (state.record) state.record->changedSinceShown.set();
    NoteCurrentRecordChanged(table);
}

void ClearPushedRecords() {
    for (TableNumber table = 1; table <= TableCount(); ++table) {
        for (const LoadedRecord& pushed : std::exchange(TableStateOf(table).recordStack, {})) {
            ReleaseRecordLock(pushed.recordNumber, table);
        }
    }
}

}  // namespace kz
