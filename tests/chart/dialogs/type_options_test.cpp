// The options dialogs of the flat chart types as the engine shows them, opened from the chart menu
// and worked by a scripted user; the graph's options are read back after OK and after Cancel.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "chart/chart_package_fixture.h"
#include "chart/chart_services.h"
#include "chart/dialogs/chart_forms_fixture.h"
#include "chart/dialogs/chart_menu.h"
#include "chart/dialogs/fake_form.h"
#include "chart/dialogs/fake_form_fixture.h"
#include "chart/dialogs/two_series_graph.h"
#include "chart/dialogs/type_options.h"
#include "chart/document/graph_creation.h"
#include "chart/document/selection.h"
#include "chart/editor/tools.h"
#include "chart/graph/graph_messages.h"
#include "chart/objects/shapes.h"
#include "chart/types/column_chart.h"
#include "chart/types/picture_chart.h"
#include "chart/types/pie_chart.h"
#include "chart/types/xy_chart.h"
#include "forms/dialogs/dialog_user.h"
#include "forms/dialogs/dialog_variables.h"
#include "platform/toolbox/windows.h"
#include "support/desktop_fixture.h"
#include "support/program_resources.h"

namespace kz::test {
namespace {

using chart::ChartType;
using chart::GraphOptions;

void Click(const char* object) {
    user::Click(CentreOfDialogObject(object));
}
// Sets a choice list as a pick from its pop-up would.
void Pick(const char* list, int32_t item) {
    SetDialogVariableLong(*DialogOfWindow(toolbox::FrontWindow()), list, item);
}

class TypeOptionsDialogs : public ChartFormsOfAGraph {
protected:
    // Opens the options from the chart menu with the user's acts scripted, and answers the title
    // of the window that opened.
    std::string RunOptions(const std::vector<const char*>& objects,
                           const std::function<void()>& acts, const char* ending) {
        return RunOpened(objects, acts, ending, [this] {
            const auto options = static_cast<int16_t>(chart::ChartMenuItem::Options);
            EXPECT_EQ(chart::ChartMenuCommand(*document, options), kNoError);
        });
    }
    // The same with the dialog opened by `open`, in the process.
    std::string RunOpened(const std::vector<const char*>& objects,
                          const std::function<void()>& acts, const char* ending,
                          const std::function<void()>& open) {
        std::string title;
        std::vector<std::string> missing;
        WhenFilled([](DialogContext&) { return true; },
                   [&] {
                       title = std::string(toolbox::GetWindowTitle(toolbox::FrontWindow()).View());
                       DialogContext& dialog = *DialogOfWindow(toolbox::FrontWindow());
                       for (const char* name : objects) {
                           if (GetDialogVariableObjectRect(dialog, name).IsEmpty())
                               missing.push_back(name);
                       }
                       SaveScreenshot("chart_options_" + std::to_string(++shown_));
                       acts();
                       ClickDialogObjectWhenShown(ending);
                   });
        RunInProcess(open);
        EXPECT_TRUE(missing.empty()) << title << " lacks " << (missing.empty() ? "" : missing[0]);
        EXPECT_EQ(toolbox::GetWindowList(), nullptr);
        return title;
    }
    GraphOptions Options() {
        GraphOptions options;
        EXPECT_TRUE(chart::GetGraphOptions(document, options, Graph()));
        return options;
    }

private:
    int shown_ = 0;
};

TEST_F(TypeOptionsDialogs, EachTypeTakesWhatTheUserSetOnOKAndNothingOnCancel) {
    const std::vector<const char*> bars = {"vOver", "vGap", "vStack", "vProp", "vHoriz"};
    const struct {
        ChartType type;
        const char* title;
        std::vector<const char*> objects;
        std::function<void()> acts;
        const char* ending;
        ChartType typeAfter;
        GraphOptions after;  // as GraphMsgGetOptions answers them
    } cases[] = {
        // {horizontal, stacking, overlap, gap}: typed percentages, then bars lying down.
        {ChartType::Column,
         "Column Chart Options",
         bars,
         [] {
             user::Type("50");
             user::HitKey(VirtualKey::Tab);
             user::Type("10");
             Click("vHoriz");
         },
         "bOK",
         ChartType::Column,
         {1, 0, 50, 10}},
        // Stacking makes the bars cover each other whole; percentages need stacking first.
        {ChartType::Column,
         "Column Chart Options",
         bars,
         [] {
             Click("vStack");
             Click("vProp");
         },
         "bOK",
         ChartType::Column,
         {0, 2, 100, 25}},
        {ChartType::Column,
         "Column Chart Options",
         bars,
         [] {
             Click("vStack");
             Click("vHoriz");
         },
         "bCancel",
         ChartType::Column,
         {0, 0, 0, 25}},
        // ... then alignH, alignV, fitH, fitV: the picture repeated across its bar.
        {ChartType::Picture,
         "Picture Chart Options",
         {"vOver", "vGap", "vStack", "vProp", "vHoriz", "vLiAlign", "vLiHoriz", "vLiVert"},
         [] {
             user::Type("30");
             user::HitKey(VirtualKey::Tab);
             user::Type("40");
             user::Then([] {
                 Pick("vLiAlign", 1);
                 Pick("vLiHoriz", 3);
             });
         },
         "bOK",
         ChartType::Picture,
         {0, 0, 30, 40, 0, 2, 2, 1}},
        // {horizontal, stacking}
        {ChartType::Area,
         "Area Chart Options",
         {"vStack", "vProp", "vHoriz"},
         [] {
             Click("vStack");
             Click("vProp");
             Click("vHoriz");
         },
         "bOK",
         ChartType::Area,
         {1, 2}},
        {ChartType::Area,
         "Area Chart Options",
         {"vStack", "vProp", "vHoriz"},
         [] { Click("vStack"); },
         "bCancel",
         ChartType::Area,
         {0, 0}},
        // {horizontal, stacked, markers}: points alone make a points chart, lines a line chart.
        {ChartType::Line,
         "Line Chart Options",
         {"vRb1", "vRb2", "vRb3", "vStack", "vHoriz"},
         [] {
             Click("vRb1");
             Click("vStack");
         },
         "bOK",
         ChartType::Points,
         {0, 1, 1}},
        {ChartType::Points,
         "Line Chart Options",
         {"vRb1", "vRb2", "vRb3"},
         [] { Click("vRb2"); },
         "bOK",
         ChartType::Line,
         {0, 0, 0}},
        {ChartType::Line,
         "Line Chart Options",
         {"vRb1", "vRb2", "vRb3"},
         [] { Click("vRb2"); },
         "bCancel",
         ChartType::Line,
         {0, 0, 1}},
        // {start angle}
        {ChartType::Pie,
         "Pie Chart Options",
         {"vAngle"},
         [] { user::Type("90"); },
         "bOK",
         ChartType::Pie,
         {90}},
        {ChartType::Pie,
         "Pie Chart Options",
         {"vAngle"},
         [] { user::Type("90"); },
         "bCancel",
         ChartType::Pie,
         {0}},
        // {marker, lines, regression}: squares joined by arrows, with regression lines.
        {ChartType::XY,
         "XY Chart Options",
         {"pRB1", "pRB4", "lRB1", "lRB3", "vShowLine"},
         [] {
             Click("pRB3");
             Click("lRB3");
             Click("vShowLine");
         },
         "vOK",
         ChartType::XY,
         {2, 2, 1}},
        {ChartType::XY,
         "XY Chart Options",
         {"pRB1"},
         [] { Click("pRB4"); },
         "bCancel",
         ChartType::XY,
         {1, 0, 0}},
    };
    for (const auto& row : cases) {
        ASSERT_EQ(chart::ChangeChartTypeOfObject(*document, static_cast<int>(row.type), *object),
                  kNoError);
        document->modified = 0;
        chart::BeginUndoable(*document, chart::ChartUndoKind::GraphAttribute, {});
        const std::string title = RunOptions(row.objects, row.acts, row.ending);
        const bool accepted = std::string_view(row.ending) != "bCancel";
        // A change made in a dialog cannot be undone; a cancel leaves what could be.
        EXPECT_EQ(document->undoKind != 0, !accepted) << title << " " << row.ending;
        EXPECT_EQ(title, row.title);
        EXPECT_EQ(Graph().chartType, static_cast<int>(row.typeAfter)) << title << row.ending;
        EXPECT_EQ(Options(), row.after) << title << " " << row.ending;
        EXPECT_EQ(document->modified, accepted ? 1 : 0) << title << " " << row.ending;
        // Another type between rows, so that each row starts from its type's defaults.
        const int other = row.type == ChartType::Pie ? static_cast<int>(ChartType::Column)
                                                     : static_cast<int>(ChartType::Pie);
        ASSERT_EQ(chart::ChangeChartTypeOfObject(*document, other, *object), kNoError);
    }
}

// What the graph holds is what the form shows: OK without a change keeps it, and drops the undo.
TEST_F(TypeOptionsDialogs, OKWithoutAChangeKeepsEveryOption) {
    const struct {
        ChartType type;
        GraphOptions options;
    } cases[] = {
        {ChartType::Column, {1, 2, 60, 10}},
        {ChartType::Picture, {1, 1, 100, 0, 2, 2, 2, 0}},
        {ChartType::Area, {1, 1}},
        {ChartType::Line, {1, 1, 0}},
        {ChartType::Pie, {200}},
        {ChartType::XY, {3, 1, 1}},
    };
    for (const auto& [type, options] : cases) {
        ASSERT_EQ(chart::ChangeChartTypeOfObject(*document, static_cast<int>(type), *object),
                  kNoError);
        ASSERT_EQ(chart::SetGraphOptions(document, options, Graph()), kNoError);
        chart::BeginUndoable(*document, chart::ChartUndoKind::GraphAttribute, {});
        const std::string title = RunOptions(
            {}, [] {}, type == ChartType::XY ? "vOK" : "bOK");
        EXPECT_EQ(Options(), options) << title;
        EXPECT_EQ(document->undoKind, 0) << title << ": a dialog's change cannot be undone";
    }
}

// A double click on a graph opens what edits it: the options of its type, or the choice of a
// type for a polar chart, which has none. Beside other objects selected it opens nothing, where
// the chart menu would make a new graph.
TEST_F(TypeOptionsDialogs, ADoubleClickOpensTheOptionsOrForAPolarChartTheType) {
    chart::SetCurrentGlobals(&globals);
    globals.doubleClick = 1;
    const Point centre = {150, 200};
    const auto doubleClick = [&] { chart::ObjectClick(*document, centre, *object, {}); };
    EXPECT_EQ(RunOpened(
                  {"vOver"}, [] {}, "bCancel", doubleClick),
              "Column Chart Options");

    ASSERT_EQ(
        chart::ChangeChartTypeOfObject(*document, static_cast<int>(ChartType::Polar), *object),
        kNoError);
    EXPECT_EQ(RunOpened(
                  {"type1"}, [] { Click("type1"); }, "bOK", doubleClick),
              "Chart Type");
    EXPECT_EQ(Graph().chartType, static_cast<int>(ChartType::Column));

    chart::ChartObject* other = chart::NewRectangleObject(
        *document, {0, 0, -10 * chart::kUnitsPerPoint, 10 * chart::kUnitsPerPoint}, 0);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(chart::AddObject(*document, other), kNoError);
    other->Set(chart::ObjectFlag::Selected, true);
    chart::RebuildSelection(*document);
    const int objects = document->objectList.Count();
    bool shown = false;
    user::Then([&] {
        shown = toolbox::FrontWindow() != nullptr;
        if (shown) user::Click(CentreOfDialogObject("bCancel"));
    });
    RunInProcess(doubleClick);
    EXPECT_FALSE(shown);
    EXPECT_EQ(document->objectList.Count(), objects);
    chart::SetCurrentGlobals(nullptr);
}

}  // namespace
}  // namespace kz::test

