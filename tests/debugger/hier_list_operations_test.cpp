// Order marks and moves of rows in a hierarchical list.
#include "debugger/hier_list_operations.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/toolkit/hier/hier_list.h"

namespace kz::test {
namespace {

// Each test starts from four top-level rows, a to d, with b1 as a child of an expanded b, so the
// visible rows are a 1, b 2, b1 3, c 4 and d 5.
class HierListOperations : public testing::Test {
protected:
    HierListOperations() {
        InitHierList(&list, PresetSelection::No, 255);
        for (const char* text : {"a", "b", "c", "d"}) Add(text);
        HierListItem* last = nullptr;
        // The children of b form a chain of their own, so a local cursor is passed. Passing
        // list.lastItem would mix b1 into the top level's append position.
        child = AppendHierListItem(&list, {.text = "b1"}, list.firstItem->next->firstChild, last);
        list.firstItem->next->expanded = true;
        MarkHierListChanged(&list);
    }
    ~HierListOperations() override { DisposeHierList(&list); }

    void Add(std::string_view text) {
        (void)AppendHierListItem(&list, {.text = text}, list.firstItem, list.lastItem);
    }
    // Each row as text, with its mark when it has one.
    std::string Rows() {
        // Brings rowCount and the row numbers up to date before the loop reads them, as the tests
        // change the tree between calls.
        UpdateHierListRows(&list);
        std::string rows;
        for (int row = 1; row <= list.rowCount; ++row) {
            const HierListItem* item = HierListRowItem(&list, row);
            rows += std::string(item->text.View());
            if (item->mark > 0) rows += "#" + std::to_string(item->mark);
            rows += " ";
        }
        return rows;
    }

    HierList list;
    HierListItem* child = nullptr;
};

TEST_F(HierListOperations, MarksNumberTheRowsInTheOrderClickedAndCloseUpWhenOneGoes) {
    EXPECT_EQ(Rows(), "a b b1 c d ");
    EXPECT_EQ(ToggleHierListOrderMark(&list, 4), 1);
    EXPECT_EQ(ToggleHierListOrderMark(&list, 1), 2);
    EXPECT_EQ(ToggleHierListOrderMark(&list, 3), 3);
    EXPECT_EQ(Rows(), "a#2 b b1#3 c#1 d ");
    // Taking mark 1 off c moves the later marks down by one: a goes from 2 to 1 and b1 from 3 to
    // 2.
    EXPECT_EQ(ToggleHierListOrderMark(&list, 4), 0);
    EXPECT_EQ(Rows(), "a#1 b b1#2 c d ");
    EXPECT_EQ(CountHierListOrderMarks(&list), 2);
    EXPECT_EQ(ToggleHierListOrderMark(&list, 99), 0);
    ClearHierListOrderMarks(&list);
    EXPECT_EQ(CountHierListOrderMarks(&list), 0);
}

TEST_F(HierListOperations, RowsMoveAfterAnotherToTheEndOrOutOfTheTree) {
    // Both numbers are those before the move: a, row 1, lands behind c, which was row 4 and then
    // becomes row 3.
    EXPECT_NE(MoveHierListRow(&list, 1, 4), nullptr);
    EXPECT_EQ(Rows(), "b b1 c a d ");
    EXPECT_NE(MoveHierListRow(&list, 2, kMoveToEnd), nullptr);
    EXPECT_EQ(Rows(), "b c a d b1 ");
    EXPECT_EQ(MoveHierListRow(&list, 1, 1), nullptr) << "not after itself";

    // The detached item is handed back still allocated, and the caller must delete it.
    HierListItem* moved = MoveHierListRow(&list, 3, kMoveOutOfTree);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(Rows(), "b c d b1 ");
    Add("e");
    EXPECT_EQ(Rows(), "b c d b1 e ") << "the append cursor follows";
    EXPECT_FALSE(UnlinkHierListItem(&list, moved)) << "it is no longer the list's";
    delete moved;

    // b1 stays when b is deleted because the move to the end took it out of b's children.
    DeleteHierListRow(&list, 1);
    EXPECT_EQ(Rows(), "c d b1 e ");
}

TEST_F(HierListOperations, AnItemCannotMoveIntoItsOwnChildren) {
    EXPECT_EQ(MoveHierListRow(&list, 2, 3), nullptr);
    EXPECT_EQ(Rows(), "a b b1 c d ");
}

TEST_F(HierListOperations, TheRowUnderAPositionAndItsIndentedCell) {
    list.content = {100, 10, 200, 150};
    list.rowHeight = 16;
    list.indentWidth = 12;
    list.topRow = 1;  // "a" is scrolled off
    const struct {
        // Row is (vertical - top) / rowHeight + topRow + 1: for 131, 31 / 16 is 1, giving row 3,
        // whose left edge is 10 + 12. At 164 the result would be row 6 of five, hence -1, although
        // the content reaches down to 200.
        int vertical;
        int row;
        Rect cell;
    } cases[] = {
        {100, 2, {100, 10, 116, 150}},
        {131, 3, {116, 22, 132, 150}},
        {163, 5, {148, 10, 164, 150}},
        {164, -1, {}},
        {99, -1, {}},
    };
    for (const auto& [vertical, row, cell] : cases) {
        Rect found;
        EXPECT_EQ(TextListRowAt(&list, vertical, &found), row) << vertical;
        if (row > 0) {
            EXPECT_EQ(found, cell) << vertical;
        }
    }
    // Without children the list shows no levels, and nothing is indented.
    DeleteHierListRow(&list, 3);
    Rect found;
    EXPECT_EQ(TextListRowAt(&list, 116, &found), 3);
    EXPECT_EQ(found, Rect(116, 10, 132, 150));
}

}  // namespace
}  // namespace kz::test
