/*
 * Checks the cached lookup of string list items and the search for an operator by its first
 * character, using lists that each test adds to a scratch resource file.
 */
#include "foundation/resources.h"

#include <gtest/gtest.h>

#include "foundation/text/characters.h"
#include "platform/byte_io.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "support/test_folders.h"

namespace kz {
namespace {

class StringLists : public testing::Test {
protected:
    void SetUp() override {
        const std::string path = (test::ScratchFolder() / "lists.RSR").string();
        toolbox::CreateResourceFile(path);
        ASSERT_NE(toolbox::OpenResourceFile(path), kNoResourceFile);
    }
    void TearDown() override { CloseAllResourceFiles(); }

    // The count is passed separately, so that a list can claim more items than it holds.
    static void AddList(int16_t id, int16_t count, std::initializer_list<const char*> items) {
        ByteWriter list(kNativeOrder);
        list.I16(count);
        for (const char* item : items) list.WritePString(item);
        ASSERT_EQ(AddResourceChecked(NewHandleFrom(list.View()), "STR#"_code, id, ""), kNoError);
    }
};

TEST_F(StringLists, ItemsComeInAnyOrderAndMissingOnesAreEmpty) {
    AddList(1, 3, {"one", "", "three"});
    AddList(2, 9, {"cut", "short"});
    const struct {
        int16_t list, index;
        // Repeats, steps backwards and changes of list must not confuse the cache. Item 7 of list
        // 2 lies within the claimed nine but past the two present.
        const char* expected;
    } cases[] = {{1, 1, "one"}, {1, 3, "three"}, {1, 3, "three"}, {1, 1, "one"}, {2, 2, "short"},
                 {2, 7, ""},    {2, 1, "cut"},   {1, 4, ""},      {1, 0, ""},    {3, 1, ""}};
    for (const auto& [list, index, expected] : cases) {
        EXPECT_EQ(GetIndStringCached(list, index).View(), expected) << list << "," << index;
    }
}

TEST_F(StringLists, OperatorsAreFoundByTheirFirstCharacter) {
    AddList(104, 4, {"=", "+", "<", "#"});
    // Item numbers sorted by character code: # is item 4, + is 2, < is 3 and = is 1. A character
    // without an item gives 0.
    OperatorTable = {4, 2, 3, 1};
    for (const auto& [character, item] : {std::pair{'=', 1}, {'#', 4}, {'-', 0}, {'z', 0}}) {
        EXPECT_EQ(FindOperatorByChar(character), item) << character;
    }
}

}  // namespace
}  // namespace kz
