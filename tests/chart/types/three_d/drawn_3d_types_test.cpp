// The 3D chart types drawn into memory. Expected screen positions are worked out here with reals:
// the box from the plot rectangle, turned by the view angles about its middle, scaled to fit and
// mirrored, as the projection is described to users; the drawing must agree within a pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "chart/document/chart_document.h"
#include "chart/document/chart_stream.h"
#include "chart/graph/data_series.h"
#include "chart/graph/graph_messages.h"
#include "chart/graph/new_graph.h"
#include "chart/types/three_d/view_3d.h"
#include "platform/host/png_file.h"
#include "platform/toolbox/drawing/figures.h"
#include "support/drawing_samples.h"
#include "support/test_folders.h"

namespace kz::chart {
namespace {

// Builds small 3D graphs, draws them into memory and checks pixels, hit tests, selections, undo
// and stored bytes against positions worked out separately with doubles. RealView repeats the
// projection, ValueY and BandMiddle turn data into heights and depths of the model box, and
// FrontSample joins them into a point where a known face must show. The fixture owns the document,
// the drawing world and the shift from graph to page coordinates. Draw sets that shift and At
// applies it, so a test must draw, or set the shift itself, before it reads a pixel. RealView has
// to be built from the plot rectangle after layout, since labels and a legend change it.
constexpr double kPi = 3.14159265358979323846;
// The order is top, left, bottom, right, so the page is 480 wide and 360 high. The drawing world
// and the graphs from Make share this size.
constexpr Rect kPage{0, 0, 360, 480};
// One colour for each face block: fronts, tops or strips, sides.
constexpr int32_t kFaceColours[] = {static_cast<int32_t>(0xE0302000), 0x2080E000, 0x20A04000};
// Differs from all three face colours, so a pixel test can tell the bare wall from a painted face.
constexpr int32_t kBackWallColour = static_cast<int32_t>(0xF0E0A000);

// Drops the low byte, so 0x20A04000 becomes 0x20A040. The cast to unsigned comes first because a
// colour such as 0xE0302000 is negative as int32_t, and shifting that would bring ones into the
// top byte.
Color PixelOf(int32_t colour) {
    return static_cast<Color>(static_cast<uint32_t>(colour) >> 8);
}

// Each inner vector is one series. Make counts the categories from the first series, so the series
// should be equally long.
struct DataSet {
    const char* name;
    std::vector<std::vector<double>> series;
};
// In category 1 the second series (40) stands higher than the first (30), which the overlap test
// relies on.
DataSet Small() {
    return {"small", {{30, 50, 20}, {40, 10, 25}, {20, 45, 35}}};
}
// Series 1 is negative in category 1, for the hanging column, but positive in category 2, where
// FrontSample looks for its point.
DataSet Negative() {
    return {"negative", {{-30, 40, -10}, {20, -25, 30}, {-5, 15, 35}}};
}

// Both are in degrees. Make multiplies them by kFixedOne when it stores them in the graph.
struct ViewAngles {
    double rotation;
    double elevation;
};
// The three rotations differ, which keeps the picture names of the front face test apart, since
// those names carry the rotation but not the elevation.
constexpr ViewAngles kAngles[] = {{25, 10}, {40, 30}, {10, 55}};

// The projection with reals.
struct RealView {
    // The box turns about (cx, cy, pivotZ), and the turned picture is then scaled about (cx, cy).
    double cx, cy, pivotZ, scale;
    double cosR, sinR, cosE, sinE;
    // Model y grows upwards, so top is the larger number here, the reverse of a Rect. Screen turns
    // it back.
    double left, right, bottom, top, back;

