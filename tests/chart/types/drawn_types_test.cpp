// Every flat chart type of this folder drawn into memory from three data sets: a small one, one
// with negative values and zeros, and one of 500 categories. The expected positions are worked
// out here from the scale the layout chose, with plain arithmetic, and looked up pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "chart/document/chart_document.h"
#include "chart/graph/data_series.h"
#include "chart/graph/graph_messages.h"
#include "chart/graph/layout_2d.h"
#include "chart/graph/new_graph.h"
#include "chart/types/column_chart.h"
#include "chart/types/xy_chart.h"
#include "platform/host/png_file.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/memory.h"
#include "support/drawing_samples.h"
#include "support/test_folders.h"

namespace kz::chart {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr Rect kPage{0, 0, 360, 480};
// Series colours, packed as the chart keeps them (0xRRGGBB00), and as pixels.
constexpr int32_t kColours[] = {static_cast<int32_t>(0xE0302000), 0x2080E000, 0x20A04000,
                                static_cast<int32_t>(0xC060C000)};
Color PixelOf(int32_t colour) {
    return static_cast<Color>(static_cast<uint32_t>(colour) >> 8);
}

struct DataSet {
    const char* name;
    std::vector<std::vector<double>> series;  // four series
};

DataSet Small() {
    return {"small", {{3, 5, 2}, {40, 130, 250}, {2, 4, 5}, {300, 200, 90}}};
}
DataSet NegativesAndZeros() {
    return {"negative", {{-2, 0, 4, 0}, {3, -1, 0, 2}, {0, 0, -3, 1}, {1, 2, 0, -4}}};
}
DataSet Many() {
    DataSet set{"many", std::vector<std::vector<double>>(4)};
    for (int index = 0; index < 500; ++index) {
        for (int series = 0; series < 4; ++series) {
            set.series[static_cast<size_t>(series)].push_back((index * 7 + series * 3) % 11 - 3);
        }
    }
    return set;
}
std::vector<DataSet> AllSets() {
    return {Small(), NegativesAndZeros(), Many()};
}
// What real data also brings: one category, equal values, a range of billions, one of millionths.
std::vector<DataSet> OddSets() {
    return {
        {"one", {{4}, {2}, {7}, {1}}},
        {"equal", {{5, 5, 5}, {5, 5, 5}, {5, 5, 5}, {5, 5, 5}}},
        {"huge", {{1e9, 3e9, 2e9}, {4e9, 1e9, 5e9}, {2e9, 2e9, 1e9}, {3e9, 5e9, 4e9}}},
        {"tiny", {{1e-6, 3e-6, 2e-6}, {4e-6, 1e-6, 5e-6}, {2e-6, 2e-6, 1e-6}, {3e-6, 5e-6, 4e-6}}}};
}

class DrawnTypes : public ::testing::Test {
protected:
    GraphPointer Make(ChartType type, const DataSet& set) {
        SeriesList list;
        for (const std::vector<double>& values : set.series) {
            list.push_back(SeriesEntry{1, std::nullopt, RealSeries(values)});
        }
        std::vector<double> numbers;
        for (size_t index = 0; index < set.series.front().size(); ++index) {
            numbers.push_back(static_cast<double>(index + 1));
        }
        DataSeries categories = RealSeries(numbers);
        const std::string_view names[] = {"North", "South", "East", "West"};
        DataSeries seriesNames = TextSeries(names);
        NewGraphRequest request;
        request.chartType = static_cast<int>(type);
        ResultOr<GraphPointer> made = NewGraph(&document, request, list, categories, seriesNames);
        EXPECT_TRUE(made.Ok()) << made.code;
        if (!made.Ok()) return nullptr;
        GraphPointer graph = std::move(made.value);
        for (size_t index = 0; index < graph->seriesFills.size(); ++index) {
            graph->seriesFills[index] = ShadePaint(kFullShade, kColours[index % 4]);
        }
        SetLegendSwatches(*graph);
        // Lines take their series' colour.
        if (type == ChartType::Line) {
            for (size_t index = 0; index < graph->seriesPens.size(); ++index) {
                graph->seriesPens[index].paint = graph->seriesFills[index];
            }
        }
        SetGraphBounds(&document, kPage, *graph);
        return graph;
    }
    // Draws the graph with its frame's top-left corner at the page's, as its object would.
    void Draw(Graph& graph, const std::string& name, Point margin = {}) {
        toolbox::EraseRect(kPage);
        shift = {static_cast<int16_t>(margin.v - graph.frame.top),
                 static_cast<int16_t>(margin.h - graph.frame.left)};
        DrawGraph(document, false, shift.h, shift.v, graph);
        const char* folder = std::getenv("KZ_SCREENSHOTS");
        const std::filesystem::path path =
            (folder != nullptr ? std::filesystem::path(folder) : test::ScratchFolder()) /
            (name + ".png");
        EXPECT_TRUE(host::SavePng(world->surface, path.string())) << path;
    }
    // The pixel at (v, h) of the graph's own coordinates; white off the page.
    Color At(int v, int h) const {
        const Point point{v + shift.v, h + shift.h};
        return kPage.Contains(point) ? world->surface.ColorAt(point) : kWhitePixel;
    }
    bool OnPage(int v, int h) const { return kPage.Contains({v + shift.v, h + shift.h}); }

