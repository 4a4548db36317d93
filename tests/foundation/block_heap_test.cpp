/*
 * Runs BlockHeap through allocation, freeing and growth, then checks how objects and handles built
 * on such memory report that it has run out: with null or false. The heap tests work on heaps of
 * their own, while the BaseObject test starts and stops the shared ObjectHeap. Returned addresses
 * and totals are compared exactly, so a change to search order, merging or accounting shows up
 * here.
 */
#include "foundation/classlib/block_heap.h"

#include <gtest/gtest.h>

#include <random>

#include "foundation/classlib/handle_manager.h"
#include "foundation/classlib/memory_globals.h"
#include "platform/byte_io.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

TEST(BlockHeap, RandomRunKeepsContentsAndMergesBackToWholeChunks) {
    BlockHeap heap;
    // The fixed seed makes every run repeat the same sequence of sizes and frees.
    std::mt19937 random(3);
    std::vector<std::pair<char*, std::string>> live;
    // Below step 40,000 about 52 of 100 steps allocate, so live blocks pile up; after that only
    // frees run until none is left.
    for (int step = 0; step < 40'000 || !live.empty(); ++step) {
        if (step < 40'000 && (live.empty() || random() % 100 < 52)) {
            const std::string contents(random() % (step % 500 == 0 ? 90'000 : 600), char(step));
            live.emplace_back(static_cast<char*>(heap.Allocate(contents.size())), contents);
            ASSERT_EQ(reinterpret_cast<uintptr_t>(live.back().first) % BlockHeap::kAlignment, 0u);
            contents.copy(live.back().first, contents.size());
            continue;
        }
        std::swap(live[random() % live.size()], live.back());
        // Both names refer into live.back(), so pop_back has to come last.
        const auto& [block, contents] = live.back();
        ASSERT_EQ(std::string_view(block, BlockHeap::RequestedSize(block)), contents);
        heap.Free(block);
        live.pop_back();
    }
    const BlockHeap::Totals totals = heap.Statistics();
    EXPECT_GT(totals.chunks, 1u);
    // As many free blocks as chunks, with all chunk bytes free, means that neighbouring free
    // blocks were joined completely.
    EXPECT_EQ(totals.freeBlocks, totals.chunks);
    EXPECT_EQ(totals.freeBytes, totals.chunkBytes);
}

TEST(BlockHeap, TakesTheBestFitAndTheLatestOfItsSize) {
    BlockHeap heap;
    std::vector<void*> holes;
    for (const size_t size : {64, 256, 64, 64, 128}) {
        holes.push_back(heap.Allocate(size));
        // This one-byte block stays allocated and keeps the freed holes on either side from
        // merging.
        ASSERT_NE(heap.Allocate(1), nullptr);
    }
    for (void* hole : holes) heap.Free(hole);
    // Both 256 and 128 could hold 100 bytes, and the tighter 128 wins. The 64-byte holes were
    // freed in the order 0, 2, 3 and come back in reverse.
    EXPECT_EQ(heap.Allocate(100), holes[4]);
    for (const int expected : {3, 2, 0}) EXPECT_EQ(heap.Allocate(64), holes[expected]);
}

TEST(BlockHeap, AsksTheHandlerWhenItCannotGrow) {
    // Static, because the handler below is a lambda without captures that still has to reach the
    // heap.
    static BlockHeap heap;
    heap.SetGrowthAllowed(false);
    EXPECT_EQ(heap.AllocateWithHandler(100'000), nullptr);
    heap.SetNewHandler([](size_t) { return heap.SetGrowthAllowed(true), true; });
    EXPECT_NE(heap.AllocateWithHandler(100'000), nullptr);
    EXPECT_EQ(heap.Statistics().largestUsed, 100'000u);
}

TEST(BaseObject, NewGivesNullWithoutConstructingWhenTheHeapIsFull) {
    struct Large : BaseObject {
        Large() { ADD_FAILURE(); }
        char bytes[100'000];
    };
    StartClassLibraryMemory();
    ObjectHeap->SetGrowthAllowed(false);
    EXPECT_EQ(std::make_unique<Large>(), nullptr);

    auto survivor = std::make_unique<BaseObject>();
    StopClassLibraryMemory();
    // The object is released between two stops, so its deletion runs after the first one.
    survivor.reset();
    StopClassLibraryMemory();
    EXPECT_EQ(ObjectHeap, nullptr);
}

TEST(HandleManager, GrowsWithZerosAndReportsFailure) {
    const OwnedHandle handle(HandleManager::NewHandleFromData("abcd", 4));
    ASSERT_TRUE(HandleManager::SetHandleSizeZeroed(handle.get(), 7));
    // The explicit length keeps the three added zeros in the comparison; a plain literal would end
    // at the first.
    EXPECT_EQ(AsText(HandleBytes(handle.get())), std::string_view("abcd\0\0\0", 7));
    FailNthAllocation(1, 100);
    EXPECT_FALSE(HandleManager::SetHandleSizeZeroed(handle.get(), 9000));
    EXPECT_EQ(HandleManager::DuplicateHandle(handle.get()), nullptr);

    HandleManager manager;
    EXPECT_EQ(manager.NewHandleFromSharedBlock("no such block"), nullptr);
    EXPECT_EQ(manager.GetStatus(), 100);
}

}  // namespace
}  // namespace kz
