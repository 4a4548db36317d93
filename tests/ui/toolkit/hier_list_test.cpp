// The tree of a hierarchical list: building, changing, finding, sorting, selecting and the rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/toolkit/hier/hier_list.h"
#include "ui/toolkit/hier/hier_list_drawing.h"

namespace kz::test {
namespace {

// A list kept alive for the length of a test.
struct OwnedList {
    // The list lives inside the struct and is set up in place. The maximum is the longest text an
    // item keeps, so a list made with 5 stores "abcdefgh" as "abcde".
    explicit OwnedList(int16_t maximum = 255) { InitHierList(&list, PresetSelection::No, maximum); }
    // A failed ASSERT returns from the test body early, and this destructor still runs then, so
    // the list is disposed on every way out.
    ~OwnedList() { DisposeHierList(&list); }
    HierList list;
    HierList* operator->() { return &list; }
    HierList* get() { return &list; }
};

// Both ends of the chain come in by reference because appending moves them: an empty chain gets
// the new item as first and last, a longer one only a new last.
HierListItem* Add(HierList* list, std::string_view text, HierListItem*& first, HierListItem*& last,
                  int32_t value = 0) {
    HierListItem* item = AppendHierListItem(list, {.text = text, .value = value}, first, last);
    // Value and reference get the same number, so a test can look an item up by either. Items
    // added without a value all carry 0 in both.
    item->reference = value;
    return item;
}

HierListItem* AddTop(HierList* list, std::string_view text, int32_t value = 0) {
    return Add(list, text, list->firstItem, list->lastItem, value);
}

// A parent stores only its first child, so the end of the chain is found by walking it. Without
// children the walk ends at null and the append starts a new chain. With Cats already under
// Animals, it stops at Cats and Dogs becomes the next item after it.
HierListItem* AddChild(HierList* list, HierListItem* parent, std::string_view text,
                       int32_t value = 0) {
    HierListItem* last = parent->firstChild;
    while (last != nullptr && last->next != nullptr) last = last->next;
    // The parent's own firstChild is passed, so the first append hooks the chain to the parent.
    // The other cursor is a local that is dropped afterwards.
    HierListItem* item = Add(list, text, parent->firstChild, last, value);
    MarkHierListChanged(list);
    return item;
}

// The shown rows as "text/level".
std::string Rows(HierList* list) {
    // Row numbers and rowCount are results of this update, so it has to come before the loop. Rows
    // count from 1, and the level is 0 for top items.
    UpdateHierListRows(list);
    std::string rows;
    for (int row = 1; row <= list->rowCount; ++row) {
        const HierListItem* item = HierListRowItem(list, row);
        if (!rows.empty()) rows += " ";
        rows += std::string(item->text.View()) + "/" + std::to_string(item->level);
    }
    return rows;
}

// Follows only the next links, whether or not rows are up to date, and never goes down into
// children. Each text is followed by a space, the last one too, so expected strings end in a
// space.
std::string Chain(const HierListItem* item) {
    std::string texts;
    for (; item != nullptr; item = item->next) texts += std::string(item->text.View()) + " ";
    return texts;
}

// Animals
//   Cats
//     Lion
//   Dogs
// Plants
struct Garden : OwnedList {
    // The numbers 1 to 5 follow the tree depth first and serve as both value and reference; tests
    // rely on Lion being 3, Dogs 4 and Plants 5. Nothing is expanded, so a new garden shows two
    // rows.
    Garden() {
        animals = AddTop(get(), "Animals", 1);
        cats = AddChild(get(), animals, "Cats", 2);
        lion = AddChild(get(), cats, "Lion", 3);
        dogs = AddChild(get(), animals, "Dogs", 4);
        plants = AddTop(get(), "Plants", 5);
    }
    HierListItem *animals, *cats, *lion, *dogs, *plants;
};

TEST(HierList, RowsShowWhatIsExpandedAndAPopUpShowsEveryLevel) {
    Garden garden;
    EXPECT_EQ(Rows(garden.get()), "Animals/0 Plants/0");
    garden.animals->expanded = true;
    // The expanded flag is a plain field and setting it tells the list nothing, so the change is
    // marked by hand before the rows are read.
    MarkHierListChanged(garden.get());
    EXPECT_EQ(Rows(garden.get()), "Animals/0 Cats/1 Dogs/1 Plants/0");
    EXPECT_EQ(garden.animals->firstChildRow, 2);
    // The open list has Animals in row 1, Cats in 2, Dogs in 3 and Plants in 4. The next sibling
    // of Animals is therefore 4, past its children.
    EXPECT_EQ(garden.animals->nextSiblingRow, 4);
    EXPECT_EQ(garden.cats->previousRow, 1) << "a first child's previous row is its parent's";
    EXPECT_EQ(garden.dogs->previousRow, 2);
    EXPECT_TRUE(garden.cats->levelHasChildren);
    EXPECT_TRUE(garden.dogs->levelHasChildren) << "a sibling of an item with children";

    // Cats was never expanded, yet Lion appears below it: a pop-up ignores the expanded flags when
    // it builds its rows.
    garden->kind = HierListKind::Popup;
    MarkHierListChanged(garden.get());
    EXPECT_EQ(Rows(garden.get()), "Animals/0 Cats/1 Lion/2 Dogs/1 Plants/0");
}

TEST(HierList, CollapsingCollapsesEveryDescendant) {
    Garden garden;
    // Lion starts two levels down in a closed tree. Selecting it opens Animals and Cats, which is
    // what gives it a row, the third. ExpandSelected::No concerns the selected item, not its
    // ancestors.
    ASSERT_TRUE(SelectHierListItem(garden.get(), garden.lion, ExpandSelected::No, kAlwaysScroll));
    EXPECT_EQ(Rows(garden.get()), "Animals/0 Cats/1 Lion/2 Dogs/1 Plants/0");
    EXPECT_EQ(garden->selectedRow, 3);

    // This call gets the item alone and not its list, so the caller marks the list as changed
    // afterwards.
    CollapseHierListItem(garden.animals);
    MarkHierListChanged(garden.get());
    EXPECT_EQ(Rows(garden.get()), "Animals/0 Plants/0");
    // Only Animals is opened again. Had Cats kept its own flag, Lion would come back as the third
    // row.
    garden.animals->expanded = true;
    MarkHierListChanged(garden.get());
    EXPECT_EQ(Rows(garden.get()), "Animals/0 Cats/1 Dogs/1 Plants/0") << "Cats stays collapsed";
}

TEST(HierList, AnEmptyListHasNoRowsAndNothingToSelect) {
    OwnedList empty;
    EXPECT_EQ(Rows(empty.get()), "");
    EXPECT_EQ(GetSelectedHierListItem(empty.get()), nullptr);
    EXPECT_FALSE(SelectHierListItemByText(empty.get(), "x", ExpandSelected::No));

    Garden garden;
    OwnedList other;
    // The item is live and valid but hangs in a different list, so the garden has no row to give
    // it and the selection fails.
    HierListItem* stranger = AddTop(other.get(), "Elsewhere");
    EXPECT_FALSE(SelectHierListItem(garden.get(), stranger, ExpandSelected::No, kAlwaysScroll))
        << "an item of another list";
}

TEST(HierList, AppendingStartsAChainAndTheLastItemAnswersReferenceZero) {
    OwnedList list;
    HierListItem* first = nullptr;
    HierListItem* last = nullptr;
    HierListItem* one = Add(list.get(), "one", first, last, 10);
    EXPECT_EQ(first, one);
    EXPECT_EQ(last, one);
    HierListItem* two = Add(list.get(), "two", first, last, 20);
    EXPECT_EQ(one->next, two);
    // The chain was built on local cursors and belongs to no list until both ends are handed over.
    // The last end matters as much as the first, since the lookup of reference 0 is answered from
    // the end of the list.
    list->firstItem = first;
    list->lastItem = last;
    // Neither item has reference 0, as they carry 10 and 20. Zero means the last item here, while
    // an unknown number such as 99 finds nothing.
    EXPECT_EQ(FindHierListItemByRef(list.get(), 0), two);
    EXPECT_EQ(FindHierListItemByRef(list.get(), 10), one);
    EXPECT_EQ(FindHierListItemByRef(list.get(), 99), nullptr);
}

TEST(HierList, TextsAreCutToTheListsMaximum) {
    OwnedList list(5);
    HierListItem* item = AddTop(list.get(), "abcdefgh");
    EXPECT_EQ(item->text.View(), "abcde");
    SetHierListItemText(list.get(), item, "xy");
    EXPECT_EQ(item->text.View(), "xy");
    // The limit holds when a text is replaced as well as when an item is made, and a shorter text
    // in between does not lower it.
    SetHierListItemText(list.get(), item, "0123456789");
    EXPECT_EQ(item->text.View(), "01234");
}

TEST(HierList, FindingGoesDepthFirstAndOpeningExpandsTheTopLevelItem) {
    Garden garden;
    garden.lion->kind = 7;
    garden.plants->kind = 7;
    // Lion and Plants both have kind 7. Depth first reaches Lion, below Animals and Cats, before
    // the second top item; a search level by level would answer Plants.
    EXPECT_EQ(FindHierListItemByKind(garden.get(), 7), garden.lion);
    EXPECT_EQ(FindHierListItemByValue(garden.get(), 4, kAnyHierItemKind), garden.dogs);
    EXPECT_EQ(FindHierListItemByValue(garden.get(), 4, 7), nullptr) << "the kind must match";

    EXPECT_FALSE(garden.animals->expanded);
    EXPECT_EQ(FindHierListItemOpening(garden.get(), 3, 7), garden.lion);
    EXPECT_TRUE(garden.animals->expanded);
}

TEST(HierList, RemovingTheLastItemLeavesAnAppendCursorThatWorks) {
    OwnedList list;
    AddTop(list.get(), "A");
    AddTop(list.get(), "B");
    HierListItem* c = AddTop(list.get(), "C");
    // The row is set directly to that of C. Once C is gone two rows are left, so 3 has to come
    // down to 2.
    list->selectedRow = 3;
    RemoveHierListItem(list.get(), c);
    EXPECT_EQ(list->selectedRow, 2) << "the selection comes back within the rows";
    // Appending links the new item behind lastItem. If removal left that pointer on C, D would
    // hang from an item outside the list and never show.
    AddTop(list.get(), "D");
    EXPECT_EQ(Rows(list.get()), "A/0 B/0 D/0");

    // The same check for deleting: the item passed in is the very one lastItem points to, so the
    // cursor must step back to B before E is added.
    DeleteHierListItem(list.get(), list->lastItem, SublistDisposal::Free);
    AddTop(list.get(), "E");
    EXPECT_EQ(Rows(list.get()), "A/0 B/0 E/0");
}

TEST(HierList, RemovingAnItemAnywhereTakesItsChildrenAlong) {
    Garden garden;
    garden.animals->expanded = true;
    // With Animals open, row 4 is Plants. Taking Cats out moves Plants up to row 3, and the
    // selected row ends there too, so removing the selected item next takes Plants.
    garden->selectedRow = 4;
    RemoveHierListItem(garden.get(), garden.cats);
    EXPECT_EQ(Rows(garden.get()), "Animals/0 Dogs/1 Plants/0");
    EXPECT_EQ(garden->selectedRow, 3);
    RemoveSelectedHierListItem(garden.get());
    EXPECT_EQ(Rows(garden.get()), "Animals/0 Dogs/1");
}

TEST(HierList, InsertingBeforeAFirstChildMakesTheNewItemFirst) {
    Garden garden;
    garden.animals->expanded = true;
    // A new item is not part of any chain until it is inserted, so the rows do not change here.
    HierListItem* birds = NewHierListItem(garden.get(), {.text = "Birds"});
    // Cats is reached through its parent's firstChild and Animals through the list's firstItem.
    // Inserting before each must move that head pointer, or a walk from it would miss Birds and
    // Moss.
    InsertHierListItemBefore(garden.get(), garden.cats, birds);
    HierListItem* moss = NewHierListItem(garden.get(), {.text = "Moss"});
    InsertHierListItemBefore(garden.get(), garden.animals, moss);
    EXPECT_EQ(Rows(garden.get()), "Moss/0 Animals/0 Birds/1 Cats/1 Dogs/1 Plants/0");
}

TEST(HierList, CopyingGivesADeepCopyAndCopyingOntoItselfKeepsTheList) {
    Garden garden;
    auto* sublist = NewHierList(PresetSelection::No, 255);
    AddTop(sublist, "Oak");
    AddTop(sublist, "Elm");
    // The rows of a sublist appear as children of the item that holds it, one level deeper: Oak
    // and Elm are at level 0 in their own list and at level 1 here.
    garden.plants->sublist = sublist;
    garden.plants->expanded = true;
    sublist->changed = true;
    garden.animals->expanded = true;
    MarkHierListChanged(garden.get());
    const std::string before = Rows(garden.get());
    EXPECT_EQ(before, "Animals/0 Cats/1 Dogs/1 Plants/0 Oak/1 Elm/1");

    // Source and target are the same list, so emptying the target before reading the source would
    // lose everything.
    CopyHierList(garden.get(), garden.get());
    EXPECT_EQ(Rows(garden.get()), before);

    OwnedList copy;
    // An item already in the target must disappear: the copy replaces the contents and does not
    // add to them.
    AddTop(copy.get(), "old");
    CopyHierList(garden.get(), copy.get());
    EXPECT_EQ(Rows(copy.get()), before);
    // References are copied along with the items, so 5 finds the copy's Plants. The pointer
    // comparisons below show that neither it nor its children are shared with the source.
    HierListItem* plants = FindHierListItemByRef(copy.get(), 5);
    ASSERT_NE(plants, nullptr);
    EXPECT_NE(plants, garden.plants);
    EXPECT_EQ(plants->sublist, nullptr) << "the sublist's items became the copy's own";
    EXPECT_NE(plants->firstChild, sublist->firstItem);
}

TEST(HierList, ASublistDisposedElsewhereIsDroppedWithoutTouchingIt) {
    Garden garden;
    HierList sublist;
    InitHierList(&sublist, PresetSelection::No, 255);
    AddTop(&sublist, "Oak");
    garden.plants->sublist = &sublist;
    garden.plants->expanded = true;
    sublist.changed = true;
    EXPECT_EQ(Rows(garden.get()), "Animals/0 Plants/0 Oak/1");
    EXPECT_EQ(sublist.rowCount, 1);

    // Plants still points to the sublist after this. The list variable itself stays on the stack,
    // but its items are gone, so the next update must notice that before it follows the pointer.
    DisposeHierList(&sublist);
    MarkHierListChanged(garden.get());
    EXPECT_EQ(Rows(garden.get()), "Animals/0 Plants/0");
    EXPECT_EQ(garden.plants->sublist, nullptr);
    // The child link has to go together with the sublist link, or a later walk would still go down
    // into Oak.
    EXPECT_EQ(garden.plants->firstChild, nullptr);
}

TEST(HierList, OnlyListsOfTheLiveChainAreRecognised) {
    auto* list = NewHierList(PresetSelection::No, 31);
    const int32_t reference = HierListReference(list);
    // A reference is a number that leads back to the list only while the list is live: 12345
    // belongs to none, and the same reference gives null once the list is freed.
    EXPECT_EQ(HierListFromReference(reference), list);
    HierList lookalike = *list;  // the magic number alone does not make a list
    EXPECT_FALSE(IsLiveHierList(&lookalike));
    EXPECT_EQ(HierListFromReference(12345), nullptr);
    EXPECT_FALSE(IsLiveHierList(nullptr));

    EXPECT_TRUE(LockHierList(list, 7));
    // A claim may be repeated by the one who holds it, here 7, and is refused to others until it
    // is released.
    EXPECT_TRUE(LockHierList(list, 7));
    EXPECT_FALSE(LockHierList(list, 8)) << "claimed by another";
    // Unlocking works with 8 although 7 made the claim, and 8 can take the list right after.
    EXPECT_TRUE(UnlockHierList(list, 8));
    EXPECT_TRUE(LockHierList(list, 8));

    FreeHierList(list);
    EXPECT_EQ(HierListFromReference(reference), nullptr);
    // The pointer is stale from here on, so both calls can only compare it with the live lists and
    // must not read through it.
    EXPECT_FALSE(LockHierList(list, 8));
    EXPECT_FALSE(UnlockHierList(list, 8));
}

TEST(HierList, SortingOrdersEveryChainAndKeepsTheSelectedItem) {
    OwnedList list;
    AddTop(list.get(), "pear");
    HierListItem* apple = AddTop(list.get(), "Apple");
    AddTop(list.get(), "fig");
    AddChild(list.get(), apple, "b");
    AddChild(list.get(), apple, "C");
    AddChild(list.get(), apple, "a");
    apple->expanded = true;
    // The text is matched without regard to case. At this point fig is in row 6, after pear, Apple
    // and the three children of Apple.
    ASSERT_TRUE(SelectHierListItemByText(list.get(), "FIG", ExpandSelected::No));
    EXPECT_EQ(GetSelectedHierListItem(list.get())->text.View(), "fig");

    // Case is ignored in the order as well, which puts C before b and a. The selected row must be
    // worked out again, as fig moves from row 6 to 2 here and to 5 in the ascending sort.
    SortHierList(list.get(), SortOrder::Descending);
    EXPECT_EQ(Rows(list.get()), "pear/0 fig/0 Apple/0 C/1 b/1 a/1");
    EXPECT_EQ(GetSelectedHierListItem(list.get())->text.View(), "fig");
    SortHierList(list.get(), SortOrder::Ascending);
    EXPECT_EQ(Rows(list.get()), "Apple/0 a/1 b/1 C/1 fig/0 pear/0");
    // Sorting moves a different item to the end, so lastItem has to be set anew for later appends.
    EXPECT_EQ(list->lastItem->text.View(), "pear");
}

TEST(HierList, TheStableSortKeepsEqualTextsInTheirOrder) {
    OwnedList list;
    for (const char* text : {"b", "A", "a", "B", "a"}) AddTop(list.get(), text);
    // Two of the texts are exactly "a", so only the addresses in their first order can show which
    // of them came first.
    std::vector<HierListItem*> before;
    for (HierListItem* item = list->firstItem; item != nullptr; item = item->next)
        before.push_back(item);
    SortHierListStable(list.get(), SortOrder::Ascending);
    EXPECT_EQ(Chain(list->firstItem), "A a a b B ");
    // From b, A, a, B, a at places 0 to 4, the texts equal but for case must come out as places 1,
    // 2, 4 and then 0, 3.
    EXPECT_EQ(list->firstItem, before[1]);
    EXPECT_EQ(list->firstItem->next, before[2]);
    EXPECT_EQ(list->firstItem->next->next, before[4]);
}

TEST(HierList, SelectingScrollsOncePerKey) {
    OwnedList list;
    for (int i = 1; i <= 30; ++i) AddTop(list.get(), "row " + std::to_string(i));
    // There is no window in this test, so the geometry that scrolling depends on is filled in by
    // hand.
    list->content = {0, 0, 100, 100};
    list->itemBox = {0, 0, 100, 100};
    list->visibleRows = 10;
    // All thirty items have value 0, so this finds the first one, and nineteen steps from there
    // lead to the twentieth.
    HierListItem* twentieth = FindHierListItemByValue(list.get(), 0, kAnyHierItemKind);
    for (int i = 1; i < 20; ++i) twentieth = twentieth->next;

    ASSERT_TRUE(SelectHierListItem(list.get(), twentieth, ExpandSelected::No, 42));
    EXPECT_EQ(list->selectedRow, 20);
    EXPECT_EQ(list->topRow, 16) << "1 + 20 - 10 / 2";
    list->topRow = 0;  // the user scrolled back
    ASSERT_TRUE(SelectHierListItem(list.get(), twentieth, ExpandSelected::No, 42));
    EXPECT_EQ(list->topRow, 0) << "the same key does not scroll again";
    // This key is never held to be already used, so the list scrolls again where 42 did not.
    ASSERT_TRUE(SelectHierListItem(list.get(), twentieth, ExpandSelected::No, kAlwaysScroll));
    EXPECT_EQ(list->topRow, 16);
}

TEST(HierList, SelectingByValueFallsBackOnASearch) {
    Garden garden;
    // With no item given, the value alone decides: 4 is found at Dogs, inside the closed Animals.
    EXPECT_TRUE(
        SelectHierListItemByValue(garden.get(), 4, kAnyHierItemKind, nullptr, ExpandSelected::No));
    EXPECT_EQ(GetSelectedHierListItem(garden.get()), garden.dogs);
    EXPECT_TRUE(garden.animals->expanded) << "its parent was opened";
    // Lion carries 3 and not 5, so it is passed over and the search finds Plants.
    EXPECT_TRUE(SelectHierListItemByValue(garden.get(), 5, kAnyHierItemKind, garden.lion,
                                          ExpandSelected::No))
        << "the given item does not carry the value";
    EXPECT_EQ(GetSelectedHierListItem(garden.get()), garden.plants);
    // No row lies below Plants, so the selected item itself is the answer and not null.
    EXPECT_EQ(GetHierListItemBelowSelection(garden.get()), garden.plants) << "the last row";
}

TEST(HierList, ClearingEmptiesButKeepsTheListLive) {
    Garden garden;
    garden->selectedRow = 1;
    ClearHierList(garden.get());
    EXPECT_TRUE(IsLiveHierList(garden.get()));
    EXPECT_EQ(garden->firstItem, nullptr);
    EXPECT_EQ(garden->lastItem, nullptr);
    EXPECT_EQ(Rows(garden.get()), "");
    EXPECT_EQ(GetSelectedHierListItem(garden.get()), nullptr);
    // Appending after a clear must start a new chain, which works only because both ends were
    // reset to null.
    AddTop(garden.get(), "again");
    EXPECT_EQ(Rows(garden.get()), "again/0");
}

TEST(HierList, OnlyAPointOnARowHitsIt) {
    OwnedList list;
    for (int i = 1; i <= 3; ++i) AddTop(list.get(), "row " + std::to_string(i));
    UpdateHierListRows(list.get());
    list->content = {20, 0, 120, 100};
    list->rowHeight = 10;
    const struct {
        int16_t v;
        // The content starts at 20 and rows are 10 high, so row 2 covers 30 to 39. Points 19 and
        // 11 are less than a row above the top, where a division rounded towards zero would give
        // the same result as for row 1. Point 50 is inside the content but below the third row.
        int row;
    } cases[] = {{19, -1}, {11, -1}, {20, 1}, {29, 1}, {30, 2}, {49, 3}, {50, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(HierListRowAtPoint(list.get(), Point(c.v, 5), nullptr), c.row) << c.v;
    }
}

}  // namespace
}  // namespace kz::test
