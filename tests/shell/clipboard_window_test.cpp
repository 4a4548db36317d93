// The window that shows the clipboard.
#include "shell/windows/clipboard_window.h"

#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/scrap.h"
#include "support/desktop_fixture.h"

namespace kz::test {
namespace {

using ClipboardWindowTest = DesktopTest;

TEST_F(ClipboardWindowTest, APictureIsDrawnFromTheTopLeftShortOfTheGrowStrips) {
    {
        // A picture is recorded through the current port, so a window is opened to provide one.
        // The picture's handle is released at the end of this block, which leaves the clipboard as
        // the window's only source.
        const ScopedPort port(OpenWindow({100, 100, 200, 200}));
        // A frame far from the origin, which the window must not keep.
        const Rect frame(300, 300, 900, 1100);
        const OwnedHandle picture(toolbox::OpenPicture(frame));
        toolbox::PaintRect(frame);
        toolbox::ClosePicture();
        ASSERT_EQ(toolbox::ClearScrap(), kNoError);
        ASSERT_EQ(toolbox::PutScrap("PICT"_code, HandleBytes(picture.get())), kNoError);
    }
    ShowClipboardWindow();
    const WindowPtr window = ClipboardWindow();
    ASSERT_NE(window, nullptr);
    // Drawing between these calls is clipped to the region that needs an update, as in a real
    // update event.
    toolbox::BeginUpdate(window);
    DrawClipboardWindow();
    toolbox::EndUpdate(window);

    const Rect content = window->contentRegion.Bounds();
    // Black two pixels in from the corner shows that the frame's offset of 300 was dropped. Along
    // the right and bottom edges, 20 pixels in is still picture while 8 pixels in is white, so the
    // strips end somewhere between.
    EXPECT_EQ(ScreenColor({content.top + 2, content.left + 2}), kBlackPixel);
    EXPECT_EQ(ScreenColor({content.bottom - 20, content.right - 20}), kBlackPixel);
    EXPECT_EQ(ScreenColor({content.top + 40, content.right - 8}), kWhitePixel);
    EXPECT_EQ(ScreenColor({content.bottom - 8, content.left + 40}), kWhitePixel);

    ShowClipboardWindow();
    EXPECT_EQ(ClipboardWindow(), window) << "there is one";
    CloseClipboardWindow();
    EXPECT_EQ(ClipboardWindow(), nullptr);
    EXPECT_FALSE(toolbox::IsWindow(window));
}

TEST_F(ClipboardWindowTest, AChangeOfTheClipboardAsksForARedraw) {
    ShowClipboardWindow();
    const WindowPtr window = ClipboardWindow();
    // Showing the window leaves it in need of an update. This empty update clears the region, so
    // that whatever is found in it later comes from the refresh.
    toolbox::BeginUpdate(window);
    toolbox::EndUpdate(window);
    RefreshClipboardWindow();
    EXPECT_TRUE(window->updateRegion.IsEmpty()) << "nothing changed";
    ASSERT_EQ(toolbox::PutScrap("TEXT"_code, AsBytes("Hello")), kNoError);
    RefreshClipboardWindow();
    EXPECT_FALSE(window->updateRegion.IsEmpty());
    CloseClipboardWindow();
}

}  // namespace
}  // namespace kz::test
