/*
 * Opens the data file, changes its records together with their indexes, and commits the result.
 * Insert and Replace settle the record number and leave the trees to Write, which brings each
 * index of the table up to date before the record itself. Both must run inside a change of the
 * pager, as a failure can come after some trees have been altered.
 */
#include "db/engine/store/store.h"

#include "db/engine/errors.h"
#include "db/engine/records/change_log.h"
#include "db/files/structure.h"

namespace kz {
ChangeLog* ActiveChangeLog = nullptr;
}

namespace kz::storage {

Store* OpenStore = nullptr;

ResultCode Store::Open(const std::string& path) {
    if (const ResultCode error = pager.File().Open(path)) return error;
    if (const ResultCode error = catalog.Load()) return error;
    if (const ResultCode error = indexes.Load()) return error;
    return FollowStructure();
}

ResultCode Store::FollowStructure() {
    if (const ResultCode error = catalog.EnsureTables(TableCount())) return error;
    return indexes.CreateMissing();
}

ResultCode Store::Flush() {
    // The catalog is saved before HasChanges is asked, so that its own changes are committed too.
    if (const ResultCode error = catalog.Save()) return error;
    if (!pager.HasChanges()) return kNoError;
    // Records matter more than their log, so a log that fails does not hold the flush up.
    const ResultCode logging = ActiveChangeLog ? ActiveChangeLog->Sync() : kNoError;
    // The commit goes ahead even if the log failed. Its own error comes first; the log's is
    // returned only when the commit succeeded.
    const ResultCode error = pager.Commit();
    return error ? error : logging;
}

ResultOr<RecordNumber> Store::Insert(TableNumber table, StoredRecord stored) {
    auto [error, record] = catalog.TakeRecordNumber(table);
    if (!error) error = Write(table, record, std::nullopt, stored);
    if (error) return Failure{error};
    return record;
}

ResultCode Store::Replace(TableNumber table, RecordNumber record, MaybeRecord stored) {
    RecordTreeCursor cursor({catalog.RecordsOf(table)});
    // A copy, because Write alters pages while it still needs the old version to find the old
    // keys.
    const MaybeRecord before = cursor.FindCopy(record);
    if (!before) return cursor.Error() ? cursor.Error() : kNoSuchRecord;
    if (const ResultCode error = Write(table, record, before, stored)) return error;
    // The number becomes free only once the record and its keys are gone.
    return stored ? kNoError : catalog.FreeRecordNumber(table, record);
}

ResultCode Store::Write(TableNumber table, RecordNumber record, MaybeRecord before,
                        MaybeRecord after) {
    ++pager.Edit(catalog.counters.changeCount);
    for (const Index* index : indexes.Of(table)) {
        if (const ResultCode error = index->Update(index->tree, {}, record, before, after)) {
            return error;
        }
    }
    return RecordTree{catalog.RecordsOf(table)}.Write(record, before, after);
}

}  // namespace kz::storage
