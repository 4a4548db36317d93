/*
 * Tests the handle heap, whose globals the fixture sets: Start supplies memory, base address and
 * purge routine and must run before other heap calls. Blocks that may be purged sit in Cache, and
 * PurgeCache frees them from there when the heap runs short. HandleHeapModel takes random steps
 * while keeping its own copy of each block's bytes to compare with, and CheckBlocks walks the
 * chain for broken links and unmerged free space.
 */
#include "foundation/memory/handle_heap.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>

#include "foundation/memory/handles.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

struct ModelBlock {
    Handle handle = nullptr;
    std::string contents;
    // Address of the data when the block was locked, null while unlocked; a locked block must stay
    // there.
    Ptr lockedAt = nullptr;
};

// What the heap may purge, oldest first.
std::deque<ModelBlock> Cache;

// Frees blocks until enough is gone, and may answer more or less than wanted: with three blocks of
// 300 and a wish for 500 it frees two and answers 600. Locked blocks and the one being resized are
// passed over, as they are still in use.
int32_t PurgeCache(int32_t wanted) {
    int32_t freed = 0;
    for (auto block = Cache.begin(); block != Cache.end() && freed < wanted;) {
        if (block->handle == HeapResizingHandle || HeapIsLocked(block->handle)) {
            ++block;
            continue;
        }
        freed += HeapGetBlockSize(block->handle);
        HeapDisposeHandle(block->handle);
        block = Cache.erase(block);
    }
    return freed;
}

std::string_view ContentsOf(Handle handle) {
    return {reinterpret_cast<char*>(*handle), static_cast<size_t>(HeapGetHandleSize(handle))};
}

class HandleHeap : public testing::Test {
protected:
    void Start(int32_t size) {
        // The heap works inside this vector, so it must not be resized again before shutdown.
        memory_.resize(size);
        HandleHeapBase = memory_.data();
        HeapPurgeRoutine = PurgeCache;
        ASSERT_TRUE(HeapInit(size));
    }
    void TearDown() override {
        Cache.clear();
        HeapShutDown();
    }

    // Checks the chain of blocks, and answers how many are free.
    static int CheckBlocks() {
        int freeBlocks = 0;
        int32_t freeBytes = 0;
        bool afterFree = false;
        for (HeapBlockInfo block = HeapFirstSegment(); block.data; block = HeapNextBlock(block)) {
            // Two free blocks in a row would mean that a merge was missed.
            EXPECT_FALSE(afterFree && !block.inUse);
            EXPECT_TRUE(block.handle == nullptr || *block.handle == block.data);
            afterFree = !block.inUse;
            freeBlocks += afterFree;
            freeBytes += afterFree ? block.size : 0;
        }
        EXPECT_EQ(freeBytes, HeapTotalFree());
        return freeBlocks;
    }

    std::vector<uint8_t> memory_;
};

class HandleHeapModel : public HandleHeap {
protected:
    size_t Below(size_t limit) { return random_() % limit; }
    int32_t AnySize() { return static_cast<int32_t>(Below(Below(8) == 0 ? 6000 : 200)); }

    void Fill(ModelBlock& block, size_t size) {
        block.contents.resize(size, static_cast<char>(random_()));
        if (size > 0) block.contents.back() = static_cast<char>(random_());
        block.contents.copy(reinterpret_cast<char*>(*block.handle), size);
    }

    void Allocate(std::deque<ModelBlock>& list) {
        const int32_t size = AnySize();
        ModelBlock block{HeapNewHandleMaybeFallback(size)};
        ASSERT_EQ(LastError, block.handle ? kNoError : kMemoryFull);
        if (block.handle == nullptr) return;
        Fill(block, size);
        // Listed only after the allocation, which may itself purge entries from Cache.
        list.push_back(block);
    }