    // The box lies one pixel inside the plot on each side. A plot of 320 by 240 at the origin
    // gives left 1, right 319, bottom 1, top 239, a depth of 318 and the middle at (160, 120).
    RealView(const Rect& plot, ViewAngles angles) {
        const double l = plot.left + 1;
        const double r = plot.right - 1;
        const double t = plot.top + 1;
        const double b = plot.bottom - 1;
        const double w = r - l;
        const double h = b - t;
        // The depth is the longer side of the front, whichever that is.
        back = std::max(w, h);
        cx = (l + r) / 2;
        cy = (t + b) / 2;
        pivotZ = back / 2;
        // The angles are negated so that positive ones show the box from the right and above: a
        // point further back moves right and up on the screen.
        cosR = std::cos(-angles.rotation * kPi / 180);
        sinR = std::sin(-angles.rotation * kPi / 180);
        cosE = std::cos(-angles.elevation * kPi / 180);
        sinE = std::sin(-angles.elevation * kPi / 180);
        left = cx - w / 2;
        right = left + w;
        bottom = cy - h / 2;
        top = bottom + h;
        // The limits start far outside any page, so the first corner replaces all four.
        double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9;
        for (const double x : {left, right}) {
            for (const double y : {bottom, top}) {
                for (const double z : {0.0, back}) {
                    // Turn runs here before the constructor has finished. It reads the centre, the
                    // pivot and the four sines and cosines, so these must be set above; it doesn't
                    // need scale, which is still unset.
                    const auto [tx, ty] = Turn(x, y, z);
                    xmin = std::min(xmin, tx);
                    xmax = std::max(xmax, tx);
                    ymin = std::min(ymin, ty);
                    ymax = std::max(ymax, ty);
                }
            }
        }
        // The smaller ratio makes the turned box fit in both directions. As the box is symmetrical
        // about the point it turns around, scaling about that middle keeps every corner inside the
        // plot.
        scale = std::min(w / (xmax - xmin), h / (ymax - ymin));
    }
    // Turns about the vertical axis first and then tilts, using the depth z1 left by the first
    // turn; swapping the steps gives another picture. There is no perspective. A point at
    // mid-height, 100 behind the pivot, at 25 and 10 degrees moves right by 42.3 and up by 15.7
    // before scaling.
    std::pair<double, double> Turn(double x, double y, double z) const {
        const double dx = x - cx;
        const double dz = z - pivotZ;
        const double x1 = cx + dx * cosR - dz * sinR;
        const double z1 = pivotZ + dx * sinR + dz * cosR;
        const double y1 = cy + (y - cy) * cosE - (z1 - pivotZ) * sinE;
        return {x1, y1};
    }
    // {v, h} on the screen of the graph's own coordinates.
    Point Screen(double x, double y, double z) const {
        const auto [tx, ty] = Turn(x, y, z);
        const double h = cx + (tx - cx) * scale;
        const double v = cy + (ty - cy) * scale;
        // Mirrors about the middle, since v grows downwards: with cy 120 a model height of 1 lands
        // on row 239. lround takes halves away from zero, the same rule the tests expect of
        // ChartFixRound.
        return {static_cast<int16_t>(std::lround(2 * cy - v)),
                static_cast<int16_t>(std::lround(h))};
    }
};

// Graphs are locals of the test bodies, so they are gone before the fixture's document and world
// are destroyed.
class Drawn3DTypes : public ::testing::Test {
protected:
    // Returns a graph laid out to the size of the page, or null when NewGraph fails, so callers
    // assert on the result before using it. The default angles are those the tests mean when they
    // build a RealView with kAngles[0].
    GraphPointer Make(ChartType type, const DataSet& set, ViewAngles angles = kAngles[0]) {
        SeriesList list;
        for (const std::vector<double>& values : set.series) {
            list.push_back(SeriesEntry{1, std::nullopt, RealSeries(values)});
        }
        std::vector<double> numbers;
        // The categories are simply numbered from 1, which is why a tip for the second one begins
        // with 2.
        for (size_t index = 0; index < set.series.front().size(); ++index) {
            numbers.push_back(static_cast<double>(index + 1));
        }
        DataSeries categories = RealSeries(numbers);
        const std::string_view names[] = {"North", "South", "East"};
        DataSeries seriesNames = TextSeries(names);
        NewGraphRequest request;
        request.chartType = static_cast<int>(type);
        ResultOr<GraphPointer> made = NewGraph(&document, request, list, categories, seriesNames);
        EXPECT_TRUE(made.Ok()) << made.code;
        if (!made.Ok()) return nullptr;
        GraphPointer graph = std::move(made.value);
        const size_t series = graph->seriesList.size();
        for (size_t index = 0; index < graph->seriesFills.size(); ++index) {
            // Attributes are stored block by block, one entry a series in each block. With three
            // series, entries 0 to 2 get the first colour, 3 to 5 the second and 6 to 8 the third,
            // so a pixel's colour tells which block painted it.
            graph->seriesFills[index] = ShadePaint(kFullShade, kFaceColours[index / series % 3]);
        }
        graph->walls[0].fill = ShadePaint(kFullShade, kBackWallColour);
        graph->viewRotation = static_cast<Fixed1616>(angles.rotation * kFixedOne);
        graph->viewElevation = static_cast<Fixed1616>(angles.elevation * kFixedOne);
        // The angles were written straight into the graph, so the layout has to be worked out
        // again before the graph is fitted to the page.
        RelayoutGraph(&document, *graph);
        SetGraphBounds(&document, kPage, *graph);
        return graph;
    }
    // A failed ASSERT in here leaves this function but not the calling test, which goes on to its
    // pixel checks.
    void Draw(Graph& graph, const std::string& name) {
        toolbox::EraseRect(kPage);
        // Moves the frame's top left corner to the page's corner. A frame that starts at h -30,
        // because labels stand left of the plot, gives a shift of 30.
        shift = {static_cast<int16_t>(-graph.frame.top), static_cast<int16_t>(-graph.frame.left)};
        // The offsets go in as h and then v, the reverse of the order in a Point.
        ASSERT_TRUE(DrawGraph(document, false, shift.h, shift.v, graph));
        // The variable redirects the pictures to a folder of choice; without it they go to the
        // tests' scratch folder.
        const char* folder = std::getenv("KZ_SCREENSHOTS");
        const std::filesystem::path path =
            (folder != nullptr ? std::filesystem::path(folder) : test::ScratchFolder()) /
            (name + ".png");
        EXPECT_TRUE(host::SavePng(world->surface, path.string())) << path;
    }
    // Collects the page row by row, so two drawings can be compared as whole vectors.
    std::vector<Color> PagePixels() const {
        std::vector<Color> pixels;
        for (int16_t v = kPage.top; v < kPage.bottom; ++v) {
            for (int16_t h = kPage.left; h < kPage.right; ++h) {
                pixels.push_back(world->surface.ColorAt({v, h}));
            }
        }
        return pixels;
    }
    // Takes a point in the graph's own coordinates, as RealView::Screen returns it. A point that
    // falls off the page reads as white, so it fails a test for a face colour as well as a test
    // for a mark.
    Color At(Point point) const {
        const Point moved{static_cast<int16_t>(point.v + shift.v),
                          static_cast<int16_t>(point.h + shift.h)};
        return kPage.Contains(moved) ? world->surface.ColorAt(moved) : kWhitePixel;
    }

