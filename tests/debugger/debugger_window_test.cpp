/*
 * Drives the debugger's window and its source view with scripted mouse and key input, and checks
 * screen pixels, selections, lists and stored layouts. SourceView puts a view alone in a bare
 * window over a method record, and LineEditing adds presses on the second line of a sample method.
 * DebuggerWindows opens the real window on a frame pushed and started by hand, and StoredLayouts
 * adds a structure file that is closed and opened again. Input is queued first and consumed by the
 * call that waits for it, so the script must be set up before that call. Points given to a view
 * are local to the window, while scripted input and pixels use screen coordinates.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "debugger/break_points.h"
#include "debugger/call_chain.h"
#include "debugger/method_locator.h"
#include "debugger/process_hooks.h"
#include "debugger/window/debugger_window.h"
#include "debugger/window/explorer_pane_item.h"
#include "debugger/window/method_source_view.h"
#include "editors/users/current_user.h"
#include "language/call_frames.h"
#include "language/code/code_text.h"
#include "language/errors.h"
#include "language/runtime/activation.h"
#include "language/runtime/methods.h"
#include "platform/desktop/input.h"
#include "platform/graphics/font_names.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/screen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/layer.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/scrap.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/scheduler.h"
#include "shell/processes/slot_desktop.h"
#include "shell/startup/menu_bars.h"
#include "support/desktop_fixture.h"
#include "support/fake_clock.h"
#include "support/program_resources.h"
#include "support/sample_commands.h"
#include "support/scratch_structure.h"
#include "ui/toolkit/kit/control_items.h"
#include "ui/toolkit/kit/kit_window.h"
#include "ui/toolkit/kit/pane_base.h"
#include "ui/toolkit/kit/window_event_handler.h"

namespace kz {
namespace {

// Top, left, bottom, right: 300 high and 400 wide, the size that kViewFrame fills from the
// window's own origin.
constexpr Rect kBounds{100, 100, 400, 500};
constexpr Rect kViewFrame{0, 0, 300, 400};
constexpr int16_t kNoItems = 31999;
constexpr Color kBreakRed = 0xC81E1E;
constexpr Color kCurrentBlue = 0x1E50C8;

// A window with no items of its own, for the view alone. It counts the view's requests to watch.
class ViewWindow final : public KitWindow {
public:
    int16_t GetResourceId() const override { return kNoItems; }
    // Counts the watch command and still passes it on, so the window otherwise behaves like its
    // base.
    bool ObeyCommand(int32_t command, intptr_t value, Listener* source) override {
        if (command == source_command::kWatchSelection) ++watchRequests;
        return KitWindow::ObeyCommand(command, value, source);
    }
    int watchRequests = 0;
};

// The left edge of the first pixel that is not the ground, from `from` on in the row; -1 for none.
int FirstInk(int16_t v, int16_t from, int16_t to) {
    // Looks at one row of pixels, from included and to left out.
    for (int16_t h = from; h < to; ++h) {
        if (test::ScreenColor({v, h}) != kWhitePixel) return h;
    }
    return -1;
}

class SourceView : public test::SampleCommandsTest {
protected:
    SourceView() {
        ResizeScreen(1024, 768);
        // Windows and menus of the toolbox must stand before a window can be made; the destructor
        // shuts the layer down last.
        toolbox::InitializeWindows();
        toolbox::InitializeMenus();
        test::UseProgramResources();
        CallChainOnProcessCreated();
        ClearDebugLists();
    }
    ~SourceView() override {
        // The window goes first, while the toolbox still runs and while the lines and the locator
        // its view points to still exist. Left to the member's own destruction, it would go after
        // ShutdownLayer.
        window_.reset();
        ClearDebugLists();
        CallChainOnProcessEnded();
        toolbox::ShutdownLayer();
    }

    // The method's lines in the view, the running line the third.
    ListView& Show(const char* name, const char* source) {
        const int number = DefineMethod(name, source);
        lines_ = Tokenize(source);
        locator_ = std::make_unique<ProjectMethodLocator>(static_cast<int16_t>(number));
        // The record holds pointers to members of the fixture, not copies. A change the view makes
        // to a line can therefore be seen in lines_.
        record_ = {.lines = &lines_, .currentLine = 3, .locator = locator_.get()};
        window_ = std::make_unique<ViewWindow>();
        // The window has no item list of its own, which leaves it without items.
        static_cast<void>(window_->AttachWindow(
            toolbox::NewColorWindow(nullptr, kBounds, PString255(""), WindowShown::Yes,
                                    kZoomDocumentWindow, kInFrontOfAll, CloseBox::With, 0)));
        auto* view = new ListView(&record_);
        // Attaching and drawing work in the current port, so the window's is made current until
        // the end of this method.
        const ScopedPort port(window_->GetToolboxWindow());
        EXPECT_GE(view->Attach(window_.get(), kViewFrame, PaneActivation::Active, PString255(""),
                               nullptr, -1),
                  0);
        view->SetMethodRecord(&record_);
        window_->DrawItems();
        return *view;
    }

    Point RowMiddle(const ListView& view, int16_t line, int16_t h) const {
        return {static_cast<int16_t>((line - 1) * view.GetLineHeight() + view.GetLineHeight() / 2),
                h};
    }
    // From the window's coordinates to the screen's by adding the corner of kBounds: {40, 6}
    // becomes {140, 106}. The windows of these tests are not moved, so the constant corner stays
    // right.
    static Point Global(Point local) {
        return {static_cast<int16_t>(local.v + kBounds.top),
                static_cast<int16_t>(local.h + kBounds.left)};
    }
    void Redraw() {
        const ScopedPort port(window_->GetToolboxWindow());
        window_->DrawItems();
    }

    // Declared before window_ because the view reads them for as long as the window lives.
    CodeList lines_;
    std::unique_ptr<ProjectMethodLocator> locator_;
    DebuggerMethodRecord record_;
    std::unique_ptr<ViewWindow> window_;
};

TEST_F(SourceView, EachBlockMovesTheLinesInsideItAndItsOwnLinesBack) {
    const CodeList lines = Tokenize(
        "If (True)\n"
        "For ($i; 1; 2)\n"
        "$x := $i\n"
        "EndFor\n"
        "Else\n"
        "Choose\n"
        "When ($x = 1)\n"
        "$x := 2\n"
        "EndChoose\n"
        "EndIf\n"
        "EndIf\n"
        "$x := 3");
    // Line by line: If stands at 0, For at 1, its body at 2, EndFor back at 1 and Else at 0.
    // Choose is at 1, When one further in at 2 and its statement at 3; EndChoose returns to
    // Choose's 1. The first EndIf closes the If at 0, and the second has nothing to close.
    const std::vector<int> expected = {0, 1, 2, 1, 0, 1, 2, 3, 1, 0, 0, 0};
    EXPECT_EQ(IndentLevels(lines), expected) << "a closing line with nothing open stays at 0";
}

TEST_F(SourceView, ShowsTheLinesIndentedWithTheirMarksAndAClickInTheMarginSetsABreakPoint) {
    ListView& view = Show("Nested",
                          "If (True)\n"
                          "For ($i; 1; 2)\n"
                          "$x := $i\n"
                          "EndFor\n"
                          "EndIf");
    EXPECT_EQ(view.GetFirstLine(), 0) << "a short method starts at its first line";
    const int16_t textLeft = ListView::kTextLeft;
    // The first inked pixel right of the margin shows where a line's text begins. Measured on the
    // screen, it takes in the indentation as it was drawn.
    const int first = FirstInk(Global(RowMiddle(view, 1, 0)).v, Global({0, textLeft}).h, 500);
    const int third = FirstInk(Global(RowMiddle(view, 3, 0)).v, Global({0, textLeft}).h, 500);
    ASSERT_GT(first, 0);
    EXPECT_GT(third, first + 10) << "two levels in";
    EXPECT_EQ(test::ScreenColor(Global(RowMiddle(view, 3, 17))), kCurrentBlue);

    // A press in the margin of the second line sets a break point, a second takes it away.
    const Point margin = RowMiddle(view, 2, 6);
    {
        const ScopedPort port(window_->GetToolboxWindow());
        // The click takes a local point and needs the window's port to be current.
        EXPECT_TRUE(view.Clicked(margin, 0));
    }
    ASSERT_EQ(Breakpoints().size(), 1u);
    EXPECT_EQ(Breakpoints().front()->index, 2);
    // The new break point's id is written into the line the view shows, and this marker is what
    // the next redraw paints.
    EXPECT_EQ(lines_[1].marker, Breakpoints().front()->id);
    Redraw();
    EXPECT_EQ(test::ScreenColor(Global(margin)), kBreakRed);
    test::SaveScreenshot("source_view_break_point");
    {
        const ScopedPort port(window_->GetToolboxWindow());
        EXPECT_TRUE(view.Clicked(margin, 0));
        // The click counts as handled, though the method has five lines and an end line, and no
        // break point may come of it.
        EXPECT_TRUE(view.Clicked(RowMiddle(view, 8, 6), 0)) << "below the end line: nothing";
    }
    EXPECT_TRUE(Breakpoints().empty());
    EXPECT_EQ(lines_[1].marker, 0);
}

TEST_F(SourceView, ATipOverANameTellsItsValue) {
    // Gives the process variable a value for the tip to find.
    static_cast<void>(RunMethod("vCount := 42"));
    ListView& view = Show("Counting",
                          "$a := 1\n"
                          "vCount := vCount + $a\n"
                          "$a := 2");
    const ScopedPort port(window_->GetToolboxWindow());
    const int16_t line = 2;
    const int16_t nameAt = ListView::kTextLeft + 4;
    EXPECT_EQ(view.TipTextAt(RowMiddle(view, line, nameAt)), "vCount = 42");
    EXPECT_EQ(view.TipTextAt(RowMiddle(view, line, 2)), "") << "the margin has no tip";
    EXPECT_EQ(view.TipTextAt(RowMiddle(view, 9, nameAt)), "") << "nor has a line that is not";
}

// A press on a name of the second line of "vCount := vCount + $a", played as the user did it.
class LineEditing : public SourceView {
protected:
    ListView& ShowCounting() {
        ListView& view = Show("Counting",
                              "$a := 1\n"
                              "vCount := vCount + $a\n"
                              "$a := 2");
        const ScopedPort port(window_->GetToolboxWindow());
        // The name is measured in the same font and size as the view's text. The port's font has
        // to be set before StringWidth is asked, as it measures with the current one.
        toolbox::SetTextFont(FontNumberOf("Courier").value_or(kApplicationFont));
        toolbox::SetTextSize(12);
        // The last pixel column of the name vCount at the start of the line. Tests add 1 to
        // release just past the name.
        nameEnd_ = static_cast<int16_t>(ListView::kTextLeft - 1 +
                                        toolbox::StringWidth(PString255("vCount")));
        return view;
    }
    Point At(const ListView& view, int16_t h) const { return RowMiddle(view, 2, h); }
    // Presses at `from`, releases at `to`, and gives the view the press.
    void Press(ListView& view, Point from, Point to, EventModifiers modifiers = 0) {
        // The whole gesture is queued at once in screen coordinates. The loop below takes events
        // until the press comes or the script has run out; the move and the release stay for Click
        // to follow.
        test::user::Drag({Global(from), Global(to)}, modifiers);
        EventRecord event;
        while (!toolbox::GetNextEvent(kMouseDownMask, event) && !test::user::IsFinished()) continue;
        const ScopedPort port(window_->GetToolboxWindow());
        // The press event was already taken off the queue, so the view is handed its place
        // directly, in local coordinates.
        view.Click(from, modifiers, false);
    }
    // Takes over the handle: copies its text and disposes of it, so the handle must not be used
    // again. The length comes from the handle's size, as the text has no end mark. Null gives
    // "(none)".
    static std::string Taken(Handle handle) {
        if (handle == nullptr) return "(none)";
        std::string text(reinterpret_cast<const char*>(*handle),
                         static_cast<size_t>(toolbox::GetHandleSize(handle)));
        toolbox::DisposeHandle(handle);
        return text;
    }

    int16_t nameEnd_ = 0;
};

TEST_F(LineEditing, AClickOnANameEditsTheLineAndReturnKeepsWhatWasTyped) {
    ListView& view = ShowCounting();
    EXPECT_EQ(view.GetSelectedText(), nullptr) << "no line is edited yet";
    // The press lands on the first letter and the release just past the last; this opens the line
    // for editing with the name selected.
    Press(view, At(view, ListView::kTextLeft + 1), At(view, nameEnd_ + 1));
    ASSERT_EQ(view.GetEditedLine(), 2);
    EXPECT_EQ(Taken(view.GetSelectedText()), "vCount");
    Redraw();
    test::SaveScreenshot("source_view_line_edit");

    // The selection is what a copy puts in the scrap and what a drag carries as text.
    {
        const ScopedPort port(window_->GetToolboxWindow());
        EXPECT_TRUE(view.ObeyCommand(kit_command::kCopy, 0, nullptr));
    }
    const Handle scrap = toolbox::NewHandle(0);
    // GetScrap answers with the number of bytes, and vCount has 6.
    EXPECT_EQ(toolbox::GetScrap(scrap, "TEXT"_code), 6);
    EXPECT_EQ(Taken(scrap), "vCount");
    void* data = nullptr;
    int32_t length = 0;
    // The view supplies the bytes and their count. They must be given back through DisposeDragData
    // with the same flavor.
    ASSERT_TRUE(view.GetDragData(kTextFlavor, data, length));
    EXPECT_EQ(std::string(static_cast<const char*>(data), static_cast<size_t>(length)), "vCount");
    view.DisposeDragData(kTextFlavor, data);
    // The selection is offered as text, not in this flavor.
    EXPECT_FALSE(view.GetDragData("dWtc"_code, data, length));

    // Sets a marker on the line and remembers it, since accepting an edit puts new tokens in the
    // line.
    const int16_t mark = lines_[1].marker = 7;
    // The first letter replaces the selected vCount and the others follow it, so only the first
    // name of the line changes.
    for (const char typed : std::string_view("vSum")) EXPECT_TRUE(view.HandleKey(typed, 0));
    EXPECT_TRUE(view.HandleKey('\r', 0));
    // Line numbers count from 1, so 0 means that no line is being edited.
    EXPECT_EQ(view.GetEditedLine(), 0);
    EXPECT_EQ(DetokenizeCode(lines_[1]), "vSum := vCount + $a");
    EXPECT_EQ(lines_[1].marker, mark) << "the line keeps its break point";
}

TEST_F(LineEditing, EscapeOrAFrameBelowTheTopLeavesTheLineAsItWas) {
    ListView& view = ShowCounting();
    const std::string before = DetokenizeCode(lines_[1]);
    // Escape gives the edit up even in the top frame, and Return does not store it when the frame
    // is not the top one.
    const struct {
        bool topFrame;
        uint8_t key;
    } cases[] = {{true, 0x1B}, {false, '\r'}};
    for (const auto& [topFrame, key] : cases) {
        // The same switch that allows dragging the marker decides here whether Return may change
        // the line.
        view.SetMarkerDragAllowed(topFrame);
        Press(view, At(view, ListView::kTextLeft + 1), At(view, nameEnd_ + 1));
        ASSERT_EQ(view.GetEditedLine(), 2) << key;
        EXPECT_TRUE(view.HandleKey('x', 0));
        EXPECT_TRUE(view.HandleKey(key, 0));
        EXPECT_EQ(DetokenizeCode(lines_[1]), before) << key;
        // Leaves no edit open for the next round. The answer is ignored because the key may have
        // closed it already.
        static_cast<void>(view.ObeyCommand(source_command::kDropEdit, 0, nullptr));
        EXPECT_EQ(view.GetEditedLine(), 0);
    }
    EXPECT_FALSE(view.HandleKey('x', 0)) << "without a line edited, keys are the window's";
}

TEST_F(LineEditing, ACommandClickOnTheSelectionAsksTheWindowToWatchIt) {
    ListView& view = ShowCounting();
    // A command press on the bare line: without a selection the window gets no watch command.
    Press(view, At(view, ListView::kTextLeft + 8), At(view, ListView::kTextLeft + 8), kCommandKey);
    EXPECT_EQ(window_->watchRequests, 0) << "there is no selection yet";
    Press(view, At(view, ListView::kTextLeft + 1), At(view, nameEnd_ + 1));
    ASSERT_EQ(view.GetEditedLine(), 2);
    // The same press again, now 8 pixels into the selected name, and the window is asked once.
    Press(view, At(view, ListView::kTextLeft + 8), At(view, ListView::kTextLeft + 8), kCommandKey);
    EXPECT_EQ(window_->watchRequests, 1);
    EXPECT_EQ(Taken(view.GetSelectedText()), "vCount") << "the selection stays";
}

TEST_F(LineEditing, AReleaseAwayFromTheNameIsAClickInTheLineAndShiftExtendsTheSelection) {
    static_cast<void>(RunMethod("vCount := 40"));
    ListView& view = ShowCounting();
    // nameEnd_ is one less than the left edge plus the name's width, so adding 1 back gives that
    // width, and a sixth of it is one character of the fixed-pitch font.
    const int16_t character = static_cast<int16_t>(nameEnd_ - ListView::kTextLeft + 1) / 6;
    // "vCount := vCount + $a": the second name begins at character 10, the line ends at 21.
    const auto column = [&](int index) {
        return static_cast<int16_t>(ListView::kTextLeft + index * character + 1);
    };
    // Character 14 lies in the second vCount, away from the first one, where the press begins.
    const Point away = At(view, column(14));
    Press(view, At(view, column(1)), away);
    EXPECT_EQ(view.GetEditedLine(), 0) << "moved off the name, the press only placed the caret";

    // From the first letter of the second name to the space after it at 16.
    Press(view, At(view, column(10)), At(view, column(16)));
    ASSERT_EQ(view.GetEditedLine(), 2);
    EXPECT_EQ(Taken(view.GetSelectedText()), "vCount");
    // Shift keeps the start at character 10 and carries the end to 21. The release at 14 does not
    // pull it back, so the 11 characters "vCount + $a" are selected.
    Press(view, At(view, column(21)), away, kShiftKey);
    EXPECT_EQ(Taken(view.GetSelectedText()), "vCount + $a");
    // The tip over the selection tells of the whole of it, not of the name under the mouse; the
    // local has no value outside a running method.
    const ScopedPort port(window_->GetToolboxWindow());
    // The 14 characters are the 11 selected and " = ". What follows stands for a value that is not
    // there and is left unchecked.
    EXPECT_EQ(view.TipTextAt(At(view, column(12))).substr(0, 14), "vCount + $a = ");
    EXPECT_EQ(view.TipTextAt(At(view, column(1))), "vCount = 40") << "outside the selection";
}

TEST_F(LineEditing, APressHeldOnANameForHalfASecondDragsIt) {
    ListView& view = ShowCounting();
    // Time moves only when the script advances this clock, so the length of the press does not
    // depend on the machine.
    test::FakeClock clock;
    const Point name = At(view, ListView::kTextLeft + 1);
    // Just under and just over 30 ticks, which is half a second at 60 ticks to the second.
    const struct {
        int ticks;
        bool drags;
    } cases[] = {{25, false}, {31, true}};
    for (const auto& [ticks, drags] : cases) {
        static_cast<void>(view.ObeyCommand(source_command::kDropEdit, 0, nullptr));
        test::user::Press(Global(name));
        // The advance is queued between press and release and so passes while the button is down.
        // In microseconds, 25 ticks are 416666 and 31 ticks 516666.
        test::user::Then(
            [&clock, ticks] { clock.Advance(std::chrono::microseconds(ticks * 1'000'000 / 60)); });
        test::user::Release(Global(name));
        EventRecord event;
        while (!toolbox::GetNextEvent(kMouseDownMask, event) && !test::user::IsFinished()) continue;
        {
            const ScopedPort port(window_->GetToolboxWindow());
            view.Click(name, 0, false);
        }
        EXPECT_EQ(window_->GetEventHandler()->IsDragging(), drags) << ticks;
        EXPECT_EQ(view.GetEditedLine(), drags ? 0 : 2) << ticks;
    }
    void* data = nullptr;
    int32_t length = 0;
    // The drag has its own text: the name is handed out although no line is edited and nothing is
    // selected.
    ASSERT_TRUE(view.GetDragData(kTextFlavor, data, length));
    EXPECT_EQ(std::string(static_cast<const char*>(data), static_cast<size_t>(length)), "vCount");
    view.DisposeDragData(kTextFlavor, data);
}

TEST_F(SourceView, ScrollingStaysWithinTheMethodAndTheWidth) {
    std::string source;
    for (int line = 1; line <= 60; ++line) source += "$a := " + std::to_string(line) + "\n";
    ListView& view = Show("Long", source.c_str());
    // Sixty lines and the end line make 61 rows. With 20 visible, the first line can go no further
    // than 41, counted from 0.
    const int16_t lowest = static_cast<int16_t>(61 - view.GetVisibleLines());
    int16_t position = 0;
    // A page moves by the number of visible lines, but not beyond the lowest position.
    EXPECT_TRUE(view.ScrollRequest(kPageDownPart, 0, position, false));
    EXPECT_EQ(view.GetFirstLine(), std::min<int16_t>(view.GetVisibleLines(), lowest));
    position = 500;
    // The thumb names a position directly; 500 is cut down to the lowest.
    EXPECT_TRUE(view.ScrollRequest(kThumbPart, 0, position, false));
    EXPECT_EQ(view.GetFirstLine(), lowest);
    position = 0;
    EXPECT_TRUE(view.ScrollRequest(kDownArrowPart, 0, position, false));
    EXPECT_EQ(view.GetFirstLine(), lowest) << "the end line is the last that shows";

    position = 20000;
    // The last argument chooses the horizontal direction, where 20000 is cut to the maximum.
    EXPECT_TRUE(view.ScrollRequest(kThumbPart, 0, position, true));
    EXPECT_EQ(view.GetHorizontalOffset(), ListView::kHorizontalMaximum);
    position = 0;
    // An arrow moves the text 10 pixels sideways.
    EXPECT_TRUE(view.ScrollRequest(kUpArrowPart, 0, position, true));
    EXPECT_EQ(view.GetHorizontalOffset(), ListView::kHorizontalMaximum - 10);
    position = -5;
    // A thumb position below zero ends at 0.
    EXPECT_TRUE(view.ScrollRequest(kThumbPart, 0, position, true));
    EXPECT_EQ(view.GetHorizontalOffset(), 0);
}

// The window of the process, on a frame of a method of its own.
class DebuggerWindows : public SourceView {
protected:
    DebuggerWindows() {
        const int number = DefineMethod("Tally", "$a := 1\n$a := 2");
        // Method numbers count from 1 and the table from 0. The context has to carry the method's
        // code id, and it becomes the frame's once StartCallFrame ties the two.
        context_.methodNumber = ProjectMethodTable[static_cast<size_t>(number - 1)].codeId;
        PushProjectMethodFrame(number);
        StartCallFrame(context_);
    }
    ~DebuggerWindows() override {
        // The window shows the frame, so it is forgotten before the frame is ended and popped, in
        // the reverse order of the constructor.
        ForgetDebuggerWindow();
        EndCallFrame();
        PopCallFrame();
    }

    // The handle of an expression's text, as the window takes it with kWatchText.
    static intptr_t ExpressionText(std::string_view expression) {
        // The handle has exactly the size of the text, which is how its length is known. It
        // travels as a number in the command's value, and the tests do not dispose of it.
        const Handle handle = toolbox::NewHandle(static_cast<int32_t>(expression.size()));
        std::copy(expression.begin(), expression.end(), *handle);
        return reinterpret_cast<intptr_t>(handle);
    }

    // The frame and the window refer to this by address, so it must stay in place for the whole
    // test.
    Activation context_;
    ScopedValue<bool> attached_{DesktopIsAttached, true};
    // The stops run outside any process here: their loop takes the input from the desktop itself,
    // and a round of the scheduler in its idle time would take the next click for nobody whenever
    // the machine is slow enough for the round to fall due.
    ScopedValue<bool> alone_{NoProcessSwitch, true};
};

TEST_F(DebuggerWindows, OpensOnTheFrameAndItsCommandsResumeTheProcess) {
    DebuggerWindow* window = OpenDebuggerWindow(&context_);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetShownFrame(), &context_);
    EXPECT_EQ(window->GetSourceView()->GetCurrentLine(), 1);
    // State 0 means the process is still held, 1 that a command has let it go on.
    EXPECT_EQ(window->GetState(), 0);
    {
        const ScopedPort port(window->GetToolboxWindow());
        window->DrawItems();
    }
    test::SaveScreenshot("debugger_window");
    EXPECT_EQ(OpenDebuggerWindow(&context_), window) << "the process has one window";

    window->ObeyCommand(debugger_command::kShowFrame, 0, nullptr);
    EXPECT_EQ(window->GetState(), 0) << "showing a frame does not resume";
    // Abort resumes like Go, but also leaves an error in ErrorVariable for the process to find.
    window->ObeyCommand(debugger_command::kAbort, 0, nullptr);
    EXPECT_EQ(window->GetState(), 1);
    EXPECT_EQ(ErrorVariable, -1000);
    // The variable is global, so the error is cleared before the test goes on.
    ErrorVariable = 0;

    // Hidden when another window comes up, it is kept for the next stop.
    HideDebuggerWindow();
    EXPECT_EQ(CurrentDebuggerWindow(), window);
    EXPECT_FALSE(window->GetToolboxWindow()->visible);
    // Forgetting, unlike hiding, leaves the process without a window.
    ForgetDebuggerWindow();
    EXPECT_EQ(CurrentDebuggerWindow(), nullptr);
}

TEST_F(DebuggerWindows, TheStopWaitsUntilACommandResumes) {
    DebuggerWindow* window = OpenDebuggerWindow(&context_);
    ASSERT_NE(window, nullptr);
    // The middle of the second button of the strip, Go.
    test::user::Then([window] {
        // Runs later, when the stop waits for input. The port is needed there because the click is
        // converted from the window's coordinates.
        const ScopedPort port(window->GetToolboxWindow());
        test::user::Click(toolbox::LocalToGlobal({17, 85}));
    });
    // Does not return until a command changes the state, so without the queued click it would go
    // on waiting.
    RunDebuggerStop(StopSkip::No, &context_);
    EXPECT_EQ(window->GetState(), 1);
    // Go resumes without an error, where Abort leaves -1000.
    EXPECT_EQ(ErrorVariable, 0);
}

TEST_F(DebuggerWindows, AKeyTypedBehindItOnlyBringsItToTheFront) {
    DebuggerWindow* window = OpenDebuggerWindow(&context_);
    ASSERT_NE(window, nullptr);
    // Opened in front of everything, which leaves the debugger's window behind it.
    const WindowPtr other = toolbox::NewColorWindow(
        nullptr, Rect(40, 40, 200, 300), PString255("Other"), WindowShown::Yes, kZoomDocumentWindow,
        kInFrontOfAll, CloseBox::With, 0);
    ASSERT_EQ(toolbox::FrontWindow(), other);
    const EventRecord go{.what = EventKind::KeyDown, .message = 'R', .modifiers = kCommandKey};
    window->HandleKey(go);
    EXPECT_EQ(window->GetState(), 0) << "the key did not resume the process";
    EXPECT_EQ(toolbox::FrontWindow(), window->GetToolboxWindow());
    // The same key a second time: the window is in front now, and Command-R resumes.
    window->HandleKey(go);
    EXPECT_EQ(window->GetState(), 1);
    toolbox::DisposeWindow(other);
}

// Stands in the window as its focus and notes the edits it is asked for.
class EditProbe final : public PaneBase {
public:
    // Needed for SetFocusItem to accept the probe.
    bool CanFocus() const override { return true; }
    bool Cut() override { return Note('X'); }
    bool Copy() override { return Note('C'); }
    bool Paste() override { return Note('V'); }
    bool Clear() override { return Note('D'); }
    bool SelectAll() override { return Note('A'); }
    std::string asked;

private:
    // Adds a letter for the edit asked for and reports it as done. The string therefore keeps the
    // order of the calls.
    bool Note(char edit) {
        asked += edit;
        return true;
    }
};

TEST_F(DebuggerWindows, TheEditMenuEditsTheFocusedPane) {
    DebuggerWindow* window = OpenDebuggerWindow(&context_);
    ASSERT_NE(window, nullptr);
    auto* probe = new EditProbe;
    {
        const ScopedPort port(window->GetToolboxWindow());
        ASSERT_GE(probe->Attach(window, Rect(0, 0, 10, 10), PaneActivation::Active, PString255(""),
                                nullptr, -1),
                  0);
    }
    ASSERT_TRUE(window->SetFocusItem(probe));
    // Goes through the menu beyond both ends of the editing items, so a shifted numbering would
    // show in the string of letters.
    for (int16_t item = 1; item <= 8; ++item)
        static_cast<void>(window->DoMenuCommand(kEditMenuId, item, 0));
    EXPECT_EQ(probe->asked, "XCVDA") << "items 3 to 7, and neither undo nor what follows";
    // Item 4 is Copy in the Edit menu, but the id is another menu's, so the pane is not asked.
    EXPECT_FALSE(window->DoMenuCommand(kEditMenuId + 1, 4, 0));
    EXPECT_EQ(probe->asked, "XCVDA");
}

TEST_F(DebuggerWindows, ItsBarsAreDraggedAndItsListsScroll) {
    DebuggerWindow* window = OpenDebuggerWindow(&context_);
    ASSERT_NE(window, nullptr);
    const Rect content = window->GetToolboxWindow()->portRect;
    // The panes share the room below the buttons and the two lines of text.
    const int16_t top = 35 + 2 * 15;
    const Rect bar = window->GetSplitBar(DebuggerWindow::Split::Values)->GetFrame();
    // Without a stored layout the bar stands halfway down the panes' room.
    EXPECT_EQ(bar.top, top + (content.bottom - top) / 2);
    const int16_t across = 300;
    // Two pixels inside the bar, so the press takes hold of it, and from there up to 60 pixels
    // above its top.
    const Point from{static_cast<int16_t>(bar.top + 2), across};
    const Point to{static_cast<int16_t>(bar.top - 60), across};
    // This bar stands upright between the two lists. It is pulled 80 pixels to the right, near the
    // bottom, where it stays within reach after the first bar has moved up.
    const Rect sideBar = window->GetSplitBar(DebuggerWindow::Split::WatchedValues)->GetFrame();
    const Point sideFrom{static_cast<int16_t>(content.bottom - 20),
                         static_cast<int16_t>(sideBar.left + 2)};
    const Point sideTo{sideFrom.v, static_cast<int16_t>(sideBar.left + 80)};
    // Scripted once the window waits for the user, then Go.
    test::user::Then([=] {
        const ScopedPort port(window->GetToolboxWindow());
        test::user::Drag({toolbox::LocalToGlobal(from), toolbox::LocalToGlobal(to)});
        test::user::Drag({toolbox::LocalToGlobal(sideFrom), toolbox::LocalToGlobal(sideTo)});
        test::user::Click(toolbox::LocalToGlobal({17, 85}));
    });
    RunDebuggerStop(StopSkip::No, &context_);
    const DebuggerLayout layout = window->CurrentLayout();
    // A split is kept as a whole percentage of the room. With panes from 65 to 465 and the bar
    // dragged to 205, it is 140 * 100 / 400 = 35.
    EXPECT_EQ(layout.splits[0], (to.v - top) * 100 / (content.bottom - top));
    EXPECT_EQ(layout.splits[2], (sideTo.h - content.left) * 100 / content.Width());
    const Rect moved = window->GetSplitBar(DebuggerWindow::Split::Values)->GetFrame();
    // Going through whole percentages moves the bar slightly, so a few pixels of difference are
    // allowed.
    EXPECT_NEAR(moved.top, to.v, 3);
    // The source and its bar end above the bar, the watches begin below it.
    ScrollBarItem* sourceBar = window->GetSourceView()->GetHorizontalScrollBar();
    ASSERT_NE(sourceBar, nullptr);
    EXPECT_EQ(sourceBar->GetFrame().bottom, moved.top);
    EXPECT_EQ(window->GetWatchPane()->GetFrame().top, moved.bottom);
    EXPECT_NEAR(window->GetWatchPane()->GetVerticalScrollBar()->GetFrame().right, sideTo.h, 3);

    // Enough watches for the list to scroll: its bar runs over the rows that do not show.
    for (int watch = 0; watch < 30; ++watch)
        window->ObeyCommand(debugger_command::kWatchText, ExpressionText(std::to_string(watch)),
                            nullptr);
    ExplorerPaneItem& pane = *window->GetWatchPane();
    // Gives the pane its idle turn after the rows were added, before the bar's range is read.
    static_cast<void>(pane.Idle());
    ScrollBarItem* down = pane.GetVerticalScrollBar();
    ASSERT_NE(down, nullptr);
    // The furthest scroll is the height of all rows less the height that shows: 640 of rows in a
    // pane of 160 would give 480.
    const int32_t lowest = pane.GetList().GetContentHeight() - pane.GetFrame().Height();
    ASSERT_GT(lowest, RowListPane::kRowHeight);
    EXPECT_EQ(down->GetMaximum(), lowest);
    // Bar and list are both put at the top, the list without telling the bar, so the arrow's step
    // starts from a known place on both sides.
    down->SetValue(0);
    pane.GetList().ScrollToV(0, TellScroller::No);
    EXPECT_TRUE(down->ScrollByPart(kDownArrowPart));
    EXPECT_EQ(pane.GetList().GetScrollV(), RowListPane::kRowHeight);
    EXPECT_EQ(down->GetValue(), RowListPane::kRowHeight);
    // Far more pages than the list has, to run into its end.
    for (int page = 0; page < 40; ++page) static_cast<void>(down->ScrollByPart(kPageDownPart));
    EXPECT_EQ(pane.GetList().GetScrollV(), lowest) << "no further than the last row";
    {
        const ScopedPort port(window->GetToolboxWindow());
        window->DrawItems();
    }
    test::SaveScreenshot("debugger_window_dragged");
}

TEST_F(DebuggerWindows, WatchesWhatItIsGivenAndKeepsTheWatchesWithTheLayout) {
    DebuggerWindow* window = OpenDebuggerWindow(&context_);
    ASSERT_NE(window, nullptr);
    ExplorerListPane& watches = window->GetWatchPane()->GetList();
    // Counted before anything is watched, so the later checks do not rest on how many rows an
    // empty list has.
    const size_t fixedRows = watches.Rows().ChildNames().size();
    window->ObeyCommand(debugger_command::kWatchText, ExpressionText("1 + 2"), nullptr);
    window->ObeyCommand(debugger_command::kWatchText, ExpressionText("\"ab\" + \"c\""), nullptr);
    ASSERT_EQ(watches.Rows().ChildNames().size(), fixedRows + 2);
    // The watch added last is the selected row, so the sum is the row above it.
    const int32_t sum = watches.GetSelectedRow() - 1;
    EXPECT_EQ(watches.ShownRow(sum)->second, "3");
    // A text value is shown in its quotation marks, which tells it from a number.
    EXPECT_EQ(watches.ShownRow(sum + 1)->second, "\"abc\"");
    EXPECT_FALSE(window->GetValuePane()->GetList().Rows().ChildNames().empty())
        << "the second list shows the explorer's own rows";
    {
        const ScopedPort port(window->GetToolboxWindow());
        window->DrawItems();
    }
    test::SaveScreenshot("debugger_window_watches");
    const Rect pane = window->GetWatchPane()->GetFrame();
    const ScopedPort port(window->GetToolboxWindow());
    // A spot at the left end of the title row, halfway down its height. It is converted to the
    // screen's coordinates because pixels are read there.
    const Point inside = toolbox::LocalToGlobal(
        {static_cast<int16_t>(pane.top + RowListPane::kTitleHeight / 2), pane.left});
    EXPECT_NE(test::ScreenColor(inside), kWhitePixel) << "the list's title shows in the window";

    // Kept with the layout, the watches come back in the next window of the process.
    const std::vector<std::string> watched = watches.Rows().ChildNames();
    // Disposing of the window keeps its layout and watches with the process, which is where the
    // next window gets them.
    DisposeDebuggerWindow(window);
    window = OpenDebuggerWindow(&context_);
    ASSERT_NE(window, nullptr);
    ExplorerListPane& kept = window->GetWatchPane()->GetList();
    EXPECT_EQ(kept.Rows().ChildNames(), watched);

    // Backspace takes the chosen watch away; a letter is not the list's.
    kept.SelectRow(0);
    // 8 is the character code of Backspace. It removes the first of the two watches and leaves the
    // second.
    EXPECT_TRUE(window->GetWatchPane()->HandleKey(8, 0));
    EXPECT_EQ(kept.Rows().ChildNames(), std::vector<std::string>{watched.back()});
    // False hands the key back, so the window may use it.
    EXPECT_FALSE(window->GetWatchPane()->HandleKey('x', 0));
}

// The layout and the watches in a structure file of their own, which is written, closed and opened
// again as the program's next start opens it.
class StoredLayouts : public DebuggerWindows {
protected:
    StoredLayouts() { test::OpenScratchStructure("debugger"); }
    ~StoredLayouts() override {
        // The window goes while the structure file is still open; the base class then finds no
        // window left to forget.
        ForgetDebuggerWindow();
        test::CloseScratchStructure();
    }

    // The process's cache goes with the window, as it does when the program ends.
    static void Restart() {
        // First the window with the process's cache, then the file. Otherwise the next window
        // could be filled from memory and the test would not show that anything was stored.
        ForgetDebuggerWindow();
        test::CloseScratchStructure();
        // Opens the same file that was just closed, so its contents are what the next window
        // reads.
        StructureResourceFile = ResFileOpen("Scratch.KZB", kDefaultVolume);
        ASSERT_NE(StructureResourceFile, kNoResFile);
    }
    // Opens a window and returns its watches, noting its place and splits for the checks that
    // follow. A failure to open gives an empty list instead of ending the test, as a method that
    // returns a value cannot use ASSERT.
    std::vector<std::string> Watched() {
        DebuggerWindow* window = OpenDebuggerWindow(&context_);
        EXPECT_NE(window, nullptr);
        if (window == nullptr) return {};
        std::vector<std::string> names = window->GetWatchPane()->GetList().Rows().ChildNames();
        shownAt_ = window->CurrentLayout().window;
        splits_ = window->CurrentLayout().splits;
        return names;
    }

    Rect shownAt_;
    std::array<int16_t, 3> splits_{};
};

TEST_F(StoredLayouts, SavedLayoutAndWatchesComeBackAfterARestartUnlessShiftIsHeld) {
    DebuggerWindow* window = OpenDebuggerWindow(&context_);
    ASSERT_NE(window, nullptr);
    // What a window without stored watches lists, the measure for the cases where nothing may come
    // back.
    const std::vector<std::string> none = window->GetWatchPane()->GetList().Rows().ChildNames();
    window->ObeyCommand(debugger_command::kWatchText, ExpressionText("1 + 2"), nullptr);
    // Away from the default place, so that a window at its default cannot pass for a restored one.
    toolbox::MoveWindow(window->GetToolboxWindow(), 240, 150, WindowSelection::Select);
    // The bar between the source and the call chain at three quarters of the width.
    window->MoveSplit(
        DebuggerWindow::Split::Chain,
        {100, static_cast<int16_t>(window->GetToolboxWindow()->portRect.Width() * 3 / 4)});
    const Rect moved = window->CurrentLayout().window;
    const std::vector<std::string> watched = window->GetWatchPane()->GetList().Rows().ChildNames();
    ASSERT_EQ(watched.size(), none.size() + 1);
    // F3 saves without resuming.
    window->HandleKey(EventRecord{.what = EventKind::KeyDown,
                                  .message = FunctionKeyCode(3) << 8 | key::kFunction});
    // The key has stored the layout, and the process is still held.
    EXPECT_EQ(window->GetState(), 0);

    Restart();
    EXPECT_EQ(Watched(), watched);
    EXPECT_EQ(shownAt_, moved);
    // Only the second split was moved, to three quarters; the other two still hold their half.
    EXPECT_EQ(splits_, (std::array<int16_t, 3>{50, 75, 50}));

    // Held Shift opens the window at its default place without the watches, and forgets nothing.
    Restart();
    ScriptInput({.kind = InputKind::KeyDown, .key = VirtualKey::Shift});
    EventRecord taken;
    // Takes the scripted key press in, so that Shift counts as held when the window opens.
    static_cast<void>(toolbox::WaitNextEvent(kEveryEvent, taken, 0));
    EXPECT_EQ(Watched(), none);
    EXPECT_NE(shownAt_, moved);
    // Lets go of Shift; the next restart must find the watches as they were stored.
    ResetInput();
    Restart();
    EXPECT_EQ(Watched(), watched);

    // Another user has layouts of their own.
    Restart();
    // Takes effect after the restart and ends with the test, when the former user number is put
    // back.
    const ScopedValue<int16_t> other(CurrentUserNumber, int16_t{3});
    EXPECT_EQ(Watched(), none);
}

TEST(DebuggerLayouts, GoThroughTheirRecordAndRefuseAnotherVersion) {
    // Three different splits and a negative setting, so that swapped fields or a lost sign would
    // show.
    DebuggerLayout layout{
        .window = Rect(20, 30, 320, 430), .splits = {40, 60, 30}, .paneSettings = {5, -7}};
    const ByteVector bytes = EncodeDebuggerLayout(layout);
    const std::optional<DebuggerLayout> read = DecodeDebuggerLayout(bytes);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->window, layout.window);
    EXPECT_EQ(read->splits, layout.splits);
    EXPECT_EQ(read->paneSettings, layout.paneSettings);
    // Two bytes short of a whole record. The decoder answers with nothing instead of a layout
    // filled in part.
    ByteVector cut(bytes.begin(), bytes.end() - 2);
    EXPECT_FALSE(DecodeDebuggerLayout(cut).has_value());
}

}  // namespace
}  // namespace kz
