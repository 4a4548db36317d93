#include "editors/pictures/window/picture_canvas.h"

#include <gtest/gtest.h>

#include "picture_canvas_samples.h"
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

}  // namespace
}  // namespace kz
