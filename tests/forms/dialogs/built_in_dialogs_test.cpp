// The program's own dialogs, run as their callers run them: each opens by name, shows what it was
// given and ends by its buttons; the log-in dialogs let in only the right password.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "db/files/structure.h"
#include "editors/users/current_user.h"
#include "editors/users/login.h"
#include "forms/dialogs/dialog_context.h"
#include "forms/dialogs/dialog_objects.h"
#include "forms/dialogs/dialog_user.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "forms/nodes/form_document.h"
#include "forms/runtime/windows/form_window.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/windows.h"
#include "support/desktop_fixture.h"
#include "support/engine_fixture.h"
#include "support/program_resources.h"
#include "support/sample_users.h"

namespace kz::test {
namespace {

class BuiltInDialogs : public EngineTest {
protected:
    BuiltInDialogs() { UseProgramResources(); }
};

// Each dialog opens with the variables its caller sets and is ended by the button that the
// caller waits for. The screenshots are for looking at: even margins, aligned labels, the default
// button rightmost, texts that fit.
TEST_F(BuiltInDialogs, EachOpensByNameAndEndsByItsButton) {
    const struct {
        const char* form;
        const char* button;
        bool cancels;
    } cases[] = {
        {"attention", "bOK", false},         {"daccord", "bCancel", true},
        {"areyousur", "bOK", false},         {"runAlert", "bOK", false},
        {"doconfirm", "bCancel", true},      {"Ask2", "bOK", false},
        {"ChooseAnotherSize", "bOK", false}, {"Select Field", "bCancel", true},
        {"GetEnumList", "bCancel", true},    {"ModifyEnumList", "bCancel", true},
        {"PassBootNoList", "bCancel", true}, {"PassBootList", "bCancel", true},
    };
    for (const auto& [form, button, cancels] : cases) {
        const std::string name = form;
        user::Then([name, button] {
            SaveScreenshot("dialog_" + name);
            user::Click(CentreOfDialogObject(button));
        });
        DialogRound round;
        bool opened = false;
        RunInProcess([&] {
            DialogContext* context = NewDialogContext();
            SetDialogVariableString(*context, "mess0", "The order was saved, and its lines sent.");
            SetDialogVariableString(*context, "vTitre", "Choose a field of Orders:");
            SetDialogVariableLong(*context, "Size", 14);
            DialogContext* dialog = OpenFormDialog(form, {}, context);
            if (dialog == nullptr) {
                DisposeDialogContext(context);
                return;
            }
            opened = true;
            do round = RunDialogModal(*dialog);
            while (!round.ended);
            CloseFormDialog(dialog);
        });
        ASSERT_TRUE(opened) << form;
        EXPECT_EQ(round.object.View(), button) << form;
        EXPECT_EQ(round.cancelled, cancels) << form;
        EXPECT_EQ(toolbox::GetWindowList(), nullptr) << form;
    }
}

// The dialogs were laid out in Geneva 12, which a modern system shows in Helvetica; a size of its
// own keeps its font.
TEST_F(BuiltInDialogs, TextsInTheDesignedFontTakeTheSystemsReplacement) {
    RunInProcess([] {
        DialogContext* dialog = OpenFormDialog("ChooseAnotherSize");
        ASSERT_NE(dialog, nullptr);
        DialogObjectFont font;
        GetDialogObjectFont(*dialog, "Size", font);
        EXPECT_EQ(font.font, toolbox::GetFontNumber("Helvetica"));
        EXPECT_EQ(font.size, 12);
        CloseFormDialog(dialog);
    });
}

// A size outside 1-127 is offered as 12; what the user types replaces it.
TEST_F(BuiltInDialogs, AnotherSizeStartsFromAUsualOne) {
    int32_t offered = 0;
    user::Then([&] {
        offered = GetDialogVariableLong(*DialogOfWindow(toolbox::FrontWindow()), "Size");
        user::Type("18");
        user::Click(CentreOfDialogObject("bOK"));
    });
    int32_t typed = 0;
    RunInProcess([&] { typed = ChooseAnotherSize(300); });
    EXPECT_EQ(offered, 12);
    EXPECT_EQ(typed, 18);

    ClickDialogObjectWhenShown("bCancel");
    int32_t cancelled = 0;
    RunInProcess([&] { cancelled = ChooseAnotherSize(14); });
    EXPECT_EQ(cancelled, kSizeNotChosen);
}

class LogInDialogs : public BuiltInDialogs {
protected:
    LogInDialogs() { LoadSampleUsers(); }
    ~LogInDialogs() override {
        ForgetSampleUsers();
        StructureHeader.typedNameLogin = false;
    }

