// The graph of a chart made from arrays takes the values group after group, and is refused for
// arrays that do not fill every group.
#include <gtest/gtest.h>

#include "chart/document/chart_document.h"
#include "chart/graph/array_graph.h"
#include "chart/graph/data_series.h"
#include "chart/graph/graph_messages.h"
#include "support/drawing_samples.h"

namespace kz::chart {
namespace {

constexpr Rect kPage{0, 0, 300, 400};

class ArrayGraph : public ::testing::Test {
protected:
    std::unique_ptr<GraphicsWorld> world = test::SelectNewWorld(kPage);
    ChartDocument document;
};

TEST_F(ArrayGraph, EachSeriesTakesItsValueFromEveryGroup) {
    // The values run group after group, so with two series, series s of group g sits at index g *
    // 2 + s. Sales takes indexes 0, 2 and 4 (10, 20, 30) and Orders takes 1, 3 and 5 (1, 2, 3).
    const ArrayChartData data{
        {"North", "South", "East"}, {"Sales", "Orders"}, {10, 1, 20, 2, 30, 3}};
    ResultOr<GraphPointer> made = NewArrayGraph(&document, data, kPage);
    // This has to stop the test on failure, because the next line dereferences the graph.
    ASSERT_TRUE(made.Ok()) << made.code;
    const Graph& graph = *made.value;
    EXPECT_EQ(graph.chartType, static_cast<int8_t>(ChartType::Column));
    // SeriesText counts items from 1, so 3 asks for the last of the three groups.
    EXPECT_EQ(SeriesText(3, graph.categories), "East");
    EXPECT_EQ(SeriesText(2, graph.seriesNames), "Orders");
    ASSERT_EQ(graph.seriesList.size(), 2u);
    EXPECT_EQ(graph.seriesList[0].values.reals, (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(graph.seriesList[1].values.reals, (std::vector<double>{1, 2, 3}));
}

TEST_F(ArrayGraph, ArraysThatLeaveAGroupShortAreRefused) {
    // No groups, no series, and three values where two groups of two series need four.
    const ArrayChartData cases[] = {
        {{}, {"Sales"}, {}},
        {{"North"}, {}, {}},
        {{"North", "South"}, {"Sales", "Orders"}, {10, 1, 20}},
    };
    for (const ArrayChartData& data : cases) {
        const ResultOr<GraphPointer> made = NewArrayGraph(&document, data, kPage);
        // The count printed on a failure is 0, 0 or 3, so only the last case can be told from it.
        EXPECT_EQ(made.code, kNotEnoughData) << data.values.size();
    }
}

}  // namespace
}  // namespace kz::chart
