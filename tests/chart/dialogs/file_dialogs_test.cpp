// The editor's questions about a whole document as the engine shows them, answered by a scripted
// user: the question before closing, the table a chart is printed over, and what to keep after a
// failed automatic save.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "chart/dialogs/file_dialogs.h"
#include "chart/document/documents.h"
#include "forms/dialogs/dialog_context.h"
#include "forms/dialogs/dialog_user.h"
#include "forms/dialogs/dialog_variables.h"
#include "platform/toolbox/windows.h"
#include "support/desktop_fixture.h"
#include "support/engine_fixture.h"
#include "support/program_resources.h"

namespace kz::test {
namespace {

// Runs the chart editor on an offscreen document for each test. A dialog call returns only once it
// has been answered, so every test first queues its user's steps with user::Then, then calls the
// dialog inside RunInProcess, and checks the collected results after that returns. The steps only
// record what they see.
class ChartFileDialogs : public EngineTest {
protected:
    ChartFileDialogs() {
        UseProgramResources();
        globals.interfaceVersion = 1624;
        // EXPECT and not ASSERT, because a fatal assertion returns from the function, which
        // googletest does not support in a constructor. A failed start is recorded and
        // construction goes on.
        EXPECT_EQ(chart::StartEditor(globals, chart::kMinimumFreeHeap), kNoError);
        document = chart::NewOffscreenDocument(globals).value;
        // The question before closing quotes this name, and the first test compares the whole
        // sentence.
        document->fileName = "Sales";
    }
    // The destructor's body runs before the members are destroyed, so globals is still alive when
    // the editor stops.
    ~ChartFileDialogs() override { chart::StopEditor(globals); }

    // Dereferenced without a check: call it only from a step that plays while a dialog is the
    // front window.
    static DialogContext& FrontDialog() { return *DialogOfWindow(toolbox::FrontWindow()); }

    chart::ChartGlobals globals;
    chart::ChartDocument* document = nullptr;
};

TEST_F(ChartFileDialogs, TheQuestionBeforeClosingGivesEachOfItsThreeAnswers) {
    using chart::SaveChangesAnswer;
    // Each row is a separate run of the dialog, so one button's answer cannot carry over into the
    // next.
    const struct {
        const char* button;
        SaveChangesAnswer answer;
    } cases[] = {
        {"vOk", SaveChangesAnswer::Save},
        {"vCancel", SaveChangesAnswer::Cancel},
        {"vDiscard", SaveChangesAnswer::DontSave},
    };
    for (const auto& [button, expected] : cases) {
        std::string message;
        // The button is copied by name because a lambda could not capture a structured binding
        // before C++20.
        user::Then([&, button = button] {
            // Read and copied before the click, since the click ends the dialog and its variables
            // with it.
            message = GetDialogVariableString(FrontDialog(), "vMessage").View();
            if (std::string(button) == "vOk") SaveScreenshot("chart_save_changes");
            user::Click(CentreOfDialogObject(button));
        });
        // Starts empty, so a dialog that gave no answer matches none of the three expected ones.
        std::optional<SaveChangesAnswer> answer;
        RunInProcess(
            [&] { answer = chart::SaveChangesDialog(*document, chart::CancelChoice::Allowed); });
        EXPECT_EQ(answer, expected) << button;
        EXPECT_EQ(message, "Save the changes to the chart \"Sales\"?");
        // The window must be gone before the next round, whose FrontDialog has to find its own
        // dialog.
        EXPECT_EQ(toolbox::GetWindowList(), nullptr) << button;
    }
}

TEST_F(ChartFileDialogs, AClosingThatCannotBeRefusedOffersNoCancel) {
    // Starts as the wrong result, so the test also fails if the step never runs.
    bool cancelEnabled = true;
    user::Then([&] {
        cancelEnabled = IsDialogVariableEnabled(FrontDialog(), "vCancel");
        user::Click(CentreOfDialogObject("vDiscard"));
    });
    std::optional<chart::SaveChangesAnswer> answer;
    RunInProcess(
        [&] { answer = chart::SaveChangesDialog(*document, chart::CancelChoice::NotAllowed); });
    EXPECT_FALSE(cancelEnabled);
    EXPECT_EQ(answer, chart::SaveChangesAnswer::DontSave);
}

// With no table chosen the dialog offers nothing to print yet, and cancelling keeps the table.
TEST_F(ChartFileDialogs, TheMergeStartsWithNothingChosen) {
    bool startedDimmed = false;
    std::string counted;
    user::Then([&] {
        DialogContext& dialog = FrontDialog();
        startedDimmed = !IsDialogVariableEnabled(dialog, "vOK") &&
                        !IsDialogVariableEnabled(dialog, "vSearch") &&
                        !IsDialogVariableEnabled(dialog, "vSort");
        counted = GetDialogVariableString(dialog, "vMessage").View();
        SaveScreenshot("chart_merge_selection");
        ClickDialogObjectWhenShown("bCancel");
    });
    // Zero stands for no table chosen. Both this and accepted are passed in or preset so that the
    // checks below tell a cancelled dialog from one that never returned.
    int16_t table = 0;
    bool accepted = true;
    RunInProcess([&] { accepted = chart::MergeSelectionDialog(*document, table); });
    EXPECT_TRUE(startedDimmed);
    EXPECT_EQ(counted, "Records in the selection: 0");
    EXPECT_FALSE(accepted);
    EXPECT_EQ(table, 0);
}

TEST_F(ChartFileDialogs, AfterAFailedSaveTheWaysTriedAreDimmed) {
    const struct {
        // A set of flags joined with |, naming the ways already tried. The last row dims both
        // picture and data, which moves the preselection on to vFile.
        int16_t disabled;
        const char* preselected;
        const char* clicked;  // null: accepted as preselected
        int16_t answer;
    } cases[] = {
        {0, "vPict", nullptr, chart::kKeepPicture},
        {chart::kKeepPicture, "vData", "vFile", chart::kKeepInFile},
        {chart::kKeepPicture | chart::kKeepData, "vFile", nullptr, chart::kKeepInFile},
    };
    for (const auto& [disabled, preselected, clicked, expected] : cases) {
        bool shownRight = false;
        user::Then([&, disabled = disabled, preselected = preselected, clicked = clicked] {
            DialogContext& dialog = FrontDialog();
            // The preselected button must hold 1, and a button is enabled exactly when its flag is
            // absent. With kKeepPicture alone, vPict must be dimmed and vData enabled.
            shownRight =
                GetDialogVariableLong(dialog, preselected) == 1 &&
                IsDialogVariableEnabled(dialog, "vPict") ==
                    ((disabled & chart::kKeepPicture) == 0) &&
                IsDialogVariableEnabled(dialog, "vData") == ((disabled & chart::kKeepData) == 0);
            if (disabled == chart::kKeepPicture) SaveScreenshot("chart_auto_save_error");
            // A null click leaves the preselected button on, so OK alone has to return its answer.
            if (clicked != nullptr) user::Click(CentreOfDialogObject(clicked));
            ClickDialogObjectWhenShown("bOK");
        });
        int16_t answer = -1;
        RunInProcess([&] { answer = chart::AutoSaveErrorDialog(*document, disabled); });
        EXPECT_TRUE(shownRight) << disabled;
        EXPECT_EQ(answer, expected) << disabled;
    }
}

}  // namespace
}  // namespace kz::test
