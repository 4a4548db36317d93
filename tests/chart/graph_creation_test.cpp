// New graphs' frames and the chart-type submenus of a graph object.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <span>
#include <vector>

#include "chart/chart_results.h"
#include "chart/document/chart_document.h"
#include "chart/document/graph_creation.h"
#include "chart/document/insertion.h"
#include "chart/document/menu_state.h"
#include "chart/draw/coordinates.h"
#include "chart/editor/editor_menus.h"
#include "chart/graph/data_series.h"
#include "chart/graph/graph_messages.h"
#include "chart/objects/objects.h"
#include "chart/support/chart_palette.h"
#include "chart/types/area_chart.h"
#include "chart/types/column_chart.h"
#include "chart/types/line_chart.h"
#include "chart/types/three_d/graph_3d.h"
#include "chart_package_fixture.h"
#include "platform/toolbox/menus.h"
#include "support/program_resources.h"

namespace kz::chart {
namespace {

// Makes graph objects in the template document and checks their frames, types, styles and colours,
// along with the menus that choose a type. The fixture fixes the page, the view and their origins,
// so that expected frames can be worked out by hand. Each graph goes from plain number series
// through the document's creation call and comes back as an object that the test disposes of.
// Screen depth and the confirmation setting are read from shared state, so tests set them before
// the call that depends on them.
class GraphCreation : public ChartPackage {
protected:
    void SetUp() override {
        // The base set-up has to run first, because the globals and the template document are
        // taken from it.
        ChartPackage::SetUp();
        document = globals->templateDocument;
        SetOriginPixel(*document, {0, 0});
        SetViewOrigin(*document, {0, 0});
        // The page is 400 points high and 600 wide, reaching down from zero, hence the negative
        // bottom. The view below is smaller in both directions, so the two placements give
        // different frames.
        document->settings.pageBounds = {0, 0, -400 * kUnitsPerPoint, 600 * kUnitsPerPoint};
        document->drawRect = {0, 0, 300, 500};
    }
    ChartObject* MakeColumns() { return MakeGraph(ChartType::Column, 1); }
    // Each series holds the two values 3 and 5 over categories 1 and 2. Only one name is given
    // however many series are asked for. The caller owns the object returned and gets null when
    // creation fails, so tests check it before use.
    ChartObject* MakeGraph(ChartType type, int seriesCount) {
        GraphFromData data;
        data.chartType = static_cast<int>(type);
        data.placement = GraphPlacement::FitView;
        for (int series = 0; series < seriesCount; ++series) {
            data.series.push_back(
                SeriesEntry{1, std::nullopt, RealSeries(std::vector<double>{3, 5})});
        }
        data.categories = RealSeries(std::vector<double>{1, 2});
        const std::string_view names[] = {"a"};
        data.seriesNames = TextSeries(names);
        ResultOr<ChartObject*> made = MakeGraphObject(*document, data);
        EXPECT_TRUE(made.Ok()) << made.code;
        return made.Ok() ? made.value : nullptr;
    }
    ChartDocument* document = nullptr;
};

TEST_F(GraphCreation, ANewGraphFillsThePageOrThePartOfItInViewLessTenPixels) {
    // Ten pixels come off each side: 400 by 600 gives 10 to 390 and 10 to 590.
    EXPECT_EQ(NewGraphFrame(*document, GraphPlacement::FitPage), (Rect{10, 10, 390, 590}));
    EXPECT_EQ(NewGraphFrame(*document, GraphPlacement::FitView), (Rect{10, 10, 290, 490}));
    const DocumentPoint offset = NewGraphOffset(*document, GraphPlacement::FitView);
    EXPECT_EQ(offset.h, 10 * kUnitsPerPoint);
    EXPECT_EQ(offset.v, 10 * kUnitsPerPoint);
    // A view 15 pixels high would run from 10 down to 5 after the margins. No frame fits, so the
    // result is an empty rectangle, and the offset reports this through its horizontal part.
    document->drawRect = {0, 0, 15, 500};
    EXPECT_EQ(NewGraphFrame(*document, GraphPlacement::FitView), Rect{});
    EXPECT_EQ(NewGraphOffset(*document, GraphPlacement::FitView).h, kNoPosition);
}

TEST_F(GraphCreation, TheSubmenusChangeTheTypeOnceAndAskWhenTheDocumentSaysSo) {
    ChartObject* object = MakeColumns();
    ASSERT_NE(object, nullptr);
    // This reference is used across several type changes, so the test relies on the object keeping
    // the same Graph while its type changes.
    const Graph& graph = *object->As<GraphContent>().graph;
    ASSERT_EQ(PickChartType(*document, *object, kFlatTypeMenu, 5), kNoError);
    EXPECT_EQ(graph.chartType, static_cast<int>(ChartType::Picture));
    // The flags are saved after the first pick, which has already altered the document. Comparing
    // with them shows whether the second pick adds anything.
    const uint32_t changes = document->changeFlags;
    ASSERT_EQ(PickChartType(*document, *object, kFlatTypeMenu, 5), kNoError);
    EXPECT_EQ(document->changeFlags, changes) << "the same type again changes nothing";
    // The flat menu ends at item 7. Item 8 stands for no type, and picking it is no error but
    // leaves the graph alone.
    EXPECT_EQ(PickChartType(*document, *object, kFlatTypeMenu, 8), kNoError);
    EXPECT_EQ(graph.chartType, static_cast<int>(ChartType::Picture));

    // Without a yes the graph keeps its type.
    document->settings.confirmTypeChange = 1;
    // Item 3 would give a line chart. The refusal comes back as a cancel code, which callers can
    // tell from success.
    EXPECT_EQ(PickChartType(*document, *object, kFlatTypeMenu, 3), kCancelled);
    EXPECT_EQ(graph.chartType, static_cast<int>(ChartType::Picture));
    // Type numbers do not follow the order of the items: item 3 of menu 13 is type 4 and item 5 is
    // type 3. An item past the end, or another menu, gives 0.
    const struct {
        int16_t menu, item;
        int type;
    } items[] = {{13, 1, 1}, {13, 2, 2},   {13, 3, 4},   {13, 4, 6}, {13, 5, 3}, {13, 6, 7},
                 {13, 7, 8}, {14, 1, 100}, {14, 6, 105}, {14, 7, 0}, {5, 1, 0}};
    for (const auto& [menu, item, type] : items) {
        EXPECT_EQ(ChartTypeOfMenuItem(menu, item), type) << menu << " " << item;
    }
    DisposeObject(object);
}

// What each style of the new-chart dialog makes of a new graph, the values set worked out from the
// table of styles: depth for areas and columns, orientation, stacking and overlap, markers.
TEST_F(GraphCreation, AStyleSetsTheNewGraphsOptionsOrGivesItAnotherType) {
    // These helpers fetch the options kept for one chart type. They are used only in cases whose
    // graph still has that type after the style is applied.
    const auto area = [](const Graph& graph) { return TypeDataAs<AreaChartData>(graph); };
    const auto columns = [](const Graph& graph) { return TypeDataAs<ColumnChartData>(graph); };
    // The type expected afterwards is listed apart from the one started with, because style 2 of a
    // line chart gives points and style 2 of an XY chart gives a polar chart.
    const struct {
        ChartType type;
        int style;
        ChartType becomes;
        std::function<bool(const Graph&)> holds;
    } cases[] = {
        {ChartType::Area, 1, ChartType::Area,
         [&](const Graph& graph) {
             return graph.depthH == -10 && graph.depthV == 10 &&
                    area(graph)->stacking == AreaStacking::Layers && area(graph)->horizontal == 0;
         }},
        {ChartType::Area, 6, ChartType::Area,
         [&](const Graph& graph) {
             return area(graph)->stacking == AreaStacking::Percent && area(graph)->horizontal == 1;
         }},
        {ChartType::Column, 2, ChartType::Column,
         [&](const Graph& graph) {
             // The middle of the scale as it was made, kept when the graph is scaled again.
             return graph.crossValue > graph.axisMin && graph.crossValue < graph.axisMax &&
                    graph.axes[0].fixedCross != 0 && columns(graph)->horizontal == 0;
         }},
        {ChartType::Column, 4, ChartType::Column,
         [&](const Graph& graph) { return columns(graph)->horizontal == 1; }},
        {ChartType::Column, 7, ChartType::Column,
         [&](const Graph& graph) {
             return columns(graph)->stacking == StackingMode::Stacked &&
                    columns(graph)->horizontal == 1 && columns(graph)->overlap == 100;
         }},
        {ChartType::Line, 3, ChartType::Line,
         [](const Graph& graph) { return TypeDataAs<LineChartData>(graph)->showMarkers == 0; }},
        {ChartType::Line, 2, ChartType::Points, [](const Graph&) { return true; }},
        {ChartType::XY, 2, ChartType::Polar, [](const Graph&) { return true; }},
        {ChartType::Triangle3D, 2, ChartType::Triangle3D,
         [](const Graph& graph) { return Field3D(graph, 0) == 1; }},
        {ChartType::Column3D, 2, ChartType::Column3D,
         [](const Graph& graph) { return Field3D(graph, 4) == 1; }},
    };
    for (const auto& [type, style, becomes, holds] : cases) {
        // The trace joins type and style in one number: column, type 2, with style 4 reads 24.
        SCOPED_TRACE(static_cast<int>(type) * 10 + style);
        // Every case starts from a new graph, so options set by one style cannot satisfy the check
        // of another.
        ChartObject* object = MakeGraph(type, 2);
        ASSERT_NE(object, nullptr);
        ASSERT_EQ(ApplyNewGraphStyle(*document, style, *object), kNoError);
        // The graph is looked up after the style is applied, since the style may have changed its
        // type.
        const Graph& graph = *object->As<GraphContent>().graph;
        EXPECT_EQ(graph.Type(), becomes);
        EXPECT_TRUE(holds(graph));
        DisposeObject(object);
    }
}

TEST_F(GraphCreation, SeriesTakeThePaletteOnAColourScreenAndPatternsOnAScreenOfFewColours) {
    // The screen of this system has 32 bits a pixel, counted as the palette's 256 colours.
    EXPECT_EQ(globals->screenColors, 256);
    ChartObject* coloured = MakeGraph(ChartType::Line, 4);
    ASSERT_NE(coloured, nullptr);
    // Blue, then black, then red and green: palette entries 2, 1, 3 and 4.
    const int32_t expected[] = {0x1F6FD000, 0x00000000, static_cast<int32_t>(0xE0402A00),
                                0x2A9D4A00};
    const FillList& fills = coloured->As<GraphContent>().graph->seriesFills;
    ASSERT_EQ(fills.size(), std::size(expected));
    for (size_t series = 0; series < fills.size(); ++series) {
        EXPECT_EQ(fills[series].paintKind, PaintKind::Shade) << series;
        EXPECT_EQ(fills[series].Shade(), kFullShade) << series;
        // Colours hold red, green and blue in the upper three bytes and zero in the lowest. The
        // cast on the red entry is there because its value is too large for a signed 32-bit
        // literal.
        EXPECT_EQ(fills[series].colour, expected[series]) << series;
    }
    // Menu items count from 1 and palette entries from 0, so item 3 shows entry 2, the blue of the
    // first series.
    EXPECT_EQ(MenuColor(3, ColourPick::Item), 0x1F6FD000) << "the colour menus show the palette";
    DisposeObject(coloured);

    // The colour count is lowered before the second graph is made, because fills are chosen at
    // creation.
    globals->screenColors = 8;
    ChartObject* patterned = MakeGraph(ChartType::Line, 2);
    ASSERT_NE(patterned, nullptr);
    const FillList& patterns = patterned->As<GraphContent>().graph->seriesFills;
    ASSERT_EQ(patterns.size(), 2u);
    for (size_t series = 0; series < patterns.size(); ++series) {
        EXPECT_EQ(patterns[series].paintKind, PaintKind::Pattern) << series;
        EXPECT_EQ(patterns[series].pattern, document->settings.fillPatterns[series]) << series;
    }
    EXPECT_EQ(MenuColor(3, ColourPick::Item), 0x00FF0000) << "green, the third classic colour";
    DisposeObject(patterned);
}

TEST(PackagePalette, StartsWhiteAndBlackAndHoldsEachColourOnce) {
    const std::span<const int32_t> palette = PackagePalette();
    ASSERT_EQ(palette.size(), 256u);
    EXPECT_EQ(palette[0], static_cast<int32_t>(0xFFFFFF00));
    EXPECT_EQ(palette[1], 0);
    // A sorted copy brings equal colours next to each other, so one pass finds a duplicate while
    // the palette keeps its order.
    std::vector<int32_t> sorted(palette.begin(), palette.end());
    std::ranges::sort(sorted);
    EXPECT_EQ(std::ranges::adjacent_find(sorted), sorted.end());
    for (const int32_t colour : palette) EXPECT_EQ(colour & 0xFF, 0) << std::hex << colour;
    EXPECT_EQ(PaletteEntry(palette, 255), palette[255]);
    // Entry 255 is the last; 256 and -1 give no value instead of reading outside the palette.
    EXPECT_EQ(PaletteEntry(palette, 256), std::nullopt);
    EXPECT_EQ(PaletteEntry(palette, -1), std::nullopt);

    // Up to 8 bits the count is two to the power of the depth, so 4 bits give 16. Deeper screens
    // stay at 256, the size of the palette, and a depth of 0 counts as one bit.
    const struct {
        int depth;
        int16_t colours;
    } screens[] = {{0, 2}, {1, 2}, {2, 4}, {4, 16}, {8, 256}, {16, 256}, {32, 256}};
    for (const auto& [depth, colours] : screens) {
        EXPECT_EQ(ScreenColourCount(depth), colours) << depth;
    }
}

TEST_F(GraphCreation, TheItemsOfTheTypeMenusNameTheTypesTheyPick) {
    // The program's resources are put in place before the menus are loaded, so the item texts
    // compared below are the program's own.
    test::UseProgramResources();
    LoadEditorMenus(*globals);
    struct TypeName {
        int type;
        const char* name;
    };
    // Type 5 is absent because no menu item picks it. An item leading to a type not listed here
    // fails the lookup below.
    const TypeName names[] = {{1, "Area"},      {2, "Column"},       {3, "Picture"},
                              {4, "Line"},      {6, "Pie"},          {7, "Polar"},
                              {8, "XY"},        {100, "3D Column"},  {101, "3D Line"},
                              {102, "3D Area"}, {103, "3D Surface"}, {104, "3D Triangle"},
                              {105, "3D Spike"}};
    for (const int16_t menu : {kFlatTypeMenu, k3DTypeMenu}) {
        // Menu numbers start at 1 while the array starts at 0.
        MenuHandle handle = globals->menus[static_cast<size_t>(menu - 1)];
        ASSERT_NE(handle, nullptr) << menu;
        const int items = toolbox::CountMenuItems(handle);
        EXPECT_EQ(items, menu == kFlatTypeMenu ? 7 : 6);
        for (int16_t item = 1; item <= items; ++item) {
            const int type = ChartTypeOfMenuItem(menu, item);
            const auto named = std::ranges::find(names, type, &TypeName::type);
            // The lookup is asserted before the name is read, as the end of the table must not be
            // dereferenced.
            ASSERT_NE(named, std::end(names)) << menu << " " << item;
            EXPECT_EQ(toolbox::GetMenuItemText(handle, item).View(), std::string_view(named->name))
                << menu << " " << item;
        }
    }
}

}  // namespace
}  // namespace kz::chart
