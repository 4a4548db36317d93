// Column charts laid out and drawn into memory from three data sets: a small one, one with
// negative values and zeros, and one of 500 categories. The expected bars are worked out here
// from the plot's size, the gap and the scale the data asks for.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "chart/document/chart_document.h"
#include "chart/document/clipboard.h"
#include "chart/draw/coordinates.h"
#include "chart/draw/geometry.h"
#include "chart/draw/object_drawing.h"
#include "chart/graph/data_series.h"
#include "chart/graph/graph_drawing.h"
#include "chart/graph/graph_messages.h"
#include "chart/graph/new_graph.h"
#include "chart/graph/value_scale.h"
#include "chart/objects/objects.h"
#include "chart/types/column_chart.h"
#include "platform/host/png_file.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/memory.h"
#include "support/drawing_samples.h"
#include "support/test_folders.h"

namespace kz::chart {
namespace {

constexpr int32_t kRed = static_cast<int32_t>(0xE0200000);
constexpr int32_t kBlue = 0x2040E000;
constexpr Color kRedPixel = 0xE02000;
constexpr Color kBluePixel = 0x2040E0;

class ColumnCharts : public ::testing::Test {
protected:
    ColumnCharts() {
        document.defaultSeriesFills = {ShadePaint(kFullShade, kRed), ShadePaint(kFullShade, kBlue)};
    }

    // A column chart over the series, its categories numbered from 1, laid out on a plot of
    // width x height; the value labels are hidden unless asked for, so that spacing alone
    // chooses the steps.
    GraphPointer Make(std::vector<std::vector<double>> series, int width, int height,
                      bool labels = false) {
        SeriesList list;
        for (const auto& values : series) list.push_back({1, std::nullopt, RealSeries(values)});
        std::vector<int16_t> numbers;
        for (size_t index = 0; index < series.front().size(); ++index) {
            numbers.push_back(static_cast<int16_t>(index + 1));
        }
        DataSeries categories = IntegerSeries(numbers);
        const std::vector<std::string_view> names = {"North", "South", "East"};
        DataSeries seriesNames =
            TextSeries(std::span(names).first(std::min(series.size(), names.size())));
        ResultOr<GraphPointer> made =
            NewGraph(&document, {.chartType = 2}, list, categories, seriesNames);
        EXPECT_TRUE(made.Ok());
        Graph& graph = *made.value;
        if (!labels) graph.axisLabels[kValueAxis].placement = 0;
        LayoutColumnChart(&document, width, height, graph);
        return std::move(made.value);
    }

    ColumnChartData& Data(Graph& graph) { return *TypeDataAs<ColumnChartData>(graph); }

    // Draws the graph with its frame's corner at (10, 10) and answers the offset.
    Point Draw(Graph& graph) {
        world = test::SelectNewWorld({0, 0, graph.frame.Height() + 20, graph.frame.Width() + 20});
        const Point offset{10 - graph.frame.top, 10 - graph.frame.left};
        EXPECT_TRUE(DrawGraph(document, false, offset.h, offset.v, graph));
        return offset;
    }
    Color At(Point offset, int v, int h) const {
        return world->surface.ColorAt({v + offset.v, h + offset.h});
    }
    void Screenshot(const std::string& name) const {
        const char* folder = std::getenv("KZ_SCREENSHOTS");
        const std::filesystem::path path =
            (folder != nullptr ? std::filesystem::path(folder) : test::ScratchFolder()) /
            (name + ".png");
        EXPECT_TRUE(host::SavePng(world->surface, path.string())) << path;
    }

