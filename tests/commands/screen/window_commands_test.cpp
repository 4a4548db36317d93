/*
 * These tests run short methods in a process of their own and compare the text of their results,
 * the window records and the pixels on screen with what the commands should have done. The test
 * thread hands a method over through one static Runner: Run stores the source and sets `pending`,
 * RunMethods executes it and stores the text, and Run returns once `pending` is cleared. Opened
 * builds on Run and turns the number left in <>w into a window pointer. Since <>w is overwritten
 * by each opening, a test with two windows saves the first under another name.
 */
#include <gtest/gtest.h>

#include <string>

#include "forms/form_process_state.h"
#include "forms/runtime/form_application.h"
#include "forms/runtime/windows/form_window.h"
#include "language/code/tokenizer.h"
#include "language/errors.h"
#include "language/runtime/methods.h"
#include "language/variables/variable_access.h"
#include "platform/ref32.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/screen.h"
#include "platform/toolbox/text_edit.h"
#include "platform/toolbox/windows.h"
#include "platform/win32/windows.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/processes/windows/window_registry.h"
#include "shell/processes/windows/window_routines.h"
#include "shell/win32/frame_area.h"
#include "support/desktop_fixture.h"
#include "support/language_fixture.h"

namespace kz::test {
namespace {

// The path listed under `forms` has to match the key under which SetUp writes kCard.
constexpr std::string_view kApplication = R"(tables:
  - name: Things
    fields:
      - {name: Count, type: integer}
    forms: [forms/card.yaml]
)";

// Methods ask for the form by its name, while the window title checks compare with its title; both
// are "Card". The size of 300 by 200 is built into the rectangles expected below.
constexpr std::string_view kCard = R"(name: Card
title: Card
size: [300, 200]
objects:
  - {text: "A card"}
)";

// Windows opened by methods on the screen in memory, and the commands that find and change them.
class WindowCommands : public FormApplicationTest {
protected:
    void SetUp() override {
        WriteApplication({{"application.yaml", std::string(kApplication)},
                          {"forms/card.yaml", std::string(kCard)}});
        // If this fails, SetUp returns here and runner_ stays 0, which TearDown takes to mean that
        // there is no process to wait for.
        ASSERT_EQ(CompileAndOpen(), "");
        // As the main loop has them: windows then belong to the process that opens them.
        InstallWindowTrapPatches();
        // The runner is static and outlives a test. TearDown leaves `quit` set, so without this
        // reset the next process would end before it ran a method.
        TheRunner() = {};
        runner_ = StartProcess(RunMethods, "methods");
    }

    // The method's $0, or the error that stopped it.
    // Methods run one after another in a process of the test's own, which owns the windows they
    // open. `web` has it serve a browser for the time of the method.
    struct Runner {
        std::string source;
        std::string shown;
        // Run sets this and RunMethods clears it. While it is set, the other fields belong to the
        // method being run and should not be changed.
        bool pending = false;
        bool web = false;
        bool quit = false;
        FormWindow* form = nullptr;  // the form window the method runs in
    };
    static Runner& TheRunner() {
        static Runner runner;
        return runner;
    }
    static void RunMethods() {
        Runner& runner = TheRunner();
        // `quit` is looked at between methods, never during one, so a method that has begun runs
        // to its end before the process stops.
        while (!runner.quit) {
            if (runner.pending) {
                CurrentProcess->isWebProcess = runner.web;
                CurrentFormState().currentFormWindow = runner.form;
                const OwnedValue result =
                    ExecuteMethod(TokenizeMethod(Utf8ToMacRoman(runner.source)).code, 0);
                // An error takes the place of the result, so a test can expect either one as plain
                // text.
                runner.shown =
                    ErrorVariable != 0 ? "error " + std::to_string(TakeError()) : Show(*result);
                CurrentProcess->isWebProcess = false;
                CurrentFormState().currentFormWindow = nullptr;
                // Cleared last, because Run returns as soon as it sees this: the text must be
                // stored and the process state restored by then.
                runner.pending = false;
            }
            // Scheduling is cooperative here. Without this call the loop would never let the test
            // continue after a method or hand over the next one.
            YieldToScheduler();
        }
    }
    void TearDown() override {
        TheRunner().quit = true;
        // The process has to end before the patches go, since it may still be running with them.
        if (runner_ != 0) RunUntilEnded(runner_);
        RemoveAllTrapPatches();
    }

