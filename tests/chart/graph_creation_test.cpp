// New graphs' frames and the chart-type submenus of a graph object.
#include <gtest/gtest.h>

#include <algorithm>

#include "chart/chart_results.h"
#include "chart/document/chart_document.h"
#include "chart/document/graph_creation.h"
#include "chart/document/insertion.h"
#include "chart/draw/coordinates.h"
#include "chart/editor/editor_menus.h"
#include "chart/graph/data_series.h"
#include "chart/objects/objects.h"
#include "chart_package_fixture.h"
#include "platform/toolbox/menus.h"
#include "support/program_resources.h"

namespace kz::chart {
namespace {

class GraphCreation : public ChartPackage {
protected:
    void SetUp() override {
        ChartPackage::SetUp();
        document = globals->templateDocument;
        SetOriginPixel(*document, {0, 0});
        document->settings.pageBounds = {0, 0, -400 * kUnitsPerPoint, 600 * kUnitsPerPoint};
        document->drawRect = {0, 0, 300, 500};
    }
    ChartObject* MakeColumns() {
        GraphFromData data;
        data.chartType = static_cast<int>(ChartType::Column);
        data.placement = GraphPlacement::FitView;
        data.series.push_back(SeriesEntry{1, std::nullopt, RealSeries(std::vector<double>{3, 5})});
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
    EXPECT_EQ(NewGraphFrame(*document, GraphPlacement::FitPage), (Rect{10, 10, 390, 590}));
    EXPECT_EQ(NewGraphFrame(*document, GraphPlacement::FitView), (Rect{10, 10, 290, 490}));
    const DocumentPoint offset = NewGraphOffset(*document, GraphPlacement::FitView);
    EXPECT_EQ(offset.h, 10 * kUnitsPerPoint);
    EXPECT_EQ(offset.v, 10 * kUnitsPerPoint);
    document->drawRect = {0, 0, 15, 500};
    EXPECT_EQ(NewGraphFrame(*document, GraphPlacement::FitView), Rect{});
    EXPECT_EQ(NewGraphOffset(*document, GraphPlacement::FitView).h, kNoPosition);
}

TEST_F(GraphCreation, TheSubmenusChangeTheTypeOnceAndAskWhenTheDocumentSaysSo) {
    ChartObject* object = MakeColumns();
    ASSERT_NE(object, nullptr);
    const Graph& graph = *object->As<GraphContent>().graph;
    ASSERT_EQ(PickChartType(*document, *object, kFlatTypeMenu, 5), kNoError);
    EXPECT_EQ(graph.chartType, static_cast<int>(ChartType::Picture));
    const uint32_t changes = document->changeFlags;
    ASSERT_EQ(PickChartType(*document, *object, kFlatTypeMenu, 5), kNoError);
    EXPECT_EQ(document->changeFlags, changes) << "the same type again changes nothing";
    EXPECT_EQ(PickChartType(*document, *object, kFlatTypeMenu, 8), kNoError);
    EXPECT_EQ(graph.chartType, static_cast<int>(ChartType::Picture));

    // Without a yes the graph keeps its type.
    document->settings.confirmTypeChange = 1;
    EXPECT_EQ(PickChartType(*document, *object, kFlatTypeMenu, 3), kCancelled);
    EXPECT_EQ(graph.chartType, static_cast<int>(ChartType::Picture));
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

TEST_F(GraphCreation, TheItemsOfTheTypeMenusNameTheTypesTheyPick) {
    test::UseProgramResources();
    LoadEditorMenus(*globals);
    struct TypeName {
        int type;
        const char* name;
    };
    const TypeName names[] = {{1, "Area"},      {2, "Column"},       {3, "Picture"},
                              {4, "Line"},      {6, "Pie"},          {7, "Polar"},
                              {8, "XY"},        {100, "3D Column"},  {101, "3D Line"},
                              {102, "3D Area"}, {103, "3D Surface"}, {104, "3D Triangle"},
                              {105, "3D Spike"}};
    for (const int16_t menu : {kFlatTypeMenu, k3DTypeMenu}) {
        MenuHandle handle = globals->menus[static_cast<size_t>(menu - 1)];
        ASSERT_NE(handle, nullptr) << menu;
        const int items = TbCountMItems(handle);
        EXPECT_EQ(items, menu == kFlatTypeMenu ? 7 : 6);
        for (int16_t item = 1; item <= items; ++item) {
            const int type = ChartTypeOfMenuItem(menu, item);
            const auto named = std::ranges::find(names, type, &TypeName::type);
            ASSERT_NE(named, std::end(names)) << menu << " " << item;
            EXPECT_EQ(TbGetItem(handle, item).View(), std::string_view(named->name))
                << menu << " " << item;
        }
    }
}

}  // namespace
}  // namespace kz::chart