    void Resize(ModelBlock& block) {
        const int32_t size = AnySize();
        const ResultCode result = HeapSetHandleSize(block.handle, size);
        // A locked block must refuse any new size, even a smaller one, and an unlocked one must
        // never give that result.
        ASSERT_EQ(result == kBlockLocked, block.lockedAt != nullptr);
        if (result != kNoError) return;
        // The common prefix must survive: from 150 to 40 bytes it is 40, and from 40 to 150 as
        // well.
        ASSERT_TRUE(ContentsOf(block.handle).starts_with(block.contents.substr(0, size)));
        Fill(block, size);
    }

    void ToggleLock(ModelBlock& block) {
        const bool lock = block.lockedAt == nullptr && Below(10) == 0;
        lock ? HeapLockHandle(block.handle) : HeapUnlockHandle(block.handle);
        block.lockedAt = lock ? *block.handle : nullptr;
    }

    void Step() {
        const size_t choice = Below(1000);
        if (choice < 280 || kept_.size() < 2) return Allocate(kept_);
        if (choice < 450) return Allocate(Cache);
        // Leaves out the last block, which HeapDisposeAndTakeOver needs as its partner; hence the
        // demand for two kept blocks above.
        const auto block = kept_.begin() + static_cast<ptrdiff_t>(Below(kept_.size() - 1));
        if (choice < 650) return Resize(*block);
        if (choice < 740) return ToggleLock(*block);
        if (choice < 742) return HeapCompact();
        if (choice < 743) return static_cast<void>(HeapNewPtr(100, HeapPlacement::Low));
        choice < 800 ? HeapDisposeAndTakeOver(block->handle, kept_.back().handle)
                     : HeapDisposeHandle(block->handle);
        kept_.erase(block);
    }

    void CheckModel() {
        CheckBlocks();
        for (const auto* list : {&kept_, &Cache}) {
            for (const ModelBlock& block : *list) {
                ASSERT_EQ(ContentsOf(block.handle), block.contents);
                ASSERT_TRUE(block.lockedAt == nullptr || block.lockedAt == *block.handle);
            }
        }
    }

    // The fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 random_{7};
    std::deque<ModelBlock> kept_;
};

