// Pulling a pie's slice out by dragging it, with a scripted user.
#include <gtest/gtest.h>

#include "chart/document/chart_document.h"
#include "chart/graph/data_series.h"
#include "chart/graph/graph_messages.h"
#include "chart/graph/new_graph.h"
#include "chart/types/pie_chart.h"
#include "platform/toolbox/windows.h"
#include "support/desktop_fixture.h"
#include "support/program_resources.h"

namespace kz::chart {
namespace {

class PieDrag : public test::DesktopTest {
protected:
    PieDrag() {
        toolbox::SetPort(OpenWindow({100, 100, 400, 500}));
        RunEventLoop();
        SeriesList list;
        list.push_back(SeriesEntry{1, std::nullopt, RealSeries(std::vector<double>{1, 1, 1})});
        DataSeries categories = RealSeries(std::vector<double>{1, 2, 3});
        const std::string_view name[] = {"only"};
        DataSeries names = TextSeries(name);
        NewGraphRequest request;
        request.chartType = static_cast<int>(ChartType::Pie);
        ResultOr<GraphPointer> made = NewGraph(&document, request, list, categories, names);
        EXPECT_TRUE(made.Ok());
        graph = std::move(made.value);
        SetGraphBounds(&document, {0, 0, 200, 200}, *graph);
        // The first slice, from 12 to 4 o'clock, follows the mouse to the right.
        graph->selectedPart = MakePartCode(GraphPartKind::Series, 1);
    }
    // Drags from a point of the first slice by `dh` pixels, and answers whether it changed.
    bool DragBy(int dh) {
        const Point start{40, 120};
        const Point global = toolbox::LocalToGlobal(start);
        test::user::Drag({global, {global.v, global.h + dh / 2}, {global.v, global.h + dh}});
        // The press is the click the editor takes before it tracks.
        EXPECT_EQ(NextEvent(kMouseDownMask).what, EventKind::MouseDown);
        return TrackGraphDrag(document, 0, 0, start, *graph);
    }
    Fixed Explode() const { return TypeDataAs<PieChartData>(*graph)->slices[0].explode; }

    ChartDocument document;
    GraphPointer graph;
};

TEST_F(PieDrag, ASliceFollowsTheMouseOutAndStopsAtTheCentreComingBack) {
    const Fixed radius = TypeDataAs<PieChartData>(*graph)->radius;
    ASSERT_GT(radius, 0);
    ASSERT_TRUE(DragBy(40));
    EXPECT_NEAR(toolbox::FixedToDouble(Explode()), 40 / toolbox::FixedToDouble(radius), 0.01);
    // Back past where it started: in place, not pushed through the centre.
    ASSERT_TRUE(DragBy(-90));
    EXPECT_EQ(Explode(), 0);
    EXPECT_FALSE(DragBy(-10));  // already in place: nothing changes
}

}  // namespace
}  // namespace kz::chart
