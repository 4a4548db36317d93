// A graph dialog accepted in the chart's own window: once the form has closed the whole graph is
// drawn again with its new settings, where the form covered it and where it did not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/chart_results.h"
#include "chart/chart_services.h"
#include "chart/dialogs/chart_menu.h"
#include "chart/document/chart_globals.h"
#include "chart/document/documents.h"
#include "chart/document/graph_creation.h"
#include "chart/document/selection.h"
#include "chart/draw/areas.h"
#include "chart/draw/coordinates.h"
#include "chart/draw/geometry.h"
#include "chart/draw/view.h"
#include "chart/editor/chart_window.h"
#include "chart/graph/array_graph.h"
#include "chart/graph/graph_record.h"
#include "chart/objects/objects.h"
#include "forms/dialogs/dialog_user.h"
#include "platform/toolbox/drawing/coordinates.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/numerics.h"
#include "platform/toolbox/windows.h"
#include "support/desktop_fixture.h"
#include "support/program_resources.h"

namespace kz::chart {
namespace {

int Differing(const std::vector<Color>& one, const std::vector<Color>& other) {
    int differing = 0;
    for (size_t index = 0; index < one.size() && index < other.size(); ++index) {
        if (one[index] != other[index]) ++differing;
    }
    return differing;
}

class DialogInChartWindow : public test::DesktopTest {
protected:
    DialogInChartWindow() {
        test::UseProgramResources();
        globals.interfaceVersion = kOldestEngineVersion;
        SetCurrentGlobals(&globals);
        EXPECT_EQ(StartEditor(globals, INT32_MAX), kNoError);
        document = NewOffscreenDocument(globals).value;
        document->hostKind = HostKind::Host;
        document->frameRect = {40, 20, 600, 800};
        NewDocumentView(*document, ContentFromArea(*document));
        EXPECT_EQ(OpenInChartWindow(*document), kNoError);
        toolbox::SetPort(document->window);
    }
    ~DialogInChartWindow() override {
        CloseChartWindow(*document);
        CloseDocumentRecord(globals, document);
        StopEditor(globals);
        SetCurrentGlobals(nullptr);
    }

    // A graph of the type over most of the view, alone selected and drawn.
    ChartObject& AddSelectedGraph(int chartType) {
        GraphFromData data =
            GraphDataOfArrays({{"May", "June", "July"}, {"North", "South"}, {6, 8, 7, 5, 9, 4}});
        data.chartType = chartType;
        data.placement = GraphPlacement::FitView;
        ResultOr<ChartObject*> made = MakeGraphObject(*document, data);
        EXPECT_TRUE(made.Ok()) << made.code;
        EXPECT_EQ(AddGraphObject(*document, data.placement, made.value), kNoError);
        SetObjectSelected(*made.value, true);
        RebuildSelection(*document);
        RunWindow();
        return *made.value;
    }
    // Plays the script in the window's own loop, which the end of the script closes.
    void RunWindow() {
        test::user::Then([this] { document->running = 0; });
        RunChartWindow(*document);
    }
    // The graph's pixels on the screen, in the window's coordinates.
    std::vector<Color> GraphPixels(const ChartObject& object) {
        const Rect rect = ObjectPixelRect(*document, object).Intersection(document->drawRect);
        const Image screen = test::CaptureScreen();
        std::vector<Color> pixels;
        for (int16_t v = rect.top; v < rect.bottom; v += 2) {
            for (int16_t h = rect.left; h < rect.right; h += 2)
                pixels.push_back(screen.ColorAt(toolbox::LocalToGlobal({v, h})));
        }
        return pixels;
    }
    // The graph as the window shows it once the whole view is drawn again.
    std::vector<Color> RedrawnPixels(const ChartObject& object) {
        InvalView(document);
        RunWindow();
        return GraphPixels(object);
    }