namespace kz::chart {
namespace {

using test::FakeForm;

// The rules of the forms, on a stand-in for the engine's dialog service that records what the
// chart enabled and set.
class TypeOptionsRules : public FakeFormDialogs {
protected:
    void TearDown() override {
        for (ChartObject* object : made) DisposeObject(object);
        FakeFormDialogs::TearDown();
    }
    Graph& Make(ChartType type) {
        GraphFromData data = kz::test::TwoSeriesGraphData(type);
        ResultOr<ChartObject*> result = MakeGraphObject(*document, data);
        EXPECT_TRUE(result.Ok()) << result.code;
        made.push_back(result.value);
        return *result.value->As<GraphContent>().graph;
    }

    std::vector<ChartObject*> made;
};

// Dates cannot be stacked, except a picture chart's, whose form always offers stacking;
// percentages need stacking; stacking covers the bars whole.
TEST_F(TypeOptionsRules, StackingIsOfferedAsTheValuesAllowAndSetsTheOverlap) {
    const struct {
        ChartType type;
        bool (*run)(Graph&);
        bool stackable;
    } dated[] = {
        {ChartType::Column, RunColumnOptionsDialog, false},
        {ChartType::Picture, RunPictureOptionsDialog, true},
        {ChartType::Area, RunAreaOptionsDialog, false},
        {ChartType::Line, RunLineChartOptionsDialog, false},
    };
    for (const auto& [type, run, stackable] : dated) {
        form = {};
        Graph& graph = Make(type);
        graph.valueKind = static_cast<uint8_t>(ValueKind::Dates);
        form.Cancel();
        EXPECT_FALSE(run(graph));
        EXPECT_EQ(form.enabled["vStack"], stackable) << static_cast<int>(type);
        EXPECT_FALSE(form.enabled["vProp"]) << static_cast<int>(type) << ": not stacked yet";
    }

    form = {};
    Graph& graph = Make(ChartType::Column);
    int32_t overlapWhenStacked = -1;
    form.Then("vStack", [](FakeForm& f) { f.longs["vStack"] = 1; });
    form.Then("vProp", [&](FakeForm& f) {
        overlapWhenStacked = f.longs["vOver"];
        EXPECT_TRUE(f.enabled["vProp"]);
        f.longs["vProp"] = 1;
    });
    form.Then("vStack", [](FakeForm& f) { f.longs["vStack"] = 0; });
    form.Accept();
    ASSERT_TRUE(RunColumnOptionsDialog(graph));
    EXPECT_EQ(overlapWhenStacked, 100);
    EXPECT_EQ(form.longs["vProp"], 0) << "cleared with the stacking";
    EXPECT_FALSE(form.enabled["vProp"]);
    const auto& bars = *TypeDataAs<ColumnChartData>(graph);
    EXPECT_EQ(bars.stacking, StackingMode::None);
    EXPECT_EQ(bars.overlap, 0);
}

TEST_F(TypeOptionsRules, NumbersOutsideTheirRangeAreBroughtBackIntoIt) {
    // Percentages to 0..100, a start angle once round the circle, list items 1 to 3 only.
    Graph& column = Make(ChartType::Column);
    form.Then("vOver", [](FakeForm& f) {
        f.longs["vOver"] = 150;
        f.longs["vGap"] = -5;
    });
    form.Accept();
    ASSERT_TRUE(RunColumnOptionsDialog(column));
    EXPECT_EQ(TypeDataAs<ColumnChartData>(column)->overlap, 100);
    EXPECT_EQ(TypeDataAs<ColumnChartData>(column)->gap, 0);

    Graph& pie = Make(ChartType::Pie);
    for (const auto& [typed, kept] : {std::pair{450, 90}, {-90, 270}, {359, 359}, {720, 0}}) {
        form = {};
        form.Then("vAngle", [typed](FakeForm& f) { f.longs["vAngle"] = typed; });
        form.Accept();
        ASSERT_TRUE(RunPieOptionsDialog(pie));
        EXPECT_EQ(TypeDataAs<PieChartData>(pie)->startAngle, kept) << typed;
    }

    form = {};
    Graph& picture = Make(ChartType::Picture);
    form.Then("vLiAlign", [](FakeForm& f) {
        f.longs["vLiAlign"] = 0;
        f.longs["vLiHoriz"] = 3;
        f.longs["vLiVert"] = 4;
    });
    form.Accept();
    ASSERT_TRUE(RunPictureOptionsDialog(picture));
    EXPECT_EQ(form.filledFrom["vLiAlign"], 14554);
    EXPECT_EQ(form.filledFrom["vLiVert"], 14550);
    const PictureInBar& placement = TypeDataAs<PictureChartData>(picture)->placement;
    EXPECT_EQ(placement.alignH, PictureAlign::Centre) << "no item chosen keeps the place";
    EXPECT_EQ(placement.fitH, PictureFit::Repeated);
    EXPECT_EQ(placement.fitV, PictureFit::Stretched);
}

// Points neither marked nor joined would not show, so OK waits for one or the other.
TEST_F(TypeOptionsRules, AnXYChartsPointsAreMarkedOrJoined) {
    Graph& graph = Make(ChartType::XY);
    bool offeredUnmarked = true;
    form.Then("pRB1", [](FakeForm& f) { f.longs["pRB1"] = 1; });
    form.Then("lRB2", [&](FakeForm& f) {
        offeredUnmarked = f.enabled["vOK"];
        f.longs["lRB2"] = 1;
    });
    form.Accept();
    ASSERT_TRUE(RunXYOptionsDialog(graph));
    EXPECT_EQ(form.longs["pRB2"], 1) << "a new XY chart marks its points with circles";
    EXPECT_FALSE(offeredUnmarked);
    EXPECT_TRUE(form.enabled["vOK"]);
    const XYChartData& data = *TypeDataAs<XYChartData>(graph);
    EXPECT_EQ(data.markerShape, XYMarker::None);
    EXPECT_EQ(data.lineMode, XYLines::Lines);
}

// A points chart has no depth to show or to be taken off later.
TEST_F(TypeOptionsRules, LinesTurnedIntoPointsLoseTheirDepth) {
    Graph& graph = Make(ChartType::Line);
    graph.depthH = 10;
    graph.depthV = -10;
    form.Then("vRb1");
    form.Accept();
    ASSERT_TRUE(RunLineChartOptionsDialog(graph));
    EXPECT_EQ(form.longs["vRb3"], 1) << "a new line chart draws its points";
    EXPECT_EQ(graph.chartType, static_cast<int>(ChartType::Points));
    EXPECT_EQ(graph.depthH, 0);
    EXPECT_EQ(graph.depthV, 0);
}

}  // namespace
}  // namespace kz::chart
