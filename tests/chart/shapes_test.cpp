// Shapes made, scaled and mirrored.
#include <gtest/gtest.h>

#include "chart/document/chart_document.h"
#include "chart/draw/arc_hits.h"
#include "chart/draw/coordinates.h"
#include "chart/objects/objects.h"
#include "chart/objects/shapes.h"

namespace kz::chart {
namespace {

// Makes, scales, restyles and hits arcs, lines, polygons and rectangles and compares the results
// in exact document units. Scale factors are 16.16 fixed-point numbers, so 2 * kFixedOne doubles
// and -kFixedOne mirrors. The shapes are never added to the document: one kept in the fixture's
// `object` goes with the fixture, and one kept in a local is disposed of by its test.
constexpr Fixed1616 kTwice = 2 * kFixedOne;
constexpr Fixed1616 kMirror = -kFixedOne;

class Shapes : public ::testing::Test {
protected:
    // Tests that keep their shapes in locals leave `object` null, so DisposeObject is then called
    // with null.
    ~Shapes() override { DisposeObject(object); }
    ChartDocument document;
    ChartObject* object = nullptr;
};

TEST_F(Shapes, AnArcRunsFromItsEndBackToItsStart) {
    object = NewArc(document, {20480, 0, 0, 40960}, 0, 90);
    const auto& arc = object->As<ArcContent>();
    EXPECT_EQ(arc.centre, (DocumentPoint{10240, 20480}));
    const std::vector<DocumentPoint> points = ArcPolygon(arc, ArcWedge::Open);
    ASSERT_EQ(points.size(), 13u);  // 90 degrees make 12 of the oval's 48 steps
    // Angles count anticlockwise from the right. The arc from 0 to 90 degrees therefore ends at
    // the top of the oval, where the polygon begins, and starts at the right, where the polygon
    // stops.
    EXPECT_EQ(points.front(), (DocumentPoint{20480, 20480}));
    EXPECT_EQ(points.back(), (DocumentPoint{10240, 40960}));
    // The wedge through the centre makes the bounds: the upper right quarter.
    EXPECT_EQ(object->bounds, (DocumentRect{20480, 20480, 10240, 40960}));
    // The wedge adds the centre before and after the 13 points of the arc, which closes it: 13 + 2
    // = 15.
    EXPECT_EQ(ArcPolygon(arc, ArcWedge::ThroughCentre).size(), 15u);
}

TEST_F(Shapes, MirroringAnArcTurnsItsStart) {
    const struct {
        Fixed1616 factorH;
        Fixed1616 factorV;
        int16_t start;
    } cases[] = {{kMirror, kFixedOne, 90}, {kFixedOne, kMirror, 270}, {kTwice, kTwice, 30}};
    for (const auto& [factorH, factorV, start] : cases) {
        ChartObject* arc = NewArc(document, {2048, 0, 0, 2048}, 30, 60);
        ScaleArc(document, {0, 0}, factorH, factorV, *arc);
        EXPECT_EQ(arc->As<ArcContent>().startAngle, start);
        EXPECT_EQ(arc->As<ArcContent>().arcAngle, 60);
        EXPECT_EQ(arc->As<ArcContent>().horizontalRadius, 1024 * std::abs(factorH) / kFixedOne);
        DisposeObject(arc);
    }
}

TEST_F(Shapes, LinesScaleAboutTheirAnchorAndTakeTheirEnds) {
    object = NewLine(document, {0, 1024}, {2048, 3072});
    EXPECT_EQ(object->bounds, (DocumentRect{2048, 1024, 0, 3072}));
    // Distances from the anchor are scaled: the end lies 2048 up and 2048 right of it, which gives
    // 0 - 2048 = -2048 and 1024 + 2 * 2048 = 5120. The end is now below the start, so top and
    // bottom of the bounds change places.
    ScaleLine(document, {0, 1024}, kTwice, kMirror, *object);
    const auto& line = object->As<LineContent>();
    EXPECT_EQ(line.end, (DocumentPoint{-2048, 5120}));
    EXPECT_EQ(object->bounds, (DocumentRect{0, 1024, -2048, 5120}));

    const uint8_t values[2] = {0, 3};
    // The mask asks for the arrows only: 3 becomes AtBoth, and lineEnds reads 1 although `values`
    // also holds a 0. The result names what was changed, and the object and the document both note
    // it.
    EXPECT_EQ(SetLineEnds(document, kSetArrows, values, *object), kSetArrows);
    EXPECT_EQ(line.arrows, LineArrows::AtBoth);
    EXPECT_EQ(line.lineEnds, 1);
    EXPECT_TRUE(object->Has(ObjectFlag::Changed));
    EXPECT_EQ(document.changeFlags & kSetArrows, kSetArrows);
}

TEST_F(Shapes, PolygonsAndRectanglesStartBareWithAHairline) {
    object = NewPolygon(document, {{0, 0}, {4096, -1024}, {-2048, 8192}}, true);
    EXPECT_EQ(object->bounds, (DocumentRect{4096, -1024, -2048, 8192}));
    EXPECT_TRUE(object->Has(ObjectFlag::Closed));
    ChartObject* rectangle = NewRectangleObject(document, {1024, 0, 0, 1024}, 20480);
    EXPECT_EQ(rectangle->Pen()->paint.paintKind, PaintKind::None);
    EXPECT_EQ(rectangle->Pen()->penWidth, kHairlineWidth);
    EXPECT_EQ(rectangle->Fill()->paintKind, PaintKind::None);
    EXPECT_EQ(rectangle->As<RectangleContent>().cornerRadius, 20480);
    DisposeObject(rectangle);
}

TEST_F(Shapes, AnOpenArcIsHitAtItsEndsFirst) {
    SetOriginPixel(document, {0, 0});
    // The oval's centre is pixel (50, 50) with a radius of 20, so the arc starts at (50, 70) and
    // ends at (30, 50). A point up to two pixels off, such as (48, 69), still hits.
    ChartObject* arc = NewArc(document, {-30 * 1024, 30 * 1024, -70 * 1024, 70 * 1024}, 0, 90);
    const struct {
        Point point;
        ArcEnd which;
    } cases[] = {{{30, 51}, ArcEnd::End}, {{48, 69}, ArcEnd::Start}, {{40, 40}, ArcEnd::None}};
    for (const auto& [point, which] : cases) {
        EXPECT_EQ(HitArcEndPoint(document, 2, point, *arc).which, which) << point.v;
    }
    EXPECT_EQ(HitArcEndPoint(document, 2, {30, 50}, *arc).pixel, (Point{30, 50}));
    // A full turn has no ends, so even the pixel of the former start hits none.
    arc->As<ArcContent>().arcAngle = -360;
    EXPECT_EQ(HitArcEndPoint(document, 2, {50, 70}, *arc).which, ArcEnd::None);
    DisposeObject(arc);
}

}  // namespace
}  // namespace kz::chart