    // Opens the chart menu's view item on a graph of the type, types into "vHoriz" and accepts:
    // the window then shows what a full redraw shows, and not what it showed before.
    void ExpectRedrawnAfterAccepting(int chartType, const char* typed, const std::string& name) {
        const ChartObject& object = AddSelectedGraph(chartType);
        const std::vector<Color> before = GraphPixels(object);
        test::user::Then([] { test::user::DoubleClick(test::CentreOfDialogObject("vHoriz")); });
        test::user::Type(typed);
        test::ClickDialogObjectWhenShown("bOK");
        EXPECT_EQ(ChartMenuCommand(*document, static_cast<int16_t>(ChartMenuItem::Depth)),
                  kNoError);
        RunWindow();
        const std::vector<Color> shown = GraphPixels(object);
        EXPECT_GT(Differing(shown, before), 0) << name;
        EXPECT_EQ(Differing(shown, RedrawnPixels(object)), 0) << test::SaveScreenshot(name);
    }

    ChartGlobals globals;
    ChartDocument* document = nullptr;
};

TEST_F(DialogInChartWindow, AnAcceptedViewRedrawsTheWholeGraph) {
    ExpectRedrawnAfterAccepting(static_cast<int>(ChartType::Column3D), "70\t", "view_redrawn");
}

TEST_F(DialogInChartWindow, AnAcceptedDepthRedrawsTheWholeGraph) {
    ExpectRedrawnAfterAccepting(static_cast<int>(ChartType::Column), "30\t", "depth_redrawn");
}

// The dialogs open with their check boxes as the chart has them, and accepted untouched change
// none of them: an automatic scale stays automatic, a reversed axis reversed.
TEST_F(DialogInChartWindow, AxisDialogsAcceptedUntouchedKeepTheirCheckBoxes) {
    ChartObject& object = AddSelectedGraph(static_cast<int>(ChartType::Column));
    Graph& graph = *object.As<GraphContent>().graph;
    ASSERT_EQ(graph.autoMin + graph.autoMax + graph.autoMajor + graph.autoMinor, 4);
    graph.autoLabelStep[0] = 1;
    graph.axes[0].reversed = 1;
    graph.axes[1].reversed = 1;
    test::ClickDialogObjectWhenShown("bOK");
    RunAxis2DValuesDialog(*document, object, FlatScaleAxis::Values);
    test::ClickDialogObjectWhenShown("bOK");
    RunAxis2DCategoryDialog(*document, object);
    RunWindow();
    EXPECT_EQ(graph.autoMin, 1);
    EXPECT_EQ(graph.autoMax, 1);
    EXPECT_EQ(graph.autoMajor, 1);
    EXPECT_EQ(graph.autoMinor, 1);
    EXPECT_EQ(graph.axes[1].reversed, 1);
    EXPECT_EQ(graph.autoLabelStep[0], 1);
    EXPECT_EQ(graph.axes[0].reversed, 1);
}

TEST_F(DialogInChartWindow, PreferencesAcceptedUntouchedStillAskBeforeATypeChange) {
    document->settings.confirmTypeChange = 1;
    test::ClickDialogObjectWhenShown("bOK");
    EXPECT_EQ(RunPreferencesDialog(*document), kNoError);
    EXPECT_EQ(document->settings.confirmTypeChange, 1);
}

// The chart type dialog, clicked through on the screen, asks before a flat graph changes type:
// the question's Cancel keeps the type, its OK changes it.
TEST_F(DialogInChartWindow, TheChartTypeDialogAsksBeforeAFlatGraphChangesItsType) {
    ChartObject& object = AddSelectedGraph(static_cast<int>(ChartType::Column));
    const Graph& graph = *object.As<GraphContent>().graph;
    document->settings.confirmTypeChange = 1;
    const struct {
        const char* answer;
        ResultCode code;
        ChartType type;
    } answers[] = {{"bCancel", kCancelled, ChartType::Column}, {"bOK", kNoError, ChartType::Line}};
    for (const auto& [answer, code, type] : answers) {
        test::ClickObjectOfDialog("ct_ChartType", "type3");
        test::ClickObjectOfDialog("ct_ChartType", "bOK");
        test::ClickObjectOfDialog("daccord", answer);
        EXPECT_EQ(ChartMenuCommand(*document, static_cast<int16_t>(ChartMenuItem::ChartType)), code)
            << answer;
        RunWindow();
        EXPECT_EQ(graph.chartType, static_cast<int>(type)) << answer;
    }
}

}  // namespace
}  // namespace kz::chart
