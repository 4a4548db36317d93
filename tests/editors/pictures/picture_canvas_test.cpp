#include "editors/pictures/window/picture_canvas.h"

#include <gtest/gtest.h>

#include "editors/pictures/window/picture_palettes.h"
#include "foundation/classlib/class_library.h"
#include "foundation/classlib/resource_files/toolbox_resource_file.h"
#include "picture_canvas_samples.h"
#include "support/fake_clock.h"
#include "support/program_resources.h"
#include "ui/classlib/classlib_fixture.h"

namespace kz {
namespace {

using test::PictureOf;
using test::Sketch;
using test::SketchOfPort;

// The canvas in a root pane of 40 x 20, without a window: it draws into a port a test gives it.
struct CanvasOnRoot {
    CanvasOnRoot() : canvas(new PictureCanvas(&root)) { canvas->ResizeTo(40, 20); }

    Sketch Drawn() {
        DibSectionPort port(40, 20, kPicturePortDepth);
        canvas->Draw(port);
        return SketchOfPort(port);
    }

    test::TestRoot root;
    PictureCanvas* canvas;
};

// A picture smaller than the pane is centred in it, at the zoom, and pane points map back to its
// pixels.
TEST(PictureCanvasPane, ShowsThePictureCentredAtItsZoom) {
    CanvasOnRoot view;
    PictureEditDocument document(PictureOf(8, 2, {{0, 0, 1, 1, kPortBlack}}), Acceptance::Accepted);
    view.canvas->SetDocument(&document);
    view.canvas->SetZoom(2);
    // 16 x 4 at (12, 8), its frame one pixel outside.
    const Sketch drawn = view.Drawn();
    EXPECT_EQ(drawn[8].substr(12, 4), "##..");
    EXPECT_EQ(drawn[9].substr(12, 4), "##..");
    EXPECT_EQ(drawn[10].substr(12, 16), std::string(16, '.'));
    EXPECT_EQ(view.canvas->PaneToPicture(13, 9), (PicturePoint{0, 0}));
    EXPECT_EQ(view.canvas->PaneToPicture(27, 11), (PicturePoint{7, 1}));
    EXPECT_EQ(view.canvas->PaneToPicture(11, 8).h, -1) << "left of the picture";
    ASSERT_EQ(view.canvas->PrepareEdit(), EditReadiness::Ready);
    EXPECT_EQ(view.Drawn()[8].substr(12, 4), "##..") << "the bitmap, once editing";
    view.canvas->SetZoom(11);
    EXPECT_EQ(view.canvas->GetZoom(), 2) << "the menu offers up to 10";
    for (int step = 0; step < 50; ++step) view.canvas->ZoomIn();
    EXPECT_EQ(view.canvas->GetZoom(), PictureCanvas::kMostZoom);
}

// The pattern chooser's value 1 is none and k from 2 the (k - 1)th pattern of its list, whose rows
// are drawn with the leftmost pixel in the high bit; the port keeps column c in bit c.
TEST(PictureCanvasPane, APatternChosenIsThatPatternOfTheChoosersList) {
    test::UseProgramResources();
    ToolboxResourceFile program{toolbox::CurrentResourceFile()};
    ApplicationResources = &program;
    CanvasOnRoot view;
    // A new canvas holds the list's second pattern, dark grey, and tells the chooser so.
    EXPECT_EQ(view.canvas->GetPatternValue(), 3);
    EXPECT_EQ(view.canvas->Settings().pattern,
              (PortPattern{0xEE, 0xFF, 0xBB, 0xFF, 0xEE, 0xFF, 0xBB, 0xFF}));
    const struct {
        int16_t value;
        const char* what;
        PortPattern expected;
    } cases[] = {
        {2, "black", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {6, "horizontal lines", {0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00}},
        {7, "vertical lines in columns 0 and 4", {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11}},
        {8, "a diagonal from the top left", {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}},
        {1, "none", {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& [value, what, expected] : cases) {
        view.canvas->SetPattern(value);
        EXPECT_EQ(view.canvas->Settings().pattern, expected) << what;
        EXPECT_EQ(view.canvas->GetPatternValue(), value) << what;
    }
    ApplicationResources = nullptr;
}

TEST(PictureCanvasPane, EditCommandsWorkOnThePictureAndItsSelection) {
    CanvasOnRoot view;
    PictureEditDocument document(PictureOf(8, 2, {{0, 0, 2, 2, kPortBlack}}), Acceptance::Accepted);
    view.canvas->SetDocument(&document);
    EXPECT_EQ(view.canvas->PrepareEdit(), EditReadiness::Ready);
    ASSERT_TRUE(document.IsEditing());

    view.canvas->SelectAll();
    ASSERT_NE(document.GetSelection(), nullptr);
    EXPECT_EQ(view.canvas->GetTool(), PaintTool::RectangleMarquee);
    view.canvas->Clear();
    EXPECT_TRUE(document.GetSelection()->IsCleared());
    view.canvas->SelectTool(PaintTool::Brush);
    EXPECT_EQ(document.GetSelection(), nullptr) << "a painting tool drops the selection";
    EXPECT_EQ(SketchOfPort(*document.GetWorkPort())[0], "........");
    document.Commit();
    view.canvas->Undo();
    EXPECT_EQ(SketchOfPort(*document.GetWorkPort())[0], "........") << "committed already";

    PictureEditDocument readOnly(PictureOf(8, 2), Acceptance::Accepted);
    readOnly.SetReadOnly(true);
    view.canvas->SetDocument(&readOnly);
    EXPECT_EQ(view.canvas->PrepareEdit(), EditReadiness::Refused);
    view.canvas->Clear();
    EXPECT_FALSE(readOnly.IsEditing());
}

// Three cells of 2 x 2 in a row, told apart by the length of their mark on the top line: 0, 1
// and 2 pixels. Playing shows them one after another, wrapping, at every idle step of 10 ticks;
// clicks and the Edit commands change nothing meanwhile, and stopping shows the first cell again.
TEST(PictureCanvasPane, PlaysTheCellsAndStopsOnTheCellItStartedFrom) {
    test::FakeClock clock;
    CanvasOnRoot view;
    auto document =
        test::EditedDocument(PictureOf(6, 2, {{2, 0, 1, 1, kPortBlack}, {4, 0, 2, 1, kPortBlack}}));
    document->DefineMatrix(true, 3, 1);
    document->ApplyMatrix(CellMode::OneCell);
    view.canvas->SetDocument(document.get());
    ASSERT_EQ(view.canvas->PrepareEdit(), EditReadiness::Ready);
    // The cell of 2 x 2 is centred in the pane of 40 x 20, at (19, 9).
    const auto shown = [&] { return view.Drawn()[9].substr(19, 2); };
    ASSERT_EQ(shown(), "..");

    view.canvas->StartPlaying();
    ASSERT_TRUE(view.canvas->IsPlaying());
    EXPECT_EQ(view.canvas->GetCommandStatus(), 0u) << "no Edit command while playing";
    std::vector<std::string> played;
    for (int step = 0; step < 4; ++step) {
        clock.Advance(std::chrono::milliseconds(200));
        view.canvas->UpdateContents(0);
        played.push_back(shown());
    }
    EXPECT_EQ(played, (std::vector<std::string>{"#.", "##", "..", "#."}));
    view.canvas->UpdateContents(0);
    EXPECT_EQ(shown(), "#.") << "not before 10 ticks";

    view.canvas->StopPlaying();
    EXPECT_FALSE(view.canvas->IsPlaying());
    EXPECT_EQ(shown(), "..");
    int16_t column = -1;
    int16_t row = -1;
    document->GetCell(column, row);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(row, 0);
}

// The status items say "a,b": where the pointer is over the picture, and the picture's size.
TEST(PictureCanvasPane, TellsThePointersPlaceAndThePicturesSize) {
    CanvasOnRoot view;
    const auto textOf = [&](int32_t command) {
        Text255 text;
        view.root.GetCommandAt(command)->GetText(text);
        return text.ToBytes();
    };
    for (const int32_t command : {picture_command::kPositionStatus, picture_command::kBandStatus,
                                  picture_command::kPictureSizeStatus}) {
        view.root.Add(command, "status");
    }
    PictureEditDocument document(PictureOf(8, 2, {}), Acceptance::Accepted);
    view.canvas->SetDocument(&document);
    EXPECT_EQ(textOf(picture_command::kPictureSizeStatus), "8,2");
    // At zoom 1 the picture lies at (16, 9).
    view.canvas->MouseMoved(PanePoint(23, 10));
    EXPECT_EQ(textOf(picture_command::kPositionStatus), "7,1");
    view.canvas->MouseMoved(PanePoint(24, 10));
    EXPECT_EQ(textOf(picture_command::kPositionStatus), "") << "right of the picture";
    view.canvas->SetStatus(PicturePoint{1, 1}, PicturePoint{3, 2});
    EXPECT_EQ(textOf(picture_command::kBandStatus), "3,2");
    view.canvas->MouseExited(PanePoint(0, 0));
    EXPECT_EQ(textOf(picture_command::kPositionStatus), "");
    EXPECT_EQ(textOf(picture_command::kBandStatus), "");
}

}  // namespace
}  // namespace kz
