// The tool bars dialog on a real display: message 33 from the tool bar opens it, its check list
// lives in the form's plug-in area, a click flips a check, OK hides the rows left unchecked, and
// Cancel leaves every row as it was.
#include <string>

#include "support/virtual_display.h"

namespace kz::test {
namespace {

class ToolBarsDialogOnScreen : public VirtualDisplayTest {
protected:
    void SetUp() override {
        VirtualDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        StartProgram("toolbars_trial");
        open = PointAfter(trial->WaitForLine("item open "), 2);
        ASSERT_EQ(trial->WaitForLine("rows "), "rows 1 1 1") << trial->Transcript();
        ASSERT_FALSE(trial->WaitForLine("ready").empty()) << trial->Transcript();
        FindHostWindow("KZ");
    }

    // Opens the dialog and learns where its rows and buttons are.
    void OpenDialog() {
        Click(open);
        Expect("dialog shown");
        for (int row = 1; row <= 3; ++row) {
            const std::string number = std::to_string(row);
            check[row] = PointAfter(trial->WaitForLine("item check-" + number + " "), 2);
            name[row] = PointAfter(trial->WaitForLine("item name-" + number + " "), 2);
        }
        ok = PointAfter(trial->WaitForLine("item ok "), 2);
        cancel = PointAfter(trial->WaitForLine("item cancel "), 2);
    }

    Point open, ok, cancel;
    Point check[4], name[4];
};

TEST_F(ToolBarsDialogOnScreen, ClicksChooseTheRowsAndOnlyOKAppliesThem) {
    OpenDialog();
    Expect("checks 1 1 1");
    Screenshot("toolbars_dialog_shown");

    Click(check[3]);
    Expect("checks 1 1 0");
    Click(name[1]);
    const std::string flipped = Screenshot("toolbars_dialog_flipped");
    EXPECT_NE(PixelOf(flipped, check[3]), PixelOf(flipped, check[2]))
        << "the unchecked box looks unlike the checked one";
    Click(ok);
    Expect("dialog gone");
    Expect("rows 1 1 0");
    Screenshot("toolbars_row_hidden");

    // The list starts from the rows as they are now; what Cancel ends changes nothing.
    OpenDialog();
    Expect("checks 1 1 0");
    Click(check[2]);
    Expect("checks 1 0 0");
    Screenshot("toolbars_dialog_before_cancel");
    Click(cancel);
    Expect("dialog gone");
    // The program ends now, and the display with it.
    Expect("rows 1 1 0");
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

// The list is the palette's focus from the start: a click selects a row, the space bar flips it.
TEST_F(ToolBarsDialogOnScreen, TheSpaceBarFlipsTheCurrentRow) {
    OpenDialog();
    Expect("checks 1 1 1");
    Click(name[2]);
    Keys("space");
    Expect("checks 1 0 1");
    Keys("space");
    Expect("checks 1 1 1");
    Click(cancel);
    Expect("dialog gone");
}

// The form draws its page offscreen and copies it to the window afterwards; the palette draws its
// update there too, so its list shows at once. The first row's check box, checked, looks as it
// does after a change back.
TEST_F(ToolBarsDialogOnScreen, TheListShowsAtOnce) {
    OpenDialog();
    Expect("checks 1 1 1");
    const std::string first = Screenshot("toolbars_dialog_first_look");
    Click(check[1]);
    Expect("checks 0 1 1");
    Click(check[1]);
    Expect("checks 1 1 1");
    const std::string again = Screenshot("toolbars_dialog_checked_again");
    EXPECT_EQ(PixelOf(first, check[1]), PixelOf(again, check[1])) << "the check box shows at once";
    // A chosen row is marked, so the row's name is looked at in the first picture alone: on the
    // list's ground, not the dialog's.
    EXPECT_EQ(PixelOf(first, name[1]), "FFFFFF") << "the row shows at once";
    Click(cancel);
    Expect("dialog gone");
}

}  // namespace
}  // namespace kz::test
