// What the database keeps for each process.
#pragma once

#include <bitset>
#include <list>
#include <memory>
#include <vector>

#include "db/engine/selections/named_sets.h"
#include "db/engine/table_state.h"

namespace kz {

class RelatedTablesKeeper;
class Transaction;

struct DatabaseProcessState {
    DatabaseProcessState();
    ~DatabaseProcessState();

    // Entry t - 1 is table t; made when it is first asked for.
    std::vector<std::unique_ptr<TableState>> tableStates;
    // 0 for none.
    TableNumber defaultTable = 0;
    // Null outside a transaction.
    std::unique_ptr<Transaction> transaction;

    std::list<NamedSet> sets;
    std::list<NamedSelection> namedSelections;
    UntouchedByTransaction<NamedSet> setsBeforeTransaction;
    UntouchedByTransaction<NamedSelection> selectionsBeforeTransaction;

    QuerySettings query;

    // While set, every relation counts as automatic in that direction.
    bool allRelationsOne = false;
    bool allRelationsMany = false;
    // The innermost that is in force; null for none.
    RelatedTablesKeeper* relatedKeeper = nullptr;
    // While RelateMany loads its own record again: the many records that relate to it have just
    // been selected, so following its automatic relations does not select them once more.
    bool relationInProgress = false;
    // The tables whose record is being deleted, or created as a linked record.
    std::bitset<kMaxTables + 1> tablesInRecordOperation;
};

// The running process's.
DatabaseProcessState& CurrentDatabaseState();

// Makes the running process's states of the open structure's tables.
void EnsureTableStates();

// The database's part in ending the running process: gives back its sequence numbers, cancels its
// transaction, unloads its records and releases its locks. Does not yield.
void ReleaseDatabaseState();

}  // namespace kz