    // Logs in while Admin is the user. The user is the process's: it is read before the process
    // ends.
    struct Outcome {
        LoginResult result = LoginResult::NobodyToAsk;
        int16_t user = 0;
    };
    static Outcome LogIn() {
        Outcome outcome;
        RunInProcess([&] {
            SetCurrentUser(2);
            outcome.result = Login(LoginOccasion::ChangeOfUser);
            outcome.user = CurrentUserNumber;
        });
        return outcome;
    }
};

// A wrong password keeps the dialog open, with the password selected to be typed again; the
// right one lets the user in.
TEST_F(LogInDialogs, ATypedNameNeedsItsOwnPassword) {
    StructureHeader.typedNameLogin = true;
    bool refused = false;
    user::Then([&] {
        user::Type("Cy");
        user::HitKey(VirtualKey::Tab);
        user::Type("admin");
        user::Click(CentreOfDialogObject("bOK"));
        user::Then([&] {
            refused = DialogOfWindow(toolbox::FrontWindow()) != nullptr;
            user::Type("cy");
            user::Click(CentreOfDialogObject("bOK"));
        });
    });
    const Outcome outcome = LogIn();
    EXPECT_EQ(outcome.result, LoginResult::Accepted);
    EXPECT_TRUE(refused) << "Cy's name with Admin's password";
    EXPECT_EQ(outcome.user, 3);
}

TEST_F(LogInDialogs, CancellingKeepsTheUserThatWasLoggedIn) {
    StructureHeader.typedNameLogin = true;
    user::Then([] {
        user::Type("Cy");
        user::HitKey(VirtualKey::Tab);
        user::Type("cy");
        user::Click(CentreOfDialogObject("bCancel"));
    });
    const Outcome outcome = LogIn();
    EXPECT_EQ(outcome.result, LoginResult::Cancelled);
    EXPECT_EQ(outcome.user, 2);
}

// Where the password is on the screen, in global coordinates.
Region PasswordOnScreen() {
    DialogContext* dialog = DialogOfWindow(toolbox::FrontWindow());
    if (dialog == nullptr) return {};
    const Point origin = dialog->formWindow->window->contentRegion.Bounds().TopLeft();
    return GetDialogVariableObjectRect(*dialog, "password").Moved(origin.h, origin.v);
}

// Passwords of one length look alike, while typed and when shown as a value, and something is
// shown for them. The password typed last still lets the user in.
TEST_F(LogInDialogs, ThePasswordShowsAsBullets) {
    StructureHeader.typedNameLogin = true;
    Region shown;
    Region typedDiffers;
    Region valueDiffers;
    std::optional<Image> empty, typed, value;  // move-only, so kept here for the steps below
    // Tab to the name and back selects the whole password, to be typed over.
    const auto retype = [](const char* password) {
        user::HitKey(VirtualKey::Tab);
        user::HitKey(VirtualKey::Tab);
        user::Type(password);
    };
    bool groundBesideIt = false;
    user::Then([&] {
        empty = CaptureScreen();
        // Nothing, such as a scroll bar, is drawn beside the password's box.
        const Rect box = PasswordOnScreen().Bounds();
        const int16_t beside = static_cast<int16_t>(box.right + 8);
        groundBesideIt = ScreenColor({box.Center().v, beside}) ==
                         ScreenColor({static_cast<int16_t>(box.top - 3), beside});
        user::Type("Cy");
        user::HitKey(VirtualKey::Tab);
        user::Type("qx");
        user::Then([&] {
            shown = ChangedSince(*empty) & PasswordOnScreen();
            typed = CaptureScreen();
            retype("cy");
            user::Then([&] {
                typedDiffers = ChangedSince(*typed) & PasswordOnScreen();
                user::HitKey(VirtualKey::Tab);
                user::Then([&] {
                    value = CaptureScreen();
                    user::HitKey(VirtualKey::Tab);
                    user::Type("qx");
                    user::HitKey(VirtualKey::Tab);
                    user::Then([&] {
                        valueDiffers = ChangedSince(*value) & PasswordOnScreen();
                        SaveScreenshot("login_with_password");
                        user::HitKey(VirtualKey::Tab);
                        user::Type("cy");
                        user::Click(CentreOfDialogObject("bOK"));
                    });
                });
            });
        });
    });
    const Outcome outcome = LogIn();
    EXPECT_TRUE(groundBesideIt);
    EXPECT_FALSE(shown.IsEmpty()) << "nothing drawn for the password";
    EXPECT_TRUE(typedDiffers.IsEmpty()) << "the typed password shows its characters";
    EXPECT_TRUE(valueDiffers.IsEmpty()) << "the password shows its characters as a value";
    EXPECT_EQ(outcome.result, LoginResult::Accepted);
    EXPECT_EQ(outcome.user, 3);
}

// The row chosen in the list is the user who must give the password.
TEST_F(LogInDialogs, TheListOffersTheUsersWhoMayLogIn) {
    user::Then([] {
        DialogContext* dialog = DialogOfWindow(toolbox::FrontWindow());
        ASSERT_NE(dialog, nullptr);
        SetDialogVariableLong(*dialog, "listpass", 3);
        // As the dialog's own rounds do: the values taken, then the changed ones redrawn.
        RefreshDialogObjectValues(*dialog);
        RedrawChangedDialogObjects(*dialog);
        user::Click(CentreOfDialogObject("password"));
        user::Type("cy");
        user::Click(CentreOfDialogObject("bOK"));
    });
    const Outcome outcome = LogIn();
    EXPECT_EQ(outcome.result, LoginResult::Accepted);
    EXPECT_EQ(outcome.user, 3);
}

}  // namespace
}  // namespace kz::test
