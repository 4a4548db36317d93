/*
 * Applies random changes to a tree and to a std::map side by side and expects the same contents
 * from both. Changes run inside the pager's Change, where the result of the work decides whether
 * they are kept. The fixed seed makes a failure repeatable.
 */
#include "db/engine/storage/tree.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "db/engine/storage/tree_cursor.h"
#include "support/test_folders.h"

namespace kz::storage {
namespace {

using Model = std::map<std::string, std::string>;

class TreeTest : public testing::Test {
protected:
    TreeTest() {
        std::filesystem::remove(test::ScratchFolder() / "tree");
        EXPECT_EQ(pager.File().Open(test::ScratchFolder() / "tree"), kNoError);
        EXPECT_EQ(pager.Change([&] { return tree.Create(); }), kNoError);
    }

    // Long keys with a common start make for long separators, and so for a deep tree.
    std::string RandomKey() { return std::string(240, 'k') + std::to_string(random() % 1500); }

    ResultCode ChangeAtRandom(Model& model, unsigned percentRemoved) {
        const std::string key = RandomKey();
        if (random() % 100 < percentRemoved) {
            // The key may be absent, and removing it must still succeed. The model changes before
            // the tree does, so a caller whose change is to fail has to pass a copy.
            model.erase(key);
            return tree.Remove(key);
        }
        // One value in four may be as long as kMaxValueSize, the limit included, and a length of
        // zero can occur as well.
        const size_t size = random() % 4 == 0 ? random() % (kMaxValueSize + 1) : random() % 200;
        model[key] = std::string(size, static_cast<char>('a' + random() % 26));
        return tree.Put(key, AsBytes(model[key]));
    }

    void ExpectContents(const Model& model) {
        Model forward;
        TreeCursor cursor(tree);
        for (bool more = cursor.Seek(""); more; more = cursor.Next()) {
            forward.emplace(cursor.Key(), AsText(cursor.Value()));
        }
        EXPECT_TRUE(forward == model);
        auto expected = model.rbegin();
        // The keys start with 'k', so "z" lies behind the last of them and the walk backwards
        // covers the whole tree.
        for (bool more = cursor.SeekBefore("z"); more; more = cursor.Previous(), ++expected) {
            ASSERT_TRUE(expected != model.rend() && cursor.Key() == expected->first);
        }
        EXPECT_TRUE(expected == model.rend());
        EXPECT_EQ(cursor.Error(), kNoError);
        // A page that is allocated but not reached from the tree has leaked.
        EXPECT_EQ(CountTreePages(), CountAllocatedPages());
    }

    int CountTreePages() {
        int pages = 0;
        EXPECT_EQ(tree.Check([&](PageId) { return ++pages > 0; }), kNoError);
        return pages;
    }

    int CountAllocatedPages() {
        int pages = 0;
        for (PageId page = 0; page < pager.File().PageLimit(); ++page) {
            pages += pager.File().IsAllocated(page);
        }
        return pages;
    }

    Pager pager{16 * kPageSize};
    Tree tree{&pager};
    std::mt19937 random{1};
};

TEST_F(TreeTest, GrowsAndShrinksLikeAMapAndFailedChangesLeaveNoTrace) {
    Model model;
    for (const unsigned percentRemoved : {10, 50, 90}) {
        for (int round = 0; round < 60; ++round) {
            Model changed = model;
            // In every fourth round the changes themselves succeed but the work reports an error.
            // The pager then has to undo all 40, and the model stays as it was.
            const ResultCode outcome = round % 4 == 3 ? kIoError : kNoError;
            const auto work = [&] {
                for (int i = 0; i < 40; ++i) EXPECT_EQ(ChangeAtRandom(changed, percentRemoved), 0);
                return outcome;
            };
            ASSERT_EQ(pager.Change(work), outcome);
            if (outcome == kNoError) model = std::move(changed);
        }
        ExpectContents(model);
    }
    for (const auto& entry : model) {
        ASSERT_EQ(pager.Change([&] { return tree.Remove(entry.first); }), kNoError);
    }
    ExpectContents({});
    // An empty tree still keeps one page.
    EXPECT_EQ(CountAllocatedPages(), 1);
}

TEST_F(TreeTest, ACursorGoesOnFromItsKeyWhateverHappensToTheTree) {
    Model model;
    const auto change = [&](unsigned percentRemoved) {
        ASSERT_EQ(pager.Change([&] { return ChangeAtRandom(model, percentRemoved); }), kNoError);
    };
    for (int i = 0; i < 800; ++i) change(0);

    TreeCursor cursor(tree);
    for (bool more = cursor.Seek(""); more;) {
        const std::string key(cursor.Key());
        change(60);
        // Removes the very key that the cursor stands on in about a third of the rounds, besides
        // the random change before.
        if (random() % 3 == 0) {
            model.erase(key);
            ASSERT_EQ(pager.Change([&] { return tree.Remove(key); }), kNoError);
        }
        more = cursor.Next();
        // The next key is the first one greater than the old key, whether or not that still
        // exists, so keys added or removed meanwhile count too.
        const auto expected = model.upper_bound(key);
        ASSERT_EQ(more, expected != model.end());
        ASSERT_TRUE(!more || cursor.Key() == expected->first);
    }
}

}  // namespace
}  // namespace kz::storage