    // Leaves `form` alone, so a form window put into the runner stays in force for later methods
    // until it is changed. `web` is set anew on each call.
    static std::string Run(std::string_view source, bool web = false) {
        Runner& runner = TheRunner();
        runner.source = std::string(source);
        runner.pending = true;
        runner.web = web;
        RunUntil([] { return !TheRunner().pending; });
        return runner.shown;
    }

    ProcessNumber runner_ = 0;

    static void ExpectRuns(const std::vector<std::pair<std::string, std::string>>& cases,
                           bool web = false) {
        for (const auto& [source, expected] : cases)
            EXPECT_EQ(Run(source, web), expected) << source;
    }

    // The window that the method left in `w`.
    static WindowPtr Opened(std::string_view call) {
        // The call must yield a number. The text of an error, such as "error 5", would make
        // std::stoi throw and fail the test.
        const std::string result = Run("<>w := " + std::string(call) + "\n$0 := <>w");
        return Ref32<WindowRecord>::FromValue(std::stoi(result)).Get();
    }
    static Rect Content(WindowPtr window) { return window->contentRegion.Bounds(); }
    // Point takes the vertical coordinate first, as Rect takes top before left.
    static Point Middle(const Rect& rect) {
        return Point((rect.top + rect.bottom) / 2, (rect.left + rect.right) / 2);
    }
};

TEST_F(WindowCommands, AFormWindowIsPlacedInTheFrame) {
    const Rect client = GetFrameContentRect();
    const int menuBar = GetSystemMenuHeight();
    // Half of the form's width of 300 is taken off the middle of the frame.
    const int centredLeft = client.left + client.Width() / 2 - 150;
    // Centres in the space below the menu bar, which moves the middle down by half the bar's
    // height. Half of the form's height of 200 then comes off, and the window sits 10 lower than
    // that.
    const int centredTop = client.top + menuBar / 2 + client.Height() / 2 - 100 + 10;
    const struct {
        const char* placement;
        Rect expected;
    } cases[] = {
        {"", Rect(centredTop, centredLeft, centredTop + 200, centredLeft + 300)},
        {"; 8; 50; 60",
         Rect(client.top + 60, client.left + 50, client.top + 260, client.left + 350)},
        // The marker in place of the vertical position centres the window.
        {"; 8; 50; *", Rect(centredTop, client.left + 50, centredTop + 200, client.left + 350)},
        // Against the edges, moved by the margins of the window's frame.
        {"; 8; 131072; 327680", Rect(client.top + menuBar + 4 + 22 + 3, client.left + 2,
                                     client.top + menuBar + 229, client.left + 302)},
        {"; 8; 196608; 393216",
         Rect(client.top + client.Height() - 208, client.left + client.Width() - 307,
              client.top + client.Height() - 8, client.left + client.Width() - 7)},
    };
    for (const auto& [placement, expected] : cases) {
        const WindowPtr window =
            Opened(std::string("OpenFormWindow([Things]; \"Card\"") + placement + ")");
        ASSERT_NE(window, nullptr) << placement;
        EXPECT_EQ(Content(window), expected) << placement;
        EXPECT_EQ(window->definition, kZoomDocumentWindow) << placement;
        EXPECT_EQ(toolbox::GetWindowTitle(window).View(), "Card");
        // The windows of earlier rounds are not closed, so each new one must come in front of
        // them, and the search by point below must find it above any that it overlaps.
        EXPECT_EQ(toolbox::FrontWindow(), window);
        // The window is drawn where it was placed.
        EXPECT_EQ(toolbox::FindWindow(Middle(expected)).window, window) << placement;
    }
    EXPECT_EQ(Opened("OpenFormWindow([Things]; \"Card\"; 1984; 40; 80)")->definition,
              kPaletteWindow);
    // A form that does not exist yields 0 instead of stopping the method with an error.
    EXPECT_EQ(Run("$0 := OpenFormWindow([Things]; \"Nothing\")"), "0");
}