    std::unique_ptr<GraphicsWorld> world = test::SelectNewWorld(kPage);
    ChartDocument document;
    Point shift;
};

// The pixel of a value along an upright value axis, as the scale maps it.
int ValueRow(const Graph& graph, double value) {
    return graph.plotRect.bottom -
           static_cast<int>(std::trunc((value - graph.axisMin) * graph.valueScale));
}

constexpr ChartType kFlatTypes[] = {ChartType::Area,  ChartType::Column, ChartType::Picture,
                                    ChartType::Line,  ChartType::Points, ChartType::Pie,
                                    ChartType::Polar, ChartType::XY};

// Whatever the data, odd sets included, the whole graph fits the object it is drawn in, and the
// axis labels of the types with axes along the plot's sides keep off the plot. Each type and set is
// also written out as a picture to look at.
TEST_F(DrawnTypes, EveryTypeFitsItsBoundsWithTheLabelsOffThePlot) {
    for (const ChartType type : kFlatTypes) {
        std::vector<DataSet> sets = AllSets();
        for (DataSet& odd : OddSets()) sets.push_back(std::move(odd));
        for (const DataSet& set : sets) {
            // An area needs two categories; it refuses one.
            if (type == ChartType::Area && set.series.front().size() == 1) continue;
            const std::string name =
                "fit-" + std::to_string(static_cast<int>(type)) + "-" + set.name;
            GraphPointer graph = Make(type, set);
            ASSERT_NE(graph, nullptr);
            for (const bool legend : {false, true}) {
                // A pie's legend names every slice: five hundred lines cannot fit.
                if (legend && type == ChartType::Pie && set.series.front().size() > 100) continue;
                graph->legend.visible = legend ? 1 : 0;
                SetGraphBounds(&document, Rect(0, 0, 300, 420 - (legend ? 20 : 0)), *graph);
                Draw(*graph, name + (legend ? "-legend" : ""));
                EXPECT_LE(graph->frame.Width(), graph->bounds.Width()) << name << legend;
                EXPECT_LE(graph->frame.Height(), graph->bounds.Height()) << name << legend;
                // A polar chart's axes run through its middle, their labels with them.
                if (type == ChartType::Pie || type == ChartType::Polar) continue;
                for (const AxisLabels& labels : graph->axisLabels) {
                    EXPECT_TRUE(labels.rect.Intersection(graph->plotRect).IsEmpty())
                        << name << legend;
                }
            }
        }
    }
}

// Labels, markers and the legend all lie inside the frame the layout worked out: drawn with room
// around it, not one pixel outside the frame changes. The millionths' labels are the widest.
TEST_F(DrawnTypes, NothingIsDrawnOutsideTheFrame) {
    constexpr Point kMargin{20, 20};
    for (const ChartType type : kFlatTypes) {
        std::vector<DataSet> sets = AllSets();
        for (DataSet& odd : OddSets()) sets.push_back(std::move(odd));
        for (const DataSet& set : sets) {
            if (type == ChartType::Area && set.series.front().size() == 1) continue;
            if (type == ChartType::Pie && set.series.front().size() > 100) continue;
            GraphPointer graph = Make(type, set);
            ASSERT_NE(graph, nullptr);
            graph->legend.visible = 1;
            SetGraphBounds(&document, Rect(0, 0, 300, 400), *graph);
            Draw(*graph, "outside-" + std::to_string(static_cast<int>(type)) + "-" + set.name,
                 kMargin);
            const Rect frame = graph->frame.Moved(shift.h, shift.v);
            int outside = 0;
            for (int v = kPage.top; v < kPage.bottom; ++v) {
                for (int h = kPage.left; h < kPage.right; ++h) {
                    const Point point{static_cast<int16_t>(v), static_cast<int16_t>(h)};
                    if (!frame.Contains(point) && world->surface.ColorAt(point) != kWhitePixel) {
                        ++outside;
                    }
                }
            }
            EXPECT_EQ(outside, 0) << static_cast<int>(type) << " " << set.name;
        }
    }
}

// Of 500 categories only as many labels are drawn as fit along the axis side by side: the row of
// labels keeps white columns between them.
TEST_F(DrawnTypes, CategoryLabelsLeaveRoomBetweenThem) {
    for (const ChartType type : {ChartType::Column, ChartType::Line, ChartType::Area}) {
        GraphPointer graph = Make(type, Many());
        ASSERT_NE(graph, nullptr);
        Draw(*graph, "labels-" + std::to_string(static_cast<int>(type)));
        const Rect row = graph->axisLabels[kCategoryAxis].rect;
        ASSERT_FALSE(row.IsEmpty());
        int blank = 0;
        for (int h = graph->plotRect.left; h < graph->plotRect.right; ++h) {
            bool ink = false;
            for (int v = row.top; v < row.bottom && !ink; ++v) ink = At(v, h) != kWhitePixel;
            blank += ink ? 0 : 1;
        }
        EXPECT_GT(blank, graph->plotRect.Width() / 3) << static_cast<int>(type);
    }
}

TEST_F(DrawnTypes, LineMarkersSitInTheMiddleOfTheirSlotsAtTheirValues) {
    for (const DataSet& set : AllSets()) {
        GraphPointer graph = Make(ChartType::Line, set);
        ASSERT_NE(graph, nullptr);
        Draw(*graph, std::string("line-") + set.name);
        const Rect plot = graph->plotRect;
        const size_t count = set.series.front().size();
        const double slot = static_cast<double>(plot.Width()) / static_cast<double>(count);
        // The last series is drawn over the others; of 500 categories only the last is apart.
        const size_t first = count > 10 ? count - 1 : 0;
        for (size_t category = first; category < count; ++category) {
            const int h = plot.left + static_cast<int>(std::lround((category + 0.5) * slot));
            const int v = ValueRow(*graph, set.series[3][category]);
            if (!OnPage(v, h)) continue;
            EXPECT_EQ(At(v, h), PixelOf(kColours[3])) << set.name << " category " << category;
        }
    }
}

TEST_F(DrawnTypes, PointChartsDrawTheMarkersWithoutLines) {
    GraphPointer graph = Make(ChartType::Points, Small());
    ASSERT_NE(graph, nullptr);
    Draw(*graph, "points-small");
    const Rect plot = graph->plotRect;
    const double slot = plot.Width() / 3.0;
    // Halfway between the last series' first two points, where its line would pass.
    const DataSet small = Small();
    const std::vector<double>& last = small.series[3];
    const int h = plot.left + static_cast<int>(std::lround(slot));
    const int v = (ValueRow(*graph, last[0]) + ValueRow(*graph, last[1])) / 2;
    EXPECT_NE(At(v, h), PixelOf(kColours[3]));
    EXPECT_EQ(At(ValueRow(*graph, last[1]), plot.left + static_cast<int>(std::lround(slot * 1.5))),
              PixelOf(kColours[3]));
}

TEST_F(DrawnTypes, AreasFillFromTheCategoryAxisToTheirValues) {
    for (const DataSet& set : AllSets()) {
        GraphPointer graph = Make(ChartType::Area, set);
        ASSERT_NE(graph, nullptr);
        const size_t count = set.series.front().size();
        // Hundreds of categories in fewer pixels leave nothing but outlines: the fills show
        // without them.
        if (count > 100) {
            for (ChartPen& pen : graph->seriesPens) pen.paint.paintKind = PaintKind::None;
        }
        Draw(*graph, std::string("area-") + set.name);
        const Rect plot = graph->plotRect;
        const double step = static_cast<double>(plot.Width()) / static_cast<double>(count - 1);
        const int base = graph->axes[kCategoryAxis].position;
        // The last series lies in front: between its line and the axis its colour shows. With
        // several categories to a pixel, only below the lowest of three neighbours is sure.
        const std::vector<double>& front = set.series[3];
        for (size_t category = 1; category + 1 < count && category < 40; ++category) {
            const int h = plot.left + static_cast<int>(std::lround(category * step));
            double value = front[category];
            if (count > 100) {
                value = std::min({front[category - 1], value, front[category + 1]});
                if (value <= 0) continue;
            }
            const int v = ValueRow(*graph, value);
            if (std::abs(v - base) < 6) continue;
            EXPECT_EQ(At((v + base) / 2, h), PixelOf(kColours[3]))
                << set.name << " category " << category;
        }
    }
}

TEST_F(DrawnTypes, StackedAreasShowEachSeriesAsABandAboveTheOnesBefore) {
    GraphPointer graph = Make(ChartType::Area, Small());
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(SetGraphOptions(&document, {0, 1}, *graph), kNoError);
    Draw(*graph, "area-stacked");
    const Rect plot = graph->plotRect;
    const int h = plot.left + plot.Width() / 2;  // the middle category
    double below = 0;
    for (size_t series = 0; series < 4; ++series) {
        const double top = below + Small().series[series][1];
        const int v = (ValueRow(*graph, below) + ValueRow(*graph, top)) / 2;
        EXPECT_EQ(At(v, h), PixelOf(kColours[series])) << series;
        below = top;
    }
}

TEST_F(DrawnTypes, AreaLayersLieOneDepthBehindAnother) {
    GraphPointer graph = Make(ChartType::Area, NegativesAndZeros());
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(SetGraphDepth(&document, 10, -10, *graph), kNoError);
    Draw(*graph, "area-depth");
    // The last layer lies four depths back: its top edge at the second category is moved right
    // and up by 40 pixels from where a flat graph would have it.
    const Rect plot = graph->plotRect;
    const int h = plot.left + static_cast<int>(std::lround(plot.Width() / 3.0)) + 40;
    const int v = ValueRow(*graph, NegativesAndZeros().series[3][1]) - 40;
    EXPECT_EQ(At(v + 3, h), PixelOf(kColours[3]));
}

// Slice j spans the share of its category's total, in whole degrees clockwise from 12 o'clock.
std::vector<std::pair<int, int>> ExpectedSlices(const DataSet& set) {
    const size_t count = set.series.front().size();
    std::vector<double> totals(count, 0);
    double grand = 0;
    for (const auto& series : set.series) {
        for (size_t index = 0; index < count; ++index) totals[index] += std::fabs(series[index]);
    }
    for (const double total : totals) grand += total;
    std::vector<std::pair<int, int>> slices;
    double running = 0;
    int start = 0;
    for (size_t index = 0; index < count; ++index) {
        running += totals[index];
        const int end = index + 1 == count ? 360 : static_cast<int>(360 / grand * running);
        slices.emplace_back(start, end - start);
        start = end;
    }
    return slices;
}

TEST_F(DrawnTypes, PieSlicesTakeTheirShareOfTheCircle) {
    for (const DataSet& set : AllSets()) {
        GraphPointer graph = Make(ChartType::Pie, set);
        ASSERT_NE(graph, nullptr);
        Draw(*graph, std::string("pie-") + set.name);
        const Rect plot = graph->plotRect;
        ASSERT_EQ(plot.Width(), plot.Height());
        const double radius = plot.Width() / 2.0;
        const double centreH = plot.left + radius;
        const double centreV = plot.top + radius;
        const auto slices = ExpectedSlices(set);
        for (size_t index = 0; index < slices.size(); ++index) {
            const auto [start, arc] = slices[index];
            if (arc < 6) continue;  // too thin to look into
            const double middle = (start + arc / 2.0) * kPi / 180;
            const int h = static_cast<int>(std::lround(centreH + radius / 2 * std::sin(middle)));
            const int v = static_cast<int>(std::lround(centreV - radius / 2 * std::cos(middle)));
            EXPECT_EQ(At(v, h), PixelOf(kColours[index % 4])) << set.name << " slice " << index;
        }
        // The slice table that the graph stores says the same.
        const StoredHandle saved = GetGraphSaveData(*graph);
        ASSERT_TRUE(saved.has_value());
        ByteReader reader(*saved, kNativeOrder);
        reader.Skip(20 + 4);
        ASSERT_EQ(reader.I16(), static_cast<int16_t>(slices.size()));
        for (const auto& [start, arc] : slices) {
            reader.I32();
            EXPECT_EQ(reader.I16(), start);
            EXPECT_EQ(reader.I16(), arc);
        }
    }
}

TEST_F(DrawnTypes, PolarPointsLieAtTheirDistanceAndAngle) {
    for (const DataSet& set : AllSets()) {
        GraphPointer graph = Make(ChartType::Polar, set);
        ASSERT_NE(graph, nullptr);
        Draw(*graph, std::string("polar-") + set.name);
        const Rect plot = graph->plotRect;
        const int centreH = (plot.left + plot.right - 1) / 2;
        const int centreV = (plot.top + plot.bottom - 1) / 2;
        // The second pair is drawn last, each pair from its last point to its first.
        const std::vector<double>& radii = set.series[2];
        const std::vector<double>& angles = set.series[3];
        std::vector<Point> drawnAfter;
        const size_t checked = std::min<size_t>(radii.size(), 30);
        for (size_t index = 0; index < checked; ++index) {
            const double distance =
                std::max((radii[index] - graph->axisMin) * graph->valueScale, 0.0);
            const double angle = std::trunc(std::fmod(angles[index], 360)) * kPi / 180;
            const Point centre{centreV - static_cast<int>(std::lround(distance * std::cos(angle))),
                               centreH + static_cast<int>(std::lround(distance * std::sin(angle)))};
            const bool covered = std::any_of(drawnAfter.begin(), drawnAfter.end(), [&](Point p) {
                return std::abs(p.v - centre.v) < 10 && std::abs(p.h - centre.h) < 10;
            });
            drawnAfter.push_back(centre);
            if (covered || !plot.Inset(5, 5).Contains(centre)) continue;
            EXPECT_EQ(At(centre.v, centre.h), PixelOf(kColours[1]))
                << set.name << " " << index << " at " << centre.v << ", " << centre.h << " of "
                << distance << " at " << angles[index];
        }
    }
}

TEST_F(DrawnTypes, XYPointsLieAtTheirTwoValues) {
    for (const DataSet& set : AllSets()) {
        GraphPointer graph = Make(ChartType::XY, set);
        ASSERT_NE(graph, nullptr);
        Draw(*graph, std::string("xy-") + set.name);
        const XYChartData* data = TypeDataAs<XYChartData>(*graph);
        ASSERT_NE(data, nullptr);
        const Rect plot = graph->plotRect;
        const std::vector<double>& xs = set.series[2];
        const std::vector<double>& ys = set.series[3];
        const size_t count = xs.size();
        for (size_t index = 0; index < std::min<size_t>(count, 30); ++index) {
            const int h =
                plot.left + static_cast<int>(std::max(
                                std::trunc((xs[index] - data->x.axisMin) * data->x.scale), 0.0));
            const int v = plot.bottom -
                          static_cast<int>(std::max(
                              std::trunc((ys[index] - graph->axisMin) * graph->valueScale), 0.0));
            bool covered = false;
            for (size_t later = index + 1; later < count; ++later) {
                covered = covered || (xs[later] == xs[index] && ys[later] == ys[index]) ||
                          (std::fabs((xs[later] - xs[index]) * data->x.scale) < 7 &&
                           std::fabs((ys[later] - ys[index]) * graph->valueScale) < 7);
            }
            if (covered) continue;
            // The fill's outermost pixels inside the marker's frame, whole even at the plot's
            // edges: a marker at an axis's end is not cut.
            const Point fill[] = {{v, h},     {v - 2, h},     {v + 1, h},
                                  {v, h - 2}, {v - 1, h + 1}, {v - 1, h - 2}};
            for (const Point& at : fill) {
                EXPECT_EQ(At(at.v, at.h), PixelOf(kColours[1]))
                    << set.name << " point " << index << " at " << at.v << ", " << at.h << " in "
                    << plot.top << ", " << plot.left << ", " << plot.bottom << ", " << plot.right;
            }
        }
    }
}

TEST_F(DrawnTypes, WhatIsDrawnAtAPointIsTheSeriesHitThere) {
    const DataSet set = Small();
    const auto series = [](int number) { return MakePartCode(GraphPartKind::Series, number); };
    {
        GraphPointer line = Make(ChartType::Line, set);
        ASSERT_NE(line, nullptr);
        const Rect plot = line->plotRect;
        const int h = plot.left + static_cast<int>(std::lround(1.5 * plot.Width() / 3.0));
        EXPECT_EQ(HitGraphPart(document, {ValueRow(*line, set.series[3][1]), h}, *line), series(4));
        // Near the line between two points, away from the markers.
        const int between = plot.left + static_cast<int>(std::lround(plot.Width() / 3.0));
        const int v = (ValueRow(*line, set.series[3][0]) + ValueRow(*line, set.series[3][1])) / 2;
        EXPECT_EQ(HitGraphPart(document, {v, between}, *line), series(4));
        // Half a major step below the top, between two grid lines and far from every series.
        const int open = ValueRow(*line, line->axisMax - line->stepB / 2);
        EXPECT_EQ(HitGraphPart(document, {open, plot.right - 10}, *line),
                  MakePartCode(GraphPartKind::PlotArea, 0));
    }
    {
        GraphPointer pie = Make(ChartType::Pie, set);
        ASSERT_NE(pie, nullptr);
        const double radius = pie->plotRect.Width() / 2.0;
        const auto [start, arc] = ExpectedSlices(set)[1];
        const double middle = (start + arc / 2.0) * kPi / 180;
        const Point inside{static_cast<int>(std::lround(radius - radius / 2 * std::cos(middle))),
                           static_cast<int>(std::lround(radius + radius / 2 * std::sin(middle)))};
        EXPECT_EQ(HitGraphPart(document, inside, *pie), series(2));
        EXPECT_EQ(HitGraphPart(document, {1, 1}, *pie), 0);  // a corner outside the circle
    }
    {
        GraphPointer xy = Make(ChartType::XY, set);
        ASSERT_NE(xy, nullptr);
        const XYChartData* data = TypeDataAs<XYChartData>(*xy);
        ASSERT_NE(data, nullptr);
        const int h =
            xy->plotRect.left +
            static_cast<int>(std::trunc((set.series[2][1] - data->x.axisMin) * data->x.scale));
        EXPECT_EQ(HitGraphPart(document, {ValueRow(*xy, set.series[3][1]), h}, *xy), series(2));
    }
    {
        GraphPointer polar = Make(ChartType::Polar, set);
        ASSERT_NE(polar, nullptr);
        const Rect plot = polar->plotRect;
        const double distance = (set.series[0][0] - polar->axisMin) * polar->valueScale;
        const double angle = set.series[1][0] * kPi / 180;
        const Point marker{(plot.top + plot.bottom - 1) / 2 -
                               static_cast<int>(std::lround(distance * std::cos(angle))),
                           (plot.left + plot.right - 1) / 2 +
                               static_cast<int>(std::lround(distance * std::sin(angle)))};
        EXPECT_EQ(HitGraphPart(document, marker, *polar), series(1));
    }
}

TEST_F(DrawnTypes, ALineWithDepthIsARibbonWithoutMarkers) {
    GraphPointer graph = Make(ChartType::Line, Small());
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(SetGraphDepth(&document, 12, -12, *graph), kNoError);
    Draw(*graph, "line-depth");
    const Rect plot = graph->plotRect;
    const int h = plot.left + static_cast<int>(std::lround(1.5 * plot.Width() / 3.0));
    const int v = ValueRow(*graph, Small().series[3][1]);
    // Where the marker would be, the ribbon's pen passes; half its depth back, its paint.
    EXPECT_EQ(At(v - 6, h + 6), PixelOf(kColours[3]));
    TipBlock tip;
    tip.point = {v, h};
    ASSERT_EQ(GraphDispatch(&document, GraphMsgGetTip, GraphArgument{&tip}, nullptr, *graph),
              kNoError);
    EXPECT_EQ(tip.series, 0);  // no markers, no tips
}

// With depth, a label stands above its point on the ribbon's far edge.
TEST_F(DrawnTypes, ValueLabelsStandAboveTheirPointsAndAreHitThere) {
    for (const DepthBlock depth : {DepthBlock{0, 0}, DepthBlock{14, -10}}) {
        GraphPointer graph = Make(ChartType::Line, Small());
        ASSERT_NE(graph, nullptr);
        DepthBlock given = depth;
        ASSERT_EQ(
            GraphDispatch(&document, GraphMsgSetBarOffsets, GraphArgument{&given}, nullptr, *graph),
            kNoError);
        ValueLabelsBlock labels;
        labels.placement = 1;  // above
        labels.content = 1;    // the value
        ASSERT_EQ(SetGraphValueLabels(&document, labels, *graph), kNoError);
        const std::string name = "line-labels-" + std::to_string(depth.horizontal);
        Draw(*graph, name);
        const Rect plot = graph->plotRect;
        const int h =
            plot.left + static_cast<int>(std::lround(1.5 * plot.Width() / 3.0)) + depth.horizontal;
        const int v = ValueRow(*graph, Small().series[3][1]) + depth.vertical;
        // Above the last series' second point, its label "200".
        EXPECT_EQ(HitGraphPart(document, {v - 12, h}, *graph),
                  MakePartCode(GraphPartKind::ValueLabels, 4))
            << name;
        // The digits, smoothed: greys, which neither the grid nor the series draw.
        int greys = 0;
        for (int row = v - 20; row < v - 4; ++row) {
            for (int column = h - 12; column <= h + 12; ++column) {
                const Color pixel = At(row, column);
                greys += pixel != kWhitePixel && pixel != kBlackPixel &&
                         RedOf(pixel) == GreenOf(pixel) && GreenOf(pixel) == BlueOf(pixel);
            }
        }
        EXPECT_GT(greys, 10) << name;
    }
}

// Each axis of an XY chart stands where its crossing mode puts it: so many category intervals in
// from the plot's start, the Y axis from the left, the X axis from the bottom.
TEST_F(DrawnTypes, XYAxesStandAtTheirCrossingModes) {
    GraphPointer graph = Make(ChartType::XY, Small());
    ASSERT_NE(graph, nullptr);
    XYChartData* data = TypeDataAs<XYChartData>(*graph);
    ASSERT_NE(data, nullptr);
    struct Case {
        int16_t yMode, xMode;
    };
    for (const Case crossing : {Case{1, 1}, Case{2, 1}, Case{1, 3}, Case{3, 2}, Case{9, 9}}) {
        graph->crossMode = crossing.yMode;
        data->x.crossMode = crossing.xMode;
        LayoutXYChart(&document, 300, 240, *graph);
        const Rect plot = graph->plotRect;
        // Three categories: a third of the plot each; beyond the last, the far edge.
        const int across =
            std::min(static_cast<int>(std::lround(300.0 * (crossing.yMode - 1) / 3)), plot.Width());
        const int up = std::min(static_cast<int>(std::lround(240.0 * (crossing.xMode - 1) / 3)),
                                plot.Height());
        EXPECT_EQ(graph->axes[kValueAxis].position, plot.left + across) << crossing.yMode;
        EXPECT_EQ(data->x.crossMode, crossing.xMode);  // the X axis's own mode is kept
        Draw(*graph, "xy-crossing-" + std::to_string(crossing.yMode) + "-" +
                         std::to_string(crossing.xMode));
        EXPECT_EQ(At(plot.top + 1, plot.left + across), kBlackPixel) << crossing.yMode;
        EXPECT_EQ(At(plot.bottom - up, plot.left + plot.Width() / 2 + 5), kBlackPixel)
            << crossing.xMode;
    }
}

TEST_F(DrawnTypes, XYRegressionLinesRunAcrossThePlotThroughTheirPoints) {
    const DataSet set = Small();
    GraphPointer graph = Make(ChartType::XY, set);
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(SetGraphOptions(&document, {1, 2, 1}, *graph), kNoError);  // arrows, regression
    Draw(*graph, "xy-regression");
    const XYChartData* data = TypeDataAs<XYChartData>(*graph);
    ASSERT_NE(data, nullptr);
    // A least-squares line passes through the mean of its points (here, of the second pair's)
    // with the slope of their covariance over the spread of x.
    const std::vector<double>& xs = set.series[2];
    const std::vector<double>& ys = set.series[3];
    const double meanX = (xs[0] + xs[1] + xs[2]) / 3;
    const double meanY = (ys[0] + ys[1] + ys[2]) / 3;
    double spread = 0;
    double products = 0;
    for (size_t index = 0; index < 3; ++index) {
        spread += (xs[index] - meanX) * (xs[index] - meanX);
        products += (xs[index] - meanX) * (ys[index] - meanY);
    }
    const Rect plot = graph->plotRect;
    for (const double x : {meanX, meanX + 0.5}) {
        const double y = meanY + products / spread * (x - meanX);
        const int h =
            plot.left + static_cast<int>(std::trunc((x - data->x.axisMin) * data->x.scale));
        const int v = ValueRow(*graph, y);
        bool near = false;
        for (int dv = -1; dv <= 1; ++dv) {
            for (int dh = -1; dh <= 1; ++dh)
                near = near || At(v + dv, h + dh) == PixelOf(kColours[1]);
        }
        EXPECT_TRUE(near) << x;
    }
}

TEST_F(DrawnTypes, DatesPlotByTheirDayNumbers) {
    const int32_t days[] = {730501, 730531, 730620, 730801};  // 2000: 1 Jan, 31 Jan, 29 Apr, 27 Oct
    const double values[] = {3, 1, 4, 2};
    SeriesList list;
    list.push_back(SeriesEntry{1, std::nullopt, DateSeries(days)});
    list.push_back(SeriesEntry{1, std::nullopt, RealSeries(values)});
    DataSeries categories = RealSeries(values);
    const std::string_view names[] = {"When", "How much"};
    DataSeries seriesNames = TextSeries(names);
    NewGraphRequest request;
    request.chartType = static_cast<int>(ChartType::XY);
    ResultOr<GraphPointer> made = NewGraph(&document, request, list, categories, seriesNames);
    ASSERT_TRUE(made.Ok()) << made.code;
    Graph& graph = *made.value;
    graph.seriesFills[0] = ShadePaint(kFullShade, kColours[0]);
    SetGraphBounds(&document, kPage, graph);
    Draw(graph, "xy-dates");
    const XYChartData* data = TypeDataAs<XYChartData>(graph);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->x.kind, static_cast<uint8_t>(ValueKind::Dates));
    EXPECT_EQ(data->x.dataMin, 730501);
    EXPECT_EQ(data->x.dataMax, 730801);
    const Rect plot = graph.plotRect;
    for (size_t index = 1; index < 3; ++index) {
        const int h = plot.left +
                      static_cast<int>(std::trunc((days[index] - data->x.axisMin) * data->x.scale));
        EXPECT_EQ(At(ValueRow(graph, values[index]), h), PixelOf(kColours[0])) << index;
    }
    // The dates along the bottom stand apart: every run of ink in their row is one date, less
    // than twice as wide as the narrowest.
    const Rect row = graph.axisLabels[kCategoryAxis].rect;
    std::vector<int> runs;
    int blank = 0;
    for (int h = row.left; h <= row.right; ++h) {
        bool ink = false;
        for (int v = row.top; v < row.bottom && !ink; ++v) ink = At(v, h) != kWhitePixel;
        if (ink && (runs.empty() || blank >= 3)) runs.push_back(0);
        if (ink) runs.back() += blank + 1;
        blank = ink ? 0 : (runs.empty() ? 0 : blank + 1);
    }
    ASSERT_GT(runs.size(), 2u);
    EXPECT_LT(*std::max_element(runs.begin(), runs.end()),
              2 * *std::min_element(runs.begin(), runs.end()));
}