    // Declared before the document, so it is made first and destroyed last.
    std::unique_ptr<GraphicsWorld> world = test::SelectNewWorld(kPage);
    ChartDocument document;
    // Added to graph coordinates to get page coordinates. It belongs to the graph drawn last.
    Point shift;
};

// Model y of a value, the box's floor at the axis's start.
double ValueY(double value, const RealView& view, const Graph& graph) {
    // A value below the start of the axis lies on the floor. There is no limit at the top.
    const double clamped = std::max(value, graph.axisMin);
    // Linear from the floor at axisMin to the top at axisMax: on an axis from -40 to 60, the value
    // 10 is halfway up. The two ends must differ.
    return view.bottom +
           (clamped - graph.axisMin) * (view.top - view.bottom) / (graph.axisMax - graph.axisMin);
}

// The middle of a series' band, the items taking 1 / 1.75 of their slot (gap mode, 75 %).
double BandMiddle(int series, int count, const RealView& view) {
    // Each series gets an equal slot of the depth. With a depth of 300 and three series the
    // middles are at 50, 150 and 250, series 1 nearest the viewer; the gap is shared equally on
    // both sides and so doesn't move the middle.
    const double slot = view.back / count;
    return (series - 0.5) * slot;
}

// A point inside the face each type paints with the series' first entry, for series 1 and
// category `category`, and the entry it paints with.
struct Sample {
    Point point;
    int entry;
};
// Needs a category that has a follower for the line and surface types, which average two
// neighbours. Area needs at least two categories and surface at least two series, or a division by
// zero results. With three categories, 2 is the last that suits every type.
Sample FrontSample(ChartType type, int category, const RealView& view, const Graph& graph) {
    const int n = CategoryCount(graph);
    const int s = SeriesCount(graph);
    const double value =
        SeriesValueAsReal(ValueScale::Linear, category, graph.seriesList[0].values);
    const double width = view.right - view.left;
    const double slotZ = view.back / s;
    // The item fills 1 / 1.75 of its slot and half of what remains lies before it: in a slot 100
    // deep the front face is at about 21.4.
    const double nearZ = slotZ * (1 - 1 / 1.75) / 2;
    switch (type) {
        case ChartType::Column3D: {
            const double x = view.left + (category - 0.5) * width / n;
            // Columns stand on zero when the axis goes below it and on the floor otherwise: an
            // axis from -40 gives 0, one from 10 gives 10.
            const double base = ValueY(graph.axisMin < 0 ? 0 : graph.axisMin, view, graph);
            // Halfway between base and value is inside the front for a positive or a negative
            // column.
            return {view.Screen(x, (base + ValueY(value, view, graph)) / 2, nearZ), 1};
        }
        case ChartType::Area3D: {
            // Area points spread over the full width with n - 1 gaps: three categories lie at the
            // left edge, the middle and the right edge, not at the middles of slots.
            const double x = view.left + (category - 1) * width / (n - 1);
            return {view.Screen(x, (view.bottom + ValueY(value, view, graph)) / 2, nearZ), 1};
        }
        case ChartType::Triangle3D: {
            const double x = view.left + (category - 0.5) * width / n;
            const double apex = ValueY(value, view, graph);
            // On the triangle's centre line, a third of the way from the floor to the apex, where
            // the face is still wide.
            return {view.Screen(x, view.bottom + (apex - view.bottom) / 3, nearZ), 1};
        }
        case ChartType::Spike3D: {
            const double slot = width / n;
            const double x = view.left + (category - 0.5) * slot;
            // Steps down from the value by an eighth of a slot, so the point isn't on the very
            // tip.
            const double y = ValueY(value, view, graph) - slot / 8;
            return {view.Screen(x, y, BandMiddle(1, s, view)), 1};
        }
        case ChartType::Line3D: {
            // The middle of the ribbon from this category to the next.
            const double slot = width / n;
            // The boundary between two slots is halfway between their middles: with slots of 100,
            // categories 1 and 2 are centred at 50 and 150 and the point is at 100.
            const double x = view.left + category * slot;
            const double next =
                SeriesValueAsReal(ValueScale::Linear, category + 1, graph.seriesList[0].values);
            const double y = (ValueY(value, view, graph) + ValueY(next, view, graph)) / 2;
            return {view.Screen(x, y, BandMiddle(1, s, view)), 1};
        }
        case ChartType::Surface3D: {
            // The middle of the first quadrilateral of the strip between series 1 and 2.
            const double x = view.left + (category - 0.5) * width / (n - 1);
            const double next =
                SeriesValueAsReal(ValueScale::Linear, category + 1, graph.seriesList[0].values);
            const double y1 = (ValueY(value, view, graph) + ValueY(next, view, graph)) / 2;
            const double second =
                (SeriesValueAsReal(ValueScale::Linear, category, graph.seriesList[1].values) +
                 SeriesValueAsReal(ValueScale::Linear, category + 1, graph.seriesList[1].values)) /
                2;
            // The height is the mean of the four corner values, two from each series.
            const double y = (y1 + ValueY(second, view, graph)) / 2;
            // The s series bound s - 1 strips. Three series and a depth of 300 give strips 150
            // deep, and the middle of the first is at 75.
            return {view.Screen(x, y, view.back / (s - 1) / 2), 1};
        }
        default: return {};
    }
}

// Tests that loop over this list cover a further type as soon as it is added, but FrontSample
// needs a case for it too.
constexpr ChartType k3DTypes[] = {ChartType::Column3D,  ChartType::Line3D,     ChartType::Area3D,
                                  ChartType::Surface3D, ChartType::Triangle3D, ChartType::Spike3D};

TEST(View3D, FromTheFrontTheBoxIsThePlotAndItsBackLiesOnItsFront) {
    // One plot is wider than high and the other higher than wide, so the depth is taken once from
    // each side.
    for (const Rect plot : {Rect(0, 0, 200, 300), Rect(0, 0, 300, 120)}) {
        Graph graph;
        graph.plotRect = plot;
        Layout3DBox(nullptr, graph);
        const View3D& view = graph.view3D;
        // With both angles at zero the box already fits the plot, so nothing is scaled.
        EXPECT_EQ(view.scale, kFixedOne);
        EXPECT_EQ(view.boxBack, std::max(plot.Width(), plot.Height()) * kFixedOne - 2 * kFixedOne);
        for (size_t corner = 0; corner < 4; ++corner) {
            // Corners 0 to 3 are the front and 4 to 7 the back in the same order, so without a
            // turn each pair coincides.
            EXPECT_EQ(view.corners[corner], view.corners[corner + 4]) << corner;
        }
        Point topLeft;
        ToScreenPoint3D(nullptr, view.Corner(BoxCorner::FrontTopLeft), topLeft, view);
        EXPECT_EQ(topLeft, (Point{1, 1}));  // the plot's top-left pixel inside its edge
    }
}

TEST(View3D, HalvesRoundAwayFromZeroAndTheAngleDivisorIsTheStoredOne) {
    // 2.5 becomes 3 and -2.5 becomes -3, while the largest fraction below a half still goes to 0.
    EXPECT_EQ(ChartFixRound(5 * kFixedOne / 2), 3);
    EXPECT_EQ(ChartFixRound(-5 * kFixedOne / 2), -3);
    EXPECT_EQ(ChartFixRound(kFixedOne / 2 - 1), 0);
    // 90 degrees over 57.2750244 rather than 57.2958 lies just past a right angle.
    View3D view;
    view.rotation = 90 * kFixedOne;
    Compute3DAngles(nullptr, view);
    const double radians = 90 / 57.2750244140625;
    // The angle comes to about 1.571365 radians, 0.00057 past a right angle, so the cosine is near
    // -611000 in units of 2^-30. An exact right angle would give about 0, far outside the
    // tolerance of 8000, so this check tells the two divisors apart.
    EXPECT_NEAR(view.cosRotation, std::cos(radians) * (1 << 30), 8000);
    EXPECT_LT(view.cosRotation, 0);
    EXPECT_NEAR(view.sinRotation, 1 << 30, 8000);
}

TEST(View3D, CornersLieWhereTheTurnedBoxProjects) {
    for (const ViewAngles angles : kAngles) {
        Graph graph;
        graph.plotRect = Rect(0, 0, 240, 320);
        graph.viewRotation = static_cast<Fixed1616>(angles.rotation * kFixedOne);
        graph.viewElevation = static_cast<Fixed1616>(angles.elevation * kFixedOne);
        Layout3DBox(nullptr, graph);
        const RealView real(graph.plotRect, angles);
        // The corners run top left, bottom left, bottom right, top right. The same four x and y
        // values serve the front and the back through corner % 4.
        const double xs[] = {real.left, real.left, real.right, real.right};
        const double ys[] = {real.top, real.bottom, real.bottom, real.top};
        for (size_t corner = 0; corner < kBoxCorners; ++corner) {
            Point got;
            ToScreenPoint3D(nullptr, graph.view3D.corners[corner], got, graph.view3D);
            const Point expected =
                real.Screen(xs[corner % 4], ys[corner % 4], corner < 4 ? 0 : real.back);
            // One pixel leaves room for fixed-point rounding and for the slightly different angle
            // divisor, which at 40 degrees turns the box by only about 0.00025 radians more.
            EXPECT_NEAR(got.h, expected.h, 1) << angles.rotation << " corner " << corner;
            EXPECT_NEAR(got.v, expected.v, 1) << angles.rotation << " corner " << corner;
        }
        // Seen from the right and above: the back appears right of and above the front.
        const Point front = real.Screen(real.right, real.top, 0);
        const Point back = real.Screen(real.right, real.top, real.back);
        EXPECT_GT(back.h, front.h);
        // Rows grow downwards, so above means a smaller v.
        EXPECT_LT(back.v, front.v);
    }
    Graph graph;
    ModelPoint3D points[2] = {{1, 2, 3}, {4, 5, 6}};
    graph.view3D.rotation = 30 * kFixedOne;
    // An empty span must leave the array alone, even though the view has a rotation set.
    Rotate3DPoints(nullptr, std::span<ModelPoint3D>(points, 0), graph.view3D);
    EXPECT_EQ(points[0], (ModelPoint3D{1, 2, 3}));
}

TEST_F(Drawn3DTypes, EachTypeDrawsItsFrontFacesWhereTheyProject) {
    for (const ChartType type : k3DTypes) {
        for (const DataSet& set : {Small(), Negative()}) {
            for (const ViewAngles angles : kAngles) {
                GraphPointer graph = Make(type, set, angles);
                ASSERT_NE(graph, nullptr);
                const std::string name = "3d_" + std::to_string(static_cast<int>(type)) + "_" +
                                         set.name + "_" +
                                         std::to_string(static_cast<int>(angles.rotation));
                Draw(*graph, name);
                // Built after Make, because the plot is what remains of the page once labels have
                // taken their room.
                const RealView view(graph->plotRect, angles);
                // A category whose item stands clear of the floor in both sets.
                const Sample sample = FrontSample(type, 2, view, *graph);
                EXPECT_EQ(At(sample.point), PixelOf(kFaceColours[0]))
                    << name << " at " << sample.point.h << "," << sample.point.v;
                // The back wall shows at its top left, behind everything.
                const Point wall = view.Screen(view.left + 4, view.top - 4, view.back);
                EXPECT_EQ(At(wall), PixelOf(kBackWallColour)) << name;
            }
        }
    }
}

TEST_F(Drawn3DTypes, NegativeColumnsHangFromZeroAndNearerFacesHideThoseBehind) {
    GraphPointer graph = Make(ChartType::Column3D, Negative());
    ASSERT_NE(graph, nullptr);
    const RealView view(graph->plotRect, kAngles[0]);
    const int s = SeriesCount(*graph);
    const double slot = (view.right - view.left) / 3;
    const double middle = view.left + slot / 2;
    const double zero = ValueY(0, view, *graph);
    const double nearZ = view.back / s * (1 - 1 / 1.75) / 2;
    // Category 1 of series 1 is -30: its front runs from the zero level down to -30, its top
    // lies at zero, and nothing is drawn between -30 and the floor.
    Draw(*graph, "3d_negative_column");
    const double low = ValueY(-30, view, *graph);
    // Samples the front at -15, halfway down the column.
    EXPECT_EQ(At(view.Screen(middle, (zero + low) / 2, nearZ)), PixelOf(kFaceColours[0]));
    // The top face lies at the zero level, not at the value, and is sampled at the middle of its
    // depth. It takes its colour from the second block.
    EXPECT_EQ(At(view.Screen(middle, zero, view.back / s / 2)), PixelOf(kFaceColours[1]));
    EXPECT_NE(At(view.Screen(middle, (low + view.bottom) / 2, nearZ)), PixelOf(kFaceColours[0]));
    // Series 2 stands behind series 1 and shows through where series 1 is not painted.
    GraphPointer small = Make(ChartType::Column3D, Small());
    ASSERT_NE(small, nullptr);
    // Near the top right corner of the front of series 1, category 1 (30, with 40 behind it).
    const Point behind =
        view.Screen(middle + slot / 1.75 / 2 - 4, ValueY(30, view, *small) - 4, nearZ);
    const int32_t secondColour = 0x60606000;
    for (size_t block = 0; block < 3; ++block) {
        // Entries 1, 4 and 7 are the faces of series 2, all given one colour so that it doesn't
        // matter which of them shows.
        small->seriesFills[block * s + 1] = ShadePaint(kFullShade, secondColour);
    }
    Draw(*small, "3d_columns_overlap");
    EXPECT_EQ(At(behind), PixelOf(kFaceColours[0]));
    for (size_t block = 0; block < 3; ++block) {
        // Clears the fills and pens of entries 0, 3 and 6, so series 1 paints nothing and the same
        // pixel must now show series 2.
        small->seriesFills[block * s] = ChartPaint{};
        small->seriesPens[block * s].paint = ChartPaint{};
    }
    Draw(*small, "3d_columns_overlap_hidden");
    EXPECT_EQ(At(behind), PixelOf(secondColour));
}

TEST_F(Drawn3DTypes, ASelectedSurfaceStripIsMarkedUpToTheLastCategory) {
    GraphPointer graph = Make(ChartType::Surface3D, Small());
    ASSERT_NE(graph, nullptr);
    const RealView view(graph->plotRect, kAngles[0]);
    toolbox::EraseRect(kPage);
    // The page is erased and only the marks are drawn, so any pixel that isn't white belongs to a
    // mark. As Draw isn't called, the shift that At needs is set here.
    shift = {static_cast<int16_t>(-graph->frame.top), static_cast<int16_t>(-graph->frame.left)};
    graph->selectedPart = MakePartCode(GraphPartKind::Series, 1);
    DrawGraphSelection(document, shift.h, shift.v, *graph);
    // Strip 1 runs from series 1 at the front to series 2 behind it, over all three categories.
    const double width = view.right - view.left;
    for (int category = 1; category <= 3; ++category) {
        // Like areas, surfaces put their categories on the ends of the gaps: three categories lie
        // 0, half and the whole width from the left.
        const double x = view.left + (category - 1) * width / 2;
        for (int series = 1; series <= 2; ++series) {
            const double value = SeriesValueAsReal(ValueScale::Linear, category,
                                                   graph->seriesList[series - 1].values);
            const Point corner =
                view.Screen(x, ValueY(value, view, *graph), (series - 1) * view.back / 2);
            EXPECT_NE(At(corner), kWhitePixel) << "category " << category << " series " << series;
        }
    }
}

TEST_F(Drawn3DTypes, HitTestsFindThePartUnderThePoint) {
    GraphPointer graph = Make(ChartType::Column3D, Small());
    ASSERT_NE(graph, nullptr);
    // With the grids off, no grid line can be found in place of the wall behind it. The fields are
    // written directly, hence the new layout that follows.
    for (GraphGrid& grid : graph->grids) grid.showB = grid.showA = 0;
    RelayoutGraph(&document, *graph);
    const RealView view(graph->plotRect, kAngles[0]);
    const int s = SeriesCount(*graph);
    // The front of category 2 in series 1, its top, the back wall, the category labels.
    const Sample front = FrontSample(ChartType::Column3D, 2, view, *graph);
    EXPECT_EQ(HitGraphPart(document, front.point, *graph), MakePartCode(GraphPartKind::Series, 1));
    const double x = view.left + 1.5 * (view.right - view.left) / 3;
    const double top = ValueY(50, view, *graph);
    const Point onTop = view.Screen(x, top, view.back / s / 2);
    // Parts count entries from 1, so s + 1 is entry 4: series 1 in the second block, the tops.
    EXPECT_EQ(HitGraphPart(document, onTop, *graph), MakePartCode(GraphPartKind::Series, s + 1));
    const Point wall = view.Screen(view.left + 4, view.top - 4, view.back);
    EXPECT_EQ(HitGraphPart(document, wall, *graph), MakePartCode(GraphPartKind::PlotArea, 1));
    const Rect labels = graph->axisLabels[kCategoryAxis].rect;
    ASSERT_FALSE(labels.IsEmpty());
    const Point label{static_cast<int16_t>((labels.top + labels.bottom) / 2),
                      static_cast<int16_t>((labels.left + labels.right) / 2)};
    EXPECT_EQ(HitGraphPart(document, label, *graph), MakePartCode(GraphPartKind::AxisLabels, 0));
    // A point outside the graph gives 0, which is no part at all.
    EXPECT_EQ(HitGraphPart(document, {-500, -500}, *graph), 0);
    // The top of series 2 is entry 5 of three series, 204 in the language's numbers.
    graph->selectedPart = MakePartCode(GraphPartKind::Series, 5);
    GraphPartKind kind = GraphPartKind::None;
    int32_t index = 0;
    GetGraphSelection(&document, kind, index, *graph);
    // Entry 5 is the second series of the second block. Its number is the series times 100 plus
    // the face code, so 2 * 100 + 4.
    EXPECT_EQ(index, 204);
    const ChartPaint grey = ShadePaint(kFullShade, 0x80808000);
    EXPECT_NE(SetGraphPartPaint(&document, GraphPartKind::Series, 204,
                                kChangePattern | kChangeColour, grey, *graph),
              0);
    // The way back from 204 must reach the same entry, which is index 4 when counted from 0.
    EXPECT_EQ(graph->seriesFills[4], grey);
}

TEST_F(Drawn3DTypes, EveryThirdCategoryLabelIsShownAndTheLastOne) {
    DataSet ten{"ten", {{}, {}}};
    for (int index = 1; index <= 10; ++index) {
        ten.series[0].push_back(index);
        ten.series[1].push_back(11 - index);
    }
    GraphPointer graph = Make(ChartType::Column3D, ten);
    ASSERT_NE(graph, nullptr);
    // The automatic step is switched off so that the layout keeps the step of 3 set on the next
    // line.
    graph->autoLabelStep[0] = 0;
    graph->labelStep[0] = 3;
    RelayoutGraph(&document, *graph);
    const RealView view(graph->plotRect, kAngles[0]);
    const double slot = (view.right - view.left) / 10;
    for (int category = 1; category <= 10; ++category) {
        // The label stands centred under its slot of the floor's front edge.
        const Point from = view.Screen(view.left + (category - 1) * slot, view.bottom, 0);
        const Point to = view.Screen(view.left + category * slot, view.bottom, 0);
        // The turned front edge slants, so the point is measured from the lower of the slot's two
        // ends, 10 pixels further down.
        const Point label{static_cast<int16_t>(std::max(from.v, to.v) + 10),
                          static_cast<int16_t>((from.h + to.h) / 2)};
        const bool shown = category == 1 || category == 4 || category == 7 || category == 10;
        // Compares both ways: the four shown labels must be hit, and the places of the other six
        // must not be.
        EXPECT_EQ(HitGraphPart(document, label, *graph) ==
                      MakePartCode(GraphPartKind::AxisLabels, kCategoryAxis),
                  shown)
            << category;
    }
}

TEST_F(Drawn3DTypes, TipsNameTheItemUnderThePointAndWallChangesUndoTwiceAsARedo) {
    GraphPointer graph = Make(ChartType::Column3D, Small());
    ASSERT_NE(graph, nullptr);
    const RealView view(graph->plotRect, kAngles[0]);
    TipBlock tip;
    tip.point = FrontSample(ChartType::Column3D, 2, view, *graph).point;
    ASSERT_EQ(GraphDispatch(&document, GraphMsgGetTip, GraphArgument{&tip}, nullptr, *graph),
              kNoError);
    // Category, series name and value, in that order.
    EXPECT_EQ(tip.text, "2 / North : 50");
    EXPECT_EQ(tip.element, 2);
    EXPECT_TRUE(tip.elementRect.Contains(tip.point));
    tip.point = {-100, -100};
    ASSERT_EQ(GraphDispatch(&document, GraphMsgGetTip, GraphArgument{&tip}, nullptr, *graph),
              kNoError);
    // A miss is no error: the call still succeeds and reports itself through the empty text,
    // replacing the one from the hit before.
    EXPECT_EQ(tip.text, "");
    GraphPointer line = Make(ChartType::Line3D, Small());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(GraphDispatch(&document, GraphMsgGetTip, GraphArgument{&tip}, nullptr, *line),
              kGraphNotHandled);
    // The floor's pen: changed, undone, redone.
    const ChartPen before = graph->walls[2].pen;
    const ChartPen wide{ShadePaint(kFullShade, 0x00FF0000), 4096};
    // Walls are numbered from 1 here, so part 3 is walls[2]. The flag asks for the width alone,
    // although the pen passed in carries a paint as well.
    ASSERT_NE(SetGraphPartPen(&document, GraphPartKind::PlotArea, 3, kChangeWidth, wide, *graph),
              0);
    EXPECT_EQ(graph->walls[2].pen.penWidth, 4096);
    UndoGraphChange(&document, *graph);
    EXPECT_EQ(graph->walls[2].pen, before);
    // Undo swaps the current and the kept state, so a second call brings the change back.
    UndoGraphChange(&document, *graph);
    EXPECT_EQ(graph->walls[2].pen.penWidth, 4096);
}

TEST_F(Drawn3DTypes, ThePlotFollowsTheObjectsSizeLessTheRoomAroundIt) {
    GraphPointer graph = Make(ChartType::Triangle3D, Small());
    ASSERT_NE(graph, nullptr);
    // Everything drawn fills the object, in a narrower one too.
    EXPECT_EQ(graph->frame.Width(), kPage.Width());
    EXPECT_EQ(graph->frame.Height(), kPage.Height());
    SetGraphBounds(&document, Rect(0, 0, kPage.Height(), kPage.Width() - 100), *graph);
    EXPECT_EQ(graph->frame.Width(), kPage.Width() - 100);
    EXPECT_EQ(graph->frame.Height(), kPage.Height());
    // A legend takes its room beside the box, and is hit there.
    ShowGraphLegend(&document, true, *graph);
    // The frame keeps its width with the legend shown, so the legend's room has to come out of the
    // plot.
    EXPECT_EQ(graph->frame.Width(), kPage.Width() - 100);
    // The legend's rectangle is relative to the plot's top left corner, unlike the axis label
    // rectangles, which the hit test uses as they are.
    const Rect legend = graph->legend.rect.Moved(graph->plotRect.left, graph->plotRect.top);
    ASSERT_FALSE(legend.IsEmpty());
    EXPECT_TRUE(graph->frame.Contains({legend.top, legend.left}));
    const Point inLegend{static_cast<int16_t>((legend.top + legend.bottom) / 2),
                         static_cast<int16_t>((legend.left + legend.right) / 2)};
    EXPECT_EQ(HitGraphPart(document, inLegend, *graph), MakePartCode(GraphPartKind::Legend, 0));
    Draw(*graph, "3d_legend");
    SetGraphBounds(&document, Rect(0, 0, 5, 5), *graph);
    // A size too small to hold anything leaves the plot at 10 by 10 rather than empty or negative.
    EXPECT_EQ(graph->plotRect, Rect(0, 0, 10, 10));
    // Without labels, titles or legend the frame is the plot.
    for (AxisLabels& labels : graph->axisLabels) labels.placement = 0;
    ShowGraphLegend(&document, false, *graph);
    RelayoutGraph(&document, *graph);
    EXPECT_EQ(graph->frame, graph->plotRect);
}

TEST_F(Drawn3DTypes, ASelectedFaceIsMarkedAtItsCorners) {
    GraphPointer graph = Make(ChartType::Column3D, Small());
    ASSERT_NE(graph, nullptr);
    Draw(*graph, "3d_selection_before");
    const RealView view(graph->plotRect, kAngles[0]);
    // The top of series 1 (entry 4 of three series), category 1: its near left corner.
    const double slot = (view.right - view.left) / 3;
    // Half the gap left of the column: with a slot of 100 the column is 57.1 wide and starts 21.4
    // from the edge.
    const double x = view.left + (slot - slot / 1.75) / 2;
    const double z = view.back / 3 * (1 - 1 / 1.75) / 2;
    Point corner = view.Screen(x, ValueY(30, view, *graph), z);
    corner.v += 2;  // on the front face, inside the mark
    corner.h += 2;
    // Confirms the colour before the selection is drawn, so the later difference can only come
    // from the mark.
    EXPECT_EQ(At(corner), PixelOf(kFaceColours[0]));
    graph->selectedPart = MakePartCode(GraphPartKind::Series, 4);
    DrawGraphSelection(document, shift.h, shift.v, *graph);
    EXPECT_NE(At(corner), PixelOf(kFaceColours[0]));
    // Every face of every type can be marked.
    for (const ChartType type : k3DTypes) {
        GraphPointer other = Make(type, Negative());
        ASSERT_NE(other, nullptr);
        for (int entry = 1; entry <= static_cast<int>(other->seriesFills.size()); ++entry) {
            // These calls have no expectation: each entry and wall just has to be drawn and
            // return, with negative values in the data.
            other->selectedPart = MakePartCode(GraphPartKind::Series, entry);
            DrawGraphSelection(document, 0, 0, *other);
        }
        for (int wall = 1; wall <= 3; ++wall) {
            other->selectedPart = MakePartCode(GraphPartKind::PlotArea, wall);
            DrawGraphSelection(document, 0, 0, *other);
        }
    }
}

TEST_F(Drawn3DTypes, FaceCodesOfTheLanguageNameTheTypesFaceBlocks) {
    const ChartPen dotted{ShadePaint(kFullShade, 0x10203000), 1024};
    // A face code means different blocks in different types: 1 is the third block of a surface but
    // the first of a spike. Code 0 stands for all faces of the series, so 200 gives entries 1, 4
    // and 7, and a column has no face 7, so 207 changes nothing.
    const struct {
        ChartType type;
        int32_t part;                 // series x 100 + face code
        std::vector<size_t> entries;  // from 0, of three series
    } cases[] = {
        {ChartType::Column3D, 204, {4}},         {ChartType::Column3D, 302, {8}},
        {ChartType::Area3D, 200, {1, 4, 7}},     {ChartType::Surface3D, 101, {6}},
        {ChartType::Surface3D, 203, {4}},        {ChartType::Triangle3D, 105, {6}},
        {ChartType::Triangle3D, 300, {2, 5, 8}}, {ChartType::Line3D, 304, {2}},
        {ChartType::Spike3D, 101, {0}},          {ChartType::Column3D, 207, {}},
    };
    for (const auto& [type, part, entries] : cases) {
        GraphPointer graph = Make(type, Small());
        ASSERT_NE(graph, nullptr);
        const PenList before = graph->seriesPens;
        const int16_t applied = SetGraphPartPen(&document, GraphPartKind::Series, part,
                                                kChangePattern | kChangeWidth, dotted, *graph);
        // The result must be zero exactly when the code names no face.
        EXPECT_EQ(applied != 0, !entries.empty()) << part;
        for (size_t entry = 0; entry < before.size(); ++entry) {
            const bool changed = std::ranges::find(entries, entry) != entries.end();
            // Entries the code doesn't name must keep their old width, so a change that reaches
            // too far fails as well.
            EXPECT_EQ(graph->seriesPens[entry].penWidth, changed ? 1024 : before[entry].penWidth)
                << static_cast<int>(type) << " " << part << " entry " << entry;
        }
    }
}

TEST_F(Drawn3DTypes, A3DGraphHasNoValueLabelsEvenWhenItWasFlatBefore) {
    GraphPointer graph = Make(ChartType::Column, Small());
    ASSERT_NE(graph, nullptr);
    ChartPaint paint;
    TextStyle style;
    // Shows first that the flat graph does have value labels, otherwise the refusals after the
    // type change would prove nothing.
    ASSERT_TRUE(GetGraphPartPaint(&document, GraphPartKind::ValueLabels, 100, paint, *graph));
    ASSERT_EQ(ChangeGraphType(&document, static_cast<int>(ChartType::Column3D), *graph), kNoError);
    EXPECT_FALSE(GetGraphPartPaint(&document, GraphPartKind::ValueLabels, 100, paint, *graph));
    EXPECT_FALSE(GetGraphPartText(&document, GraphPartKind::ValueLabels, 100, style, *graph));
    const ChartPaint grey = ShadePaint(kFullShade, 0x80808000);
    EXPECT_EQ(
        SetGraphPartPaint(&document, GraphPartKind::ValueLabels, 100, kChangeColour, grey, *graph),
        0);
    EXPECT_EQ(
        SetGraphPartText(&document, GraphPartKind::ValueLabels, 100, kChangeSize, style, *graph),
        0);
}

TEST_F(Drawn3DTypes, ASurfaceStoredWithOneAttributeASeriesGivesThemToItsFront) {
    GraphPointer graph = Make(ChartType::Surface3D, Small());
    ASSERT_NE(graph, nullptr);
    // Cuts the lists down to one entry a series, as in the older stored form, and marks one fill
    // to follow it through loading.
    graph->seriesFills.resize(3);
    graph->seriesPens.resize(3);
    graph->seriesFills[1] = ShadePaint(kFullShade, 0x40404000);
    graph->version = 0;
    const ByteVector block{0, 0};
    ASSERT_EQ(InitLoadedGraph(&document, SavedTypeBlock{block, ByteOrder::Big}, *graph), kNoError);
    ASSERT_EQ(graph->seriesFills.size(), 9u);
    // Loading spreads three entries over three blocks. Index 7 is series 2 in the last block,
    // which holds the front of a surface, as face code 101 leading to entry 6 also shows.
    EXPECT_EQ(graph->seriesFills[7], graph->seriesFills[1]);
    EXPECT_EQ(graph->version, 2);
    GraphOptions options;
    ASSERT_TRUE(GetGraphOptions(&document, options, *graph));
    EXPECT_EQ(options, GraphOptions{0});  // the front and ends are drawn
}

TEST_F(Drawn3DTypes, AChartStoredAndReadBackDrawsTheSamePixels) {
    for (const ChartType type : k3DTypes) {
        GraphPointer graph = Make(type, Negative(), kAngles[1]);
        ASSERT_NE(graph, nullptr);
        // An option other than the default shows that options survive the stream as well as the
        // picture.
        ASSERT_EQ(SetGraphOptions(&document, GraphOptions{0, 40}, *graph), kNoError);
        Draw(*graph, "3d_stored_" + std::to_string(static_cast<int>(type)));
        const std::vector<Color> before = PagePixels();
        // Writer and reader are given the same order each time, so each order is checked as a full
        // round trip.
        for (const ByteOrder order : {ByteOrder::Big, ByteOrder::Little}) {
            ChartStreamWriter writer(order);
            WriteGraph(writer, *graph);
            const ByteVector bytes = writer.Out().Take();
            ChartStreamReader reader(bytes, StreamSource::Memory, order);
            ResultOr<GraphPointer> read = ReadGraph(reader);
            ASSERT_TRUE(read.Ok()) << read.code;
            GraphOptions options;
            ASSERT_TRUE(GetGraphOptions(&document, options, *read.value));
            GraphOptions expected;
            ASSERT_TRUE(GetGraphOptions(&document, expected, *graph));
            EXPECT_EQ(options, expected) << static_cast<int>(type);
            RelayoutGraph(&document, *read.value);
            Draw(*read.value, "3d_read_" + std::to_string(static_cast<int>(type)));
            // Draw erases the page first, so equal pixels come from the graph read back and not
            // from the earlier drawing.
            EXPECT_TRUE(PagePixels() == before) << static_cast<int>(type);
        }
    }
}

TEST_F(Drawn3DTypes, ColumnOptionsAreStoredInTheDocumentsByteOrder) {
    GraphPointer graph = Make(ChartType::Column3D, Small());
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(SetGraphOptions(&document, GraphOptions{0, 5, 60, 101, 1}, *graph), kNoError);
    GraphOptions options;
    ASSERT_TRUE(GetGraphOptions(&document, options, *graph));
    // Values out of range are replaced rather than refused: 5 becomes 1 and 101 becomes 75, while
    // the call still succeeds.
    EXPECT_EQ(options, (GraphOptions{0, 1, 60, 75, 1}));  // 101 is no percentage
    // 60 and 75 take two bytes each and change with the byte order. The fields before and after
    // them are stored the same way in both.
    EXPECT_EQ(GetGraphSaveData(*graph, ByteOrder::Big), (ByteVector{0, 1, 0, 60, 0, 75, 1, 0}));
    EXPECT_EQ(GetGraphSaveData(*graph, ByteOrder::Little), (ByteVector{0, 1, 60, 0, 75, 0, 1, 0}));
}

TEST_F(Drawn3DTypes, ScalesWhoseStepCannotMoveStillDraw) {
    for (const ChartType type : k3DTypes) {
        GraphPointer graph = Make(type, Small());
        ASSERT_NE(graph, nullptr);
        // Turns on a grid of the value axis, so that drawing has to walk the scale with the steps
        // set below.
        graph->grids[kValueAxis].showA = 1;
        // A step of 0 stays in place and one of -5 moves away from the end, so a loop that merely
        // adds the step until it passes axisMax would not finish.
        graph->stepA = 0;
        graph->stepB = -5;
        graph->unitB = 77;
        Draw(*graph, "3d_stuck_scale");  // returns: every walk ends
        graph->valueKind = static_cast<uint8_t>(ValueKind::Dates);
        graph->unitA = 0;
        Draw(*graph, "3d_stuck_dates");
    }
}

TEST_F(Drawn3DTypes, AChartFarDownALongPageDrawsAndHitsWhereItIs) {
    // Twice the centre of a box 20000 pixels down passes 32 bits in 16.16.
    GraphPointer graph = Make(ChartType::Spike3D, Small());
    ASSERT_NE(graph, nullptr);
    const RealView view(graph->plotRect, kAngles[0]);
    // Worked out before the graph is moved, so the same point serves for the far position and for
    // the return.
    const Point marker = FrontSample(ChartType::Spike3D, 2, view, *graph).point;
    constexpr int kFar = 20000;
    // At this offset the drawing lies outside the page, so what counts is that it succeeds.
    ASSERT_TRUE(DrawGraph(document, false, kFar, kFar, *graph));
    MoveGraph(&document, kFar, kFar, *graph);
    EXPECT_EQ(
        HitGraphPart(document,
                     {static_cast<int16_t>(marker.v + kFar), static_cast<int16_t>(marker.h + kFar)},
                     *graph),
        MakePartCode(GraphPartKind::Series, 1));
    MoveGraph(&document, -kFar, -kFar, *graph);
    // Moving there and back must leave no error behind: the first point finds series 1 again.
    EXPECT_EQ(HitGraphPart(document, marker, *graph), MakePartCode(GraphPartKind::Series, 1));
}

TEST_F(Drawn3DTypes, RedrawingAndChangingTypesLeavesNothingBehind) {
    // Under the leak checker: a preview that draws the graph again and again.
    GraphPointer graph = Make(ChartType::Surface3D, Small());
    ASSERT_NE(graph, nullptr);
    for (int round = 0; round < 20; ++round) {
        for (const ChartType type : k3DTypes) {
            // The same graph goes through all six types 20 times, so whatever one type allocates
            // must be released when the next takes over.
            ASSERT_EQ(ChangeGraphType(&document, static_cast<int>(type), *graph), kNoError);
            toolbox::EraseRect(kPage);
            ASSERT_TRUE(DrawGraph(document, true, 0, 0, *graph));
            ResultOr<GraphPointer> copy = DuplicateGraph(&document, *graph);
            ASSERT_TRUE(copy.Ok());
            // Each copy is disposed of before the original changes type again, so the two must not
            // share anything that is freed here.
            DisposeGraph(&document, copy.value);
        }
    }
    DisposeGraph(&document, graph);
}

}  // namespace
}  // namespace kz::chart
