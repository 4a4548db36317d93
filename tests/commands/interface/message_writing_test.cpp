// Messages written into a window line after line, the pen that they move, and the box on the
// frame.
#include "commands/interface/message_writing.h"

#include <gtest/gtest.h>

#include "platform/scope_guard.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/script.h"
#include "platform/toolbox/windows.h"
#include "shell/interface_fonts.h"
#include "support/desktop_fixture.h"

namespace kz::test {
namespace {

class MessageWriting : public DesktopTest {
protected:
    // Measures in the font, size and face that messages are written with, so the result can be
    // compared with the pen. The sizes are read at each call, so a test that changes them gets
    // matching widths. The guard puts the port's own text settings back.
    static int Width(std::string_view text) {
        const ScopedTextState saved;
        toolbox::SetTextFont(InterfaceFonts.mainFont);
        toolbox::SetTextSize(InterfaceFonts.mainSmallSize);
        toolbox::SetTextFace(kPlainFace);
        return toolbox::TextWidth(text);
    }
};

TEST_F(MessageWriting, ReturnsStartLinesAndTwoInARowLeaveOneEmpty) {
    const WindowPtr window = OpenWindow({100, 100, 300, 500});
    const MessageMetrics metrics = GetMessageMetrics();
    Point pen{0, 0};
    // The pen is the caller's and is moved by the call. It starts at the top of the first line;
    // two returns take it down two lines, and only "two" counts towards its horizontal place.
    WriteMessageInWindow(window, pen, "one\r\rtwo");
    EXPECT_EQ(pen.v, 2 * metrics.lineHeight);
    EXPECT_EQ(pen.h, Width("two"));
    WriteMessageInWindow(window, pen, " more");
    EXPECT_EQ(pen.h, Width("two more")) << "the next message goes on where this one ended";
}

TEST_F(MessageWriting, ALongMessageWrapsAndScrollsAtTheBottom) {
    const MessageMetrics metrics = GetMessageMetrics();
    // The two extra pixels make no fourth line, so the last whole line starts at twice the line
    // height. The window is 60 wide, too narrow for 40 letters on three lines, so the text has to
    // scroll while the pen stays on that line.
    const int height = 3 * metrics.lineHeight + 2;
    const WindowPtr window = OpenWindow({100, 100, static_cast<int16_t>(100 + height), 160});
    Point pen{0, 0};
    WriteMessageInWindow(window, pen, std::string(40, 'm'));
    EXPECT_EQ(pen.v, 2 * metrics.lineHeight) << "on the last whole line";
    EXPECT_GT(pen.h, 0);
    EXPECT_LE(pen.h, 60);
}

TEST_F(MessageWriting, RightToLeftTheTextIsPlacedFromTheRightEdge) {
    const struct {
        int16_t direction;
        bool inkOnTheLeft;
    } cases[] = {{kLeftToRight, true}, {kRightToLeft, false}};
    for (const auto& [direction, inkOnTheLeft] : cases) {
        toolbox::SetSystemTextDirection(direction);
        // The direction is a setting of the whole system, so it is put back at the end of each
        // pass, even when a check fails.
        const auto leftToRight = ScopeExit([] { toolbox::SetSystemTextDirection(kLeftToRight); });
        const WindowPtr window = OpenWindow({100, 100, 300, 500});
        Point pen{0, 0};
        WriteMessageInWindow(window, pen, "MM");
        EXPECT_EQ(pen.h, Width("MM")) << "the pen moves by the text's width either way";

        // Ink in the first line, within the text's width of the left edge and of the right one.
        const Rect content = window->contentRegion.Bounds();
        const Image screen = CaptureScreen();
        const auto inkBetween = [&](int left, int right) {
            for (int v = content.top; v < content.top + GetMessageMetrics().lineHeight; ++v) {
                for (int h = left; h < right; ++h) {
                    const Point point{static_cast<int16_t>(v), static_cast<int16_t>(h)};
                    if (screen.ColorAt(point) != kWhitePixel) return true;
                }
            }
            return false;
        };
        const int width = Width("MM");
        // The window is 400 wide, so the two strips, each as wide as "MM", do not overlap; ink in
        // one cannot be counted for the other.
        EXPECT_EQ(inkBetween(content.left, content.left + width), inkOnTheLeft) << direction;
        EXPECT_EQ(inkBetween(content.right - width, content.right), !inkOnTheLeft) << direction;
        toolbox::DisposeWindow(window);
    }
}

TEST_F(MessageWriting, AWindowNarrowerThanACharacterStillComesToAnEnd) {
    // The large size must be in force before anything is measured, since both the widths and the
    // line height follow it.
    const ScopedValue large(InterfaceFonts.mainSmallSize, int16_t{48});
    // The test means something only if a single letter is wider than the window's 20 pixels. Each
    // line must then take one letter all the same, or the wrapping would never get further; three
    // letters end on the third line.
    ASSERT_GT(Width("W"), 20);
    const WindowPtr window = OpenWindow({100, 100, 400, 120});
    const MessageMetrics metrics = GetMessageMetrics();
    Point pen{0, 0};
    WriteMessageInWindow(window, pen, "WWW");
    EXPECT_EQ(pen.v, 2 * metrics.lineHeight) << "a character to a line";
    EXPECT_EQ(pen.h, Width("W"));
}

TEST_F(MessageWriting, TheTinyWindowTakesNothing) {
    // The window is only 12 pixels high. The pen starts away from 0, 0 so that a pen left alone
    // can be told from one that was reset.
    const WindowPtr window = OpenWindow({100, 100, 112, 200});
    Point pen{3, 4};
    WriteMessageInWindow(window, pen, "never");
    EXPECT_EQ(pen, (Point{3, 4}));
}

TEST_F(MessageWriting, ThePenStaysOnTheLastWholeCharacterAndLine) {
    const WindowPtr window = OpenWindow({100, 100, 300, 400});
    const MessageMetrics metrics = GetMessageMetrics();
    // Integer division drops a partly visible column or row. With a line height of 12, for
    // example, 200 / 12 gives 16 rows, and the last one starts at 15 * 12 = 180.
    const int columns = 300 / metrics.characterWidth;
    const int rows = 200 / metrics.lineHeight;
    // The column comes first in the call but the vertical value first in the Point. Values below 0
    // are raised to the first column and row, values too large are cut to the last whole ones.
    const struct {
        int32_t column;
        int32_t row;
        Point pen;
    } cases[] = {
        {2,
         3,
         {static_cast<int16_t>(3 * metrics.lineHeight),
          static_cast<int16_t>(2 * metrics.characterWidth)}},
        {-5, -1, {0, 0}},
        {999,
         999,
         {static_cast<int16_t>((rows - 1) * metrics.lineHeight),
          static_cast<int16_t>((columns - 1) * metrics.characterWidth)}},
    };
    for (const auto& [column, row, pen] : cases) {
        EXPECT_EQ(MessagePenAt(window, column, row), pen) << column << " " << row;
    }
}

TEST_F(MessageWriting, WithoutAWindowTheMessageGoesInAFramedBox) {
    const WindowPtr frame = OpenWindow({50, 0, 450, 600});
    DrawMessageBox(frame, "Working...");
    const Point origin = frame->contentRegion.Bounds().TopLeft();
    // Points are given from the content's corner and moved to screen coordinates: with the corner
    // at 50, 0 the first one is row 90, column 60.
    EXPECT_EQ(ScreenColor(origin + Point{40, 60}), Color(0x000000)) << "the outer frame";
    EXPECT_EQ(ScreenColor(origin + Point{110, 300}), Color(0xFFFFFF)) << "the erased inside";
}

}  // namespace
}  // namespace kz::test
