// Opening, flushing and closing the data file that holds the records of the TableDirectory's
// tables. Nothing here yields or tells the user anything. See docs/storage.md.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "db/engine/numbers.h"
#include "platform/result_code.h"

namespace kz {

struct DataFileOptions {
    // 0 takes most of the engine's heap.
    size_t cacheBytes = 0;
};

// Opens the file at a host path, creating it when it is absent, and locks it against other
// programs (kFileAlreadyOpen). Its indexes are brought into line with the fields marked
// kFieldIndexed; those that need building are left pending for StartIndexProcess.
[[nodiscard]] ResultCode OpenDataFile(const std::string& path, const DataFileOptions& options = {});

// Flushes and closes it. If the flush fails the file stays open, with the changes in the cache.
[[nodiscard]] ResultCode CloseDataFile();

// Closes it without writing: it stays as the last flush left it.
void AbandonDataFile();

bool IsDataFileOpen();

// What the open file's cache may hold; 0 without a file.
size_t DataFileCacheBytes();

// Takes up the tables and the indexed fields that the structure has gained since it was opened.
[[nodiscard]] ResultCode AddTableToDataFile();

// Makes every change so far durable, all or nothing. After a failure they are still in the cache.
[[nodiscard]] ResultCode FlushDataFile();

bool HasUnflushedChanges();

// Has the next flush write the file out even when no change is pending, for code that changed
// what the file stands for by other means. Does nothing without a file.
void MarkDataFileModified();

// Frees unchanged pages of the cache, and gives the number of bytes freed.
int32_t PurgeDatabaseCaches(int32_t bytesWanted);

// What the file keeps to be matched with its log. Flushed together with the records.
struct DataFileHeader {
    // Chosen at random when the file is created.
    uint64_t identity = 0;
    // Which log file belongs to it, and how many changes it has had in its life.
    int32_t logCounter = 0;
    uint64_t changeCount = 0;
};
DataFileHeader GetDataFileHeader();
[[nodiscard]] ResultCode SetLogCounter(int32_t counter);

struct DataSegment {
    std::string path;
    uint64_t size = 0;
    // 0 for none.
    uint64_t sizeLimit = 0;
};
// The first is the data file itself.
std::vector<DataSegment> DataSegmentTable();

// Creates a further file, which takes pages once those before it have reached their limits. A
// path in the data file's folder is kept relative to it. These two flush.
[[nodiscard]] ResultCode CreateDataSegment(const std::string& path, uint64_t sizeLimit);
[[nodiscard]] ResultCode SetDataSegmentLimit(int segment, uint64_t sizeLimit);

enum class CacheGroup { All, Records, Indexes, Bookkeeping };
struct CacheCounters {
    uint64_t lookups = 0;
    uint64_t hits = 0;
    int32_t pages = 0;
    int64_t bytes = 0;
};
CacheCounters CacheStatistics(CacheGroup group);

// Reads the whole file: every page belongs to exactly one tree, every record parses, the counts
// are right, and every complete index holds just its records' keys. Describes what is wrong.
std::vector<std::string> CheckDataFile();

}  // namespace kz
