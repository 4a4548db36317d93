#include <gtest/gtest.h>

#include <string>

#include "db/files/stored_choice_list.h"
#include "editors/choice_lists/choice_lists.h"
#include "forms/dialogs/dialog_user.h"
#include "support/language_fixture.h"
#include "support/scratch_structure.h"
#include "ui/toolkit/hier/hier_list.h"

namespace kz {
namespace {

// Methods build their lists in process variables; the structure holds the choice lists.
class HierListCommands : public test::LanguageTest {
protected:
    HierListCommands() {
        test::OpenScratchStructure("lists");
        ChoiceListDirectory = {};
        DefineMethod("B", "If ($1)\n$0 := \"True\"\nElse\n$0 := \"False\"\nEndIf");
    }
    ~HierListCommands() override {
        ChoiceListDirectory = {};
        test::CloseScratchStructure();
    }

    // l: Fruit#1 [Apple#2, Pear#3 [Conference#4]], Nuts#5, Herbs#6; k is Fruit's sublist.
    static void BuildFruit() {
        ASSERT_EQ(RunMethod("p := NewList\nAppendListItem(p; \"Conference\"; 4)\n"
                            "k := NewList\nAppendListItem(k; \"Apple\"; 2)\n"
                            "AppendListItem(k; \"Pear\"; 3; p; False)\n"
                            "l := NewList\nAppendListItem(l; \"Fruit\"; 1; k; False)\n"
                            "AppendListItem(l; \"Nuts\"; 5)\nAppendListItem(l; \"Herbs\"; 6)\n"
                            "$0 := CountListItems(l)"),
                  "3");
    }

