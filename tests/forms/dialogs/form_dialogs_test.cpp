// The program's own forms run as dialogs from a process: opened by name, their variables set and
// read by name, their windows placed and remembered, their rounds ended.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "forms/dialogs/dialog_context.h"
#include "forms/dialogs/dialog_controller.h"
#include "forms/dialogs/dialog_objects.h"
#include "forms/dialogs/dialog_user.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "forms/form_object.h"
#include "forms/runtime/drawing/display_levels.h"
#include "forms/runtime/windows/form_window.h"
#include "foundation/window/event_contexts.h"
#include "language/alerts.h"
#include "language/process_state.h"
#include "language/values/arrays.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/paths.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/windows.h"
#include "shell/preferences.h"
#include "shell/processes/windows/window_registry.h"
#include "shell/resources/companion_files.h"
#include "shell/win32/frame_area.h"
#include "support/desktop_fixture.h"
#include "support/engine_fixture.h"
#include "support/program_resources.h"
#include "support/test_folders.h"

namespace kz::test {
namespace {

// Takes forms through their whole life as dialogs: a context is made and given variables, opening
// it by a form's name adds the window, rounds report what happened in it, and closing ends both.
// The Open helper does the first steps for the tests that need no more than mess0. Later tests go
// the same way through a DialogController, which turns rounds into calls of its handlers and
// closes its dialog itself. Input is scripted before RunInProcess, since the dialog runs to its
// end inside it. The fixture gives each test an empty preference file, where closed non-modal
// dialogs leave their places.
constexpr const char* kAttention = "attention";

class FormDialogs : public EngineTest {
protected:
    FormDialogs() {
        UseProgramResources();
        // Removes the preference file of an earlier test too; a place remembered there would spoil
        // the counts and the first positions.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        EXPECT_EQ(SetDefaultFolder(folder_.string()), kNoError);
        // These globals outlive a test, so the reference and the open count are reset along with
        // the name; otherwise they would still describe the earlier file. The file itself is
        // created last, once the default folder is set.
        PreferenceFile = {.name = "Prefs", .folder = kDefaultVolume};
        PreferenceFileRef = kNoResourceFile;
        PreferenceFileOpenCount = 0;
        CreateRsrResourceFile("Prefs");
    }
    ~FormDialogs() override { PreferenceFile = {}; }

    // Opens the form with a context whose variable mess0 is set, as callers do.
    static DialogContext* Open(PStringView form, const DialogWindowOptions& options = {}) {
        DialogContext* context = NewDialogContext();
        SetDialogVariableString(*context, "mess0", "Saved.");
        DialogContext* dialog = OpenFormDialog(form, options, context);
        // When opening fails, the context still belongs to the caller and must be freed here.
        // After a success, closing the dialog is enough.
        if (dialog == nullptr) DisposeDialogContext(context);
        return dialog;
    }

    // The rectangle is in global coordinates, so it can be compared with the frame's and between
    // two openings.
    static Rect ContentOf(const DialogContext& dialog) {
        const WindowPtr window = dialog.formWindow->window;
        return window->contentRegion.Bounds();
    }

    static int CountRememberedPlaces() {
        // -1 tells a preference file that could not be opened from one without places, which gives
        // 0.
        if (!OpenPreferenceFile()) return -1;
        // Only the current file is counted, so the preference file has to be made current first;
        // resources of the program's files then stay out of the number.
        const CurrentResourceFileScope current(PreferenceFileRef);
        const int count = toolbox::CountResourcesInCurrentFile("x001"_code);
        ClosePreferenceFile();
        return count;
    }

