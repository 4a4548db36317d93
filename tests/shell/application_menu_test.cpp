// The application menu's About item: the database's own method when it names one, else the
// program's About box listing the tables.
#include "shell/menus/application_menu.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "db/engine/records/record_locks.h"
#include "db/engine/records/record_stack.h"
#include "editors/about_box.h"
#include "forms/dialogs/dialog_context.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "forms/runtime/windows/form_window.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/windows.h"
#include "support/application_text.h"
#include "support/desktop_fixture.h"
#include "support/language_fixture.h"
#include "ui/toolkit/hier/hier_list.h"

namespace kz::test {
namespace {

// Item 1 of the application menu is About. The last test sends item 4 of the same menu, which
// belongs to a desk accessory.
constexpr MenuChoice kAboutChoice{kApplicationMenuId, 1};

// The two tables are opened for every test: the About box lists them, and the tests of an About
// method save records in the first.
class ApplicationMenu : public LanguageTest {
protected:
    ApplicationMenu() {
        EXPECT_EQ(OpenTables(R"(  - {name: Customers, fields: [{name: Name, type: alpha}]}
  - {name: Orders, fields: [{name: Total, type: real}]}
)"),
                  "");
    }
    // AboutMethodName is a global that outlives the fixture. A name left in it would make the next
    // test's About choice run a method instead of opening the box.
    ~ApplicationMenu() override { AboutMethodName.Clear(); }

    static int CountWindows() {
        int count = 0;
        for (WindowPtr window = toolbox::GetWindowList(); window != nullptr;
             window = window->next) {
            ++count;
        }
        return count;
    }

