// The tips of a form's objects: where the mouse rests on a field or a variable with a help message,
// its text is shown in a small box near the mouse, which goes when the mouse moves away.
#include <gtest/gtest.h>

#include "editors/process_hooks.h"
#include "form_application.h"
#include "forms/runtime/windows/form_window.h"
#include "language/runtime/methods.h"
#include "platform/toolbox/date_time.h"
#include "shell/processes/process_record.h"
#include "support/desktop_fixture.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(tables:
  - name: Notes
    fields:
      - {name: Title, type: alpha}
      - {name: Body, type: alpha}
    forms: [forms/note.yaml]
    input form: Note
)";

// Body has no tip, so the test has a field that must stay silent. Places are given as row, then
// column: the test's point {28, 150} falls on Title, {58, 150} on Body and {95, 110} on the
// button.
constexpr std::string_view kNoteForm = R"(name: Note
objects:
  - {field: Title, at: [20, 100], width: 120, tip: "What the note is about"}
  - {field: Body, at: [50, 100], width: 120}
  - {button: bDone, at: [90, 100], title: Done, tip: "Saves the note and closes it"}
)";

constexpr Color kTipColor = MakeColor(0xFC, 0xFC, 0xA0);

class Tips : public FormApplicationTest {
protected:
    void SetUp() override {
        WriteApplication({{"application.yaml", std::string(kApplication)},
                          {"forms/note.yaml", std::string(kNoteForm)},
                          {"methods/Note.txt", "AddRecordThroughForm([Notes])\n"}});
        ASSERT_EQ(CompileAndOpen(), "");
        AttachDesktop();
        // The method stays inside the record entry until the form closes, so it gets a process of
        // its own while the test goes on. The wait below lets the form's window open and settle
        // before a test measures it.
        entry_ = StartWindowedProcess([] { EXPECT_TRUE(RunProjectMethodByName("Note")); });
        RunUntil([&] { return IsAtRest(Window()); });
    }
    // Escape cancels the entry, which lets the method return; the wait then sees the process out
    // before the fixture goes.
    void TearDown() override {
        Type("\x1b");
        RunUntilEnded(entry_);
    }

    // Looked up again at each call, because the window belongs to the process: the answer is null
    // once that process is no longer live.
    const WindowRecord* Window() const {
        const ProcessRecord* record = FindLiveProcess(entry_);
        return record != nullptr ? record->ownWindow : nullptr;
    }
    // Adds the content's top left to a point of the form, so it needs an open window. With the
    // content at row 60, column 40, {28, 150} becomes {88, 190}.
    Point Global(Point local) const {
        const Rect& content = Window()->contentRegion.Bounds();
        return {local.v + content.top, local.h + content.left};
    }
    // Rests the mouse on the point for a second, which is longer than a tip waits.
    void RestOn(Point local) const {
        user::MoveTo(Global(local));
        const uint32_t start = toolbox::TickCount();
        // This ends at once if a tip is already up, so the tip of an earlier place must be gone
        // before the next call. It also ends without a tip after 60 ticks, so the caller has to
        // check ToolTipWindow itself.
        RunUntil([&] { return ToolTipWindow != nullptr || TicksSince(start) > 60; });
    }

    ProcessNumber entry_ = 0;
};

TEST_F(Tips, ATipShowsWhereTheMouseRestsAndGoesWhenItLeaves) {
    RestOn({28, 150});
    ASSERT_NE(ToolTipWindow, nullptr) << "the field's tip";
    const Rect tip = ToolTipWindow->contentRegion.Bounds();
    const Point mouse = Global({28, 150});
    EXPECT_EQ(tip.TopLeft(), Point(mouse.v + 16, mouse.h + 16));
    EXPECT_GT(tip.Width(), 100) << "as wide as its text";
    EXPECT_EQ(ScreenColor({tip.top + 1, tip.right - 2}), kTipColor);
    const Image shown = CaptureScreen();
    int dark = 0;
    for (int h = tip.left; h < tip.right; ++h) {
        for (int v = tip.top; v < tip.bottom; ++v) dark += shown.ColorAt({v, h}) == kBlackPixel;
    }
    EXPECT_GT(dark, 20) << "its text is drawn";

    user::MoveTo(Global({58, 150}));
    // The next RestOn would take a box still open for its own. The bounds in tip are a copy, so
    // the pixel below can be read after the window is gone.
    RunUntil([] { return ToolTipWindow == nullptr; });
    EXPECT_NE(ScreenColor({tip.top + 1, tip.right - 2}), kTipColor) << "the box is wiped";
    RestOn({58, 150});
    EXPECT_EQ(ToolTipWindow, nullptr) << "a field without help has no tip";

    RestOn({95, 110});
    EXPECT_NE(ToolTipWindow, nullptr) << "a button's tip";
    user::Click(Global({95, 110}));
    RunUntil([] { return ToolTipWindow == nullptr; });
}

}  // namespace
}  // namespace kz::test
