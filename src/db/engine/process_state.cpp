/*
 * Makes, finds and releases the running process's database state.
 */
#include "db/engine/process_state.h"

#include "db/engine/records/current_record.h"
#include "db/engine/records/record_locks.h"
#include "db/engine/records/record_stack.h"
#include "db/engine/records/sequence_numbers.h"
#include "db/engine/store/transaction.h"
#include "db/files/structure.h"
#include "shell/processes/process_record.h"

namespace kz {

// Defined here because destroying the unique_ptr needs the whole Transaction type, which the
// header only declares.
DatabaseProcessState::DatabaseProcessState() = default;
DatabaseProcessState::~DatabaseProcessState() = default;

DatabaseProcessState& CurrentDatabaseState() {
    return *CurrentProcess->database;
}

void EnsureTableStates() {
    auto& states = CurrentDatabaseState().tableStates;
    // Appends only what is missing, so existing states stay as they are. The next entry's index is
    // the current size, which matches the directory's order: entry 0 is table 1.
    while (states.size() < TableDirectory.size()) {
        auto state = std::make_unique<TableState>();
        state->forms.fields = TableDirectory[states.size()].fields.get();
        states.push_back(std::move(state));
    }
}

void ReleaseDatabaseState() {
    // A process that never made its state has nothing to give back.
    if (!CurrentProcess->database.IfMade()) return;
    CancelTransaction();
    ClearPushedRecords();
    for (TableNumber table = 1; table <= TableCount(); ++table) {
        ReturnSequenceNumber(table);
        UnloadCurrentRecord(table);
    }
    ReleaseProcessRecordLocks(kAllTables);
}

}  // namespace kz
