/*
 * Keeps file contents in one list shared by the whole process and searched from the front. Adding
 * an entry evicts others until it fits, and each successful lookup raises the hit count and use
 * time that eviction goes by. The capacity is 0 until it is set, and until then nothing is stored
 * or found.
 */
#include "web/files/page_cache.h"

#include <chrono>
#include <list>

#include "platform/host/clock.h"
#include "web/http/http_text.h"
#include "web/server/web_settings.h"

namespace kz {
namespace {

constexpr int64_t kEntryOverhead = 292;
constexpr int64_t kKilobyte = 1024;

struct Entry {
    PageCacheKey key;
    int64_t lastUse = 0;
    int32_t hits = 1;
    SharedBytes data;
    int64_t Size() const {
        const int64_t length = data ? static_cast<int64_t>(data->size()) : 0;
        // Rounded up to a multiple of 4: 10 bytes of data count as 10 + 292 = 302, so 304.
        return (length + kEntryOverhead + 3) / 4 * 4;
    }
};

struct Cache {
    int64_t capacity = 0;
    // The sum of Size() over the entries. The data of a stored entry is not replaced in place, so
    // removal subtracts just what was added.
    int64_t used = 0;
    std::list<Entry> entries;
};

Cache PageCache;

int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(host::Time().WallTime()).count();
}

bool KeysMatch(const PageCacheKey& a, const PageCacheKey& b) {
    // The check time and modification date are left out, so an entry is found even when they
    // differ, and the caller can compare the stored ones.
    return a.folder == b.folder && a.reserved == b.reserved && EqualNoCase(a.name, b.name);
}

std::list<Entry>::iterator Find(const PageCacheKey& key) {
    for (auto entry = PageCache.entries.begin(); entry != PageCache.entries.end(); ++entry) {
        if (KeysMatch(entry->key, key)) return entry;
    }
    return PageCache.entries.end();
}

void Remove(std::list<Entry>::iterator entry) {
    PageCache.used -= entry->Size();
    PageCache.entries.erase(entry);
}

// The fewest hits go first; among equals the oldest use, and on equal use the later entry.
bool MakeRoom(int64_t size) {
    // Tested before anything is evicted, so data that can never fit does not empty the cache.
    if (size > PageCache.capacity) return false;
    while (PageCache.capacity - PageCache.used < size && !PageCache.entries.empty()) {
        auto victim = PageCache.entries.begin();
        for (auto entry = victim; entry != PageCache.entries.end(); ++entry) {
            if (entry->hits < victim->hits ||
                (entry->hits == victim->hits && entry->lastUse <= victim->lastUse))
                victim = entry;
        }
        Remove(victim);
    }
    return PageCache.capacity - PageCache.used >= size;
}

}  // namespace

void InitPageCache(int32_t capacity) {
    PageCache.entries.clear();
    PageCache.used = 0;
    PageCache.capacity = std::max(capacity, 0);
}

void FreePageCache() {
    InitPageCache(0);
}

void ClearPageCache() {
    InitPageCache(CurrentWebSettings.pageCacheSize);
}

SharedBytes FindInPageCache(PageCacheKey& key) {
    if (PageCache.capacity == 0) return nullptr;
    const auto entry = Find(key);
    if (entry == PageCache.entries.end()) return nullptr;
    key = entry->key;
    entry->lastUse = NowSeconds();
    ++entry->hits;
    return entry->data;
}

bool UpdatePageCacheKey(const PageCacheKey& key) {
    const auto entry = Find(key);
    if (entry == PageCache.entries.end()) return false;
    // Neither a hit nor a use is counted, and the size does not depend on the key.
    entry->key = key;
    return true;
}

void AddToPageCache(const PageCacheKey& key, SharedBytes data) {
    if (PageCache.capacity == 0 || key.name.empty()) return;
    int32_t hits = 1;
    if (const auto existing = Find(key); existing != PageCache.entries.end()) {
        // A replacement keeps its hits. The old entry goes before room is made, so its bytes are
        // not counted twice; if the new data does not fit, neither remains.
        hits = existing->hits;
        Remove(existing);
    }
    Entry entry{.key = key, .lastUse = NowSeconds(), .hits = hits, .data = std::move(data)};
    if (!MakeRoom(entry.Size())) return;
    PageCache.used += entry.Size();
    PageCache.entries.push_back(std::move(entry));
}

void RemoveFromPageCache(const PageCacheKey& key) {
    if (const auto entry = Find(key); entry != PageCache.entries.end()) Remove(entry);
}

PageCacheUsage GetPageCacheUsage() {
    // Below one kilobyte the division further down would be by zero.
    if (PageCache.capacity < kKilobyte) return {};
    return {
        static_cast<int32_t>(PageCache.entries.size()),
        static_cast<int32_t>(PageCache.used / kKilobyte * 100 / (PageCache.capacity / kKilobyte))};
}

std::vector<PageCacheEntryInfo> ListPageCache() {
    std::vector<PageCacheEntryInfo> list;
    for (const Entry& entry : PageCache.entries) list.push_back({entry.key.name, entry.hits});
    return list;
}

}  // namespace kz
