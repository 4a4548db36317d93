/*
 * Draws one fixed scene of figures, text and images into the current port, and gives tests three
 * ways to judge a drawing: as rows of characters, as a count of differing pixels or as the bytes
 * of a recorded picture. The parts of the scene build on each other, since colors and modes set by
 * one carry over to the next, so their order is part of the result. The caller's drawing state is
 * put back at the end.
 */
#include "support/drawing_samples.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/pixel_format.h"
#include "platform/toolbox/drawing/bits.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/memory.h"

namespace kz::test {
namespace {

void DrawFigures() {
    toolbox::SetBackgroundColor(RGBColor::From(0xFFEECC));
    toolbox::SetBackgroundPattern(kLightGrayPattern);
    toolbox::EraseRoundRect({2, 2, 40, 60}, 16, 10);
    toolbox::SetClassicForegroundColor(ClassicColor::Blue);
    toolbox::FillOval({5, 50, 36, 100}, kGrayPattern);
    toolbox::SetPenSize(3, 2);
    // The negative sweep runs backwards, from 30 degrees to -220.
    toolbox::FrameArc({2, 100, 50, 156}, 30, -250);
    toolbox::SetClassicForegroundColor(ClassicColor::Red);
    toolbox::PaintArc({10, 110, 42, 146}, 200, 100);
    toolbox::FramePolygon({{{45, 5}, {70, 30}, {50, 60}, {45, 5}}});
    // Overlaps both the round rect and the oval, so it inverts patterned pixels as well as
    // untouched ones.
    toolbox::InvertRect({20, 20, 60, 70});
    // Holds until the function returns, so the text and images that follow are not clipped by it.
    // The line below starts at 50 and ends at 130, outside the oval's 60 to 120, and is cut at
    // both ends.
    const ScopedClip clip(FigureInterior(OvalFigure{{40, 60, 80, 120}}));
    toolbox::SetPenMode(TransferMode::PatternXor);
    toolbox::PaintRegion(Region({35, 55, 75, 125}) - Rect(50, 80, 60, 100));
    toolbox::MoveTo(50, 40);
    toolbox::LineTo(130, 78);
}

void DrawImages() {
    int left = 2;
    for (const int depth : {1, 2, 4, 8, 16, 32}) {
        // The bounds do not start at 0, so a copy that ignores the image's origin shows up.
        const Image image = *Image::Create({3, 5, 14, 76}, depth);
        Canvas(image).Fill(FigureInterior(OvalFigure{image.bounds}), 0x0000CC);
        Canvas(image).Fill(Rect(6, 9, 9, 30), 0xFFFF00);
        const Rect place{100, left, 118, left + 24};
        const Region mask = Region(place) - Rect(104, 0, 106, 160);
        // The source starts at row 2, one above the image's top, and its 12 by 70 pixels are
        // scaled to 18 by 24. Depths 8, 16 and 32 go through the mask, which leaves out rows 104
        // and 105; the lower depths are copied without one.
        toolbox::CopyBits(image, CurrentPort().surface, {2, 6, 14, 76}, place,
                          TransferMode::SourceCopy, depth % 8 == 0 ? &mask : nullptr);
        // Places are 24 wide with a gap of 2; the sixth runs from 132 to 156.
        left += 26;
    }
}

}  // namespace

// The new world stays the current one after the return, so the caller has to hold on to the result
// while drawing.
std::unique_ptr<GraphicsWorld> SelectNewWorld(const Rect& bounds, int depth) {
    std::unique_ptr<GraphicsWorld> world(toolbox::NewGraphicsWorld(depth, bounds));
    toolbox::SetGraphicsWorld(world.get());
    return world;
}

Sketch SketchOf(const Surface& surface) {
    Sketch rows;
    for (int v = surface.bounds.top; v < surface.bounds.bottom; ++v) {
        std::string& row = rows.emplace_back();
        for (int h = surface.bounds.left; h < surface.bounds.right; ++h) {
            const Color color = surface.ColorAt({v, h});
            // A white, a black and a red pixel give ".#+".
            row += color == kWhitePixel ? '.' : color == kBlackPixel ? '#' : '+';
        }
    }
    return rows;
}

// Rows and width are taken from `a`, so `b` must have the same bounds. Both are read as colors,
// which lets surfaces of different depths be compared.
int CountDifferences(const Surface& a, const Surface& b) {
    std::vector<Color> rowOfA(a.bounds.Width());
    std::vector<Color> rowOfB(a.bounds.Width());
    int count = 0;
    for (int v = a.bounds.top; v < a.bounds.bottom; ++v) {
        PixelFormat(a).ReadColors(a.Row(v), 0, rowOfA);
        PixelFormat(b).ReadColors(b.Row(v), 0, rowOfB);
        for (size_t i = 0; i < rowOfA.size(); ++i) count += rowOfA[i] != rowOfB[i];
    }
    return count;
}

void DrawSampleScene() {
    const ScopedDrawingState saved;
    DrawFigures();
    // Leaves no pixels; it matters only while a picture is being recorded.
    toolbox::AddPictureComment(182, AsBytes("odd"));
    toolbox::SetTextFont(toolbox::GetFontNumber("Times New Roman"));
    toolbox::SetTextSize(15);
    toolbox::SetTextFace(kItalicFace | kUnderlineFace);
    toolbox::MoveTo(4, 93);
    // \x8E is the accented e in Mac Roman, and the space after it ends the escape.
    toolbox::DrawString("Caf\x8E au lait");
    toolbox::SetTextFace(kBoldFace);
    toolbox::SetTextMode(TransferMode::SourceCopy);
    // Goes on from where the first string left the pen.
    toolbox::DrawString(" 3.50");
    DrawImages();
}

ByteVector SampleScenePicture() {
    const OwnedHandle picture(toolbox::OpenPicture(kSampleSceneBounds));
    DrawSampleScene();
    // The picture is complete only once it is closed, so its bytes are read after this and copied
    // before the handle is freed.
    toolbox::ClosePicture();
    const ByteSpan bytes = HandleBytes(picture.get());
    return {bytes.begin(), bytes.end()};
}

}  // namespace kz::test
