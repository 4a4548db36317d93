// The menu commands on the menus of a process's bar: counting, reading and changing items, the
// bar itself, the last choice and the frame's own menu bar.
#include <gtest/gtest.h>

#include "db/files/menu_bars.h"
#include "platform/toolbox/menus.h"
#include "shell/menus/process_menus.h"
#include "shell/menus/user_menus.h"
#include "shell/processes/process_record.h"
#include "support/application_text.h"
#include "support/language_fixture.h"

namespace kz::test {
namespace {

// Bar 1 holds File (New, Open, Close) and Report (Print); bar 2 holds Tools (Sort).
class MenuCommands : public LanguageTest {
protected:
    // Each outer list entry of the text is one bar and each inner entry one menu. The items name
    // the method Act, so the application carries one of that name.
    MenuCommands() {
        EXPECT_EQ(OpenApplication({{"application.yaml", R"(menu bars:
  - - {title: File, items: [{text: New, method: Act}, {text: Open, method: Act}, {text: Close, method: Act}]}
    - {title: Report, items: [{text: Print, method: Act}]}
  - - {title: Tools, items: [{text: Sort, method: Act}]}
)"},
                                   {"methods/Act.txt", "$0 := 1\n"}}),
                  "");
        toolbox::InitializeMenus();
    }
    // Processes end first, while the menus and the bar table that they work with are still in
    // place.
    ~MenuCommands() override {
        EndAllProcesses();
        ReleaseUserMenus();
        MenuBarTable.clear();
    }

