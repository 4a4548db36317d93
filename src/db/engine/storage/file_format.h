// The records through which a data file's pages are found. Numbers are big-endian.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "db/engine/storage/page.h"

namespace kz::storage {

// Slots 0 and 1 of the main file each hold a copy.
//
//   u32  checksum of the rest of the page
//   u32  'KZDF'
//   u16  format version
//   u64  identity
//   u64  generation
//   u16  number of root pages, then the location of each
struct FileHeader {
    uint64_t identity = 0;
    // Counts the commits; the copy with the higher one holds.
    uint64_t generation = 0;
    std::vector<PageLocation> rootPages;
};

ByteVector EncodeHeader(const FileHeader& header);
// Whether the page was ever meant as a header that this program reads.
bool LooksLikeHeader(ByteSpan page);
std::optional<FileHeader> DecodeHeader(ByteSpan page);

struct SegmentEntry {
    // Empty for the main file.
    std::string name;
    // In bytes; 0 for none.
    uint64_t sizeLimit = 0;
};

// Spread over the root pages, which lie in the main file.
//
//   u8   number of segments, then for each: u64 size limit, u16 length of its name, the name
//   u32  number of map pages, then the location of each
struct RootRecord {
    std::vector<SegmentEntry> segments;
    // Map page m holds the locations of the pages from m * kLocationsPerMapPage on.
    std::vector<PageLocation> mapPages;
};

constexpr size_t kLocationsPerMapPage = kPageSize / kStoredLocationSize;

// A whole number of pages.
ByteVector EncodeRoot(const RootRecord& root);
std::optional<RootRecord> DecodeRoot(ByteSpan pages);

}  // namespace kz::storage
