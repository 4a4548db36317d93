/*
 * Keeps at most one data file open, as a Store reached through the global OpenStore pointer, and
 * passes each request on to that store's pager, catalog or indexes. A store is built aside and
 * published in OpenStore only after it has opened without error. Closing flushes first, then
 * clears what the processes keep about the file, and deletes the store last. With no file open,
 * calls answer with an error or an empty value, except that closing then counts as success.
 */
#include "db/engine/data_file.h"

#include <utility>

#include "db/engine/process_state.h"
#include "db/engine/records/record_locks.h"
#include "db/engine/store/integrity.h"
#include "foundation/memory/handle_heap.h"
#include "shell/processes/process_record.h"

namespace kz {
namespace {

using storage::OpenStore;
using storage::PageUse;

constexpr size_t kCacheWithoutHeap = 4 << 20;

// The rest of the heap is left to its other users.
size_t DefaultCacheBytes() {
    // Dividing first keeps the product below the free total: 80 MB free gives a cache of 70 MB.
    return HandleHeapBase ? static_cast<size_t>(HeapTotalFree()) / 8 * 7 : kCacheWithoutHeap;
}

// Their records, locks and transactions mean nothing without the file.
void ForgetProcessStates() {
    // The current process is reset by itself as well, so it is covered even when ProcessList does
    // not hold it.
    CurrentProcess->database.Reset();
    for (ProcessRecord* process : ProcessList) process->database.Reset();
    AllocateRecordLockMaps();
    ClearInterprocessSets();
}

CacheCounters CountersOf(PageUse use) {
    const storage::PageCache& cache = OpenStore->pager.Cache();
    const auto [lookups, misses] = cache.CountersOf(use);
    const size_t pages = cache.CountPages(use);
    // The cache counts misses, so hits are derived: 1000 lookups with 50 misses give 950 hits.
    return {lookups, lookups - misses, static_cast<int32_t>(pages),
            static_cast<int64_t>(pages * storage::kPageSize)};
}

}  // namespace

ResultCode OpenDataFile(const std::string& path, const DataFileOptions& options) {
    if (OpenStore) return kFileAlreadyOpen;
    auto store = std::make_unique<storage::Store>(options.cacheBytes != 0 ? options.cacheBytes
                                                                          : DefaultCacheBytes());
    // On failure the unique_ptr destroys the store and OpenStore stays null, so another open can
    // be tried.
    if (const ResultCode error = store->Open(path)) return error;
    OpenStore = store.release();
    AllocateRecordLockMaps();
    return kNoError;
}

ResultCode CloseDataFile() {
    if (!OpenStore) return kNoError;
    if (const ResultCode error = FlushDataFile()) return error;
    AbandonDataFile();
    return kNoError;
}

void AbandonDataFile() {
    // The process states go while the store still exists. The exchange then clears OpenStore
    // before the destructor runs, so nothing called from there can reach a half-destroyed store
    // through it.
    ForgetProcessStates();
    delete std::exchange(OpenStore, nullptr);
}

bool IsDataFileOpen() {
    return OpenStore != nullptr;
}

size_t DataFileCacheBytes() {
    return OpenStore ? OpenStore->pager.Cache().BudgetPages() * storage::kPageSize : 0;
}

ResultCode AddTableToDataFile() {
    return OpenStore ? OpenStore->FollowStructure() : kFileNotOpen;
}

ResultCode FlushDataFile() {
    return OpenStore ? OpenStore->Flush() : kFileNotOpen;
}

bool HasUnflushedChanges() {
    // Pages and the catalog track their changes separately, and either is enough to need a flush.
    return OpenStore && (OpenStore->pager.HasChanges() || OpenStore->catalog.NeedsSaving());
}

void MarkDataFileModified() {
    if (OpenStore) OpenStore->pager.MarkChanged();
}

int32_t PurgeDatabaseCaches(int32_t bytesWanted) {
    // A negative count has to be turned away here, because the cast to size_t below would make it
    // a huge request.
    if (!OpenStore || bytesWanted <= 0) return 0;
    return static_cast<int32_t>(OpenStore->pager.Cache().Purge(static_cast<size_t>(bytesWanted)));
}

DataFileHeader GetDataFileHeader() {
    if (!OpenStore) return {};
    const auto& counters = OpenStore->catalog.counters;
    return {OpenStore->pager.File().Identity(), counters.logCounter, counters.changeCount};
}

ResultCode SetLogCounter(int32_t counter) {
    if (!OpenStore) return kFileNotOpen;
    // Changes the value in memory only; unlike the segment calls below, this does not flush.
    OpenStore->catalog.counters.logCounter = counter;
    return kNoError;
}

std::vector<DataSegment> DataSegmentTable() {
    std::vector<DataSegment> segments;
    if (!OpenStore) return segments;
    const storage::PageFile& file = OpenStore->pager.File();
    for (size_t i = 0; i < file.Files().Count(); ++i) {
        segments.push_back({file.Files().Path(i), file.Files().Size(i), file.SizeLimit(i)});
    }
    return segments;
}

ResultCode CreateDataSegment(const std::string& path, uint64_t sizeLimit) {
    if (!OpenStore) return kFileNotOpen;
    if (const ResultCode error = OpenStore->pager.File().AddSegment(path, sizeLimit)) return error;
    // An error from this flush comes after the segment has been added, so a failure here does not
    // mean that the segment is absent.
    return FlushDataFile();
}

ResultCode SetDataSegmentLimit(int segment, uint64_t sizeLimit) {
    if (!OpenStore) return kFileNotOpen;
    storage::PageFile& file = OpenStore->pager.File();
    // The cast turns a negative number into a huge one, so one comparison rejects both ends: with
    // two files, 0 and 1 pass while -1 and 2 fail.
    if (static_cast<size_t>(segment) >= file.Files().Count()) return kBadParameter;
    file.SetSizeLimit(static_cast<size_t>(segment), sizeLimit);
    return FlushDataFile();
}

CacheCounters CacheStatistics(CacheGroup group) {
    if (!OpenStore) return {};
    if (group == CacheGroup::Records) return CountersOf(PageUse::Records);
    if (group == CacheGroup::Indexes) return CountersOf(PageUse::Index);
    // Bookkeeping is both a group of its own and the starting value for All, which adds the other
    // two uses to it.
    CacheCounters sum = CountersOf(PageUse::Bookkeeping);
    if (group == CacheGroup::Bookkeeping) return sum;
    for (const CacheCounters& part : {CountersOf(PageUse::Records), CountersOf(PageUse::Index)}) {
        sum.lookups += part.lookups;
        sum.hits += part.hits;
        sum.pages += part.pages;
        sum.bytes += part.bytes;
    }
    return sum;
}

std::vector<std::string> CheckDataFile() {
    // The absence of a file is reported as a finding, so that an empty list is left to mean that
    // the check found nothing wrong.
    if (!OpenStore) return {"no data file is open"};
    return storage::CheckStore(*OpenStore);
}

}  // namespace kz