    // Runs the cases in one process whose menu bar is bar 1.
    static void ExpectRunsWithBar(const std::vector<Case>& cases) {
        // All cases share one process and one set of menus, so each case sees what the earlier
        // ones changed and their order matters. A failed ASSERT leaves only this lambda.
        RunInProcess([&] {
            ASSERT_EQ(RunMethod("SetMenuBar(1)"), "undefined");
            ExpectRuns(cases);
            RemoveProcessMenus();
        });
    }
};

TEST_F(MenuCommands, ItemsAreReadAndChangedByMenuAndItemNumber) {
    // Menus and items count from 1. Inserting after item 1 makes "Save" item 2, and deleting item
    // 2 brings "Open..." back there. The style 1+4 is read back as the sum 5. The empty piece in
    // "a;;b" becomes an item too, so Print and three more make 4, with b last.
    ExpectRunsWithBar({
        {"$0 := CountMenus", "2"},
        {"$0 := CountMenuItems(1)", "3"},
        {"$0 := GetMenuTitle(2)", "Report"},
        {"$0 := GetMenuItemText(1; 2)", "Open"},
        {"SetMenuItemText(1; 2; \"Open...\")\n$0 := GetMenuItemText(1; 2)", "Open..."},
        {"CheckMenuItem(1; 1; \"x\")\n$0 := GetMenuItemMark(1; 1)", "x"},
        {"CheckMenuItem(1; 1; \"\")\n$0 := GetMenuItemMark(1; 1)", ""},
        {"SetMenuItemMark(1; 3; 42)\n$0 := GetMenuItemMark(1; 3)", "*"},
        {"SetMenuItemStyle(1; 3; 1+4)\n$0 := GetMenuItemStyle(1; 3)", "5"},
        {"InsertMenuItem(1; 1; \"Save\")\n$0 := GetMenuItemText(1; 2)", "Save"},
        {"DeleteMenuItem(1; 2)\n$0 := GetMenuItemText(1; 2)", "Open..."},
        {"AppendMenuItems(2; \"a;;b\")\n$0 := CountMenuItems(2)", "4"},
        {"$0 := GetMenuItemText(2; 4)", "b"},
    });
}

// File has three items, so 4 is the first number past its end. Item 0 is refused as well, even for
// an insertion, where it might be taken as the place before the first item; the count stays 3.
TEST_F(MenuCommands, NumbersOutsideTheMenusChangeNothingAndAnswerEmpty) {
    ExpectRunsWithBar({
        {"DisableMenuItem(9; 1)\nEnableMenuItem(1; 99)\n$0 := CountMenuItems(9)", "0"},
        {"$0 := GetMenuItemText(1; 4)", ""},
        {"$0 := GetMenuItemText(1; -1)", ""},
        {"$0 := GetMenuTitle(0)", ""},
        {"InsertMenuItem(1; 0; \"Never\")\nDeleteMenuItem(1; 0)\n$0 := CountMenuItems(1)", "3"},
        {"DeleteMenuItem(1; 4)\nSetMenuItemMark(1; 0; 42)\n$0 := CountMenuItems(1)", "3"},
        // A process number that names no live process stands for the running one.
        {"DisableMenuItem(1; 2; 999)\nSetMenuItemText(1; 2; \"Here\"; -3)\n"
         "$0 := GetMenuItemText(1; 2; 999)",
         "Here"},
    });
}

TEST_F(MenuCommands, TheMenuBarMustExist) {
    // Two bars are defined, so 0 and 3 lie just outside the range. Bar 2 replaces bar 1 instead of
    // adding to it, which leaves a single menu.
    ExpectRunsWithBar({
        {"SetMenuBar(3)", Error(SyntaxError::NoSuchMenuBar)},
        {"SetMenuBar(0)", Error(SyntaxError::NoSuchMenuBar)},
        {"SetMenuBar(2)\n$0 := GetMenuTitle(1)", "Tools"},
        {"SetMenuBar(2; *)\n$0 := CountMenus", "1"},
    });
}

TEST_F(MenuCommands, AHiddenMenuBarIsLeftAsItIs) {
    RunInProcess([] {
        ASSERT_EQ(RunMethod("SetMenuBar(1)"), "undefined");
        // The handle is taken while the bar is shown, so the checks can look into the menu itself
        // without going through the commands.
        const MenuHandle file = ProcessMenuAt(1);
        ASSERT_NE(file, nullptr);
        CurrentProcess->menuBarHidden = true;
        EXPECT_EQ(RunMethod("DisableMenuItem(1; 2)\nSetMenuItemText(1; 2; \"Gone\")"), "undefined");
        // Bit n of the flags belongs to item n and is set while the item is enabled; for Open that
        // is bit 2.
        EXPECT_NE((*file)->enableFlags & (1u << 2), 0u);
        EXPECT_EQ(toolbox::GetMenuItemText(file, 2), "Open");
        CurrentProcess->menuBarHidden = false;
        // The same command now works, which shows that the hidden bar held it back before and not
        // a wrong menu or item number.
        EXPECT_EQ(RunMethod("DisableMenuItem(1; 2)"), "undefined");
        EXPECT_EQ((*file)->enableFlags & (1u << 2), 0u);
        RemoveProcessMenus();
    });
}

TEST_F(MenuCommands, TheLastChoiceIsGivenAsMenuAndItem) {
    RunInProcess([] {
        ASSERT_EQ(RunMethod("SetMenuBar(1)"), "undefined");
        const MenuHandle report = ProcessMenuAt(2);
        ASSERT_NE(report, nullptr);
        // The choice is stored with the menu's id, and the answer must name the menu by 2, its
        // place in the bar. The menu fills the upper 16 bits and the item the lower: 2 * 65536 + 1
        // = 131073.
        CurrentProcess->menuChoice = MenuChoice{(*report)->id, 1}.Packed();
        EXPECT_EQ(RunMethod("$0 := ChosenMenuItem"), std::to_string(2 * 65536 + 1));
        // The bar has only two menus, yet a stored 3 and 7 come back as they are, so the answer is
        // not checked against the bar.
        CurrentProcess->menuChoice = MenuChoice{3, 7}.Packed();
        EXPECT_EQ(RunMethod("$0 := ChosenMenuItem"), std::to_string(3 * 65536 + 7));
        RemoveProcessMenus();
    });
}

TEST_F(MenuCommands, APopUpMenuWithoutItemsChoosesNothing) {
    // No bar is set here; the answer 0 stands for no choice.
    ExpectRuns({{"$0 := PopUpMenu(\"\")", "0"}});
}

}  // namespace
}  // namespace kz::test
