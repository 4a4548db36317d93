// Capturing the bytes of a recorded picture into its handle, and the low-memory alert.
#include <gtest/gtest.h>

#include <string>

#include "platform/byte_order.h"
#include "platform/toolbox/dialogs.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/memory.h"
#include "support/desktop_fixture.h"
#include "support/program_resources.h"
#include "ui/toolkit/hier/picture_capture.h"

namespace kz::test {
namespace {

// Supplies the window whose port the pictures are drawn through. Recording needs that port to be
// current, so the two capture tests open with a ScopedPort on it.
class PictureCaptureTest : public DesktopTest {
protected:
    // Draws enough to record more than 32 KB.
    static void DrawMuch() {
        // 250 rows of 200 one-byte characters make 50,000 bytes of text alone, more than the
        // 32,767 (0x7FFF) that a signed 16-bit length can hold.
        const std::string line(200, 'x');
        for (int row = 0; row < 250; ++row) {
            toolbox::MoveTo(10, 10 + row);
            toolbox::DrawText(line);
            toolbox::LineTo(row, 300);
        }
    }

    WindowPtr window = OpenWindow({100, 100, 400, 500}, "Picture");
};

TEST_F(PictureCaptureTest, ALargePictureKeepsBothLengthsAndExactlyItsBytes) {
    const ScopedPort port(window);
    // The capture encloses the recording: it begins before OpenPicture and ends after
    // ClosePicture, when the handle is complete.
    PictureCapture* capture = BeginPictureCapture();
    ASSERT_NE(capture, nullptr);
    Handle picture = toolbox::OpenPicture({0, 0, 300, 400});
    ASSERT_NE(picture, nullptr);
    DrawMuch();
    toolbox::ClosePicture();
    EXPECT_EQ(EndPictureCapture(capture, picture), kNoError);
    EXPECT_EQ(capture, nullptr);
    EXPECT_EQ(window->procs, nullptr) << "the port has its procedures back";

    const int32_t length = toolbox::GetHandleSize(picture);
    ASSERT_GT(length, 0x7FFF);
    // The 16-bit length at the start keeps just the low half of the size, so 70,000 would read as
    // 4,464 there. The whole size is in the four big-endian bytes at offset 16.
    EXPECT_EQ(LoadInteger<uint16_t>(*picture), static_cast<uint16_t>(length));
    EXPECT_EQ(LoadInteger<int32_t>(*picture + 16, ByteOrder::Big), length);
    EXPECT_TRUE(IsSoundPicture(HandleBytes(picture)));
    toolbox::DisposeHandle(picture);
}

TEST_F(PictureCaptureTest, APictureThatCannotGrowFailsInsteadOfLeavingAGap) {
    const ScopedPort port(window);
    PictureCapture* capture = BeginPictureCapture();
    Handle picture = toolbox::OpenPicture({0, 0, 300, 400});
    ASSERT_NE(picture, nullptr);
    toolbox::MoveTo(10, 10);
    toolbox::LineTo(100, 100);
    FailNthAllocation(1, 1000);
    DrawMuch();
    FailNthAllocation(0);
    // This line is drawn after the failure setting is reset, yet the error has to last until
    // EndPictureCapture: bytes appended after a lost stretch would be misread.
    toolbox::MoveTo(5, 5);
    toolbox::LineTo(50, 5);
    toolbox::ClosePicture();
    EXPECT_EQ(EndPictureCapture(capture, picture), kMemoryFull);
    EXPECT_FALSE(IsSoundPicture(HandleBytes(picture))) << "no end, so it draws nothing";
    EXPECT_LT(toolbox::GetHandleSize(picture), 0x7FFF) << "nothing was added after the loss";
    toolbox::DisposeHandle(picture);
}

TEST_F(PictureCaptureTest, TheMemoryAlertWaitsForItsButton) {
    UseProgramResources();
    // The look at the text and the Return key are both arranged beforehand, because
    // ShowMemoryAlert does not come back until the alert is answered.
    user::Then([] {
        DialogPtr alert = toolbox::DialogFromWindow(toolbox::FrontWindow());
        ASSERT_NE(alert, nullptr);
        EXPECT_TRUE(toolbox::GetDialogItemText(alert, 2).starts_with("Memory is running low"))
            << toolbox::GetDialogItemText(alert, 2);
    });
    user::HitKey(VirtualKey::Return);
    ShowMemoryAlert();
    EXPECT_EQ(toolbox::FrontWindow(), window);
}

}  // namespace
}  // namespace kz::test