    const std::filesystem::path folder_ = ScratchFolder() / "form-dialogs";
};

TEST_F(FormDialogs, ABuiltInDialogOpensByNameWithTheVariablesSetBeforehand) {
    RunInProcess([] {
        // Kept to show that opening leaves the process's own table in place and that vCount, set
        // on the dialog, does not turn up in it.
        VariableTable* const own = CurrentLanguageState().variables;
        DialogContext* dialog = Open(kAttention);
        ASSERT_NE(dialog, nullptr);
        const WindowPtr window = dialog->formWindow->window;
        ASSERT_TRUE(toolbox::IsWindow(window));
        EXPECT_TRUE(window->visible);
        EXPECT_EQ(window->title.View(), "Attention");
        EXPECT_EQ(DialogOfWindow(window), dialog);

        EXPECT_EQ(GetDialogVariableString(*dialog, "mess0"), PString255("Saved."));
        SetDialogVariableLong(*dialog, "vCount", 12);
        EXPECT_EQ(GetDialogVariableLong(*dialog, "vCount"), 12);
        EXPECT_EQ(own->Find("vCount"), nullptr) << "the process's own variables stay apart";
        EXPECT_EQ(CurrentLanguageState().variables, own);
        // The context is entered only while a call needs it. Between calls the process is not in
        // the dialog.
        EXPECT_FALSE(CurrentProcess->inDialog);

        CloseFormDialog(dialog);
        // From here on the pointer serves only to ask whether the window is still known; nothing
        // here reads through it.
        EXPECT_FALSE(toolbox::IsWindow(window));
        EXPECT_EQ(DialogOfWindow(window), nullptr);
    });
}

// Taking the variables' values opens a form display, which the redraw closes: a dialog closed
// between the two closes it too, and a redraw that no taking opened leaves the outer displays.
TEST_F(FormDialogs, ADialogLeavesTheDisplayLevelAsItFoundIt) {
    RunInProcess([] {
        // The level is compared with this value and not with 0, for displays may already be open
        // outside the dialog.
        const int16_t outer = DisplayLevel;
        DialogContext* dialog = Open(kAttention);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(DisplayLevel, outer) << "opened";
        RefreshDialogObjectValues(*dialog);
        RedrawChangedDialogObjects(*dialog);
        EXPECT_EQ(DisplayLevel, outer) << "taken and redrawn";
        // The redraw above has closed the display, so this one has none to close and must not take
        // the level below outer.
        RedrawChangedDialogObjects(*dialog);
        EXPECT_EQ(DisplayLevel, outer) << "redrawn alone";
        // Taken twice with no redraw between: closing must bring the level back to outer, not
        // leave it one too high.
        RefreshDialogObjectValues(*dialog);
        RefreshDialogObjectValues(*dialog);
        CloseFormDialog(dialog);
        EXPECT_EQ(DisplayLevel, outer) << "closed before its redraw";
    });
}

TEST_F(FormDialogs, NamesThatNameNoFormOpenNothing) {
    RunInProcess([] {
        EXPECT_EQ(OpenFormDialog("no such dialog"), nullptr);
        // Names longer than 31 characters name nothing, not the form they begin with.
        EXPECT_EQ(OpenFormDialog("attention and a little more than that"), nullptr);
        EXPECT_EQ(toolbox::GetWindowList(), nullptr);

        DialogContext* context = NewDialogContext();
        const std::string longName(40, 'v');
        // The 40 characters are more than a name can hold. The set is dropped, not stored under a
        // shortened name, and reading by the same name gives an empty string.
        SetDialogVariableString(*context, longName, "x");
        EXPECT_EQ(context->variables->Count(), 0);
        EXPECT_EQ(GetDialogVariableString(*context, longName), PString255());
        // This context never got a window, so it is disposed of directly instead of being closed.
        DisposeDialogContext(context);
    });
}

TEST_F(FormDialogs, AModalDialogIsCentredAndRemembersNothing) {
    RunInProcess([&] {
        DialogContext* dialog = Open(kAttention);
        ASSERT_NE(dialog, nullptr);
        // Asked of the form itself, so the expected place follows from the form's real size and
        // not from numbers written here.
        const FormWindowSize size = GetDialogWindowSize(dialog->formWindow->formObjects, dialog);
        const Rect frame = GetFrameContentRect();
        const Rect content = ContentOf(*dialog);
        EXPECT_EQ(content.left, frame.left + (frame.Width() - size.width) / 2);
        // Across, the window is centred. Down, 20 is set aside at the top and a third of the spare
        // height is left above the window. With a frame 600 high and a dialog 160 high, that is
        // (600 - 160 - 20) / 3 + 20 = 160 below the frame's top.
        EXPECT_EQ(content.top, frame.top + (frame.Height() - size.height - 20) / 3 + 20);
        EXPECT_EQ(content.Width(), size.width);
        EXPECT_EQ(content.Height(), size.height);
        CloseFormDialog(dialog);
        EXPECT_EQ(CountRememberedPlaces(), 0);
    });
}

TEST_F(FormDialogs, ARectangleMarkedAsGivenPlacesTheWindowAtItsTopLeft) {
    RunInProcess([] {
        // The order is top, left, bottom, right. Bottom equals top, so the rectangle has no
        // height, and the marker in place of right says that it gives a position and not a size.
        const Rect given(120, 90, 120, kPlaceAsGiven);
        DialogContext* dialog = Open(kAttention, {.bounds = given});
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(ContentOf(*dialog).TopLeft(), Point(120, 90));
        CloseFormDialog(dialog);
    });
}

TEST_F(FormDialogs, ANonModalDialogReopensWhereItWasClosed) {
    RunInProcess([&] {
        const DialogWindowOptions plain{.kind = DialogWindowKind::Plain, .closeBox = true};
        DialogContext* dialog = Open(kAttention, plain);
        ASSERT_NE(dialog, nullptr);
        const Rect first = ContentOf(*dialog);
        toolbox::MoveWindow(dialog->formWindow->window, 210, 140, WindowSelection::Unchanged);
        const Rect moved = ContentOf(*dialog);
        // Without a real move, a dialog that reopened at its first place would pass for one that
        // was remembered.
        ASSERT_NE(moved, first);
        CloseFormDialog(dialog);
        EXPECT_EQ(CountRememberedPlaces(), 1);

        dialog = Open(kAttention, plain);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(ContentOf(*dialog), moved);
        // A second move after a place is already stored, to tell replacing that place from keeping
        // the old one or adding another.
        toolbox::MoveWindow(dialog->formWindow->window, 260, 160, WindowSelection::Unchanged);
        const Rect again = ContentOf(*dialog);
        CloseFormDialog(dialog);
        EXPECT_EQ(CountRememberedPlaces(), 1) << "the place is replaced, not added";

        dialog = Open(kAttention, plain);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(ContentOf(*dialog), again);
        CloseFormDialog(dialog);
    });
}

TEST_F(FormDialogs, ResizingEndsARoundAndNoUserEndsTheDialogCancelled) {
    DialogRound resized;
    DialogRound unanswered;
    // The click ends no round by itself.
    user::Click({5, 5});
    // Runs once the window is in front. The new area is marked valid, so the resize does not ask
    // for a drawing of it.
    user::Then([] { toolbox::SizeWindow(toolbox::FrontWindow(), 400, 200, NewArea::Valid); });
    RunInProcess([&] {
        DialogContext* dialog = Open(kAttention);
        ASSERT_NE(dialog, nullptr);
        // Drawing is the form runtime's; the window need not wait for it here.
        toolbox::BeginUpdate(dialog->formWindow->window);
        toolbox::EndUpdate(dialog->formWindow->window);
        // The resize ends the round but not the dialog: object holds the reserved name and ended
        // stays false, so a caller goes on to another round.
        resized = RunDialogModal(*dialog);
        // By now the script is used up. With nobody left to answer, the round ends the dialog as
        // cancelled instead of waiting forever.
        unanswered = RunDialogModal(*dialog);
        CloseFormDialog(dialog);
    });
    EXPECT_EQ(resized.object, PString31(kResizedRoundName));
    EXPECT_FALSE(resized.ended);
    EXPECT_TRUE(unanswered.ended);
    EXPECT_TRUE(unanswered.cancelled);
}

TEST_F(FormDialogs, EnteringTheContextInPlaceChangesNothing) {
    RunInProcess([] {
        DialogContext* context = NewDialogContext();
        VariableTable* const own = CurrentLanguageState().variables;
        const int32_t nesting = DialogNesting;
        // The record notes whether its own call did the entering, so that the matching leave knows
        // whether there is anything to undo.
        DialogEntryRecord outer;
        EnterDialogContext(*context, outer);
        EXPECT_TRUE(outer.entered);
        EXPECT_EQ(CurrentLanguageState().variables, context->variables.get());
        EXPECT_TRUE(CurrentProcess->inDialog);
        {
            DialogEntryRecord inner;
            // The context is already in place, so the record stays unentered and the nesting is
            // counted once, not twice.
            EnterDialogContext(*context, inner);
            EXPECT_FALSE(inner.entered);
            EXPECT_EQ(DialogNesting, nesting + 1);
            // Leaving with an unentered record must not put the process's variables back, for the
            // outer entry still needs the dialog's.
            LeaveDialogContext(*context, inner);
            EXPECT_EQ(CurrentLanguageState().variables, context->variables.get());
        }
        LeaveDialogContext(*context, outer);
        EXPECT_EQ(CurrentLanguageState().variables, own);
        EXPECT_FALSE(CurrentProcess->inDialog);
        EXPECT_EQ(DialogNesting, nesting);
        DisposeDialogContext(context);
    });
}

TEST_F(FormDialogs, VariablesConvertAsTheyAreRead) {
    RunInProcess([] {
        DialogContext* dialog = NewDialogContext();
        SetDialogVariableReal(*dialog, "vReal", -2.7);
        // The fraction is cut off toward zero: -2.7 reads as -2, not as -3.
        EXPECT_EQ(GetDialogVariableLong(*dialog, "vReal"), -2);
        SetDialogVariableLong(*dialog, "vLong", 7);
        EXPECT_EQ(GetDialogVariableReal(*dialog, "vLong"), 7.0);
        EXPECT_EQ(GetDialogVariableLong(*dialog, "missing"), 0);
        // Long and real values convert into each other, but a number does not become text: it
        // reads as an empty string.
        EXPECT_EQ(GetDialogVariableString(*dialog, "vLong"), PString255());

        const std::string long300(300, 'a');
        SetDialogVariableText(
            *dialog, "vText",
            NewHandleFrom({reinterpret_cast<const uint8_t*>(long300.data()), long300.size()}));
        // A PString255 holds no more than 255 characters, so only that many of the 300 come back.
        // The handle below carries the whole text, and whoever asked for it must dispose of it.
        EXPECT_EQ(GetDialogVariableString(*dialog, "vText").size(), 255u);
        const Handle whole = GetDialogVariableTextHandle(*dialog, "vText");
        ASSERT_NE(whole, nullptr);
        EXPECT_EQ(toolbox::GetHandleSize(whole), 300);
        toolbox::DisposeHandle(whole);

        // An array keeps its elements when its selection is set as a number.
        ValueCell array;
        ASSERT_EQ(CreateArrayValue(array, ValueType::TextArray, 3), kNoError);
        SetDialogVariableValue(*dialog, "aNames", array, OldValue::Clear);
        for (int32_t i = 1; i <= 3; ++i) {
            ValueCell element;
            // Elements 1 to 3 become "b", "c" and "d", since 'a' + i starts at i = 1. That is why
            // selection 2 reads as "c" further down.
            ASSERT_TRUE(SetValueCellText(element, std::string(1, static_cast<char>('a' + i))));
            // This cell refers to the elements of the variable's own array, so setting one through
            // it changes the dialog's array. It is therefore not cleared, while element, which is
            // the loop's own, is.
            ValueCell stored = GetDialogVariableValue(*dialog, "aNames");
            EXPECT_EQ(SetArrayElement(AsArray(stored), i, element), ElementResult::Done);
            ClearValueCell(element);
        }
        // A number set on an array only moves its selection. Reading it as a number gives the
        // selection back, reading it as a string gives the selected element.
        SetDialogVariableLong(*dialog, "aNames", 2);
        EXPECT_EQ(GetDialogVariableLong(*dialog, "aNames"), 2);
        EXPECT_EQ(GetDialogVariableString(*dialog, "aNames"), PString255("c"));
        // 3.9 is cut to 3, which selects "d".
        SetDialogVariableReal(*dialog, "aNames", 3.9);
        EXPECT_EQ(GetDialogVariableString(*dialog, "aNames"), PString255("d"));
        EXPECT_EQ(GetDialogVariableValue(*dialog, "aNames").array.count, 3);
        DisposeDialogContext(dialog);
    });
}

TEST_F(FormDialogs, HidingAnObjectMovesItAwayAndShowingPutsItBack) {
    RunInProcess([] {
        DialogContext* dialog = Open("Ask2");
        ASSERT_NE(dialog, nullptr);
        const Rect shown = GetDialogVariableObjectRect(*dialog, "Ent0");
        ASSERT_FALSE(shown.IsEmpty());

        // Showing moves an object back by the offset, so it must first notice that the object is
        // not hidden; otherwise this call would push it away.
        ShowDialogObjects(*dialog, "Ent0", true);
        EXPECT_EQ(GetDialogVariableObjectRect(*dialog, "Ent0"), shown) << "already shown";

        // The object stays in the form with its size unchanged and is only shifted by the offset
        // on both axes. Showing it reverses the shift, so the first rectangle comes back exactly.
        ShowDialogObjects(*dialog, "Ent0", false);
        EXPECT_EQ(GetDialogVariableObjectRect(*dialog, "Ent0"),
                  shown.Moved(-kHiddenObjectOffset, -kHiddenObjectOffset));
        ShowDialogObjects(*dialog, "Ent0", false);
        EXPECT_EQ(GetDialogVariableObjectRect(*dialog, "Ent0"),
                  shown.Moved(-kHiddenObjectOffset, -kHiddenObjectOffset))
            << "hiding twice moves it once";
        ShowDialogObjects(*dialog, "Ent0", true);
        EXPECT_EQ(GetDialogVariableObjectRect(*dialog, "Ent0"), shown);
        EXPECT_EQ(GetDialogObjectRect(*dialog, "no such object"), Rect());
        CloseFormDialog(dialog);
    });
}

TEST_F(FormDialogs, AnObjectMovesToARectangleByItsOwnNameOrByItsVariablesName) {
    RunInProcess([] {
        DialogContext* dialog = Open("Ask2");
        ASSERT_NE(dialog, nullptr);
        // Top, left, bottom, right: 22 high and 180 wide.
        const Rect place{100, 20, 122, 200};
        MoveDialogObject(*dialog, "Ent0", place);
        EXPECT_EQ(GetDialogVariableObjectRect(*dialog, "Ent0"), place);
        // Read before bOK moves, to show that moving one object leaves its neighbour where it was.
        const Rect cancel = GetDialogObjectRect(*dialog, "bCancel");
        // Moved takes the horizontal shift first, so bOK lands 40 lower, from 140 to 162, clear of
        // Ent0 at 100 to 122.
        MoveDialogObject(*dialog, "bOK", place.Moved(0, 40));
        EXPECT_EQ(GetDialogObjectRect(*dialog, "bOK"), place.Moved(0, 40));
        EXPECT_EQ(GetDialogObjectRect(*dialog, "bCancel"), cancel);
        CloseFormDialog(dialog);
    });
}

TEST_F(FormDialogs, WithoutAUserAlertsGoToStandardErrorAndQuestionsAreRefused) {
    // Both start as true, the opposite of what is expected, so a refusal has to come from the
    // calls themselves.
    bool confirmed = true;
    bool sure = true;
    testing::internal::CaptureStderr();
    RunInProcess([&] {
        ShowAttentionAlert("The disk is full.");
        confirmed = ShowConfirmAlert("Delete the records?");
        sure = ConfirmAreYouSure();
    });
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_NE(written.find("The disk is full."), std::string::npos) << written;
    EXPECT_NE(written.find("Delete the records?"), std::string::npos) << written;
    EXPECT_FALSE(confirmed);
    EXPECT_FALSE(sure);
    EXPECT_EQ(toolbox::GetWindowList(), nullptr);
}

// Remembers what the rounds of its dialog brought.
class RecordingController : public DialogController {
public:
    explicit RecordingController(PStringView form) : DialogController(form) {}

