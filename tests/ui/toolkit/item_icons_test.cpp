// The counted caches of item icons, and the shared one.
#include <gtest/gtest.h>

#include <vector>

#include "support/program_resources.h"
#include "ui/toolkit/hier/item_icons.h"

namespace kz::test {
namespace {

// Hands out numbered blocks and remembers what it loaded and freed.
class CountingCache : public ItemCacheArray {
public:
    // FreeAll has to run in this body: once the base destructor is reached, the Free override and
    // blocks_ are already gone.
    ~CountingCache() override { FreeAll(); }
    std::vector<int> loads, frees;
    bool failLoads = false;

protected:
    void* Load(int16_t number, intptr_t) override {
        if (failLoads) return nullptr;
        loads.push_back(number);
        // The block stays in blocks_ even after Free, so its address cannot be handed out again
        // while the cache lives. That makes comparing the pointers of two loads of one number
        // meaningful.
        blocks_.push_back(std::make_unique<int>(number));
        return blocks_.back().get();
    }
    int32_t Free(void*, int16_t number) override {
        frees.push_back(number);
        // A fixed 100 for a freed block makes purging countable: Purge(150) is not satisfied by
        // one block and stops at 200 after the second.
        return 100;
    }

private:
    std::vector<std::unique_ptr<int>> blocks_;
};

// Gives 0 for a number without an entry as well as for an entry that nobody uses; Find tells the
// two apart.
uint16_t UsesOf(const ItemCacheArray& cache, int16_t number) {
    const int index = cache.Find(number);
    return index < 0 ? 0 : cache.Entries()[static_cast<size_t>(index)].useCount;
}

TEST(ItemCacheArray, CountsUsesAndPurgesOnlyWhatNobodyUses) {
    CountingCache cache;
    void* first = cache.Acquire(7, 0);
    EXPECT_EQ(cache.Acquire(7, 0), first);
    EXPECT_EQ(UsesOf(cache, 7), 2);
    EXPECT_EQ(cache.loads, std::vector<int>{7});
    (void)cache.Acquire(3, 0);
    EXPECT_EQ(cache.Entries().front().number, 3) << "kept in order of number";

    cache.Release(7, nullptr);
    EXPECT_EQ(cache.Purge(0), 0) << "7 is still in use";
    cache.Release(7, nullptr);
    cache.Release(3, nullptr);
    EXPECT_EQ(cache.Purge(150), 200) << "until enough came back";
    // 3 goes before 7 although 7 was loaded first, because the purge walks the entries in order of
    // number.
    EXPECT_EQ(cache.frees, (std::vector<int>{3, 7}));

    void* again = cache.Acquire(7, 0);
    EXPECT_NE(again, nullptr);
    EXPECT_NE(again, first) << "loaded afresh after the purge";
    EXPECT_EQ(UsesOf(cache, 7), 1);
}

TEST(ItemCacheArray, APermanentEntryIsNeverCountedNorPurged) {
    CountingCache cache;
    (void)cache.AcquireForGood(5, 0);
    (void)cache.Acquire(5, 0);
    cache.Release(5, nullptr);
    // One more release than there were counted acquires; an ordinary entry would be at zero by now
    // and open to the purge.
    cache.Release(5, nullptr);
    EXPECT_EQ(UsesOf(cache, 5), kPermanentUse);
    EXPECT_EQ(cache.Purge(0), 0);
    EXPECT_TRUE(cache.frees.empty());
}

TEST(ItemCacheArray, ReleasingWhatWasNeverAcquiredDoesNothing) {
    CountingCache cache;
    void* held = cache.Acquire(9, 0);
    int stranger = 0;
    cache.Release(4, &stranger);
    cache.Release(4, nullptr);
    EXPECT_EQ(UsesOf(cache, 9), 1);
    // With -1 as the number, the handle alone has to identify the entry.
    cache.Release(-1, held);
    EXPECT_EQ(UsesOf(cache, 9), 0) << "found by its handle";
    cache.Release(9, nullptr);
    EXPECT_EQ(UsesOf(cache, 9), 0) << "never below nothing";
}

TEST(ItemCacheArray, PurgeOnReleaseGivesBackAtOnceAndAFailedLoadKeepsNothing) {
    CountingCache cache;
    cache.purgeOnRelease = true;
    (void)cache.Acquire(2, 0);
    cache.Release(2, nullptr);
    EXPECT_EQ(cache.frees, std::vector<int>{2});
    EXPECT_EQ(cache.Find(2), 0) << "the entry keeps its number";

    cache.failLoads = true;
    EXPECT_EQ(cache.Acquire(8, 0), nullptr);
    EXPECT_LT(cache.Find(8), 0);
    // Preload answers -1 for a failed load and 1 for a successful one, and leaves the use count at
    // 0, so a purge may take the block.
    EXPECT_EQ(cache.Preload(8), -1);
    cache.failLoads = false;
    EXPECT_EQ(cache.Preload(8), 1);
    EXPECT_EQ(UsesOf(cache, 8), 0);
}

TEST(ItemIconCache, IsMadeOnFirstUseAndDoesWithoutWhenItCannotBeMade) {
    UseProgramResources();
    ResetItemIconCache();
    // Nothing has asked for the cache since the reset, so the purge has to manage without one.
    PurgeItemIconCache();
    ResetItemIconCache(CacheMaking::Fails);
    EXPECT_EQ(GetItemIconCache(), nullptr);
    EXPECT_EQ(AcquireItemIcon(140), nullptr);
    EXPECT_EQ(AcquireItemIconForGood(140), nullptr);
    ReleaseItemIcon(140);
    EXPECT_EQ(ListItemIcon(140, false).GetSize(), Point(0, 0)) << "no cache, no icon";

    ResetItemIconCache();
    ColorIcon* triangle = AcquireItemIcon(140);
    ASSERT_NE(triangle, nullptr);
    EXPECT_EQ(ListItemIcon(140, false).GetSize(), Point(10, 10));
    EXPECT_EQ(ListItemIcon(31000, false).GetSize(), Point(0, 0)) << "a missing icon";
    ReleaseItemIcon(140);
    PurgeItemIconCache();
    // The purge empties the entry's handle but leaves the entry in the array.
    EXPECT_EQ(GetItemIconCache()->Entries().front().handle, nullptr);
    ResetItemIconCache();
}

}  // namespace
}  // namespace kz::test
