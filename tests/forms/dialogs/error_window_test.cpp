// An error in a method is shown in the error window while a user can answer, and on standard
// error when none can.
#include <gtest/gtest.h>

#include <string>

#include "dialog_user.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "language/code/tokenizer.h"
#include "language/code/vocabulary.h"
#include "language/errors.h"
#include "language/process_hooks.h"
#include "language/runtime/methods.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_record.h"
#include "support/engine_fixture.h"
#include "support/program_resources.h"

namespace kz::test {
namespace {

// Runs a method that fails and checks where its error is reported: in a dialog when a scripted
// user is there to dismiss it, on standard error when there is no user or when the process serves
// a browser. RunFailingMethod runs the same method each time, so the tests differ only in the
// input scripted beforehand and in the web flag. Each test captures standard error around the run
// and checks that no window is left.
class ErrorWindow : public EngineTest {
protected:
    ErrorWindow() {
        UseProgramResources();
        LoadLanguageResources();
    }
    ~ErrorWindow() override { ReleaseLanguageGlobals(); }

    // Runs a method whose second line divides by zero.
    static void RunFailingMethod(bool web = false) {
        RunInProcess([web] {
            CurrentProcess->isWebProcess = web;
            // A return separates the lines. The division stands on the second one and the method
            // runs as number 7, which gives the place "#7:2".
            const TokenizedMethod method = TokenizeMethod("$x := 1\r$y := $x / 0\r$z := 2");
            ASSERT_FALSE(method.error.has_value());
            (void)ExecuteMethod(method.code, 7);
            EXPECT_EQ(ErrorVariable, 43) << "the error stays the method's";
            ErrorVariable = 0;
            CurrentProcess->isWebProcess = false;
        });
    }
};

TEST_F(ErrorWindow, WithoutAUserTheErrorGoesToStandardError) {
    testing::internal::CaptureStderr();
    RunFailingMethod();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "#7:2: error 43: Division by zero. (/)\n    $y := $x / 0\n");
    EXPECT_EQ(toolbox::GetWindowList(), nullptr);
}

TEST_F(ErrorWindow, ShowsTheMessageThePlaceAndTheLineUntilDismissed) {
    std::string shown[3];
    // Runs while the error window waits for its answer. The texts are copied out here because the
    // dialog is gone once RunFailingMethod returns.
    user::Then([&] {
        DialogContext* dialog = DialogOfWindow(toolbox::FrontWindow());
        ASSERT_NE(dialog, nullptr);
        // mess0 to mess2 hold the message, the place and the failing line, the same three parts
        // that standard error would get.
        for (int n = 0; n < 3; ++n) {
            shown[n] = GetDialogVariableString(*dialog, "mess" + std::to_string(n)).ToString();
        }
        user::Click(CentreOfDialogObject("bOK"));
    });
    testing::internal::CaptureStderr();
    RunFailingMethod();
    // An error shown in the window is not written a second time.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(shown[0], "error 43: Division by zero. (/)");
    EXPECT_EQ(shown[1], "#7:2");
    EXPECT_EQ(shown[2], "$y := $x / 0");
    EXPECT_EQ(toolbox::GetWindowList(), nullptr);
}

TEST_F(ErrorWindow, AProcessThatServesABrowserShowsNoWindow) {
    user::Type("\r");  // a user who could dismiss a window
    testing::internal::CaptureStderr();
    RunFailingMethod(true);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "#7:2: error 43: Division by zero. (/)\n    $y := $x / 0\n");
    EXPECT_EQ(toolbox::GetWindowList(), nullptr);
}

}  // namespace
}  // namespace kz::test