    void OnLoad() override { ++loads; }
    // Reads the variable at the moment of opening, which shows whether a value set before the
    // window existed has arrived by then.
    void OnOpened() override { opened = GetDialogVariableString(*GetDialog(), "mess0"); }
    void OnClose(bool wasCancelled) override { closedCancelled = wasCancelled; }
    int32_t OnObjectEvent(int16_t, PStringView object, bool, bool&) override {
        objects.emplace_back(object);
        // Gathered over all rounds, so that a later round without a resize does not wipe out an
        // earlier one.
        resized = resized || WasResized();
        // Anything but 0, so that the 0 of a cancelled dialog cannot be mistaken for this
        // handler's answer.
        return 7;
    }

    int loads = 0;
    std::string opened;
    std::vector<std::string> objects;
    bool resized = false;
    bool closedCancelled = false;
};

TEST_F(FormDialogs, AControllerTurnsRoundsIntoCallsOfItsHandlers) {
    user::Click({5, 5});
    user::Then([] { toolbox::SizeWindow(toolbox::FrontWindow(), 380, 180, NewArea::Valid); });
    RunInProcess([] {
        RecordingController controller("attention");
        // The controller's context exists before its window does, so variables are set first and
        // the form opens with them.
        SetDialogVariableString(*controller.GetDialog(), "mess0", "Printed.");
        ASSERT_TRUE(controller.OpenModal("attention"));
        EXPECT_EQ(controller.loads, 1);
        EXPECT_EQ(controller.opened, "Printed.");
        toolbox::BeginUpdate(controller.GetDialog()->formWindow->window);
        toolbox::EndUpdate(controller.GetDialog()->formWindow->window);
        // The resize ends a round that the handler sees; then nobody is left to answer.
        EXPECT_EQ(controller.RunModalLoop(), 0) << "a cancelled dialog answers 0";
        EXPECT_TRUE(controller.resized);
        // Two rounds reach the handler: the resize under its reserved name "+++", then the
        // cancelled round, which names no object.
        EXPECT_EQ(controller.objects, (std::vector<std::string>{"+++", ""}));
        EXPECT_TRUE(controller.closedCancelled);
        EXPECT_FALSE(controller.IsClickedObject("+++")) << "only during a round";
    });
    EXPECT_EQ(toolbox::GetWindowList(), nullptr) << "the controller closed its dialog";
}

TEST_F(FormDialogs, AControllerWhoseDialogNeverOpenedOnlyFreesIt) {
    RunInProcess([] {
        {
            // Goes out of scope without ever having had a window; its destructor has only the
            // context and its variable to free.
            RecordingController unopened("attention");
            SetDialogVariableLong(*unopened.GetDialog(), "vCount", 3);
        }
        RecordingController missing("no such form");
        // No form has this name, so opening fails and the controller is left without a dialog. The
        // calls that follow must therefore cope with a null dialog, and the process must not be
        // left entered in one.
        EXPECT_EQ(missing.DoModal(), 0);
        EXPECT_EQ(missing.GetDialog(), nullptr);
        EXPECT_EQ(missing.RunModalLoop(), 0);
        EXPECT_FALSE(missing.IsClickedObject(""));
        EXPECT_FALSE(CurrentProcess->inDialog);
    });
    EXPECT_EQ(toolbox::GetWindowList(), nullptr);
}

TEST_F(FormDialogs, ALockedPageTakesNoEntryAndDisablesItsButtons) {
    RunInProcess([] {
        DialogContext* context = NewDialogContext();
        SetDialogVariableLong(*context, "bOK", 0);
        DialogContext* dialog = OpenFormDialog("Ask2", {}, context);
        ASSERT_NE(dialog, nullptr);
        // Finds the entry area again at every call, on page 0 and then on page 1, so each check
        // reads the object as it is now.
        const auto entry = [&] {
            Handle object = nullptr;
            for (int16_t page = 0; page <= 1 && object == nullptr; ++page) {
                for (Handle at = FormPages(dialog->formWindow->formObjects)[page].first;
                     at != nullptr; at = ObjectOf(at).next) {
                    // The kind is tested before the cast, for a page may also hold objects such as
                    // texts, which are not laid out as active objects.
                    if (ObjectOf(at).kind == FormObjectKind::Active &&
                        ObjectAs<ActiveObject>(at).variableName == PString31("Ent0")) {
                        object = at;
                        break;
                    }
                }
            }
            return &ObjectAs<ActiveObject>(object);
        };
        const int16_t page = 1;
        // Locking changes the entry's type from 0 to 1 and its background to -2 stored unsigned,
        // and disables the button. Unlocking must bring back all three.
        SetDialogPageLocked(*dialog, page, true);
        EXPECT_EQ(entry()->objectType, 1);
        EXPECT_EQ(entry()->backColor, static_cast<uint32_t>(-2));
        EXPECT_FALSE(IsDialogVariableEnabled(*dialog, "bOK"));
        SetDialogPageLocked(*dialog, page, false);
        EXPECT_EQ(entry()->objectType, 0);
        EXPECT_EQ(entry()->backColor, 0xFFFFFFu);
        EXPECT_TRUE(IsDialogVariableEnabled(*dialog, "bOK"));
        // A page number beyond the form's pages is ignored and does not lock some other page.
        SetDialogPageLocked(*dialog, 7, true);
        EXPECT_EQ(entry()->objectType, 0) << "a page the form does not have";
        CloseFormDialog(dialog);
    });
}

TEST_F(FormDialogs, OnlyANonModalControllerJoinsTheEventLoopsDialogs) {
    RunInProcess([] {
        DialogContext* plain = Open(kAttention, {.kind = DialogWindowKind::Plain});
        ASSERT_NE(plain, nullptr);
        EXPECT_NE(plain->formWindow->window->kind, kModelessDialogWindowKind)
            << "its process, which runs its rounds, gets its events";
        CloseFormDialog(plain);

        // Made with new so that the test can choose when it is destroyed, with the window pointer
        // still at hand for the check after that.
        auto* controller = new RecordingController(kAttention);
        ASSERT_TRUE(controller->OpenModeless(kAttention));
        const WindowPtr window = controller->GetDialog()->formWindow->window;
        EXPECT_EQ(window->kind, kModelessDialogWindowKind);
        // The event loop finds a modeless dialog by its window, and what it finds is the
        // controller's own context.
        EXPECT_EQ(FindEventContext(window), controller->GetDialog());
        // Destroying the controller closes the window and also takes it out of the event loop's
        // contexts, so no event can reach a freed dialog.
        delete controller;
        EXPECT_EQ(FindEventContext(window), nullptr);
    });
    EXPECT_EQ(toolbox::GetWindowList(), nullptr);
}

TEST_F(FormDialogs, TheButtonsOfAConfirmationAcceptOrCancelIt) {
    // Each flag starts as the opposite of the answer its button should give, so an alert that
    // never ran would be noticed.
    bool accepted = false;
    bool refused = true;
    // Scripted before the alert opens, because ShowConfirmAlert does not return until it has been
    // answered.
    ClickDialogObjectWhenShown("bOK");
    RunInProcess([&] { accepted = ShowConfirmAlert("Replace the file?"); });
    ClickDialogObjectWhenShown("bCancel");
    RunInProcess([&] { refused = ShowConfirmAlert("Replace the file?"); });
    EXPECT_TRUE(accepted);
    EXPECT_FALSE(refused);
    EXPECT_EQ(toolbox::GetWindowList(), nullptr);
}

}  // namespace
}  // namespace kz::test
