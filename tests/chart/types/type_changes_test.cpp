// Changing a graph between chart types, flat and 3D, keeps its data, and what a type reads from a
// stored document is held to the bytes it was given.
#include <gtest/gtest.h>

#include "chart/document/chart_document.h"
#include "chart/graph/data_series.h"
#include "chart/graph/graph_messages.h"
#include "chart/graph/new_graph.h"
#include "chart/types/area_chart.h"
#include "chart/types/flat_type_messages.h"
#include "chart/types/line_chart.h"
#include "chart/types/picture_chart.h"
#include "chart/types/pie_chart.h"
#include "chart/types/polar_chart.h"
#include "chart/types/xy_chart.h"

namespace kz::chart {
namespace {

// Builds a graph of the given type with four series named a to d and categories numbered from 1.
// Values are series * 10 + index - 2, so with five categories series 0 holds -2 to 2 and series 3
// holds 28 to 32: the series differ and the first includes negatives and a zero. A failed NewGraph
// gives a null pointer, so each caller checks for null before using the graph.
GraphPointer MakeGraph(ChartDocument& document, ChartType type, int categories) {
    SeriesList list;
    for (int series = 0; series < 4; ++series) {
        std::vector<double> values;
        for (int index = 0; index < categories; ++index) values.push_back(series * 10 + index - 2);
        list.push_back(SeriesEntry{1, std::nullopt, RealSeries(values)});
    }
    std::vector<double> numbers;
    for (int index = 0; index < categories; ++index) numbers.push_back(index + 1);
    DataSeries categorySeries = RealSeries(numbers);
    const std::string_view names[] = {"a", "b", "c", "d"};
    DataSeries seriesNames = TextSeries(names);
    NewGraphRequest request;
    request.chartType = static_cast<int>(type);
    ResultOr<GraphPointer> made = NewGraph(&document, request, list, categorySeries, seriesNames);
    // EXPECT, because a fatal ASSERT returns void and can't be used in a function that returns a
    // value; the test goes on, and the caller's null check stops it.
    EXPECT_TRUE(made.Ok()) << static_cast<int>(type) << ": " << made.code;
    return made.Ok() ? std::move(made.value) : nullptr;
}

// The types the round trip below pairs with each other. XYAgainstCategories is left out: a graph
// changed to it reports XY as its type, and it has its own test further down.
constexpr ChartType kEveryType[] = {ChartType::Area,   ChartType::Picture,   ChartType::Line,
                                    ChartType::Points, ChartType::Pie,       ChartType::Polar,
                                    ChartType::XY,     ChartType::Column3D,  ChartType::Line3D,
                                    ChartType::Area3D, ChartType::Surface3D, ChartType::Triangle3D,
                                    ChartType::Spike3D};

// Walks all 13 by 13 pairs, a type paired with itself included. Each pair gets a new graph, so
// leftovers from one change can't hide or cause a failure in the next.
TEST(ChartTypeChanges, EveryTypeToEveryOtherAndBackKeepsTheData) {
    ChartDocument document;
    for (const ChartType from : kEveryType) {
        for (const ChartType to : kEveryType) {
            // Five categories and four series are enough for each type in the table; with one
            // category some of these changes are refused, as later tests show.
            GraphPointer graph = MakeGraph(document, from, 5);
            ASSERT_NE(graph, nullptr);
            // Copies, not references: the graph is changed in place below, and a reference would
            // only compare it with itself.
            const SeriesList series = graph->seriesList;
            const DataSeries categories = graph->categories;
            const DataSeries names = graph->seriesNames;
            const int from8 = static_cast<int>(from);
            const int to8 = static_cast<int>(to);
            ASSERT_EQ(ChangeGraphType(&document, to8, *graph), kNoError) << from8 << " to " << to8;
            EXPECT_EQ(graph->chartType, to8);
            // No result is compared here. The layout has to run to its end on the graph in its new
            // type, before the change back, and again after it.
            RelayoutGraph(&document, *graph);
            ASSERT_EQ(ChangeGraphType(&document, from8, *graph), kNoError) << to8 << " back";
            EXPECT_EQ(graph->chartType, from8);
            // The flat flag has to follow the type in both directions, so a flat graph that went
            // through a 3D type must come back with 1.
            EXPECT_EQ(graph->is2D, IsFlatChartType(from8) ? 1 : 0);
            EXPECT_EQ(graph->seriesList, series) << from8 << " to " << to8;
            EXPECT_EQ(graph->categories, categories);
            EXPECT_EQ(graph->seriesNames, names);
            RelayoutGraph(&document, *graph);
        }
    }
}

// Goes from a flat line to Line3D and then Column3D, so the colours must survive a change between
// two 3D types as well as the first spread.
TEST(ChartTypeChanges, A3DTypeSpreadsEachSeriesColourOverItsFacesAndKeepsThemOnNewSeries) {
    ChartDocument document;
    GraphPointer graph = MakeGraph(document, ChartType::Line, 3);
    ASSERT_NE(graph, nullptr);
    const ChartPaint colours[] = {
        ShadePaint(kFullShade, 0x11111100), ShadePaint(kFullShade, 0x22222200),
        ShadePaint(kFullShade, 0x33333300), ShadePaint(kFullShade, 0x44444400)};
    for (size_t series = 0; series < 4; ++series) graph->seriesFills[series] = colours[series];
    ASSERT_EQ(ChangeGraphType(&document, static_cast<int>(ChartType::Line3D), *graph), kNoError);
    ASSERT_EQ(ChangeGraphType(&document, static_cast<int>(ChartType::Column3D), *graph), kNoError);
    ASSERT_EQ(graph->seriesFills.size(), 12u);  // front, top and side of each series
    // Fills lie in blocks, one per face, with the series in order inside each. Entry 6 is block 1,
    // series 2, and so has colours[2], as 6 % 4 is 2.
    for (size_t entry = 0; entry < 12; ++entry) {
        EXPECT_EQ(graph->seriesFills[entry], colours[entry % 4]) << entry;
    }
    // A fifth series: the four keep their faces, the new one takes a default.
    GraphData data;
    data.seriesList = graph->seriesList;
    // The fifth series repeats the fourth's data; only the number of series matters to the fills.
    data.seriesList.push_back(data.seriesList.back());
    data.categories = graph->categories;
    const std::string_view names[] = {"a", "b", "c", "d", "e"};
    data.seriesNames = TextSeries(names);
    ASSERT_EQ(SetGraphData(&document, data, *graph), kNoError);
    ASSERT_EQ(graph->seriesFills.size(), 15u);
    // With five series the block stride grows from 4 to 5, so kept colours have to move: series 2
    // of block 1 goes from entry 6 to entry 7. Entries 4, 9 and 14 belong to the new series and
    // are not compared.
    for (size_t block = 0; block < 3; ++block) {
        for (size_t series = 0; series < 4; ++series) {
            EXPECT_EQ(graph->seriesFills[block * 5 + series], colours[series]) << block;
        }
    }
    // A surface needs two series and two categories; a line of one category is refused.
    GraphPointer one = MakeGraph(document, ChartType::Column3D, 1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(ChangeGraphType(&document, static_cast<int>(ChartType::Surface3D), *one),
              kNotEnoughData);
    EXPECT_EQ(ChangeGraphType(&document, static_cast<int>(ChartType::Line3D), *one),
              kNotEnoughData);
    // Neither refusal may leave the graph half changed.
    EXPECT_EQ(one->Type(), ChartType::Column3D);
}

// Starts from a polar graph, so the x axis settings compared after the save are ones the type
// change itself set up.
TEST(ChartTypeChanges, AGraphTurnedIntoXYAgainstCategoriesKeepsTheCategoriesAsX) {
    ChartDocument document;
    GraphPointer graph = MakeGraph(document, ChartType::Polar, 4);
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(ChangeGraphType(&document, static_cast<int>(ChartType::XYAgainstCategories), *graph),
              kNoError);
    EXPECT_EQ(graph->Type(), ChartType::XY);
    const XYChartData* data = TypeDataAs<XYChartData>(*graph);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->sharedX, 1);
    EXPECT_EQ(graph->seriesFills.size(), 4u);  // every series is plotted
    // Stored and read back, it still plots against the categories.
    const XYChartData read = XYDataFromStored(XYSaveData(*data, ByteOrder::Big), ByteOrder::Big);
    EXPECT_EQ(read.sharedX, 1);
    EXPECT_EQ(read.x.axisMin, data->x.axisMin);
    EXPECT_EQ(read.x.scale, data->x.scale);
}

// A refused change returns a code naming what is short, categories or series, and leaves the
// graph's type and type data as they were.
TEST(ChartTypeChanges, TypesRefuseDataTheyCannotShow) {
    ChartDocument document;
    GraphPointer one = MakeGraph(document, ChartType::Line, 1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(ChangeGraphType(&document, static_cast<int>(ChartType::Area), *one), kNotEnoughData);
    EXPECT_EQ(one->Type(), ChartType::Line);
    // Cuts the list directly on the graph, leaving one series of one category. Both counts are now
    // low, and these two types report the series.
    one->seriesList.resize(1);
    EXPECT_EQ(ChangeGraphType(&document, static_cast<int>(ChartType::Polar), *one), kTooFewSeries);
    EXPECT_EQ(ChangeGraphType(&document, static_cast<int>(ChartType::XY), *one), kTooFewSeries);
    // Looks at the type's own data, not just the type number: it must still be the line chart's.
    EXPECT_NE(TypeDataAs<LineChartData>(*one), nullptr);  // nothing changed
}

TEST(StoredTypeBlocks, BlocksAreReadOnlyAsFarAsTheirBytesGo) {
    // A slice table claiming more bytes and more slices than it has.
    ByteWriter pie(kNativeOrder);
    // After 20 zero bytes come a length of 4000 and a count of 500, but only 8 bytes follow, which
    // is one slice. The reader must return that slice alone, with the last value, 360, as its arc.
    pie.Zeros(20);
    pie.I32(4000);
    pie.I16(500);
    pie.I32(0);
    pie.I16(0);
    pie.I16(360);
    const PieChartData slices = PieDataFromStored(pie.Take(), kNativeOrder, 2);
    ASSERT_EQ(slices.slices.size(), 1u);
    EXPECT_EQ(slices.slices[0].arc, 360);
    // Seven bytes end before the slice table starts, so there are no slices at all.
    EXPECT_TRUE(PieDataFromStored(ByteVector(7, 0xFF), kNativeOrder, 2).slices.empty());
    // Pictures whose lengths run past the end, or are negative.
    for (const int32_t length : {5000, -3}) {
        // One whole picture of 4 bytes, then a length the 10 bytes left can't satisfy. Reading
        // must stop there: going on past the bad length could turn the trailing zeros into empty
        // pictures.
        ByteWriter pictures(kNativeOrder);
        pictures.Zeros(18);
        pictures.I16(3);
        pictures.I32(4);
        pictures.Bytes(ByteVector{1, 2, 3, 4});
        pictures.I32(length);
        pictures.Zeros(10);
        const PictureChartData read = PictureDataFromStored(pictures.Take(), kNativeOrder);
        ASSERT_EQ(read.pictures.size(), 1u) << length;
        EXPECT_EQ(read.pictures[0], (ByteVector{1, 2, 3, 4}));
    }
    // Written in either byte order, a pie reads back the same.
    PieChartData pieData;
    // The bytes of this number all differ, so reading it in the wrong order gives another radius;
    // a value such as 0 would pass either way.
    pieData.radius = 0x123456;
    pieData.startAngle = 90;
    pieData.slices = {{0x8000, 0, 120}, {0, 120, 240}};
    for (const ByteOrder order : {ByteOrder::Big, ByteOrder::Little}) {
        const PieChartData read = PieDataFromStored(PieSaveData(pieData, order), order, 2);
        EXPECT_EQ(read.radius, pieData.radius);
        EXPECT_EQ(read.startAngle, 90);
        EXPECT_EQ(read.slices, pieData.slices);
    }
    // An XY block cut short reads as far as it goes.
    EXPECT_EQ(XYDataFromStored(ByteVector(3, 0), kNativeOrder).markerShape, XYMarker::Circle);
}

// Loads 4096 bytes into types whose blocks have a fixed size, then saves again. The written block
// must have the type's own size, so surplus bytes are not carried along.
TEST(StoredTypeBlocks, AStoredBlockLongerThanTheTypesIsCutToItsFields) {
    ChartDocument document;
    for (const ChartType type : {ChartType::Area, ChartType::Line, ChartType::Polar}) {
        GraphPointer graph = MakeGraph(document, type, 3);
        ASSERT_NE(graph, nullptr);
        ByteVector stored(4096, 1);
        const SavedTypeBlock saved{stored, kNativeOrder};
        ASSERT_EQ(InitLoadedGraph(&document, saved, *graph), kNoError);
        const StoredHandle written = GetGraphSaveData(*graph);
        ASSERT_TRUE(written.has_value());
        // Polar is the fall-through case, so a type added to the loop needs its own branch here.
        const size_t expected = type == ChartType::Area   ? kAreaBlockSize
                                : type == ChartType::Line ? kLineBlockSize
                                                          : kPolarBlockSize;
        EXPECT_EQ(written->size(), expected) << static_cast<int>(type);
    }
}

// Goes from four series of three categories to one series of six. A pie has a slice per category,
// so its lists must have 6 entries, where a count by series would give 1.
TEST(PieData, NewDataWithOtherCategoriesSizesEveryListBySlice) {
    ChartDocument document;
    GraphPointer graph = MakeGraph(document, ChartType::Pie, 3);
    ASSERT_NE(graph, nullptr);
    // Pulls a slice out first, so that the zero checked at the end shows a reset and not just the
    // starting value.
    ASSERT_EQ(SetPieExplode(&document, 0, 50, *graph), kNoError);
    GraphData data;
    data.seriesList.push_back(
        SeriesEntry{1, std::nullopt, RealSeries(std::vector<double>{1, 1, 1, 1, 1, 1})});
    data.categories = RealSeries(std::vector<double>{1, 2, 3, 4, 5, 6});
    const std::string_view name[] = {"only"};
    data.seriesNames = TextSeries(name);
    ASSERT_EQ(SetGraphData(&document, data, *graph), kNoError);
    EXPECT_EQ(graph->seriesFills.size(), 6u);
    EXPECT_EQ(graph->seriesPens.size(), 6u);
    EXPECT_EQ(graph->labelFills.size(), 6u);
    EXPECT_EQ(graph->labelStyles.size(), 6u);
    EXPECT_EQ(graph->legend.items.size(), 6u);
    const PieChartData* pie = TypeDataAs<PieChartData>(*graph);
    ASSERT_NE(pie, nullptr);
    ASSERT_EQ(pie->slices.size(), 6u);
    for (const PieSlice& slice : pie->slices) {
        // Six equal values share 360 degrees: 360 * 1 / 6 = 60, with no rounding to spread.
        EXPECT_EQ(slice.arc, 60);
        EXPECT_EQ(slice.explode, 0);  // a new table: pulled-out slices go back
    }
}

// A part value here is the series number, counted from 1, times 100: 900 is series 9, and 200 is
// series 2, at index 1. A series beyond the four is accepted with kNoError but stores nothing.
TEST(PictureData, EverySeriesHasItsListsAndPicturesBeyondTheListChangeNothing) {
    ChartDocument document;
    GraphPointer graph = MakeGraph(document, ChartType::Picture, 3);
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->seriesFills.size(), 4u);
    EXPECT_EQ(graph->seriesPens.size(), 4u);
    PictureBlock block;
    block.picture = ByteVector{9, 9};
    block.part = {0, GraphPartKind::Series, 900};  // series 9, in the language's form
    ASSERT_EQ(SetGraphPicture(&document, block, *graph), kNoError);
    const PictureChartData* data = TypeDataAs<PictureChartData>(*graph);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->pictures.size(), 4u);
    for (const ByteVector& picture : data->pictures) EXPECT_NE(picture, (ByteVector{9, 9}));
    block.part = {0, GraphPartKind::Series, 200};
    ASSERT_EQ(SetGraphPicture(&document, block, *graph), kNoError);
    // The pointer was fetched before this second call, so the check relies on SetGraphPicture
    // editing the type data in place.
    EXPECT_EQ(data->pictures[1], (ByteVector{9, 9}));
    int16_t horizontal = 0;
    int16_t vertical = 0;
    // A picture chart does not answer the depth query, and says so with this code.
    EXPECT_EQ(GetGraphDepth(&document, horizontal, vertical, *graph), kGraphNotHandled);
}

// Each row gives the options set and those expected back. Options are judged one by one, so a
// value out of range is dropped while its neighbours still take effect: a line given {-1, 2, 1}
// keeps only the last.
TEST(ChartTypeOptions, EachTypeTakesOnlyTheOptionsItsRangesAllow) {
    const struct {
        ChartType type;
        GraphOptions set;
        GraphOptions expected;
    } cases[] = {
        {ChartType::Line, {1, 1, 0}, {1, 1, 0}},
        {ChartType::Line, {-1, 2, 1}, {0, 0, 1}},  // a negative and a 2 are ignored
        {ChartType::Area, {5, 2}, {1, 2}},         // any positive lays it on its side
        {ChartType::Area, {0, 3}, {0, 0}},
        {ChartType::XY, {0, 0, 0}, {1, 0, 0}},  // no marker and no line: circles
        {ChartType::XY, {7, 2, 1}, {1, 2, 1}},
        {ChartType::XY, {2, 9, 0}, {2, 0, 0}},
        {ChartType::Pie, {90}, {90}},
        {ChartType::Pie, {360}, {0}},
        {ChartType::Polar, {-12}, {-12}},  // kept, whatever it is
        {ChartType::Picture, {1, 2, 40, 60, 2, 0, 2, 0}, {1, 2, 40, 60, 2, 0, 2, 0}},
        {ChartType::Picture, {0, 3, 101, -1, 3, 3, 3, 3}, {0, 0, 0, 25, 1, 2, 0, 1}},
    };
    ChartDocument document;
    for (const auto& [type, set, expected] : cases) {
        // A new graph per row, so an ignored option reads back as the type's starting value and
        // not the previous row's. The fourth picture option shows it: -1 is ignored and 25 comes
        // back.
        GraphPointer graph = MakeGraph(document, type, 4);
        ASSERT_NE(graph, nullptr);
        // Ignored values are not an error; the call succeeds for each row.
        ASSERT_EQ(SetGraphOptions(&document, set, *graph), kNoError) << static_cast<int>(type);
        GraphOptions options;
        ASSERT_TRUE(GetGraphOptions(&document, options, *graph));
        EXPECT_EQ(options, expected) << static_cast<int>(type) << " given " << set[0];
    }
}

// The placement number in the block differs from the one kept in the graph: 2 is stored as 1 and 1
// as 4, while 0 and the unknown 9 are both stored as 0. Reading must translate back.
TEST(ChartTypeOptions, PieLabelsArePlacedInsideOrOutsideInTheLanguagesTerms) {
    ChartDocument document;
    GraphPointer graph = MakeGraph(document, ChartType::Pie, 3);
    ASSERT_NE(graph, nullptr);
    const struct {
        int16_t placement;
        uint8_t stored;
    } cases[] = {{2, 1}, {1, 4}, {0, 0}, {9, 0}};
    for (const auto& [placement, stored] : cases) {
        ValueLabelsBlock block;
        block.placement = placement;
        block.content = 2;
        ASSERT_EQ(SetGraphValueLabels(&document, block, *graph), kNoError);
        EXPECT_EQ(graph->labelPlacement, stored) << placement;
        ValueLabelsBlock read;
        // A value no row uses, so a read that left the field alone would fail the comparison.
        read.placement = -1;
        ASSERT_EQ(GetGraphValueLabels(&document, read, *graph), kNoError);
        // Leaves out 9, which was stored as 0 and can't come back as itself.
        if (placement <= 2) {
            EXPECT_EQ(read.placement, placement);
        }
        EXPECT_EQ(read.content, 2);
    }
}

}  // namespace
}  // namespace kz::chart
