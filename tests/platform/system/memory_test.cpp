/*
 * Exercises blocks reached through handles, from resizing and locking to purging, stale handles
 * and the reuse of slots, and then large aligned blocks. Routines that return no code are checked
 * through TbMemError, so that check has to follow the call it is about. The grow zone stays set
 * after the call that sets it, which is why the purging test puts null back at its end.
 */
#include "platform/toolbox/memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/byte_io.h"

namespace kz {
namespace {

TEST(Handles, KeepTheirContentThroughResizingAndAppendingFromThemselves) {
    const OwnedHandle handle(NewHandleFrom(AsBytes("abcdef")));
    ASSERT_EQ(TbSetHandleSize(handle.get(), 3), kNoError);
    // The source lies inside the block that grows, and that block may move: "abc" and the two
    // bytes from offset 1 make "abcbc".
    ASSERT_EQ(TbPtrAndHand(*handle + 1, handle.get(), 2), kNoError);
    const OwnedHandle copy(TbHandToHand(handle.get()));
    EXPECT_EQ(AsText(HandleBytes(copy.get())), "abcbc");

    ASSERT_EQ(TbSetHandleSize(handle.get(), 0), kNoError);
    // A size of zero still leaves a block, unlike TbEmptyHandle, which leaves a null pointer.
    EXPECT_NE(*handle, nullptr);
    EXPECT_EQ(TbSetHandleSize(handle.get(), -1), kMemoryFull);
    EXPECT_EQ(TbNewHandle(-1), nullptr);
}

TEST(Handles, ALockedBlockStaysWhereItIs) {
    const OwnedHandle handle(TbNewHandle(100));
    const Ptr block = *handle;
    TbHPurge(handle.get());
    {
        // The inner lock must put back the locked state it found. If it simply unlocked, the
        // refusals below would not come.
        const ScopedHandleLock outer(handle.get());
        { const ScopedHandleLock inner(handle.get()); }
        EXPECT_EQ(TbSetHandleSize(handle.get(), 10), kNoError);
        EXPECT_EQ(TbReallocateHandle(handle.get(), 5), kBlockLocked);
        // Shrinking can leave a locked block in place, but growing to 1000 bytes would need room
        // elsewhere, so it fails and the size stays 10.
        EXPECT_EQ(TbSetHandleSize(handle.get(), 1000), kMemoryFull);
    }
    // Letting go of the outer lock keeps the error of the failed resize.
    EXPECT_EQ(TbMemError(), kMemoryFull);
    EXPECT_EQ(*handle, block);
    EXPECT_EQ(TbGetHandleSize(handle.get()), 10);
    EXPECT_EQ(TbHGetState(handle.get()), kHandlePurgeable);
}

TEST(Handles, AnEmptyOneIsAliveWithoutABlock) {
    const OwnedHandle handle(TbNewHandle(6));
    // The five low bits are not kept as state; only the purgeable flag comes back.
    TbHSetState(handle.get(), kHandlePurgeable | 0x1F);
    EXPECT_EQ(TbHGetState(handle.get()), kHandlePurgeable);

    TbLockHandle(handle.get());
    TbEmptyHandle(handle.get());
    EXPECT_EQ(TbMemError(), kBlockLocked);
    EXPECT_EQ(TbGetHandleSize(handle.get()), 6);
    TbUnlockHandle(handle.get());
    TbEmptyHandle(handle.get());
    EXPECT_EQ(TbMemError(), kNoError);

    const OwnedHandle fresh(TbNewEmptyHandle());
    // A handle emptied after use and one created empty have to behave alike.
    for (const Handle empty : {handle.get(), fresh.get()}) {
        EXPECT_TRUE(IsLiveHandle(empty));
        EXPECT_EQ(*empty, nullptr);
        EXPECT_EQ(TbGetHandleSize(empty), 0);
        EXPECT_TRUE(HandleBytes(empty).empty());
        EXPECT_EQ(TbSetHandleSize(empty, 4), kEmptyHandle);
        EXPECT_EQ(TbHandToHand(empty), nullptr);
        EXPECT_EQ(TbMemError(), kEmptyHandle);
    }

    TbLockHandle(handle.get());
    // With no block there is nothing to move, so even a locked handle can be given one, and both
    // of its flags survive.
    ASSERT_EQ(TbReallocateHandle(handle.get(), 3), kNoError);
    EXPECT_NE(*handle, nullptr);
    EXPECT_EQ(TbGetHandleSize(handle.get()), 3);
    EXPECT_EQ(TbHGetState(handle.get()), kHandleLocked | kHandlePurgeable);
    TbUnlockHandle(handle.get());
}

TEST(Handles, StaleAndForeignOnesAreRefused) {
    const Handle stale = TbNewHandle(8);
    // The number is taken while the handle is live, to be looked up once it is stale.
    const int32_t number = Handle32(stale).Value();
    TbDisposeHandle(stale);
    // Allocated after the disposal, so the stale handle must stay refused even when newer handles
    // exist.
    const OwnedHandle next(TbNewHandle(8));
    Ptr foreign = nullptr;

    // One handle already disposed of, the address of an ordinary pointer variable, and the address
    // one slot past a live handle.
    for (const Handle handle : {stale, &foreign, next.get() + 1}) {
        EXPECT_EQ(TbSetHandleSize(handle, 4), kStaleHandle);
        EXPECT_EQ(TbHandToHand(handle), nullptr);
        TbDisposeHandle(handle);
        EXPECT_EQ(TbMemError(), kStaleHandle);
    }
    EXPECT_EQ(TbSetHandleSize(nullptr, 4), kEmptyHandle);
    EXPECT_EQ(LiveHandleFromValue(number), nullptr);
    EXPECT_EQ(LiveHandleFromValue(-5), nullptr);
    // Being the layer's own is a weaker property than being live, and a handle keeps it after its
    // disposal.
    EXPECT_TRUE(IsLayerHandle(stale));
    EXPECT_FALSE(IsLayerHandle(&foreign));
}

TEST(Handles, SlotsAreUsedAgainWithoutEverBeingShared) {
    const size_t before = LiveHandleCount();
    std::deque<std::pair<Handle, int32_t>> live;
    Handle highest = nullptr;
    for (int32_t number = 0; number < 20000; ++number) {
        live.emplace_back(TbPtrToHand(&number, sizeof number), number);
        highest = std::max(highest, live.back().first);
        // At 999, 1999 and so on the whole queue is emptied, so at most 1000 handles of this test
        // are live at once. Each block must still hold the number it was made from, which two
        // handles sharing a slot would break.
        for (; number % 1000 == 999 && !live.empty(); live.pop_front()) {
            ASSERT_EQ(*BlockAs<int32_t>(live.front().first), live.front().second);
            TbDisposeHandle(live.front().first);
        }
    }
    EXPECT_EQ(LiveHandleCount(), before);
    // The difference counts slots. With 20000 handles made but only 1000 live together, a small
    // distance shows that freed slots are taken again.
    EXPECT_LT(highest - OwnedHandle(TbNewHandle(0)).get(), 4000);
}

TEST(Handles, AFailedAllocationPurgesThenAsksTheGrowZone) {
    // Static, so that the lambda can reach it without a capture.
    static std::vector<Handle> protectedDuringCalls;
    TbSetGrowZone([](int32_t) {
        protectedDuringCalls.push_back(TbGetZone());
        // Reports 10 bytes freed on the first call and none on later ones, so the first request
        // can succeed and a later one must fail.
        return protectedDuringCalls.size() == 1 ? 10 : 0;
    });
    const OwnedHandle growing(TbNewHandle(4));
    const OwnedHandle purgeable(TbNewHandle(4));
    const OwnedHandle locked(TbNewHandle(4));
    TbHPurge(growing.get());
    TbHPurge(purgeable.get());
    TbHSetState(locked.get(), kHandleLocked | kHandlePurgeable);

    FailNthAllocation(1, 2);
    EXPECT_EQ(TbSetHandleSize(growing.get(), 50), kNoError);
    // Purging came first and took only the unlocked purgeable block; the locked one keeps its
    // content although it is purgeable too.
    EXPECT_EQ(*purgeable, nullptr);
    EXPECT_NE(*locked, nullptr);
    // The grow zone ran once, and TbGetZone named the handle being resized at that moment.
    EXPECT_EQ(protectedDuringCalls, std::vector{growing.get()});

    FailNthAllocation(2);
    EXPECT_EQ(TbReallocateHandle(purgeable.get(), 7), kNoError);
    TbHNoPurge(purgeable.get());
    // No block is left to purge and the grow zone now answers 0, so the resize fails and the old
    // size stands.
    EXPECT_EQ(TbSetHandleSize(growing.get(), 90), kMemoryFull);
    EXPECT_EQ(TbGetHandleSize(growing.get()), 50);
    TbSetGrowZone(nullptr);
}

// The mappings of this process that the kernel may back with large pages, as the kernel lists
// them; empty where it does not say.
std::vector<std::pair<uintptr_t, uintptr_t>> RangesEligibleForLargePages() {
    std::vector<std::pair<uintptr_t, uintptr_t>> ranges;
    std::ifstream maps("/proc/self/smaps");
    std::pair<uintptr_t, uintptr_t> range;
    for (std::string line; std::getline(maps, line);) {
        unsigned long start = 0;
        unsigned long end = 0;
        // A line with addresses heads each mapping and its properties follow, so the range read
        // last is the one an eligibility line belongs to.
        if (std::sscanf(line.c_str(), "%lx-%lx ", &start, &end) == 2) range = {start, end};
        if (line.starts_with("THPeligible:") && line.ends_with("1")) ranges.push_back(range);
    }
    return ranges;
}

bool LargePagesOffered() {
    std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(setting, modes);
    // The kernel puts brackets around the mode in force. A file that cannot be read leaves the
    // text empty and counts as no offer.
    return modes.find("[never]") == std::string::npos && !modes.empty();
}

TEST(LargeBlocks, AreAlignedZeroedAndApartAndAskForLargePages) {
    constexpr size_t kAlignment = size_t{2} << 20;
    constexpr size_t kSize = 5 * kAlignment + 123;
    const LargeBlock first = NewLargeBlock(kSize);
    const LargeBlock second = NewLargeBlock(kSize);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    for (const LargeBlock* block : {&first, &second}) {
        const auto address = reinterpret_cast<uintptr_t>(block->get());
        EXPECT_EQ(address % kAlignment, 0u);
        EXPECT_EQ((*block)[0] | (*block)[kSize / 2] | (*block)[kSize - 1], 0);
    }
    // Filling the whole first block must leave the second one zero, which shows that they do not
    // overlap.
    std::memset(first.get(), 0xA5, kSize);
    EXPECT_EQ(second[kSize - 1], 0);
    EXPECT_EQ(first[kSize - 1], 0xA5);

    // Skipped only here, so that alignment, zeroing and separation are checked on every host.
    if (!LargePagesOffered()) GTEST_SKIP() << "the host offers no large pages";
    const auto start = reinterpret_cast<uintptr_t>(first.get());
    const auto ranges = RangesEligibleForLargePages();
    EXPECT_TRUE(std::ranges::any_of(ranges, [&](const auto& range) {
        return range.first <= start && start + kSize <= range.second;
    }));
}

}  // namespace
}  // namespace kz
