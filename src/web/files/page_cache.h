// The page cache: the bytes of recently served files of the web folder, up to a capacity. Its
// operations do not yield, so the processes that share it need no lock.
//
// The data of an entry is shared with whoever took it, so an entry evicted while it is being sent
// lives until the send is over.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/byte_io.h"

namespace kz {

using SharedBytes = std::shared_ptr<const ByteVector>;

struct PageCacheKey {
    int64_t checkTime = 0;  // Seconds.
    int32_t folder = 0;
    int32_t reserved = 0;
    int64_t modified = 0;
    std::string name;  // At most 255 bytes.
};

// Capacity 0 turns the cache off.
void InitPageCache(int32_t capacity);
// Frees every entry and turns the cache off.
void FreePageCache();
// Frees every entry and starts again with the current setting.
void ClearPageCache();

// Copies the stored key back into `key`, and counts a hit.
SharedBytes FindInPageCache(PageCacheKey& key);
// Stores the key's check time and modification date in the matching entry; false when none.
bool UpdatePageCacheKey(const PageCacheKey& key);
void AddToPageCache(const PageCacheKey& key, SharedBytes data);
void RemoveFromPageCache(const PageCacheKey& key);

struct PageCacheUsage {
    int32_t entries = 0;
    int32_t percent = 0;
};
PageCacheUsage GetPageCacheUsage();

struct PageCacheEntryInfo {
    std::string name;
    int32_t hits = 0;
};
// From the start of the list, which is the order of insertion.
std::vector<PageCacheEntryInfo> ListPageCache();

}  // namespace kz