TEST_F(HandleHeapModel, LongRandomRunKeepsEveryBlock) {
    Start(200'000);
    HeapPurgeMinimum = 8000;
    for (int step = 0; step < 60'000 && !HasFailure(); ++step) {
        Step();
        if (step % 200 == 0) CheckModel();
    }
    CheckModel();
}

TEST_F(HandleHeap, NeighboursMergeInAnyOrder) {
    Start(4096);
    const int32_t empty = HeapTotalFree();
    // Runs through all six orders of freeing three neighbours, one of them of size zero; each must
    // give back the whole heap as a single block.
    std::array order{0, 1, 2};
    do {
        const Handle blocks[] = {HeapNewHandle(1), HeapNewHandle(0), HeapNewHandle(100)};
        for (const int index : order) HeapDisposeHandle(blocks[index]);
        EXPECT_EQ(CheckBlocks(), 1);
        EXPECT_EQ(HeapTotalFree(), empty);
    } while (std::ranges::next_permutation(order).found);
}

TEST_F(HandleHeap, GrowsInPlaceOrMovesWithItsState) {
    Start(4096);
    const Handle handle = HeapNewHandle(10);
    const Ptr place = *handle;
    HeapSetState(handle, kHandlePurgeable);
    EXPECT_EQ(HeapSetHandleSize(handle, -500), kNoError);
    EXPECT_EQ(*handle, place);

    // A locked neighbour bars growth in place, so the handle must move and take its purgeable
    // state along.
    HeapLockHandle(HeapNewHandle(10));
    EXPECT_EQ(HeapSetHandleSize(handle, 1000), kNoError);
    EXPECT_NE(*handle, place);
    EXPECT_EQ(HeapGetState(handle), kHandlePurgeable);
    EXPECT_EQ(HeapSetHandleSize(handle, INT32_MAX), kMemoryFull);
    EXPECT_EQ(HeapGetBlockSize(handle), 1016);
}

TEST_F(HandleHeap, GathersScatteredSpaceThenPurgesThenFallsBack) {
    Start(16384);
    std::vector<Handle> handles;
    while (const Handle handle = HeapNewHandleMaybeFallback(48)) handles.push_back(handle);
    // Freeing every second block leaves only small holes, so 6000 bytes fit only once these are
    // gathered. The 7000 after that fit only once the cached block is purged.
    for (size_t i = 0; i < handles.size(); i += 2) HeapDisposeHandle(handles[i]);

    Cache.push_back({HeapNewHandle(6000)});
    EXPECT_TRUE(IsHeapHandle(Cache.front().handle));
    EXPECT_TRUE(IsHeapHandle(HeapNewHandle(7000)));
    EXPECT_TRUE(Cache.empty());

    // With nothing left to purge this variant gives up, while HeapNewHandle turns to memory
    // outside the heap. HeapDisposeHandle must accept such a handle too.
    EXPECT_EQ(HeapNewHandleMaybeFallback(7000), nullptr);
    const Handle outside = HeapNewHandle(7000);
    EXPECT_EQ(LastError, kNoError);
    EXPECT_EQ(toolbox::GetHandleSize(outside), 7000);
    EXPECT_EQ(HeapBlockSizeIfOwn(outside), 0);
    HeapDisposeHandle(outside);
    EXPECT_FALSE(IsLiveHandle(outside));
}

TEST_F(HandleHeap, LowBlockPushesHandlesAsideAndCompactionLeavesOneGap) {
    Start(4096);
    const Handle first = HeapNewHandle(40);
    const Ptr bottom = *first;
    const Handle second = HeapNewHandle(400);
    // A low block takes the bottom of the heap, and the handle there is moved out of its way.
    EXPECT_EQ(HeapNewPtr(100, HeapPlacement::Low), bottom);
    EXPECT_NE(*first, bottom);
    HeapCompact();
    EXPECT_EQ(CheckBlocks(), 1);
    EXPECT_EQ(HeapGetHandleSize(second), 400);
}

TEST_F(HandleHeap, CopyingABlockDoesNotPurgeIt) {
    Start(4096);
    Cache.push_back({HeapNewHandle(3000)});
    std::memset(*Cache.front().handle, 'x', 3000);
    // Two blocks of 3000 cannot share 4096 bytes, and the source is the only entry to purge. It
    // must survive the copy and not be left locked.
    const OwnedHandle copy(CopyHeapHandleToHeap(Cache.front().handle));
    EXPECT_EQ(ContentsOf(copy.get()), std::string(3000, 'x'));
    EXPECT_FALSE(HeapIsLocked(Cache.at(0).handle));
}

#ifdef __SANITIZE_ADDRESS__
TEST_F(HandleHeap, SlackAndFreeSpaceArePoisoned) {
    Start(4096);
    const Handle handle = HeapNewHandle(5);
    volatile uint8_t* const data = *handle;
    // Byte 5 is the first past the five requested. The death test runs in a child process, so the
    // heap here stays intact.
    EXPECT_DEATH(data[5] = 1, "AddressSanitizer");
    HeapDisposeHandle(handle);
    EXPECT_DEATH(data[0] = 1, "AddressSanitizer");
}
#endif

TEST(HandleWrappers, FailuresReachLastError) {
    EXPECT_EQ(NewHandleChecked(-1), nullptr);
    EXPECT_EQ(LastError, kMemoryFull);

    const OwnedHandle empty(NewHandleChecked(0));
    EXPECT_NE(OwnedHandle(CloneHandle(empty.get())), nullptr);
    EXPECT_EQ(LastError, kNoError);

    static bool purgeWasAllowed = true;
    // Answers 0, nothing freed, after recording whether purging was allowed during the call. The
    // flag must be on again afterwards even though the copy failed.
    toolbox::SetGrowZone([](int32_t) { return purgeWasAllowed = PurgeAllowed, 0; });
    FailNthAllocation(1, 100);
    EXPECT_EQ(CloneHandleNoPurge(empty.get()), nullptr);
    EXPECT_EQ(LastError, kMemoryFull);
    EXPECT_FALSE(purgeWasAllowed);
    EXPECT_TRUE(PurgeAllowed);
}

}  // namespace
}  // namespace kz
