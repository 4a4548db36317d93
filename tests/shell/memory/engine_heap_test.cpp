/*
 * Checks the arithmetic that sizes the engine's heap, then makes and releases a real one. The
 * sizing functions are pure tables of input and result. The last test sets MemoryPoolSize before
 * it calls AllocateEngineHeap, then reads the globals which that call fills.
 */
#include "shell/memory/engine_heap.h"

#include <gtest/gtest.h>

#include "foundation/memory/handle_heap.h"
#include "shell/shell_services.h"

namespace kz {
namespace {

TEST(EngineHeap, ThePurgeQuantumIsAQuarterOfASmallHeapAndGrowsWithTheLogarithmOfALargeOne) {
    EXPECT_EQ(ComputePurgeQuantum(1048576), 262144);
    EXPECT_EQ(ComputePurgeQuantum(2097152), 524288);
    // From here the quantum is a megabyte times the natural logarithm of the size in megabytes:
    // 1048576 * ln 3 = 1151978, and 1048576 * ln 4 is about 1453634.
    EXPECT_EQ(ComputePurgeQuantum(3145728), 1151978);
    EXPECT_NEAR(ComputePurgeQuantum(4194304), 1453634, 2);
}

TEST(EngineHeap, ARefusedRequestShrinksBy32KilobytesToNoLessThan64) {
    const struct {
        int32_t preferred;
        int failures;
        int32_t request;
    } cases[] = {
        {4194304, 0, 4194304},
        {4194304, 2, 4194304 - 65536},
        {100001, 0, 100000 - 100000 % 2048},  // whole pages of 2 KB
        {131072, 2, 65536},
        {131072, 5, 65536},
        {1000, 0, 65536},
    };
    // Two failures take off 2 * 32768 = 65536 bytes. Five would take 163840 from 131072, so the
    // floor of 65536 holds there.
    for (const auto& [preferred, failures, request] : cases) {
        EXPECT_EQ(EngineHeapRequest(preferred, failures), request) << preferred << " " << failures;
    }
}

TEST(EngineHeap, ByDefaultFitsTheDataFileWithinAQuarterOfTheMachine) {
    constexpr uint64_t kMegabyte = 1 << 20;
    constexpr uint64_t kGigabyte = kMegabyte << 10;
    // The middle rows fit the file plus a quarter plus 16 MB: 400 + 100 + 16 = 516. The others
    // meet a bound: 64 MB for a small file, a quarter of the machine, 1 GB at the top and 4 MB at
    // the bottom.
    const struct {
        uint64_t file;
        uint64_t machine;
        uint64_t heap;
    } cases[] = {
        {0, 16 * kGigabyte, 64 * kMegabyte},
        {40 * kMegabyte, 16 * kGigabyte, 66 * kMegabyte},
        {400 * kMegabyte, 16 * kGigabyte, 516 * kMegabyte},
        {400 * kMegabyte, 1 * kGigabyte, 256 * kMegabyte},
        {40 * kGigabyte, 64 * kGigabyte, 1 * kGigabyte},
        {0, 8 * kMegabyte, 4 * kMegabyte},
        {0, 0, 4 * kMegabyte},
    };
    for (const auto& [file, machine, heap] : cases) {
        EXPECT_EQ(DefaultEngineHeapSize(file, machine), static_cast<int32_t>(heap))
            << file << " " << machine;
    }
}

// Without a structure to hold the preference, the heap takes the size for a new data file.
TEST(EngineHeap, IsMadeAgainAtEachOpeningAndKeepsThePoolReserveInBounds) {
    const int32_t size = PreferredEngineHeapSize({});
    const struct {
        int32_t poolSize;
        int32_t reserve;
    } pools[] = {{20000, 65536}, {200000, 200000}, {2097152, 524288}};
    // The heap is allocated again without a release between rounds. The reserve follows the pool
    // size but stays between 65536 and 524288 bytes.
    for (const auto& [poolSize, reserve] : pools) {
        MemoryPoolSize = poolSize;
        AllocateEngineHeap();
        EXPECT_EQ(EngineHeapSize(), size);
        EXPECT_NE(HandleHeapBase, nullptr);
        EXPECT_EQ(HeapPurgeMinimum, ComputePurgeQuantum(size));
        EXPECT_EQ(PoolReserve, reserve) << poolSize;
        const Handle block = HeapNewHandle(1000);
        EXPECT_TRUE(IsHeapHandle(block));
        HeapDisposeHandle(block);
    }
    ReleaseEngineHeap();
    EXPECT_EQ(EngineHeapSize(), 0);
    EXPECT_EQ(HandleHeapBase, nullptr);
    // A second release finds no heap and must do no harm.
    ReleaseEngineHeap();
}

}  // namespace
}  // namespace kz
