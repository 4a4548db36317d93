// What the commands that change a selection share: the current record afterwards, and which
// record numbers they take.
#pragma once

#include "db/engine/records/current_record.h"
#include "db/engine/records/record_reader.h"
#include "db/engine/records/transactions.h"
#include "db/engine/table_state.h"

namespace kz {

// The position goes to the first record, which becomes current; with an empty selection there is
// no current record. Can yield.
inline void MakeFirstSelectedRecordCurrent(TableNumber table) {
    TableStateOf(table).position = 0;
    LoadSelectedRecord(table);
}

// Whether the number is one that the table has given out, or that the running transaction has.
inline bool IsRecordNumberOf(TableNumber table, double record) {
    if (record >= 0 && record < CountRecordNumbers(table)) return true;
    const double transactionRecords = CountTransactionRecordNumbers(table);
    return InTransaction() && record >= kFirstTransactionRecord &&
           record <= kFirstTransactionRecord + transactionRecords;
}

}  // namespace kz
