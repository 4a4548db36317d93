// The open data file: the records that every process sees, and their indexes.
//
// Between two changes, and so at every flush, each table's counts agree with its tree and each
// complete index holds exactly the keys of the table's records. The store knows nothing of
// processes, locks or uniqueness, and never yields.
#pragma once

#include "db/engine/store/index_set.h"

namespace kz::storage {

struct Store {
    explicit Store(size_t cacheBytes) : pager(cacheBytes) {}

    [[nodiscard]] ResultCode Open(const std::string& path);
    // Makes room for what the structure has gained.
    [[nodiscard]] ResultCode FollowStructure();
    [[nodiscard]] ResultCode Flush();

    // These run inside a change. The bytes may not lie in a page.
    ResultOr<RecordNumber> Insert(TableNumber table, StoredRecord stored);
    // Nothing for `stored` deletes the record. Fails with kNoSuchRecord.
    [[nodiscard]] ResultCode Replace(TableNumber table, RecordNumber record, MaybeRecord stored);

    Pager pager;
    Catalog catalog{pager};
    IndexSet indexes{pager, catalog};

private:
    [[nodiscard]] ResultCode Write(TableNumber table, RecordNumber record, MaybeRecord before,
                                   MaybeRecord after);
};

// Null while no data file is open.
extern Store* OpenStore;

}  // namespace kz::storage