// A picture of `size` pixels square painted in one colour, in the form pictures take in memory.
ByteVector SolidPicture(int size, Color colour) {
    const OwnedHandle picture(toolbox::OpenPicture({0, 0, size, size}));
    EXPECT_NE(picture, nullptr);
    toolbox::SetForegroundColor(RGBColor::From(colour));
    toolbox::PaintRect({0, 0, size, size});
    toolbox::ClosePicture();
    toolbox::SetForegroundColor(kBlackColor);
    const uint8_t* bytes = *picture.get();
    return ByteVector(bytes, bytes + toolbox::GetHandleSize(picture.get()));
}

TEST_F(DrawnTypes, PictureBarsShowTheirSeriesPictureCentredAtItsOwnWidth) {
    constexpr int kSide = 10;
    for (const DataSet& set : AllSets()) {
        GraphPointer graph = Make(ChartType::Picture, set);
        ASSERT_NE(graph, nullptr);
        for (int series = 1; series <= 4; ++series) {
            PictureBlock block;
            block.picture = SolidPicture(kSide, PixelOf(kColours[series - 1]));
            block.part = {0, GraphPartKind::Series, series * 100};
            ASSERT_EQ(SetGraphPicture(&document, block, *graph), kNoError);
        }
        Draw(*graph, std::string("picture-") + set.name);
        const std::vector<Rect>& bars = ColumnBars(*graph);
        ASSERT_EQ(bars.size(), set.series.front().size() * 4);
        for (size_t at = 0; at < bars.size(); ++at) {
            const Rect bar = bars[at].Intersection(graph->plotRect);
            // Only bars with room for the picture and a margin beside it.
            if (bar.Width() < kSide + 4 || bar.Height() < 4) continue;
            const int middle = ((bar.left + bar.right) >> 1) - (kSide >> 1);
            const int v = (bar.top + bar.bottom) / 2;
            const Color picture = PixelOf(kColours[at % 4]);
            EXPECT_EQ(At(v, middle), picture) << set.name << " bar " << at;
            EXPECT_EQ(At(v, middle + kSide - 1), picture) << set.name << " bar " << at;
            EXPECT_NE(At(v, middle - 2), picture) << set.name << " bar " << at;
            EXPECT_NE(At(v, middle + kSide + 1), picture) << set.name << " bar " << at;
        }
    }
}

