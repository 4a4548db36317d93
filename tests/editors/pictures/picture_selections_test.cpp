/*
 * Lifts pixels out of small pictures with the selection tools and checks where they end up after
 * moving, stamping, undoing, clearing and pasting. Most tests build a document or a port, run one
 * tool on it and compare the result as rows of text, where # is black and . is white, indexed by
 * row and then column. The document owns the selection given to it, and committing writes the
 * stamps into its store port. The last two tests need no document: they check the reach of the
 * corner handles and the colour order.
 */
#include "editors/pictures/picture_selections.h"

#include <gtest/gtest.h>

#include "editors/pictures/picture_edit_document.h"
#include "picture_canvas_samples.h"

namespace kz {
namespace {

using test::PictureOf;
using test::Sketch;
using test::SketchOfPort;

// The picture as the canvas shows it: the work bitmap with the selection over it.
Sketch Shown(PictureEditDocument& document) {
    DibSectionPort screen(document.GetWidth(), document.GetHeight(), kPicturePortDepth);
    // The same rectangle serves as source and destination, so the picture is drawn unscaled and
    // each character of the sketch is one pixel.
    const RectShape whole = WholeOf(document.GetWidth(), document.GetHeight());
    EXPECT_TRUE(document.DrawWorkTo(whole, screen, whole, kCopyPixels));
    return SketchOfPort(screen);
}

// Gives an 8 by 2 picture whose black square, columns 0 and 1, is held by a selection. The frame
// is hidden because its pixels would otherwise show in the sketches.
std::unique_ptr<PictureEditDocument> WithLiftedSquare() {
    auto document = test::EditedDocument(PictureOf(8, 2, {{0, 0, 2, 2, kPortBlack}}));
    document->Commit();
    document->SetSelection(
        std::make_unique<RectTool>(*document->GetWorkPort(), RectShape(0, 0, 2, 2)));
    document->GetSelection()->SetFrameShown(false);
    return document;
}

TEST(PictureSelections, UndoTakesBackTheLastChangeOfTheSelection) {
    // Right after lifting: the selection goes and the picture is as before.
    auto lifted = WithLiftedSquare();
    // Undoing a lift only reports Lift; the picture comes back when the caller deletes the
    // selection with Revert.
    EXPECT_EQ(lifted->GetSelection()->Undo(*lifted->GetStorePort()), SelectionUndo::Lift);
    lifted->DeleteSelection(PictureEditDocument::AfterDelete::Revert);
    EXPECT_EQ(SketchOfPort(*lifted->GetWorkPort()), (Sketch{"##......", "##......"}));

    // After a move: back where it was, and again where it went.
    auto moved = WithLiftedSquare();
    // The document still owns the tool. The reference is used again after Commit below, so Commit
    // must leave the selection in place.
    PictureTool& selection = *moved->GetSelection();
    selection.BeginMove();
    selection.SetBounds(RectShape(4, 0, 2, 2));
    EXPECT_EQ(Shown(*moved)[0], "....##..");
    EXPECT_EQ(selection.Undo(*moved->GetStorePort()), SelectionUndo::Undone);
    EXPECT_EQ(Shown(*moved)[0], "##......");
    // A second Undo reverses the first, so it works as a redo of the move.
    EXPECT_EQ(selection.Undo(*moved->GetStorePort()), SelectionUndo::Undone);
    EXPECT_EQ(Shown(*moved)[0], "....##..");

    // Stamping twice at one place leaves one copy; Undo takes the newest copy only.
    selection.Stamp();
    // The repeated stamp at column 4 must add no copy, or the single Undo below would be spent on
    // a stamp at another place.
    selection.Stamp();
    selection.BeginMove();
    selection.SetBounds(RectShape(6, 0, 2, 2));
    selection.Stamp();
    selection.SetBounds(RectShape(2, 0, 2, 2));
    // Columns 2 and 3 are the selection itself, 4 and 5 the first stamp, 6 and 7 the last. Undo
    // then removes the stamp at 6 and leaves the selection at 2, although it moved after stamping.
    EXPECT_EQ(Shown(*moved)[0], "..######");
    EXPECT_EQ(selection.Undo(*moved->GetStorePort()), SelectionUndo::Undone);
    EXPECT_EQ(Shown(*moved)[0], "..####..");
    moved->Commit();
    // Only the stamp at 4 reaches the store: the selection floating at column 2 is left out, and
    // columns 0 and 1 stay empty where the square was lifted.
    EXPECT_EQ(SketchOfPort(*moved->GetStorePort())[0], "....##..") << "stamps are committed";
    EXPECT_FALSE(selection.HasStamps());
}

TEST(PictureSelections, AClearedOvalMovedElsewhereShowsAWhiteOval) {
    // A cleared oval moved elsewhere shows a white oval there.
    auto document = test::EditedDocument(PictureOf(24, 12, {{0, 0, 24, 12, kPortBlack}}));
    document->Commit();
    document->SetSelection(
        std::make_unique<OvalTool>(*document->GetWorkPort(), RectShape(0, 0, 10, 10)));
    PictureTool& oval = *document->GetSelection();
    oval.SetFrameShown(false);
    EXPECT_EQ(oval.HitTestHandles(5, 5), SelectionHit::Inside);
    EXPECT_EQ(oval.HitTestHandles(0, 0), SelectionHit::Outside)
        << "outside the oval, inside its box";
    EXPECT_EQ(Shown(*document)[5].substr(0, 10), "##########") << "the lifted pixels";
    oval.Clear();
    oval.BeginMove();
    oval.SetBounds(RectShape(12, 0, 10, 10));
    const Sketch shown = Shown(*document);
    // Column 17 is the moved box's left edge, 12, plus 5, and so the middle of the oval.
    EXPECT_EQ(shown[5][17], '.') << "a white oval where it went";
    EXPECT_EQ(shown[0][12], '#') << "the corner of its box keeps the picture";
    EXPECT_EQ(shown[5][5], '.') << "the hole where it was lifted";
    EXPECT_EQ(shown[0][0], '#');
}

// The clipboard form of a region selection, and the selection it gives back: a region at the
// picture's top left corner with the same pixels.
TEST(PictureSelections, ARegionSelectionCopiesAsPictureAndShape) {
    auto document = test::EditedDocument(PictureOf(8, 4, {{5, 1, 2, 2, kPortBlack}}));
    RegionShape region(4, 0, 4, 4);
    // Cuts one pixel from the region's top left corner, so that its shape differs from its
    // bounding box.
    region.SubtractRect(4, 0, 1, 1);
    RegionTool lasso(*document->GetWorkPort(), region);
    const ByteVector shape = lasso.ShapeInfo();
    ByteReader in(shape, kNativeOrder);
    EXPECT_EQ(in.U32(), kRegionSelection);
    // The shape starts with a four-byte kind and a four-byte length, which counts only the bytes
    // after these eight.
    EXPECT_EQ(static_cast<size_t>(in.I32()), shape.size() - 8);

    const ByteVector picture = lasso.ContentPicture();
    std::unique_ptr<PictureTool> pasted = SelectionFromClipboard(picture, shape);
    ASSERT_NE(pasted, nullptr);
    // The bytes match although the lasso lay at column 4 and the pasted region lies at 0, so the
    // shape does not record where it was lifted.
    EXPECT_EQ(pasted->ShapeInfo(), shape);
    EXPECT_TRUE(pasted->GetBounds().Equal(RectShape(0, 0, 4, 4)));
    EXPECT_FALSE(pasted->HitTest(0, 0)) << "the corner that was cut away";
    EXPECT_TRUE(pasted->HitTest(1, 1));
    EXPECT_EQ(pasted->GetLastChange(), SelectionChange::Pasted);
    EXPECT_EQ(pasted->Undo(*document->GetStorePort()), SelectionUndo::Nothing);

    DibSectionPort target(8, 4, kPicturePortDepth);
    ErasePort(target, WholeOf(8, 4));
    pasted->SetFrameShown(false);
    pasted->Draw(target);
    // The black square began at column 5, one pixel into the region, and so lands at column 1
    // after pasting.
    EXPECT_EQ(SketchOfPort(target)[1], ".##.....");

    EXPECT_NE(SelectionFromClipboard(picture, {}), nullptr) << "no shape: a rectangle";
    const uint8_t unknown[] = {'Z', 'Z', 'Z', 'Z'};
    // An unknown kind gives no selection at all, unlike an empty shape.
    EXPECT_EQ(SelectionFromClipboard(picture, unknown), nullptr);
    EXPECT_EQ(SelectionFromClipboard(ByteVector(20, 0xEE), {}), nullptr) << "an unreadable picture";
}

// Another picture's lasso may give a polygon: 'POLY' and its stream form, pasted at the top left.
TEST(PictureSelections, APolygonSelectionCopiesAsPictureAndShapeAndPastesBack) {
    auto document = test::EditedDocument(PictureOf(8, 4, {{0, 0, 8, 4, kPortBlack}}));
    const PolygonShape triangle({{2, 0}, {6, 0}, {2, 4}});
    PolygonTool lifted(*document->GetWorkPort(), triangle);
    EXPECT_TRUE(lifted.GetBounds().Equal(RectShape(2, 0, 4, 4)));
    EXPECT_TRUE(lifted.HitTest(3, 1));
    // The long side runs where h + v = 6: the point 3,1 adds up to 4 and is inside, while 5,3 adds
    // up to 8.
    EXPECT_FALSE(lifted.HitTest(5, 3)) << "beyond the long side";
    const ByteVector shape = lifted.ShapeInfo();
    ByteReader in(shape, kNativeOrder);
    EXPECT_EQ(in.U32(), kPolygonSelection);

    std::unique_ptr<PictureTool> pasted = SelectionFromClipboard(lifted.ContentPicture(), shape);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->ShapeInfo(), shape);
    EXPECT_TRUE(pasted->GetBounds().Equal(RectShape(0, 0, 4, 4)));
    EXPECT_EQ(pasted->GetLastChange(), SelectionChange::Pasted);
    DibSectionPort target(8, 4, kPicturePortDepth);
    ErasePort(target, WholeOf(8, 4));
    pasted->SetFrameShown(false);
    pasted->Draw(target);
    const Sketch drawn = SketchOfPort(target);
    EXPECT_EQ(drawn[1][1], '#') << "inside the triangle";
    // Pasted two columns further left, the long side is at h + v = 4. The source picture is black
    // all over, so only the shape can keep this pixel white.
    EXPECT_EQ(drawn[3][3], '.') << "outside it the picture stays as it was";

