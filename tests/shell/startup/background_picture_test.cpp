/*
 * Draws the background picture into a window on the test desktop and reads screen pixels back,
 * first with no picture resource and then with one. The picture is recorded into a resource file
 * that the test creates and opens itself, so the second drawing finds what the first could not.
 */
#include <filesystem>

#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/paths.h"
#include "platform/toolbox/resources.h"
#include "shell/shell_services.h"
#include "support/desktop_fixture.h"
#include "support/test_folders.h"

namespace kz::test {
namespace {

using BackgroundPicture = DesktopTest;

TEST_F(BackgroundPicture, IsDrawnAtTheTopLeftOfTheWindow) {
    const std::filesystem::path folder = ScratchFolder() / "background";
    std::filesystem::create_directories(folder);
    ASSERT_EQ(SetDefaultFolder(folder), kNoError);
    toolbox::CreateResourceFile("pictures.rsrc");
    const ResourceFileRef file = toolbox::OpenResourceFile("pictures.rsrc");
    const WindowPtr window = OpenWindow({100, 100, 300, 300});

    DrawBackgroundPicture(window);
    EXPECT_EQ(ScreenColor({110, 110}), kWhitePixel) << "no picture, nothing drawn";
    {
        const ScopedPort port(window);
        // Its frame lies far from the origin, where the window must not look for it.
        const Rect frame(300, 300, 340, 340);
        const Handle picture = toolbox::OpenPicture(frame);
        toolbox::PaintRect(frame);
        toolbox::ClosePicture();
        toolbox::AddResource(picture, "PICT"_code, 5002);
        ASSERT_EQ(toolbox::ResourceError(), kNoError);
    }
    // The 40-pixel square must land on the window's corner at (100, 100) and cover 100 to 139, so
    // 110 is black and 150 stays white.
    DrawBackgroundPicture(window);
    EXPECT_EQ(ScreenColor({110, 110}), kBlackPixel);
    EXPECT_EQ(ScreenColor({150, 150}), kWhitePixel);
    toolbox::CloseResourceFile(file);
}

}  // namespace
}  // namespace kz::test
