/*
 * Checks drawing down to the pixel: transfer modes, copying, scrolling, ports, the screen's record
 * of changes, and text. Most tests make a small world of a chosen depth, which becomes the current
 * port, draw into it and compare its pixels with expected colours, a sketch or a picture taken
 * earlier. In a sketch "#" is black, "." is white and "+" is any other colour. The screen test
 * draws through a port of its own and collects the changed region.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <optional>

#include "platform/graphics/canvas.h"
#include "platform/toolbox/drawing/bits.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/screen.h"
#include "platform/toolbox/drawing/text.h"
#include "support/drawing_samples.h"

namespace kz {
namespace {

using test::CountDifferences;
using test::SelectNewWorld;
using test::Sketch;
using test::SketchOf;

constexpr Color kRed = 0xFF0000;
constexpr Color kGreen = 0x00FF00;
constexpr Color kBlue = 0x0000FF;

// The copy owns its pixels, so it keeps the old state while drawing goes on in the port.
Image Snapshot(const Port& port) {
    return *Image::CopyOf(port.surface, port.portRect);
}

TEST(Drawing, TransferModesTreatInkAndPaperAsDocumented) {
    using enum TransferMode;
    // Red is the ink colour, green the paper colour and blue what was there before, so each result
    // tells which of them won. Exclusive or ignores the ink colour and inverts what is there: blue
    // 0x0000FF becomes 0xFFFF00.
    const struct {
        TransferMode mode;
        Color underInk;
        Color underPaper;
    } cases[] = {
        {SourceCopy, kRed, kGreen},    {SourceOr, kRed, kBlue},
        {SourceXor, 0xFFFF00, kBlue},  {SourceClear, kGreen, kBlue},
        {NotSourceCopy, kGreen, kRed}, {NotPatternOr, kBlue, kRed},
        {PatternXor, 0xFFFF00, kBlue}, {NotPatternClear, kBlue, kGreen},
        {Transparent, kRed, kBlue},    {Invisible, kBlue, kBlue},
    };
    // The first pixel is ink and the second is paper.
    uint8_t bits = 0x80;
    const Surface bitMap{&bits, 1, {0, 0, 1, 2}};
    const auto world = SelectNewWorld({0, 0, 2, 2});
    const ScopedColors colors(RGBColor::From(kRed), RGBColor::From(kGreen));
    // The pattern's second row has the same two pixels as the bit map and falls on row 1. Row 0
    // tests copying and row 1 painting, against the same table and with every mode in both.
    TbPenPat({{0x00, 0x80}});
    for (const auto& [mode, underInk, underPaper] : cases) {
        Canvas(world->surface).Fill(world->portRect, kBlue);
        TbCopyBits(bitMap, world->surface, bitMap.bounds, bitMap.bounds, mode);
        TbPenMode(mode);
        TbPaintRect({1, 0, 2, 2});
        for (const int v : {0, 1}) {
            EXPECT_EQ(world->surface.ColorAt({v, 0}), underInk) << int(mode) << " row " << v;
            EXPECT_EQ(world->surface.ColorAt({v, 1}), underPaper) << int(mode) << " row " << v;
        }
    }
}

TEST(Drawing, ColorSourcesKeepTheirColorsExceptTheTransparentOne) {
    // The second pixel is left as the new world has it, white, which is also the background colour
    // and so the one that Transparent skips.
    const auto source = SelectNewWorld({0, 0, 1, 2}, 8);
    Canvas(source->surface).Fill(Rect(0, 0, 1, 1), kRed);
    const auto world = SelectNewWorld({0, 0, 1, 2});
    Canvas(world->surface).Fill(world->portRect, kBlue);
    // A source with colours is not tinted: red stays red although the ink is green, and with a
    // cyan background white stays white.
    TbForeColor(ClassicColor::Green);
    TbCopyBits(source->surface, world->surface, source->portRect, world->portRect,
               TransferMode::Transparent);
    EXPECT_EQ(world->surface.ColorAt({0, 0}), kRed);
    EXPECT_EQ(world->surface.ColorAt({0, 1}), kBlue);
    TbBackColor(ClassicColor::Cyan);
    TbCopyBits(source->surface, world->surface, source->portRect, world->portRect);
    EXPECT_EQ(SketchOf(world->surface), Sketch{"+."});
}

TEST(Drawing, ExclusiveOrTwiceLeavesEveryPixelAsItWas) {
    for (const int depth : {1, 4, 8, 16, 32}) {
        const auto world = SelectNewWorld(test::kSampleSceneBounds, depth);
        test::DrawSampleScene();
        // Also serves as the source of the copy below. The world itself would not do, since its
        // pixels differ between the two runs and the second could not cancel the first.
        const Image before = Snapshot(*world);
        TbPenMode(TransferMode::PatternXor);
        TbTextMode(TransferMode::SourceXor);
        TbTextFace(kUnderlineFace);
        TbPenSize(2, 3);
        TbPenPat(kDarkGrayPattern);
        // Sets its pen position before text and line, so both runs cover the same pixels. The line
        // runs off the left edge and the copy is stretched, to include clipping and scaling.
        const auto scribble = [&] {
            TbFrameOval({5, 5, 100, 150});
            TbFrameRoundRect({10, 30, 70, 90}, 20, 12);
            TbPaintArc({0, 0, 120, 120}, 10, 130);
            TbFramePoly({{{0, 0}, {110, 50}, {4, 140}, {60, 2}}});
            TbMoveTo(3, 20);
            TbDrawString("Jagged gypsy");
            TbLineTo(-20, 115);
            TbCopyBits(before, world->surface, {0, 0, 50, 50}, {30, 60, 110, 160},
                       TransferMode::SourceXor);
        };
        scribble();
        // Shows that the first run did change the picture, without which the second check would
        // prove nothing.
        EXPECT_GT(CountDifferences(before, world->surface), 1000) << depth;
        scribble();
        EXPECT_EQ(CountDifferences(before, world->surface), 0) << depth;
    }
}

TEST(Drawing, OverlappingCopiesReadBeforeTheyWrite) {
    const Rect from{20, 20, 100, 140};
    const Region holed = Region(test::kSampleSceneBounds) - Rect(40, 40, 60, 90);
    for (const int depth : {1, 8, 32}) {
        // The shifts go down and right, up, and right within the same rows; a copy that ran in one
        // fixed order would overwrite pixels it has yet to read in some of them.
        for (const Point shift : {Point(7, 3), Point(-7, 0), Point(0, 5)}) {
            for (const Region* mask : {&holed, static_cast<const Region*>(nullptr)}) {
                const auto world = SelectNewWorld(test::kSampleSceneBounds, depth);
                test::DrawSampleScene();
                const Image expected = Snapshot(*world);
                const Rect to = from.Moved(shift.h, shift.v);
                // The snapshot has its own pixels, so this copy cannot overlap and gives the right
                // result for the one within the world.
                TbCopyBits(world->surface, expected, from, to, TransferMode::SourceCopy, mask);
                TbCopyBits(world->surface, world->surface, from, to, TransferMode::SourceCopy,
                           mask);
                EXPECT_EQ(CountDifferences(expected, world->surface), 0) << depth;
            }
        }
    }
}

TEST(Drawing, StretchingCopiesOnlyWhatTheSourceHas) {
    uint8_t bits[] = {0b1010'0000, 0b0100'0000};
    const Surface source{bits, 1, {0, 0, 2, 3}};
    const auto world = SelectNewWorld({0, 0, 2, 8});
    Canvas(world->surface).Fill(world->portRect, kBlue);
    // Four source columns fill eight, so each is doubled. Column -1 is outside the source, so the
    // first two pixels keep their blue; the rest of row 0 is 1, 0, 1 and becomes "##..##".
    TbCopyBits(source, world->surface, {0, -1, 2, 3}, world->portRect);
    EXPECT_EQ(SketchOf(world->surface), (Sketch{"++##..##", "++..##.."}));
}

TEST(Drawing, ScrollingErasesAndReportsWhatItCouldNotFill) {
    const auto world = SelectNewWorld({0, 0, 2, 8});
    TbPaintRect({0, 0, 2, 8});
    // Hides one pixel, which can then be neither read nor written.
    world->visibleRegion -= Rect(1, 3, 2, 4);
    // Moving right by 2 leaves columns 1 and 2 empty. In row 1, column 5 should come from the
    // hidden column 3, so it is erased and reported as well, while column 3 keeps its black.
    const Region uncovered = TbScrollRect({0, 1, 2, 8}, 2, 0);
    EXPECT_EQ(uncovered, Region({0, 1, 2, 3}) | Rect(1, 5, 2, 6));
    EXPECT_EQ(SketchOf(world->surface), (Sketch{"#..#####", "#..##.##"}));
}

TEST(Ports, TheOriginMovesTheCoordinatesButNotTheClip) {
    const auto world = SelectNewWorld({0, 0, 1, 8});
    world->surfacePosition = {50, 100};
    world->visibleRegion = Rect(0, 0, 1, 5);
    TbClipRect({0, 12, 1, 40});
    // The first pixel is now at 10. The visible part goes along and becomes 10 to 15, but the clip
    // keeps its numbers, 12 to 40. What is left is 12 to 15, the pixels 2 to 4.
    TbSetOrigin(10, 0);
    TbPaintRect(kEverywhere);
    EXPECT_EQ(SketchOf(world->surface), Sketch{"..###..."});
    // Twelve across is two pixels from the corner, which lies at 100 on the screen.
    EXPECT_EQ(TbLocalToGlobal({0, 12}), Point(50, 102));
}

TEST(Ports, APortThatEndsIsNeverLeftCurrent) {
    auto world = SelectNewWorld({0, 0, 1, 1});
    {
        // Remembers the world as the port to go back to. It is gone by the end of the block, so
        // the guard must leave the desktop's port current instead.
        const ScopedPort saved;
        world.reset();
        EXPECT_EQ(TbGetPort(), TbGetWMgrPort());
    }
    EXPECT_EQ(TbGetPort(), TbGetWMgrPort());
    // Bounds this large cannot be allocated, which gives a null world and an error code to ask
    // for.
    EXPECT_EQ(TbNewGWorld(32, kEverywhere), nullptr);
    EXPECT_EQ(TbQDError(), kMemoryFull);
}

TEST(Ports, LinesAndFramesOutlinePolygonsAndRegionsWithoutDrawing) {
    const auto world = SelectNewWorld({0, 0, 12, 12});
    const auto trace = [] {
        TbMoveTo(1, 1);
        TbLineTo(11, 4);
        TbLineTo(5, 11);
        TbLineTo(1, 1);
    };
    // While a polygon or region is open, lines and frames are recorded in it and leave no ink, as
    // the blank sketch below confirms.
    Polygon* polygon = TbOpenPoly();
    trace();
    TbClosePoly();
    TbOpenRgn();
    trace();
    TbFrameRect({4, 4, 6, 6});
    // The frame lies inside the triangle, and an outline within another cuts a hole.
    EXPECT_EQ(TbCloseRgn(), FigureInterior(*polygon) - Rect(4, 4, 6, 6));
    // The starting point and the ends of three lines, so the closing point is stored again.
    EXPECT_EQ(polygon->points.size(), 4);
    EXPECT_EQ(SketchOf(world->surface), Sketch(12, "............"));
    TbPaintPoly(*polygon);
    EXPECT_EQ(world->surface.ColorAt({5, 5}), kBlackPixel);
    // The polygon belongs to the caller once it is closed.
    TbKillPoly(polygon);
}

TEST(Screen, ReportsOnlyWhatWasDrawnAlsoAfterAResize) {
    Port port;
    TbOpenPort(port);
    // Local (100, 100) is now the screen's corner, so the rectangle from 0 to 50 below lies off
    // the screen and must not count as a change, nor must measuring text.
    TbSetOrigin(100, 100);
    ASSERT_TRUE(ResizeScreen(300, 200));
    EXPECT_EQ(TakeScreenChanges(), Region({0, 0, 200, 300}));
    TbPaintRect({0, 0, 50, 50});
    TbTextWidth("nothing");
    EXPECT_FALSE(ScreenHasChanged());

    TbPaintRect({110, 110, 120, 130});
    TbMoveTo(390, 250);
    TbLine(50, 0);
    // The line starts at 290 across and 150 down on the screen and would reach 340, but only the
    // part up to the edge at 300 is reported.
    EXPECT_EQ(TakeScreenChanges(), Region({10, 10, 20, 30}) | Rect(150, 290, 151, 300));

    const Image before = *Image::CopyOf(ScreenSurface(), kEverywhere);
    test::DrawSampleScene();
    // Scatters many single pixels, so that the record of changes has to cope with a large number
    // of small pieces.
    for (int i = 0; i < 400; ++i) TbPaintRect(Rect(100, 100, 101, 101).Moved(i * 7 % 300, i % 190));
    // On the screen this baseline is five pixels above the bottom edge, so letters there may be
    // cut off.
    TbMoveTo(200, 295);
    TbDrawString("j\x83");
    const Region changed = TakeScreenChanges();
    // Brings the old picture up to date using only the reported region. Any changed pixel that the
    // region missed would still differ; reporting too much is allowed.
    Canvas(before, changed).Copy({ScreenSurface(), before.bounds, before.bounds});
    EXPECT_EQ(CountDifferences(before, ScreenSurface()), 0);
}

TEST(Text, InkStaysWithinTheMeasuredLine) {
    for (const int size : {9, 11, 12, 16, 30}) {
        const auto world = SelectNewWorld({0, 0, 60, 200}, 1);
        TbTextSize(size);
        const std::string_view text = "H\x83\x80 gypsy";
        TbMoveTo(5, 40);
        TbDrawText(text);
        const FontInfo info = TbGetFontInfo();
        const Rect ink = InkRegion(world->surface).Bounds();
        // Drawing moves the pen by exactly the measured width, and the last of the running widths
        // has to be the same number.
        EXPECT_EQ(world->pen.location, Point(40, 5 + TbTextWidth(text)));
        EXPECT_EQ(TbMeasureTextWidths(text).back(), TbTextWidth(text));
        // Ink may end a little before or after the pen because of the space and overhang around
        // the last letter, hence the tolerance of two pixels.
        EXPECT_NEAR(ink.right, world->pen.location.h, 2) << size;
        EXPECT_GE(ink.top, 40 - info.ascent) << size;
        EXPECT_LE(ink.bottom, 40 + info.descent) << size;
        EXPECT_GE(ink.Height(), size) << size;
    }
}

TEST(Text, IsSmoothOnlyWhereThatCanWork) {
    for (const int depth : {8, 32}) {
        const auto world = SelectNewWorld({0, 0, 20, 20}, depth);
        TbMoveTo(2, 15);
        TbDrawString("S");
        const Sketch rows = SketchOf(world->surface);
        const std::string all = std::accumulate(rows.begin(), rows.end(), std::string());
        // Grey edge pixels show as "+". They may appear at depth 32 and must not at depth 8, where
        // letters stay plain black on white.
        EXPECT_EQ(all.find('+') != all.npos, depth == 32);
    }
}

TEST(Text, EachFaceChangesTheInkAndWidensOnlyAsItMust) {
    constexpr std::string_view kText = "Hogs";
    constexpr int kCharacters = 4;
    // The change is counted for the whole word: shadow adds two pixels to each of four letters, so
    // 8, and condensed takes away 4.
    const struct {
        TextFace face;
        std::optional<int> widthChange;  // none where the face's own letters decide
    } cases[] = {
        {kBoldFace, std::nullopt},
        {kItalicFace, std::nullopt},
        {kUnderlineFace, 0},
        {kOutlineFace, kCharacters},
        {kShadowFace, 2 * kCharacters},
        {kCondensedFace, -kCharacters},
        {kExtendedFace, kCharacters},
    };
    // The world is handed to the caller still alive, so it stays the current port with its size
    // and face.
    const auto draw = [&](TextFace face) {
        auto world = SelectNewWorld({0, 0, 40, 120}, 1);
        TbTextSize(16);
        TbTextFace(face);
        TbMoveTo(10, 25);
        TbDrawText(kText);
        return std::pair(std::move(world), TbTextWidth(kText));
    };
    const auto [plain, plainWidth] = draw(kPlainFace);
    for (const auto& [face, widthChange] : cases) {
        const auto [world, width] = draw(face);
        EXPECT_NE(CountDifferences(world->surface, plain->surface), 0) << int{face};
        if (widthChange) {
            EXPECT_EQ(width, plainWidth + *widthChange) << int{face};
        }
        // Measures the face just drawn, because the world from draw is still current at this
        // point.
        const FontInfo info = TbGetFontInfo();
        const Rect ink = InkRegion(world->surface).Bounds();
        // The pen starts at 10, so a face may reach one pixel to its left.
        EXPECT_GE(ink.left, 9) << int{face};
        EXPECT_LE(ink.right, 10 + width + 2) << int{face};
        EXPECT_GE(ink.top, 25 - info.ascent) << int{face};
        EXPECT_LE(ink.bottom, 25 + info.descent) << int{face};
    }
}

TEST(Text, FontNamesAndNumbersGoBothWays) {
    // Each listed name has to lead to a number that leads back to exactly that name.
    for (const std::string& name : FontFamilyNames())
        EXPECT_EQ(TbGetFontName(TbGetFNum(name)), name);
    EXPECT_EQ(TbGetFNum("No Such Font"), 0);
    EXPECT_TRUE(TbGetFontName(-3).empty());

    // Equal widths for narrow and wide letters show that a fixed-pitch font was really found. A
    // number without a font still gives usable text, in a proportional one.
    TbTextFont(TbGetFNum("courier"));
    EXPECT_EQ(TbTextWidth("iii"), TbTextWidth("WWW"));
    TbTextFont(-3);
    EXPECT_LT(TbTextWidth("iii"), TbTextWidth("WWW"));
}

}  // namespace
}  // namespace kz
