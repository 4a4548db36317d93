// The break point dialog worked by a scripted user: what it stores when accepted, and what a
// cancel leaves.
#include <gtest/gtest.h>

#include <string>

#include "debugger/break_points.h"
#include "debugger/method_locator.h"
#include "debugger/window/break_panes.h"
#include "forms/dialogs/dialog_user.h"
#include "support/desktop_fixture.h"
#include "support/program_resources.h"
#include "support/sample_commands.h"

namespace kz {
namespace {

using namespace test::user;

// Replaces what the front dialog's field holds: the field chosen, all of it selected, the text
// typed over it.
void TypeOver(const char* variable, std::string_view text) {
    // Nothing is typed yet: the click and the keys are queued and played once the dialog is up, so
    // a test must call this before Edit().
    test::ClickDialogObjectWhenShown(variable);
    // The view is copied, not the characters it points to, so the text must outlive the playing of
    // the script. The string literals passed here do.
    Then([text] {
        Shortcut('a');
        Type(text);
    });
}

class BreakDialog : public test::SampleCommandsTest {
protected:
    BreakDialog() {
        test::UseProgramResources();
        ClearDebugLists();
        DefineMethod("Tally", "$a := 1\n$a := 2");
        id_ = AddBreakpoint(tally_, 2, true);
    }
    ~BreakDialog() override { ClearDebugLists(); }

    // Returns what EditBreakpoint reported, true for OK and false for Cancel. The lambda writes a
    // local by reference, which is read as soon as RunInProcess returns.
    bool Edit() {
        bool accepted = false;
        RunInProcess([&] { accepted = EditBreakpoint(id_); });
        return accepted;
    }

    ProjectMethodLocator tally_{1};
    int32_t id_ = 0;
};

TEST_F(BreakDialog, KeepsTheSkipCountWithinItsRangeAndStoresWhatWasAccepted) {
    ASSERT_NE(id_, 0);
    // A count of 5000 lies above the range, and kMaxSkipCount is what gets stored; the remaining
    // skips start from that same value.
    TypeOver("vSkipCount", "5000");
    TypeOver("vCondition", "$a = 2");
    test::ClickDialogObjectWhenShown("bDisabled");
    Then([] { test::SaveScreenshot("break_point_dialog"); });
    test::ClickDialogObjectWhenShown("bOK");
    EXPECT_TRUE(Edit());
    const Breakpoint* point = FindBreakpoint(id_);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->SkipCount(), kMaxSkipCount);
    EXPECT_EQ(point->SkipsRemaining(), kMaxSkipCount);
    EXPECT_TRUE(point->disabled);
    EXPECT_TRUE(point->permanent) << "it stays, as it did";
    EXPECT_EQ(point->GetConditionText(255), "$a = 2");
}

TEST_F(BreakDialog, ACancelLeavesTheConditionAsItWas) {
    ASSERT_NE(id_, 0);
    TypeOver("vCondition", "$a = 2");
    TypeOver("vSkipCount", "7");
    test::ClickDialogObjectWhenShown("bCancel");
    EXPECT_FALSE(Edit());
    const Breakpoint* point = FindBreakpoint(id_);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->GetConditionText(255), "");
    EXPECT_EQ(point->SkipCount(), 0);
    // The list holds one break point, so this id finds none. No clicks are queued for this call,
    // which has to return false without waiting on a dialog.
    EXPECT_FALSE(EditBreakpoint(id_ + 100)) << "no such break point";
}

}  // namespace
}  // namespace kz