    ChartDocument document;
    std::unique_ptr<GraphicsWorld> world;
};

struct Bar {
    int top, left, bottom, right;
};

void ExpectBars(const std::vector<Rect>& bars, std::initializer_list<Bar> expected) {
    ASSERT_EQ(bars.size(), expected.size());
    size_t index = 0;
    for (const Bar& bar : expected) {
        EXPECT_EQ(bars[index], Rect(bar.top, bar.left, bar.bottom, bar.right)) << "bar " << index;
        ++index;
    }
}

// 12 47 95 and 30 60 20 on a plot of 360 x 200: the axis runs from 10 to 100 in steps of 10
// (2.22 pixels a unit); each category has a slot of 120 pixels, two bars of 120 / 2.25 = 53.3
// pixels, and 6.7 pixels of gap on each side.
TEST_F(ColumnCharts, ASmallSetStandsSideBySideInItsSlots) {
    GraphPointer graph = Make({{12, 47, 95}, {30, 60, 20}}, 360, 200);
    EXPECT_EQ(graph->axisMin, 10);
    EXPECT_EQ(graph->axisMax, 100);
    EXPECT_EQ(graph->stepB, 10);
    EXPECT_EQ(graph->plotRect, Rect(0, 0, 200, 360));
    ExpectBars(ColumnBars(*graph), {{196, 7, 200, 60},
                                    {156, 60, 200, 113},
                                    {118, 127, 200, 180},
                                    {89, 180, 200, 233},
                                    {12, 247, 200, 300},
                                    {178, 300, 200, 353}});

    const Point offset = Draw(*graph);
    Screenshot("column-small");
    // Filled in the series' colours inside a black frame, white between the slots.
    EXPECT_EQ(At(offset, 100, 270), kRedPixel);
    EXPECT_EQ(At(offset, 190, 320), kBluePixel);
    EXPECT_EQ(At(offset, 12, 270), kBlackPixel);
    EXPECT_EQ(At(offset, 100, 244), kWhitePixel);
    EXPECT_EQ(At(offset, 11, 270), kWhitePixel);
}

// -20 0 35 -5 and 10 -15 0 25 on a plot of 360 x 220: the axis runs from -20 to 35 in steps of 5
// (4 pixels a unit), so the zero line lies at 140; slots of 90 pixels hold bars of 40.
TEST_F(ColumnCharts, NegativesHangFromTheZeroLineAndZerosHaveNoHeight) {
    GraphPointer graph = Make({{-20, 0, 35, -5}, {10, -15, 0, 25}}, 360, 220);
    EXPECT_EQ(graph->axisMin, -20);
    EXPECT_EQ(graph->axisMax, 35);
    EXPECT_EQ(graph->stepB, 5);
    EXPECT_EQ(graph->axes[kCategoryAxis].position, 140);
    ExpectBars(ColumnBars(*graph), {{140, 5, 220, 45},
                                    {100, 45, 140, 85},
                                    {140, 95, 140, 135},
                                    {140, 135, 200, 175},
                                    {0, 185, 140, 225},
                                    {140, 225, 140, 265},
                                    {140, 275, 160, 315},
                                    {40, 315, 140, 355}});

    const Point offset = Draw(*graph);
    Screenshot("column-negatives");
    EXPECT_EQ(At(offset, 180, 25), kRedPixel);   // -20 below the line
    EXPECT_EQ(At(offset, 120, 65), kBluePixel);  // 10 above it
    EXPECT_EQ(At(offset, 150, 25), kRedPixel);
    EXPECT_NE(At(offset, 120, 25), kRedPixel);
}

// 500 categories on 1000 pixels: slots of 2 pixels and bars of 1.6, which round to whole
// pixels that touch. Labels of every category would overlap, so the automatic step shows one in
// every few.
TEST_F(ColumnCharts, FiveHundredCategoriesTakeTwoPixelsEach) {
    std::vector<double> values;
    for (int index = 1; index <= 500; ++index) values.push_back((index * 37) % 101 - 30);
    GraphPointer graph = Make({values}, 1000, 200, true);
    graph->autoLabelStep[0] = 1;
    LayoutColumnChart(&document, 1000, 200, *graph);
    const std::vector<Rect>& bars = ColumnBars(*graph);
    ASSERT_EQ(bars.size(), 500u);
    const int zero = graph->axes[kCategoryAxis].position;
    for (int index = 0; index < 500; ++index) {
        const Rect& bar = bars[static_cast<size_t>(index)];
        EXPECT_EQ(bar.left, 2 * index);
        EXPECT_EQ(bar.right, 2 * index + 2);
        const double value = values[static_cast<size_t>(index)];
        EXPECT_EQ(value >= 0 ? bar.bottom : bar.top, zero) << index;
        const int reach = static_cast<int>((value - graph->axisMin) * graph->valueScale);
        EXPECT_EQ(value >= 0 ? bar.top : bar.bottom, 200 - reach) << index;
    }
    // The labels shown, one every labelStep categories, are further apart than the widest.
    ChartSetTextStyle(graph->axisLabels[kCategoryAxis].style);
    EXPECT_GT(graph->labelStep[0], 1);
    EXPECT_GE(graph->labelStep[0] * 2, toolbox::TextWidth("500"));

    const Point offset = Draw(*graph);
    Screenshot("column-500");
    EXPECT_EQ(At(offset, zero - 2, 2 * 6 + 1), kBlackPixel);  // 7 x 37 % 101 - 30 = 27
}

TEST_F(ColumnCharts, StacksPutEachValueOnTheSumsOfItsSign) {
    GraphPointer graph = Make({{3}, {-2}, {4}}, 100, 100);
    ASSERT_EQ(SetGraphOptions(&document, {0, 1, 100, 25}, *graph), kNoError);
    EXPECT_EQ(graph->dataMin, -2);
    EXPECT_EQ(graph->dataMax, 7);
    const auto pixel = [&](double value) {
        return 100 - static_cast<int>((value - graph->axisMin) * graph->valueScale);
    };
    const std::vector<Rect>& bars = ColumnBars(*graph);
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_EQ(bars[0].top, pixel(3));
    EXPECT_EQ(bars[0].bottom, pixel(0));
    EXPECT_EQ(bars[1].top, pixel(0));
    EXPECT_EQ(bars[1].bottom, pixel(-2));
    EXPECT_EQ(bars[2].top, pixel(7));
    EXPECT_EQ(bars[2].bottom, pixel(3));
    // With an overlap of 100 every bar of the category takes the same place.
    EXPECT_EQ(bars[0].left, bars[2].left);
    EXPECT_EQ(bars[0].right, bars[2].right);

    // To percentages: a category whose values sum to 0 keeps its unscaled stack.
    GraphPointer zeros = Make({{0, 5}, {0, 5}}, 100, 100);
    ASSERT_EQ(SetGraphOptions(&document, {0, 2, 0, 25}, *zeros), kNoError);
    EXPECT_EQ(zeros->dataMax, 100);
    const std::vector<Rect>& percent = ColumnBars(*zeros);
    EXPECT_EQ(percent[0].top, percent[0].bottom);
    EXPECT_EQ(percent[3].top, 100 - static_cast<int>((100 - zeros->axisMin) * zeros->valueScale));
}

TEST_F(ColumnCharts, OptionsOutOfRangeAreIgnoredOneByOne) {
    GraphPointer graph = Make({{1, 2}, {3, 4}}, 200, 100);
    ASSERT_EQ(SetGraphOptions(&document, {1, 5, 120, 40}, *graph), kNoError);
    GraphOptions options;
    ASSERT_TRUE(GetGraphOptions(&document, options, *graph));
    EXPECT_EQ(options, (GraphOptions{1, 0, 0, 40}));
    EXPECT_TRUE(IsGraphTransposed(&document, *graph));
    // Dates cannot be stacked.
    graph->valueKind = static_cast<uint8_t>(ValueKind::Dates);
    ASSERT_EQ(SetGraphOptions(&document, {0, 1, 0, 25}, *graph), kNoError);
    ASSERT_TRUE(GetGraphOptions(&document, options, *graph));
    EXPECT_EQ(options[1], 0);
}

TEST_F(ColumnCharts, AReversedAxisStartsFromItsOtherEnd) {
    GraphPointer graph = Make({{1, 2, 3}}, 300, 100);
    graph->axes[kCategoryAxis].reversed = 1;
    LayoutColumnChart(&document, 300, 100, *graph);
    EXPECT_GT(ColumnBars(*graph)[0].left, ColumnBars(*graph)[2].left);
    EXPECT_EQ(ColumnBars(*graph)[0].right, 300 - 10);

    // Lying bars run from the bottom up, or from the top down when reversed.
    ASSERT_EQ(SetGraphOptions(&document, {1, 0, 0, 25}, *graph), kNoError);
    EXPECT_LT(ColumnBars(*graph)[0].top, ColumnBars(*graph)[2].top);
    graph->axes[kCategoryAxis].reversed = 0;
    LayoutColumnChart(&document, 300, 100, *graph);
    EXPECT_GT(ColumnBars(*graph)[0].top, ColumnBars(*graph)[2].top);
    EXPECT_EQ(ColumnBars(*graph)[0].left, 0);
}

TEST_F(ColumnCharts, TheStoredBlockIsReadNoFurtherThanItsSize) {
    const struct {
        ByteVector block;
        ByteOrder order;
        GraphOptions options;
    } cases[] = {
        {{0, 0, 0, 0, 1, 2, 0, 30, 0, 40}, ByteOrder::Big, {1, 2, 30, 40}},
        {{0, 0, 0, 0, 1, 2, 30, 0, 40, 0}, ByteOrder::Little, {1, 2, 30, 40}},
        {{0, 0, 0, 0, 1}, ByteOrder::Little, {1, 0, 0, 25}},
        {ByteVector(4000, 0), ByteOrder::Little, {0, 0, 0, 0}},
    };
    for (const auto& [block, order, expected] : cases) {
        GraphPointer graph = Make({{1, 2}}, 100, 100);
        graph->typeData.data.reset();
        const SavedTypeBlock saved{block, order};
        ASSERT_EQ(InitLoadedGraph(&document, saved, *graph), kNoError);
        GraphOptions options;
        ASSERT_TRUE(GetGraphOptions(&document, options, *graph));
        EXPECT_EQ(options, expected);
        const StoredHandle again = GetGraphSaveData(*graph, order);
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(again->size(), kColumnBlockSize);
    }
}

TEST_F(ColumnCharts, PartsAreFoundWhereTheyAreDrawn) {
    GraphPointer graph = Make({{12, 47, 95}, {30, 60, 20}}, 360, 200);
    ShowGraphLegend(&document, true, *graph);
    LayoutColumnChart(&document, 360, 200, *graph);
    EXPECT_EQ(HitGraphPart(document, {150, 250}, *graph), MakePartCode(GraphPartKind::Series, 1));
    EXPECT_EQ(HitGraphPart(document, {195, 100}, *graph), MakePartCode(GraphPartKind::Series, 2));
    EXPECT_EQ(HitGraphPart(document, {5, 20}, *graph), MakePartCode(GraphPartKind::PlotArea, 0));
    const Rect legend = graph->legend.rect.Moved(graph->plotRect.left, graph->plotRect.top);
    EXPECT_GT(legend.left, graph->plotRect.right);
    EXPECT_EQ(HitGraphPart(document, legend.Center(), *graph),
              MakePartCode(GraphPartKind::Legend, 0));
    EXPECT_EQ(HitGraphPart(document, {-100, -100}, *graph), 0);

    graph->axisTitles[kValueAxis].labels.placement = 1;
    graph->axisTitles[kValueAxis].text = ByteVector{'U', 'n', 'i', 't', 's'};
    graph->axisLabels[kValueAxis].placement = 1;
    RelayoutGraph(&document, *graph);
    Draw(*graph);
    Screenshot("column-legend");

    TipBlock tip{.point = {150, 250}};
    ASSERT_EQ(GraphDispatch(&document, GraphMsgGetTip, GraphArgument{&tip}, nullptr, *graph),
              kNoError);
    EXPECT_EQ(tip.element, 3);
    EXPECT_EQ(tip.series, 1);
    EXPECT_EQ(tip.text, "3 / North : 95");
}

// Depth offsets draw each bar as a block: its front face moved by the offsets and two side faces
// joining it to the bar's place; value labels sit above positive bars and below negative ones.
TEST_F(ColumnCharts, BlocksWithDepthAndValueLabels) {
    GraphPointer graph = Make({{-20, 0, 35, -5}, {10, -15, 0, 25}}, 360, 220, true);
    ASSERT_EQ(SetGraphDepth(&document, -6, 6, *graph), kNoError);
    ValueLabelsBlock labels{.placement = 1, .content = 1, .option = 0};
    ASSERT_EQ(SetGraphValueLabels(&document, labels, *graph), kNoError);
    LayoutColumnChart(&document, 360, 220, *graph);
    const Point offset = Draw(*graph);
    Screenshot("column-depth");
    // The bar of 35 spans 185 to 225 from 0 to 140; its front face lies 6 left and 6 down, and
    // its side face fills the 6 pixels between the two right edges.
    EXPECT_EQ(At(offset, 70, 200), kRedPixel);
    EXPECT_EQ(At(offset, 70, 222), kRedPixel);
    EXPECT_EQ(At(offset, 70, 228), kWhitePixel);
    // Its label "35" stands above the front face's top.
    bool ink = false;
    for (int v = -12; v < 3; ++v) {
        for (int h = 180; h < 220; ++h) ink = ink || At(offset, v, h) == kBlackPixel;
    }
    EXPECT_TRUE(ink);

    ASSERT_EQ(SetGraphDepth(&document, 0, 0, *graph), kNoError);
    ASSERT_EQ(SetGraphOptions(&document, {1, 0, 0, 25}, *graph), kNoError);
    LayoutColumnChart(&document, 360, 220, *graph);
    Draw(*graph);
    Screenshot("column-horizontal");
    // Lying bars: the first category at the bottom, values along the bottom from -20 to 35.
    const Rect first = ColumnBars(*graph)[0];
    EXPECT_LT(first.left, graph->axes[kCategoryAxis].position);
    EXPECT_EQ(first.right, graph->axes[kCategoryAxis].position);
    EXPECT_GT(first.top, ColumnBars(*graph)[7].top);
}

// On a logarithmic axis the bars reach their decades; a date axis steps by the calendar.
TEST_F(ColumnCharts, LogarithmicAndDateAxes) {
    GraphPointer log = Make({{2, 30, 900}}, 240, 150, true);
    log->valueKind = static_cast<uint8_t>(ValueKind::Logarithmic);
    log->grids[kValueAxis].showA = 1;
    GraphDataChanged(&document, *log);
    LayoutColumnChart(&document, 240, 150, *log);
    EXPECT_EQ(log->axisMin, 0);
    EXPECT_EQ(log->axisMax, 3);
    EXPECT_EQ(log->stepB, 1);
    // 900 is 2.95 decades of 50 pixels.
    EXPECT_EQ(ColumnBars(*log)[2].top, 150 - static_cast<int>(std::log10(900.0) * 50));
    Draw(*log);
    Screenshot("column-log");

    const int32_t first = DateToDayNumber(1, 1, 1999);
    GraphPointer dates = Make({{0, 0, 0}}, 300, 150, true);
    dates->seriesList[0].values = DateSeries(std::vector<int32_t>{first, first + 100, first + 200});
    dates->valueKind = static_cast<uint8_t>(ValueKind::Dates);
    GraphDataChanged(&document, *dates);
    LayoutColumnChart(&document, 300, 150, *dates);
    EXPECT_EQ(dates->unitB, static_cast<int16_t>(StepUnit::Months));
    EXPECT_EQ(DayNumberToDate(static_cast<int32_t>(dates->axisMin)).day, 1);
    Draw(*dates);
    Screenshot("column-dates");
}

TEST_F(ColumnCharts, ADocumentDrawsItsGraphObjectsAsCharts) {
    ChartObject* object = NewObject(document, ChartObjectKind::Graph);
    object->As<GraphContent>().graph = Make({{12, 47, 95}, {30, 60, 20}}, 360, 200);
    object->bounds = {0, 0, -300 * 1024, 480 * 1024};
    world = test::SelectNewWorld({0, 0, 300, 480});
    SetOriginPixel(document, {0, 0});
    DrawObject(document, *object);
    const Graph& graph = *object->As<GraphContent>().graph;
    EXPECT_NEAR(graph.frame.Width(), 480, 2);
    EXPECT_NEAR(graph.frame.Height(), 300, 2);
    int red = 0;
    for (int v = 0; v < 300; ++v) {
        for (int h = 0; h < 480; ++h) red += world->surface.ColorAt({v, h}) == kRedPixel;
    }
    EXPECT_GT(red, 1000);
    DisposeObject(object);
}

// A host's view starts inside its window and leaves its clip on the port; the graph's picture
// still shows the whole chart, labels and frame included, as the view draws it.
TEST_F(ColumnCharts, AGraphsPictureShowsWhatTheViewDrawsOfIt) {
    ChartObject* object = NewObject(document, ChartObjectKind::Graph);
    object->As<GraphContent>().graph = Make({{12, 47, 95}, {30, 60, 20}}, 360, 200);
    object->bounds = {-30 * 1024, 50 * 1024, -230 * 1024, 410 * 1024};
    ChartObjectList drawn;
    drawn.entries = {object};
    world = test::SelectNewWorld({0, 0, 300, 480});
    SetOriginPixel(document, {0, 0});
    DrawObject(document, *object);
    const Rect covered = ListInvalRect(document, drawn);

    const std::unique_ptr<GraphicsWorld> shown = test::SelectNewWorld({0, 0, 300, 480});
    toolbox::SetClip(Region(Rect{20, 45, 300, 480}));
    const ResultOr<ByteVector> picture = PictureOfObjects(document, drawn);
    ASSERT_TRUE(picture.Ok());
    toolbox::SetClip(Region(Rect{0, 0, 300, 480}));
    OwnedHandle handle(NewHandleFrom(picture.value));
    toolbox::DrawPicture(handle.get(),
                         {covered.top, covered.left, static_cast<int16_t>(covered.bottom + 1),
                          static_cast<int16_t>(covered.right + 1)});
    EXPECT_EQ(test::CountDifferences(world->surface, shown->surface), 0);
    toolbox::SetGraphicsWorld(world.get());
    DisposeObject(object);
}

}  // namespace
}  // namespace kz::chart
