// How the log file hears of changes.
#pragma once

#include "db/engine/records/stored_record.h"

namespace kz {

// The log holds these numbers.
enum class LoggedOperation : uint8_t {
    Add = 1,
    Delete = 2,
    Modify = 3,
    StartTransaction = 4,
    ValidateTransaction = 5,
    CancelTransaction = 6,
    Flush = 9,
};

struct LoggedChange {
    LoggedOperation operation;
    TableNumber table = 0;
    RecordNumber record = kNoRecord;
    // For Add and Modify.
    StoredRecord stored = {};
};

// Hears of each change once it has been made, in the order in which replaying them gives the same
// record numbers. A transaction's changes are told together when it is validated, between
// StartTransaction and ValidateTransaction, and not at all when it is cancelled.
class ChangeLog {
public:
    virtual ~ChangeLog() = default;

    // Must neither yield nor call into the database: a failure is kept for ReportFailure.
    virtual void Append(const LoggedChange& change) = 0;
    // Called after a save, a delete or a validation. May yield.
    virtual void ReportFailure() = 0;
    // The data file is about to be flushed and must not get ahead of the log. Must not yield.
    [[nodiscard]] virtual ResultCode Sync() = 0;
};

// Null while no log is open.
extern ChangeLog* ActiveChangeLog;

}  // namespace kz
