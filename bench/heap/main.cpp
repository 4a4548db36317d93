// A cache that keeps a large heap full, against the same cache on malloc with a byte limit.
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "bench/benchmark.h"
#include "foundation/memory/handle_heap.h"

namespace kz::bench {
namespace {

// Fills a cache with blocks of random sizes and times further allocations, each of which may push
// old blocks out. Churn drives both sides through an `allocate` callback: OnOwnHeap lets the heap
// call PurgeHeap when it wants room, while OnMalloc evicts by its own byte count. Both keep their
// blocks in the one global Cache, so each run must leave it empty for the next.
constexpr int32_t kHeapSize = 512 << 20;
constexpr int32_t kPurgeMinimum = 6 << 20;
constexpr int kAllocations = 1'000'000;

using SizeRule = int32_t (*)(uint32_t random);

struct Entry {
    void* block;
    int32_t size;
};

std::vector<Entry> Cache;
std::mt19937 Victims;

// Victims are scattered, as those of a cache under random reads are.
Entry TakeVictim() {
    // Swapping the victim to the back makes removal constant in time, at the cost of the cache's
    // order. The cache must not be empty, or the modulo divides by zero.
    std::swap(Cache[Victims() % Cache.size()], Cache.back());
    const Entry victim = Cache.back();
    Cache.pop_back();
    return victim;
}

int32_t PurgeHeap(int32_t wanted) {
    int32_t freed = 0;
    while (freed < wanted && !Cache.empty()) {
        const Entry victim = TakeVictim();
        HeapDisposeHandle(static_cast<Handle>(victim.block));
        // The header is counted too, since disposing of a block gives back both.
        freed += victim.size + kHeapBlockHeaderSize;
    }
    return freed;
}

// Times the allocations that follow the first fill. `allocate` caches a block and gives its bytes.
template <typename Allocate>
Run Churn(SizeRule sizeOf, Allocate allocate) {
    // Seeded alike in each run, so both sides get the same sizes and the same total.
    std::mt19937 random;
    const auto step = [&] {
        const int32_t size = sizeOf(static_cast<uint32_t>(random()));
        std::memset(allocate(size), 1, static_cast<size_t>(size));
        return static_cast<uint64_t>(size);
    };
    for (uint64_t filled = 0; filled < kHeapSize;) filled += step();
    return Timed([&] {
        uint64_t total = 0;
        for (int i = 0; i < kAllocations; ++i) total += step();
        return total;
    });
}

Run OnOwnHeap(SizeRule sizeOf) {
    std::vector<uint8_t> memory(kHeapSize);
    HandleHeapBase = memory.data();
    HeapPurgeMinimum = kPurgeMinimum;
    HeapPurgeRoutine = PurgeHeap;
    HeapInit(kHeapSize);
    const Run run = Churn(sizeOf, [](int32_t size) {
        const Handle handle = HeapNewHandleMaybeFallback(size);
        // Cached only after the allocation, so a purge during it cannot pick the new block.
        Cache.push_back({handle, size});
        return *handle;
    });
    Cache.clear();
    HeapShutDown();
    return run;
}

Run OnMalloc(SizeRule sizeOf) {
    int64_t held = 0;
    const Run run = Churn(sizeOf, [&](int32_t size) {
        // Room is made before the allocation: with a full cache of 4096-byte pages, each new page
        // evicts one.
        for (held += size; held > kHeapSize;) {
            const Entry victim = TakeVictim();
            std::free(victim.block);
            held -= victim.size;
        }
        return Cache.emplace_back(std::malloc(static_cast<size_t>(size)), size).block;
    });
    for (const Entry& entry : Cache) std::free(entry.block);
    Cache.clear();
    return run;
}

void CompareChurn(std::string_view name, SizeRule sizeOf) {
    Compare(name, {"kz", [=] { return OnOwnHeap(sizeOf); }},
            {"malloc", [=] { return OnMalloc(sizeOf); }}, 3);
}

}  // namespace
}  // namespace kz::bench

int main() {
    using kz::bench::CompareChurn;
    CompareChurn("pages", [](uint32_t) { return 4096; });
    CompareChurn("records",
                 [](uint32_t random) { return static_cast<int32_t>(40 + random % 600); });
    CompareChurn("mixed", [](uint32_t random) {
        // Dividing by 1000 drops the digits that chose the limit: 1234567 ends in 7, so the limit
        // is 600 and the size 1234 % 600 = 34.
        const uint32_t limit = random % 1000 == 0 ? 200'000 : random % 10 == 0 ? 8192 : 600;
        return static_cast<int32_t>(random / 1000 % limit);
    });
}