    ByteWriter unreadable(kNativeOrder);
    unreadable.U32(kPolygonSelection);
    unreadable.U16(7);
    pasted = SelectionFromClipboard(lifted.ContentPicture(), unreadable.Take());
    ASSERT_NE(pasted, nullptr) << "a polygon that cannot be read takes the whole picture";
    // The point 3,3 lies outside the triangle, so a hit shows that the whole rectangle was taken.
    EXPECT_TRUE(pasted->HitTest(3, 3));
}

TEST(PictureSelections, TheHandlesOfATextBoxReachFourPixelsOutOfItsCorners) {
    TextTool box(RectShape(10, 10, 20, 10));
    // The box spans 10 to 30 across and 10 to 20 down. Its left handles therefore start at 6 and
    // its right ones end at 33, with 5 and 34 just outside. The point 20,8 is above the top edge
    // but away from both corners, and hits nothing.
    const struct {
        int h, v;
        SelectionHit hit;
    } cases[] = {
        {6, 6, SelectionHit::TopLeft},       {9, 9, SelectionHit::TopLeft},
        {33, 6, SelectionHit::TopRight},     {6, 23, SelectionHit::BottomLeft},
        {33, 23, SelectionHit::BottomRight}, {5, 6, SelectionHit::Outside},
        {34, 23, SelectionHit::Outside},     {20, 15, SelectionHit::Inside},
        {20, 8, SelectionHit::Outside},
    };
    for (const auto& [h, v, hit] : cases) EXPECT_EQ(box.HitTestHandles(h, v), hit) << h << "," << v;
}

// One colour order inside the editor: a colour given as 0x00RRGGBB turns round once at its edge.
TEST(PictureSelections, ColoursCrossTheEditorsEdgeTurnedRound) {
    // Three different bytes, as in 0x123456, show that the outer two change places and the middle
    // one stays.
    const struct {
        uint32_t rgb;
        WindowsColor port;
    } cases[] = {{0xFF0000, test::kPortRed},
                 {0x0000FF, test::kPortBlue},
                 {0x123456, 0x563412},
                 {0xFFFFFF, kPortWhite}};
    for (const auto& [rgb, port] : cases) {
        EXPECT_EQ(PortColorFromRgb(rgb), port) << std::hex << rgb;
        EXPECT_EQ(RgbFromPortColor(port), rgb) << std::hex << rgb;
    }
    DibSectionPort port(8, 1, kPicturePortDepth);
    port.SetFillRGB(PortColorFromRgb(0xFF0000));
    port.FillArea(0, 0, 8, 1);
    // The surface reports 0x00RRGGBB again, so a colour passed to the port without being turned
    // round would come out with red and blue exchanged.
    EXPECT_EQ(port.GetPixels()->ColorAt(Point(0, 0)), 0xFF0000u) << "red on the surface";
}

}  // namespace
}  // namespace kz
