// The alert, confirmation and request commands, answered by a scripted user on the screen in
// memory, and by nobody.
#include <gtest/gtest.h>

#include <string>

#include "forms/dialogs/dialog_context.h"
#include "forms/dialogs/dialog_objects.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "forms/form_object.h"
#include "forms/runtime/form_application.h"
#include "forms/runtime/windows/form_window.h"
#include "language/runtime/methods.h"
#include "platform/toolbox/windows.h"
#include "support/desktop_fixture.h"
#include "support/language_fixture.h"

namespace kz::test {
namespace {

// User steps are queued first and are carried out while the method waits in its dialog. A step
// must therefore look up the dialog when it runs, since none exists when it is queued.
class AlertCommands : public LanguageTest {
protected:
    // Runs the method in a process, as a command that waits for the user must.
    static std::string RunAsked(std::string_view source) {
        // The result leaves the process through this captured local, so it is read only after
        // RunInProcess returns.
        std::string result;
        RunInProcess([&] { result = RunMethod(source); });
        return result;
    }

    // While the front dialog is up: the text of its variable, and the title of a button.
    static DialogContext& FrontDialog() {
        // Meant for use inside a user step, while a dialog is the front window.
        DialogContext* dialog = DialogOfWindow(toolbox::FrontWindow());
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
    // The variable gives only a rectangle, so the title is found by walking the page's linked
    // objects for an active one with exactly that rectangle. Moving or resizing one without the
    // other would give "none".
    static std::string ButtonTitle(DialogContext& dialog, const char* variable) {
        const Rect rect = GetDialogVariableObjectRect(dialog, variable);
        for (Handle object = dialog.formWindow->pageObjects; object != nullptr;
             object = ObjectOf(object).next) {
            if (ObjectOf(object).kind == FormObjectKind::Active && ObjectOf(object).rect == rect) {
                return ObjectAs<ActiveObject>(object).format.ToString();
            }
        }
        return "none";
    }

    static void ClickButton(const char* variable) {
        user::Then([variable] {
            DialogContext& dialog = FrontDialog();
            const Rect button = GetDialogVariableObjectRect(dialog, variable);
            // Object rectangles are relative to the window's content, while clicks are in screen
            // coordinates, so the content's corner is added.
            const Point origin = dialog.formWindow->window->contentRegion.Bounds().TopLeft();
            user::Click(origin + button.Center());
        });
    }
};

TEST_F(AlertCommands, AConfirmationSetsOKByTheButtonChosenAndShowsTheMethodsTitles) {
    std::string titles;
    // This step has to be queued before the click, because the click closes the dialog whose texts
    // it reads.
    user::Then([&] {
        DialogContext& dialog = FrontDialog();
        titles = GetDialogVariableString(dialog, "mess0").ToString() + "|" +
                 ButtonTitle(dialog, "bOK") + "|" + ButtonTitle(dialog, "bCancel");
    });
    ClickButton("bOK");
    // OK starts at 7, so the 1 read afterwards must come from the button.
    EXPECT_EQ(RunAsked("OK := 7\nRunConfirmDialog(\"Delete it?\"; \"Delete\"; \"Keep\")\n$0 := OK"),
              "1");
    EXPECT_EQ(titles, "Delete it?|Delete|Keep");
    ClickButton("bCancel");
    EXPECT_EQ(RunAsked("RunConfirmDialog(\"Delete it?\")\n$0 := OK"), "0");
    // Both dialogs have removed their windows, whichever button closed them.
    EXPECT_EQ(toolbox::GetWindowList(), nullptr);
}

TEST_F(AlertCommands, ARequestTakesTheTypedAnswerOrNothingWhenCancelled) {
    constexpr const char* kAsk =
        "$0 := RunRequestDialog(\"City?\"; \"Paris\")+\"/\"+ConvertToText(OK)";
    std::string shown;
    user::Then([&] {
        DialogContext& dialog = FrontDialog();
        shown = GetDialogVariableString(dialog, "mess0").ToString() + "|" +
                GetDialogVariableString(dialog, "Ent0").ToString();
        SaveScreenshot("request_dialog");
    });
    // The answer field is the first to enter, with its default answer selected.
    user::Type("Rome\n");
    // Typing replaced the selected default "Paris", and the return key accepted the answer, so OK
    // is 1.
    EXPECT_EQ(RunAsked(kAsk), "Rome/1");
    EXPECT_EQ(shown, "City?|Paris");

    // A click past the end of the text puts the caret there.
    user::Then([] {
        DialogContext& dialog = FrontDialog();
        const Rect field = GetDialogVariableObjectRect(dialog, "Ent0");
        const Point origin = dialog.formWindow->window->contentRegion.Bounds().TopLeft();
        // The click lands 4 pixels inside the right edge of the field. It also drops the
        // selection, so "ian" is added to "Paris" instead of replacing it.
        user::Click(origin + Point{field.Center().v, field.right - 4});
        user::Type("ian");
    });
    ClickButton("bOK");
    EXPECT_EQ(RunAsked(kAsk), "Parisian/1");

    user::Type("Rome");
    ClickButton("bCancel");
    // Cancelling discards what was typed as well as the default, leaving only "/" and OK 0.
    EXPECT_EQ(RunAsked(kAsk), "/0");
}

TEST_F(AlertCommands, AnAlertShowsTheFirst255CharactersAndWaitsForItsButton) {
    std::string message;
    user::Then([&] { message = GetDialogVariableString(FrontDialog(), "mess0").ToString(); });
    ClickButton("bOK");
    // The two literals join to 300 characters, of which the dialog shows 255. Assigning `$0` after
    // the alert proves that the method carried on once the button was clicked.
    EXPECT_EQ(RunAsked("Alert(\"" + std::string(150, 'x') + "\" + \"" + std::string(150, 'x') +
                       "\")\n$0 := 1"),
              "1");
    EXPECT_EQ(message, std::string(255, 'x'));
}

TEST_F(AlertCommands, WithNobodyToAnswerQuestionsAreAnsweredNo) {
    // These methods run directly, with no user steps queued. The request does not fall back on its
    // default "Ann": the result "0" is an empty answer followed by OK. The alert returns at once,
    // and the method goes on to give 2.
    ExpectRuns({
        {"RunConfirmDialog(\"Sure?\")\n$0 := OK", "0"},
        {"$0 := RunRequestDialog(\"Name?\"; \"Ann\")+ConvertToText(OK)", "0"},
        {"Alert(\"Done.\")\n$0 := 2", "2"},
    });
}

// The same messages among the windows of a desktop, where each window has its layer.
class MessagesOnTheDesktop : public FormApplicationTest {
protected:
    // The files must be written before they are compiled, and the application opened before the
    // desktop is attached. A failed assertion here keeps the test body from running.
    void SetUp() override {
        WriteApplication(
            {{"application.yaml",
              "tables:\n  - name: Notes\n    fields:\n      - {name: Text, type: alpha}\n"},
             {"methods/Warn.txt", "Alert(\"Saved\")\n"},
             {"methods/WarnOverADialog.txt",
              "$window := OpenProcessWindow(100; 100; 400; 300; 5)\nAlert(\"Saved\")\n"}});
        ASSERT_EQ(CompileAndOpen(), "");
        AttachDesktop();
    }
};

TEST_F(MessagesOnTheDesktop, AMessageMayBeMovedUnlessAModalWindowIsInFront) {
    constexpr int16_t kFixedDialogKind = 9;
    const struct {
        const char* method;
        bool fixed;
    } cases[] = {{"Warn", false}, {"WarnOverADialog", true}};
    // `Warn` raises its alert with no window opened first, while `WarnOverADialog` opens one of
    // kind 5 beforehand. Only the second alert should have the fixed kind, 9.
    for (const auto& [method, fixed] : cases) {
        int16_t kind = 0;
        user::Then([&] {
            const FormWindow* alert = FindFormWindowOf(toolbox::FrontWindow());
            // A failed assertion leaves only this lambda, so the return key queued below is still
            // typed.
            ASSERT_NE(alert, nullptr) << method;
            kind = alert->window->kind;
        });
        // The return key presses the alert's button; without it the process would keep waiting and
        // never end.
        user::Type("\n");
        const ProcessNumber process =
            StartWindowedProcess([method] { EXPECT_TRUE(RunProjectMethodByName(method)); });
        RunUntilEnded(process);
        // The kind was copied while the alert was up, as its window is gone by now.
        EXPECT_EQ(kind == kFixedDialogKind, fixed) << method << ": " << kind;
    }
}

}  // namespace
}  // namespace kz::test