TEST_F(WindowCommands, WindowsAreFoundMovedAndRetitled) {
    const WindowPtr back = Opened("OpenFormWindow([Things]; \"Card\"; 8; 40; 80)");
    const WindowPtr front = Opened("OpenFormWindow([Things]; \"Card\"; 8; 400; 300)");
    // The second opening has overwritten <>w, so the first window is stored here for methods to
    // read as <>b.
    SetVariableValue("b", OwnedValue::OfLongint(Ref32<WindowRecord>(back).Value()));
    // Window numbers vary from run to run, so the methods subtract the expected window and show 0
    // for a match. The process number is multiplied by 0 for the same reason and is compared with
    // runner_ further down.
    ExpectRuns({
        {"$0 := ConvertToText(FrontmostWindow - <>w) + ConvertToText(NextWindow(<>w) - <>b)", "00"},
        {"DeclareLongintArray(a; 0)\nGetWindowList(a)\n$0 := ConvertToText(a{1} - <>w) + "
         "ConvertToText(a{2} - <>b)",
         "00"},
        {"$0 := GetWindowKind(<>w) + GetWindowProcess(<>w) * 0", "8"},
        // Without a window the current one, the last opened, is meant.
        {"SetWindowTitle(\"Stock\")\nSetWindowTitle(\"Old\"; <>b)\n$0 := GetWindowTitle + "
         "GetWindowTitle(<>b)",
         "StockOld"},
        {"$p := 0\n$0 := ConvertToText(FindWindow(90; 140; $p) - <>b) + ConvertToText($p)", "03"},
    });
    EXPECT_EQ(GetWindowProcess(front), runner_);

    // A window moves and comes to the front; its rectangle comes back as it was set.
    const Point oldMiddle = Middle(Content(back));
    // Both windows show the same form, so the middle of this one gives the colour to expect in the
    // other after its move.
    const Color inside = ScreenColor(Middle(Content(front)));
    EXPECT_EQ(Run("SetWindowRect(600; 420; 800; 520; <>b)\n$l := 0\n$t := 0\n$r := 0\n$d := 0\n"
                  "GetWindowRect($l; $t; $r; $d; <>b)\n$0 := ConvertToText($l) + \" \" + "
                  "ConvertToText($t) + \" \" + ConvertToText($r) + \" \" + ConvertToText($d)"),
              "600 420 800 520");
    // The commands take left, top, right, bottom and Rect takes top, left, bottom, right: 600 420
    // 800 520 becomes Rect(420, 600, 520, 800).
    EXPECT_EQ(Content(back), Rect(420, 600, 520, 800));
    // Set again from what was read, it stays where it is.
    EXPECT_EQ(
        Run("GetWindowRect($l; $t; $r; $d; <>b)\nSetWindowRect($l; $t; $r; $d; <>b)\n$0 := 1"),
        "1");
    EXPECT_EQ(Content(back), Rect(420, 600, 520, 800));
    // A negative size is refused and the window stays as it was.
    EXPECT_EQ(Run("SetWindowRect(600; 420; 500; 520; <>b)\nSetWindowRect(10; 420; 30; 400; <>b)\n"
                  "$0 := 1"),
              "1");
    // The first call had a width of 500 - 600 = -100, the second a height of 400 - 420 = -20. One
    // negative side is enough, even when the other is valid.
    EXPECT_EQ(Content(back), Rect(420, 600, 520, 800));
    EXPECT_EQ(toolbox::FrontWindow(), back);
    EXPECT_EQ(ScreenColor(Middle(Content(back))), inside);
    EXPECT_NE(toolbox::FindWindow(oldMiddle).window, back);

    // The move brought <>b to the front, so hiding it makes <>w the frontmost window again.
    ExpectRuns({
        {"HideWindow(<>b)\n$0 := FrontmostWindow - <>w", "0"},
        {"ShowWindow(<>b)\n$0 := GetWindowTitle(<>b)", "Old"},
    });
    EXPECT_EQ(back->visible, 1);
}

TEST_F(WindowCommands, NumbersThatNameNoWindowAndBrowserProcessesFindNothing) {
    const WindowPtr window = Opened("OpenFormWindow([Things]; \"Card\"; 8; 40; 80)");
    // Text results are empty and numeric ones 0, so the sum reads "00". <>w + 1 shows that a
    // number close to a real window is not taken for it.
    ExpectRuns({
        {"SetWindowTitle(\"x\"; 12345)\nHideWindow(<>w + 1)\n$0 := GetWindowTitle(12345) + "
         "ConvertToText(GetWindowKind(-1)) + ConvertToText(GetWindowProcess(7))",
         "00"},
    });
    EXPECT_EQ(window->visible, 1);
    EXPECT_EQ(toolbox::GetWindowTitle(window).View(), "Card");

    // With the browser flag set, even the valid <>w is not found: the same window that answers
    // other methods can be neither hidden nor renamed here.
    ExpectRuns(
        {
            {"HideWindow(<>w)\nSetWindowTitle(\"x\"; <>w)\n$0 := ConvertToText(FrontmostWindow) + "
             "ConvertToText(GetWindowKind(<>w))",
             "00"},
        },
        true);
    EXPECT_EQ(window->visible, 1);
    EXPECT_EQ(toolbox::GetWindowTitle(window).View(), "Card");
}