    // Texts#references of the rows shown.
    static std::string Rows(std::string_view list = "l") {
        const std::string name(list);
        return RunMethod("$t := \"\"\n$r := 0\n$x := \"\"\nFor ($i; 1; CountListItems(" + name +
                         "))\nGetListItem(" + name +
                         "; $i; $r; $x)\n$t := $t + $x + \"#\" + ConvertToText($r) + \" \"\n"
                         "EndFor\n$0 := $t");
    }
};

TEST_F(HierListCommands, ItemsAreReadByRowAndFoundByReference) {
    BuildFruit();
    EXPECT_EQ(Rows(), "Fruit#1 Nuts#5 Herbs#6 ");
    ExpectRuns({
        // The sublist of a row, its expanded flag, and a row outside the list changes nothing.
        {"$r := 0\n$x := \"\"\n$s := 0\n$e := True\nGetListItem(l; 1; $r; $x; $s; $e)\n"
         "$0 := B($s = k) + B($e)",
         "TrueFalse"},
        {"$r := 7\nGetListItem(l; 4; $r)\nGetListItem(l; 0; $r)\n$0 := $r", "7"},
        {"$0 := ListItemParent(l; 4) * 10 + ListItemParent(l; 2) + ListItemParent(l; 5)", "31"},
        {"$0 := ListItemParent(l; 99)", "0"},
        // A hidden item is shown to learn its row; the selection stays where it was.
        {"SelectListItem(l; 3)\n$0 := ListItemPosition(l; 4) * 10 + SelectedListItem(l)", "46"},
        {"$0 := ListItemPosition(l; 99)", "0"},
    });
    EXPECT_EQ(Rows(), "Fruit#1 Apple#2 Pear#3 Conference#4 Nuts#5 Herbs#6 ");
    ExpectRuns({
        {"SelectListItemByRef(l; 5)\n$0 := SelectedListItem(l)", "5"},
        // A row beyond the list is stored as it is.
        {"SelectListItem(l; 40)\n$0 := SelectedListItem(l)", "40"},
        {"$0 := B(IsAList(l)) + B(IsAList(0)) + "
         "B(IsAList(l + 1))",
         "TrueFalseFalse"},
    });
}

TEST_F(HierListCommands, ItemsAreChangedInsertedAndDeleted) {
    BuildFruit();
    ExpectRuns({
        // Reference 0 is the last item, the option marker the selected one.
        {"SetListItem(l; 0; \"Spices\"; 60)\nSelectListItem(l; 1)\n"
         "InsertListItem(l; *; \"Grain\"; 7)\nInsertListItem(l; 5; \"Seeds\"; 8)\n$0 := 1",
         "1"},
    });
    EXPECT_EQ(Rows(), "Grain#7 Fruit#1 Seeds#8 Nuts#5 Spices#60 ");
    ExpectRuns({
        {"DeleteListItem(l; 0)\nSelectListItem(l; 1)\nDeleteListItem(l; *)\n$0 := 1", "1"},
        // Nothing happens to an item that no reference finds.
        {"SetListItem(l; 99; \"lost\"; 9)\nDeleteListItem(l; 99)\n"
         "InsertListItem(l; 99; \"lost\"; 9)\n$0 := CountListItems(l)",
         "3"},
    });
    EXPECT_EQ(Rows(), "Fruit#1 Seeds#8 Nuts#5 ");

    // -1 keeps the sublist, 0 lets go of it and it lives on; a list hangs where it is asked to.
    ExpectRuns({
        {"SetListItem(l; 1; \"Fruits\"; 1; -1)\n$r := 0\n$x := \"\"\n$s := 0\n"
         "GetListItem(l; 1; $r; $x; $s)\n$0 := $x + B($s = k)",
         "FruitsTrue"},
        {"SetListItem(l; 1; \"Fruits\"; 1; 0)\n$0 := B(IsAList(k)) + "
         "ConvertToText(ListItemPosition(l; 2))",
         "True0"},
        {"SetListItem(l; 5; \"Nuts\"; 5; k; True)\n$0 := ListItemPosition(l; 4)", "6"},
    });
    EXPECT_EQ(Rows(), "Fruits#1 Seeds#8 Nuts#5 Apple#2 Pear#3 Conference#4 ");
}

TEST_F(HierListCommands, ListsHungBelowAnItemLiveOrGoWithIt) {
    BuildFruit();
    // Without a third parameter the item goes and the lists below it stay.
    EXPECT_EQ(RunMethod("DeleteListItem(l; 1)\n$0 := B(IsAList(k)) + "
                        "B(IsAList(p)) + ConvertToText(CountListItems(k))"),
              "TrueTrue2");
    ExpectRuns({
        {"AppendListItem(l; \"Fruit\"; 1; k)\nDeleteListItem(l; 1; *)\n"
         "$0 := B(IsAList(k)) + B(IsAList(p))",
         "FalseFalse"},
    });

    BuildFruit();
    EXPECT_EQ(RunMethod("ClearList(l; *)\n$0 := B(IsAList(l)) + "
                        "B(IsAList(k)) + B(IsAList(p))"),
              "FalseTrueTrue");
    BuildFruit();
    EXPECT_EQ(RunMethod("ClearList(l)\n$0 := B(IsAList(k)) + B(IsAList(p))"), "FalseFalse");

    // A sublist that is cleared on its own leaves its item without children.
    BuildFruit();
    EXPECT_EQ(RunMethod("ClearList(p)\nq := NewList\n$0 := ListItemPosition(l; 4)"), "0");
    EXPECT_EQ(Rows(), "Fruit#1 Nuts#5 Herbs#6 ");
    EXPECT_EQ(RunMethod("SelectListItemByRef(l; 3)\n$0 := CountListItems(l)"), "5");
}

// No list may be hung under itself, directly or below, nor in two places, and no number that the
// chain of live lists does not confirm is taken for a list; the list is left as it was.
TEST_F(HierListCommands, UnconfirmedListsAndCyclesAreRefused) {
    BuildFruit();
    ASSERT_EQ(RunMethod("gone := NewList\nClearList(gone)\nother := NewList\n$0 := 1"), "1");
    const std::string refused = Error(SyntaxError::NoSuchList);
    const char* const calls[] = {
        "CountListItems(gone)",
        "AppendListItem(gone; \"x\"; 1)",
        "SetListItem(0; 1; \"x\"; 1)",
        "ClearList(12345)",
        "$x := SelectedListItem(-1)",
        "SortList(gone)",
        "$x := CopyList(gone)",
        "SaveList(gone; \"Stale\")",
        "AppendListItem(l; \"x\"; 9; gone)",
        "AppendListItem(l; \"x\"; 9; 12345)",
        "AppendListItem(l; \"x\"; 9; l)",
        "AppendListItem(p; \"x\"; 9; l)",
        "AppendListItem(k; \"x\"; 9; l)",
        "AppendListItem(other; \"x\"; 9; p)",
        "SetListItem(l; 5; \"Nuts\"; 5; l)",
        "SetListItem(p; 4; \"Conference\"; 4; k)",
        "SetListItem(l; 5; \"Nuts\"; 5; gone)",
        "InsertListItem(p; 4; \"x\"; 9; l)",
        "InsertListItem(l; 1; \"x\"; 9; gone)",
        "ListToArray(gone; t)",
        "ArrayToList(t; gone)",
    };
    ASSERT_EQ(RunMethod("DeclareTextArray(t; 1)\nt{1} := \"kept\"\n$0 := 1"), "1");
    for (const char* call : calls) EXPECT_EQ(RunMethod(call), refused) << call;
    EXPECT_EQ(Rows(), "Fruit#1 Nuts#5 Herbs#6 ");
    EXPECT_EQ(RunMethod("SelectListItemByRef(l; 4)\n$0 := CountListItems(l)"), "6");
    EXPECT_EQ(Rows(), "Fruit#1 Apple#2 Pear#3 Conference#4 Nuts#5 Herbs#6 ");
    EXPECT_EQ(RunMethod("$0 := t{1} + ConvertToText(CountListItems(other))"), "kept0");
    // 0 offers no sublist at all.
    EXPECT_EQ(RunMethod("AppendListItem(other; \"x\"; 9; 0)\n$0 := CountListItems(other)"), "1");
}

TEST_F(HierListCommands, AppearanceAndItemProperties) {
    const struct {
        const char* call;
        const char* expected;  // appearance, icon, line height
    } cases[] = {
        {"SetListProperties(l; 1)", "1 140 0"},       {"SetListProperties(l; 2)", "2 138 0"},
        {"SetListProperties(l; 3; 0; 20)", "3 0 20"}, {"SetListProperties(l; 2; 777)", "2 777 0"},
        {"SetListProperties(l; 0)", "2 138 0"},
    };
    for (const auto& [call, expected] : cases) {
        EXPECT_EQ(RunMethod(std::string("l := NewList\n") + call +
                            "\n$a := 0\n$i := 0\n$h := 0\nGetListProperties(l; $a; $i; $h)\n"
                            "$0 := ConvertToText($a) + \" \" + ConvertToText($i) + \" \" + "
                            "ConvertToText($h)"),
                  expected)
            << call;
    }
    EXPECT_EQ(RunMethod("l := NewList\nAppendListItem(l; \"a\"; 1)\n"
                        "SetListItemProperties(l; 1; False; 3; 1200)\n$e := True\n$s := 0\n"
                        "$i := 0\nGetListItemProperties(l; 1; $e; $s; $i)\n$0 := B($e) "
                        "+ \" \" + ConvertToText($s) + \" \" + ConvertToText($i)"),
              "False 3 1200");
    // New items are enterable.
    EXPECT_EQ(RunMethod("AppendListItem(l; \"b\"; 2)\n$e := False\n"
                        "GetListItemProperties(l; 2; $e)\n$0 := $e"),
              "True");
}

TEST_F(HierListCommands, SortingAndCopyingKeepEveryLevel) {
    BuildFruit();
    EXPECT_EQ(RunMethod("AppendListItem(k; \"Apricot\"; 7)\nSortList(l; <)\nc := CopyList(l)\n"
                        "SortList(l)\nSelectListItemByRef(c; 4)\nSelectListItemByRef(l; 4)\n"
                        "$0 := B(c # l)"),
              "True");
    EXPECT_EQ(Rows("l"), "Fruit#1 Apple#2 Apricot#7 Pear#3 Conference#4 Herbs#6 Nuts#5 ");
    EXPECT_EQ(Rows("c"), "Nuts#5 Herbs#6 Fruit#1 Pear#3 Conference#4 Apricot#7 Apple#2 ");
}

TEST_F(HierListCommands, ArraysAndChoiceLists) {
    BuildFruit();
    // Only the top level goes into the arrays.
    EXPECT_EQ(RunMethod("DeclareTextArray(t; 0)\nDeclareLongintArray(n; 0)\nListToArray(l; t; n)\n"
                        "$0 := ConvertToText(CountArrayElements(t)) + t{1} + t{3} + "
                        "ConvertToText(n{2})"),
              "3FruitHerbs5");
    // References come from the number array, else from the element numbers.
    EXPECT_EQ(RunMethod("n{1} := 70\nArrayToList(t; l; n)\n$0 := OK"), "1");
    EXPECT_EQ(Rows(), "Fruit#70 Nuts#5 Herbs#6 ");
    EXPECT_EQ(RunMethod("ArrayToList(t; l)\n$0 := OK"), "1");
    EXPECT_EQ(Rows(), "Fruit#1 Nuts#2 Herbs#3 ");

    // A choice list named by text is written and read back.
    EXPECT_EQ(RunMethod("ArrayToList(t; \"Shelves\")\n$0 := OK"), "1");
    EXPECT_EQ(RunMethod("DeclareTextArray(u; 0)\nListToArray(\"Shelves\"; u)\n"
                        "$0 := u{1} + u{2} + u{3}"),
              "FruitNutsHerbs");
    EXPECT_EQ(RunMethod("s := LoadList(\"Shelves\")\n$0 := CountListItems(s)"), "3");
    // Clearing l freed the lists that its items held.
    EXPECT_EQ(RunMethod("$0 := B(IsAList(k))"), "False");
    EXPECT_EQ(RunMethod("k := NewList\nAppendListItem(k; \"Apple\"; 2)\nSaveList(k; \"Kinds\")\n"
                        "m := LoadList(\"Kinds\")\n$0 := B(m # k)"),
              "True");
    EXPECT_EQ(Rows("m"), "Apple#2 ");
    EXPECT_EQ(RunMethod("$0 := LoadList(\"Nothing\")"), "0");
    EXPECT_NE(FindChoiceListIdByName("Kinds"), -1);
}

// A choice list that its dialog shows is not written beneath it.
TEST_F(HierListCommands, AChoiceListShownInItsDialogIsNotReplaced) {
    const char* const store =
        "DeclareTextArray($t; 1)\n$t{1} := \"Elm\"\nArrayToList($t; \"Trees\")\n$0 := OK";
    ASSERT_EQ(RunMethod(store), "1");
    const int16_t id = FindChoiceListIdByName("Trees");
    std::string whileShown;
    test::user::Then([&] { whileShown = RunMethod(store); });
    test::ClickDialogObjectWhenShown("bCancel");
    PString255 chosen;
    RunInProcess([&] { EXPECT_FALSE(ChooseFromChoiceList(id, chosen)); });
    EXPECT_EQ(whileShown, Error(-9957));
    EXPECT_EQ(RunMethod(store), "1");
}

}  // namespace
}  // namespace kz