TEST_F(DrawnTypes, APictureChartsLegendShowsThePicturesAsSwatches) {
    GraphPointer graph = Make(ChartType::Picture, Small());
    ASSERT_NE(graph, nullptr);
    for (int series = 1; series <= 4; ++series) {
        PictureBlock block;
        block.picture = SolidPicture(10, PixelOf(kColours[series - 1]));
        block.part = {0, GraphPartKind::Series, series * 100};
        ASSERT_EQ(SetGraphPicture(&document, block, *graph), kNoError);
    }
    ShowGraphLegend(&document, true, *graph);
    Draw(*graph, "picture-legend");
    const Rect legend = graph->legend.rect.Moved(graph->plotRect.left, graph->plotRect.top);
    ASSERT_FALSE(legend.IsEmpty());
    // The graph's frame, which drawing keeps to, makes room for the wider swatches: the legend's
    // own frame shows on all four sides.
    EXPECT_EQ(graph->frame.Union(legend), graph->frame);
    const int middle = (legend.top + legend.bottom) / 2;
    EXPECT_EQ(At(middle, legend.left), kBlackPixel);
    EXPECT_EQ(At(middle, legend.right - 1), kBlackPixel);
    for (const int32_t colour : kColours) {
        int found = 0;
        for (int v = legend.top; v < legend.bottom; ++v) {
            for (int h = legend.left; h < legend.right; ++h) found += At(v, h) == PixelOf(colour);
        }
        EXPECT_GT(found, 20) << std::hex << colour;
    }
}

}  // namespace
}  // namespace kz::chart