TEST_F(WindowCommands, FloatingWindowsAreFrontmostOnlyWithTheMarker) {
    const WindowPtr document = Opened("OpenFormWindow([Things]; \"Card\"; 8; 40; 80)");
    const WindowPtr floating = Opened("OpenFormWindow([Things]; \"Card\"; 5; 400; 300)");
    ASSERT_EQ(floating->kind, 14);
    SetVariableValue("d", OwnedValue::OfLongint(Ref32<WindowRecord>(document).Value()));
    // The marker adds the floating window to the list and puts it first: the count grows by 1 and
    // a{1} - <>w is 0, hence "10".
    ExpectRuns({
        {"$0 := ConvertToText(FrontmostWindow - <>d) + ConvertToText(FrontmostWindow(*) - <>w)",
         "00"},
        {"DeclareLongintArray(a; 0)\nGetWindowList(a)\n$n := CountArrayElements(a)\n"
         "GetWindowList(a; *)\n$0 := ConvertToText(CountArrayElements(a) - $n) + "
         "ConvertToText(a{1} - <>w)",
         "10"},
    });
}

// The running form's timer and the text being typed into it.
TEST_F(WindowCommands, TheRunningFormsTimerAndEntry) {
    // Without a current form window, setting the timer does nothing and the edited text is empty;
    // neither is an error.
    EXPECT_EQ(Run("SetFormTimer(30)\n$0 := GetEditedText"), "");
    FormWindow* form = NewFormWindow();
    ASSERT_NE(form, nullptr);
    Runner& runner = TheRunner();
    runner.form = form;
    // Having a form is not enough: the text stays empty until the form has an entry being edited.
    EXPECT_EQ(Run("$0 := GetEditedText"), "");
    form->entryText = toolbox::TextEditNew(Rect(0, 0, 20, 100), Rect(0, 0, 20, 100));
    toolbox::TextEditSetText("typed", form->entryText);
    EXPECT_EQ(Run("SetFormTimer(30)\n$0 := GetEditedText"), "typed");
    EXPECT_EQ(form->timerPeriod, 30);
    const uint32_t start = toolbox::TickCount();
    EXPECT_EQ(Run("SetFormTimer(45)\n$0 := 1"), "1");
    EXPECT_EQ(form->timerPeriod, 45);
    // The difference is read as signed so that it survives a wrap of the tick counter: from
    // 0xFFFFFFFE to 3 it is 5.
    EXPECT_GE(static_cast<int32_t>(form->timerLast - start), 0) << "the timer starts anew";

    // A form whose window a method resizes is laid out for the new size.
    form->window = Opened("OpenFormWindow([Things]; \"Card\"; 8; 40; 80)");
    form->opened = true;
    EXPECT_EQ(Run("SetWindowRect(40; 80; 440; 330; <>w)\n$0 := 1"), "1");
    // The form keeps its rectangle relative to its own window: 440 - 40 = 400 wide and 330 - 80 =
    // 250 high, starting at 0, 0.
    EXPECT_EQ(form->windowRect, Rect(0, 0, 250, 400));
    // The runner still points to this form, so no method may run after this line; the next SetUp
    // clears the pointer.
    DisposeFormWindow(form);
}

TEST_F(WindowCommands, TheScreen) {
    const Rect screen = ScreenSurface().bounds;
    // Left and top start at 9 so that a 0 proves the command wrote them. In the last case 1 + 1 *
    // 10 gives 11.
    ExpectRuns({
        {"$l := 9\n$t := 9\n$r := 0\n$b := 0\nGetScreenRect($l; $t; $r; $b)\n"
         "$0 := ConvertToText($l) + \" \" + ConvertToText($t) + \" \" + ConvertToText($r) + \" \" "
         "+ ConvertToText($b)",
         "0 0 " + std::to_string(screen.right) + " " + std::to_string(screen.bottom)},
        {"$d := 0\n$c := 0\nGetScreenDepth($d; $c)\n$0 := ConvertToText($d) + \" \" + "
         "ConvertToText($c)",
         "32 1"},
        {"$0 := MenuBarHeight", std::to_string(GetSystemMenuHeight())},
        {"$0 := AnswerOne + MainScreenNumber * 10", "11"},
    });
}

}  // namespace
}  // namespace kz::test