    // Queues the click rather than making it, because the dialog exists only once the menu choice
    // that follows has opened it. The button's rectangle is relative to the window's content, so
    // the content's top left corner is added to get a point on the screen.
    static void ClickOKOfFrontDialog() {
        user::Then([] {
            DialogContext* dialog = DialogOfWindow(toolbox::FrontWindow());
            ASSERT_NE(dialog, nullptr);
            const Rect button = GetDialogVariableObjectRect(*dialog, "bOK");
            user::Click(dialog->formWindow->window->contentRegion.Bounds().TopLeft() +
                        button.Center());
        });
    }
};

// All three user steps are queued before the choice is made and are served while the box is open:
// one reads the list and chooses About again, one looks at the pixels, and the last clicks OK.
// Without that last step nothing would close the box and let the process finish.
TEST_F(ApplicationMenu, TheAboutBoxListsTheTablesAndOpensOnlyOnce) {
    std::string tables;
    int windowsWhileShown = 0;
    bool chosenAgainServed = false;
    user::Then([&] {
        DialogContext* dialog = DialogOfWindow(toolbox::FrontWindow());
        ASSERT_NE(dialog, nullptr);
        HierList* list = HierListFromReference(GetDialogVariableLong(*dialog, "List1"));
        ASSERT_NE(list, nullptr);
        for (HierListItem* item = list->firstItem; item != nullptr; item = item->next) {
            tables += item->text.ToString() + ";";
        }
        EXPECT_EQ(list->rowHeight, 16);
        // Counted before the second choice, so that another box would show as 2 against 1.
        windowsWhileShown = CountWindows();
        chosenAgainServed = HandleAppMenuChoice(kAboutChoice);
        EXPECT_EQ(CountWindows(), windowsWhileShown) << "a second About box";
    });
    // Each table's row shows its name: there is ink in the rows that hold one, none below them.
    std::vector<size_t> coloursOfRows;
    user::Then([&] {
        DialogContext* dialog = DialogOfWindow(toolbox::FrontWindow());
        ASSERT_NE(dialog, nullptr);
        const Point origin = dialog->formWindow->window->contentRegion.Bounds().TopLeft();
        // The list's rectangle is relative to the content too, while the captured image is in
        // screen coordinates.
        const Rect list = GetDialogVariableObjectRect(*dialog, "List1").Moved(origin.h, origin.v);
        const Image screen = CaptureScreen();
        // The strip of the scroll bar is left out, since its own colours would make an empty row
        // look filled.
        constexpr int kScrollBar = 16;
        // Row 2 starts 33 pixels below the list's top, under the rows of the two tables. The one
        // pixel added at the top and at the left keeps the list's edge out of the count.
        for (int row = 0; row < 3; ++row) {
            std::set<Color> colours;
            const int top = list.top + 1 + row * 16;
            for (int v = top; v < top + 16; ++v)
                for (int h = list.left + 1; h < list.right - kScrollBar; ++h)
                    colours.insert(screen.ColorAt({v, h}));
            coloursOfRows.push_back(colours.size());
        }
        SaveScreenshot("about_box");
    });
    ClickOKOfFrontDialog();
    bool served = false;
    RunInProcess([&] { served = HandleAppMenuChoice(kAboutChoice); });
    EXPECT_TRUE(served);
    EXPECT_TRUE(chosenAgainServed);
    EXPECT_EQ(tables, "Customers;Orders;");
    // The rows are indexed next, and the vector is empty if the step that fills it gave up early.
    ASSERT_EQ(coloursOfRows.size(), 3u);
    EXPECT_GT(coloursOfRows[0], 1u) << "the first table's row";
    EXPECT_GT(coloursOfRows[1], 1u) << "the second table's row";
    EXPECT_EQ(coloursOfRows[2], 1u) << "the empty space below the rows";
    EXPECT_EQ(windowsWhileShown, 1);
    EXPECT_EQ(toolbox::GetWindowList(), nullptr);
    EXPECT_FALSE(IsAboutShowing());
}

// The method adds 1 to vShown, which starts at 0, so a final 1 proves that it ran exactly once. A
// vWindow other than 0 shows that its window did open, although none is left when the choice
// returns.
TEST_F(ApplicationMenu, TheDatabasesAboutMethodRunsInsteadOfTheBox) {
    DefineMethod("Credits", "vShown := vShown + 1\nvWindow := OpenProcessWindow(10; 10; 200; 100)");
    AboutMethodName = "Credits";
    RunInProcess([] {
        SetProcessVariableValue("vShown", OwnedValue::OfReal(0));
        EXPECT_TRUE(HandleAppMenuChoice(kAboutChoice));
        EXPECT_EQ(toolbox::GetWindowList(), nullptr) << "no box, and the method's window is closed";
        EXPECT_NE(Show(GetProcessVariableValue("vWindow")), "0");
        EXPECT_EQ(Show(GetProcessVariableValue("vShown")), "1");
    });
}

// A method that saves a new customer of that name, pushes it, and goes on with another new one.
std::string SaveAndPush(std::string_view name) {
    return "CreateRecord([Customers])\n[Customers]Name := \"" + std::string(name) +
           "\"\nSaveRecord([Customers])\nPushRecord([Customers])\nCreateRecord([Customers])\n";
}

// Ada is saved first and is record 0 of table 1; Bea is record 1. The depths are given per table,
// so {1, 0} means that one pushed record remains for Customers, which is Ada's, and none for
// Orders.
TEST_F(ApplicationMenu, TheAboutMethodsPushedRecordsGoAndThoseOfTheMethodBeforeItStay) {
    DefineMethod("Credits", SaveAndPush("Bea"));
    AboutMethodName = "Credits";
    RunInProcess([] {
        RunMethod(SaveAndPush("Ada"));
        EXPECT_TRUE(HandleAppMenuChoice(kAboutChoice));
        EXPECT_EQ(PushedRecordDepths(), (std::vector<size_t>{1, 0}));
        EXPECT_TRUE(HoldsRecordLock(0, 1)) << "Ada, pushed before, keeps her lock";
        EXPECT_FALSE(HoldsRecordLock(1, 1)) << "Bea, pushed by the About method, is let go";
    });
}

// False tells the caller to handle the choice itself. Items of the application menu are claimed
// even when they are not About.
TEST_F(ApplicationMenu, OtherMenusAreLeftToTheCaller) {
    EXPECT_FALSE(HandleAppMenuChoice({2, 1}));
    EXPECT_FALSE(HandleAppMenuChoice({2500, 3}));
    EXPECT_TRUE(HandleAppMenuChoice({kApplicationMenuId, 4})) << "a desk accessory's item";
}

}  // namespace
}  // namespace kz::test
