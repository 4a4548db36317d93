/*
 * Draws the splash into the background window and samples screen pixels to see which picture was
 * used and where it lies. The fixture keeps two resource files open, one for the program and one
 * for the structure, and the current process's menu bar number decides between their pictures.
 * BackgroundWindow and that number are shared state, so the fixture resets both when a test ends.
 */
#include "shell/startup/splash.h"

#include <filesystem>

#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/paths.h"
#include "platform/toolbox/resources.h"
#include "shell/processes/process_record.h"
#include "shell/resources/res_file.h"
#include "shell/shell_services.h"
#include "support/desktop_fixture.h"
#include "support/test_folders.h"

namespace kz::test {
namespace {

// A black square of that size, recorded far from the origin.
Handle BlackSquare(int side) {
    // The distant origin shows that the drawing places the picture by its size and not by its
    // recorded position.
    const Rect frame(500, 500, 500 + side, 500 + side);
    const Handle picture = toolbox::OpenPicture(frame);
    toolbox::PaintRect(frame);
    toolbox::ClosePicture();
    return picture;
}

class Splash : public DesktopTest {
protected:
    Splash() {
        const std::filesystem::path folder = ScratchFolder() / "splash";
        std::filesystem::create_directories(folder);
        EXPECT_EQ(SetDefaultFolder(folder), kNoError);
        toolbox::CreateResourceFile("program.rsrc");
        program_ = toolbox::OpenResourceFile("program.rsrc");
        ResFileInit();
        structure_ = ResFileCreate("structure.rsrc", kDefaultVolume, "KZ06"_code, "BAS5"_code);
        BackgroundWindow = OpenWindow({100, 100, 300, 300});
    }
    ~Splash() override {
        BackgroundWindow = nullptr;
        CurrentProcess->menuBarNumber = 0;
        (void)ResFileCloseFile(structure_);
        toolbox::CloseResourceFile(program_);
    }

    ResourceFileRef program_ = 0;
    ResFileRef structure_ = kNoResFile;
};

TEST_F(Splash, TheProgramsPictureIsCentredOnAnErasedWindow) {
    {
        const ScopedPort port(BackgroundWindow);
        // The window is blackened first, so that white afterwards proves it was erased.
        toolbox::PaintRect(BackgroundWindow->portRect);
    }
    DrawSplash();
    EXPECT_EQ(ScreenColor({110, 110}), kWhitePixel) << "without a picture the window is erased";

    {
        const ScopedPort port(BackgroundWindow);
        toolbox::AddResource(BlackSquare(40), "PICT"_code, 5002);
        ASSERT_EQ(toolbox::ResourceError(), kNoError);
    }
    DrawSplash();
    // The content is 200 pixels square from (100, 100): the square covers 180 to 219.
    EXPECT_EQ(ScreenColor({200, 200}), kBlackPixel);
    // These two are the first and last pixels of the square, and the two after them lie one row
    // above and one row below it.
    EXPECT_EQ(ScreenColor({180, 180}), kBlackPixel);
    EXPECT_EQ(ScreenColor({219, 219}), kBlackPixel);
    EXPECT_EQ(ScreenColor({179, 200}), kWhitePixel);
    EXPECT_EQ(ScreenColor({220, 200}), kWhitePixel);
}

TEST_F(Splash, AMenuBarBringsTheStructuresPictureWhichIsClippedToTheWindow) {
    {
        const ScopedPort port(BackgroundWindow);
        toolbox::AddResource(BlackSquare(40), "PICT"_code, 5002);
        // Centring 400 pixels in 200 gives an offset of -100, so without clipping this square
        // would also blacken the point at 310 tested below.
        ASSERT_EQ(ResFileAddResource(BlackSquare(400), "MEPI"_code, 502), kNoError);
    }
    const struct {
        int16_t menuBar;
        Color corner;
    } cases[] = {
        {2, kBlackPixel},  // the larger picture, centred with negative offsets
        {0, kWhitePixel},  // no bar, the program's picture
        {3, kWhitePixel},  // a bar without a picture of its own
    };
    // The large picture comes first, so a white corner in the later cases also shows that it was
    // erased before the smaller one was drawn.
    for (const auto& [menuBar, corner] : cases) {
        CurrentProcess->menuBarNumber = menuBar;
        DrawSplash();
        EXPECT_EQ(ScreenColor({101, 101}), corner) << menuBar;
        // Both squares cover the centre, so black here proves that a picture was drawn in every
        // case, including the bar that falls back to the program's.
        EXPECT_EQ(ScreenColor({200, 200}), kBlackPixel) << menuBar;
        EXPECT_NE(ScreenColor({310, 310}), kBlackPixel) << menuBar << ": outside the window";
    }
}

}  // namespace
}  // namespace kz::test
