// The options dialogs of the 3D chart types, opened from the chart menu on forms that a stand-in
// for the engine's dialog service runs.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "chart/chart_services.h"
#include "chart/dialogs/chart_menu.h"
#include "chart/dialogs/fake_form_fixture.h"
#include "chart/document/graph_creation.h"
#include "chart/document/selection.h"
#include "chart/graph/data_series.h"
#include "chart/graph/graph_messages.h"
#include "chart/objects/objects.h"
#include "platform/toolbox/drawing/figures.h"
#include "support/drawing_samples.h"

namespace kz::chart {
namespace {

using test::FakeForm;
using Values = std::map<std::string, int32_t>;

// One rectangle serves as the page shown, the drawing surface and the area scanned for pixels;
// they have to agree for the scan to cover the whole drawing.
constexpr Rect kPage{0, 0, 300, 500};
constexpr int16_t kOptionsItem = static_cast<int16_t>(ChartMenuItem::Options);

// A dialog's effect is checked in two ways: by the option values that the graph reports and by the
// pixels it draws. Script sets up the user's run, and seen keeps what the form held before the
// user changed it.
class Options3DDialogs : public FakeFormDialogs {
protected:
    void SetUp() override {
        FakeFormDialogs::SetUp();
        ShowPage(kPage.bottom, kPage.right);
    }
    // The graph is dropped while the document it belongs to still exists, which is why the base
    // tear-down comes second.
    void TearDown() override {
        Drop();
        FakeFormDialogs::TearDown();
    }
    // Clearing the pointer at the end makes a second call harmless. That is needed because the
    // test drops each row's graph itself and TearDown calls this again.
    void Drop() {
        if (object == nullptr) return;
        DeselectAll(*document);
        std::erase(document->objectList.entries, object);
        DisposeObject(object);
        object = nullptr;
    }
    // A graph of the type with three categories and two series, the only object selected.
    Graph& Select(ChartType type) {
        GraphFromData data;
        data.chartType = static_cast<int>(type);
        data.placement = GraphPlacement::FitView;
        data.series.push_back(
            SeriesEntry{1, std::nullopt, RealSeries(std::vector<double>{30, 50, 20})});
        data.series.push_back(
            SeriesEntry{2, std::nullopt, RealSeries(std::vector<double>{40, 10, 25})});
        data.categories = RealSeries(std::vector<double>{1, 2, 3});
        const std::string_view names[] = {"north", "south"};
        data.seriesNames = TextSeries(names);
        ResultOr<ChartObject*> made = MakeGraphObject(*document, data);
        EXPECT_TRUE(made.Ok()) << made.code;
        object = made.value;
        document->objectList.entries.push_back(object);
        object->Set(ObjectFlag::Selected, true);
        RebuildSelection(*document);
        // The reference is good until Drop disposes of the object that holds the graph.
        return *object->As<GraphContent>().graph;
    }
    std::vector<Color> Pixels(Graph& graph) {
        // The page is wiped first, so that nothing left from an earlier drawing counts in the
        // comparison.
        toolbox::EraseRect(kPage);
        // Shifting by the negated frame origin moves the graph to the page's corner: a frame that
        // starts at 40 across is drawn 40 further left, at 0.
        EXPECT_TRUE(DrawGraph(*document, false, -graph.frame.left, -graph.frame.top, graph));
        std::vector<Color> pixels;
        for (int16_t v = kPage.top; v < kPage.bottom; ++v) {
            for (int16_t h = kPage.left; h < kPage.right; ++h)
                pixels.push_back(world->surface.ColorAt({v, h}));
        }
        return pixels;
    }
    // The copy into a vector lets the result be compared directly with a table row, whose length
    // differs from type to type.
    std::vector<int16_t> Options(Graph& graph) {
        GraphOptions options;
        EXPECT_TRUE(GetGraphOptions(document, options, graph));
        return {options.begin(), options.end()};
    }
    // The user sees the form filled, changes what `changes` names, and ends it with `end`.
    void Script(const Values& changes, bool accept) {
        form = {};
        // The step runs later, inside the menu command, so it takes its own copy of the changes.
        form.Then("", [this, changes](FakeForm& shown) {
            // The values are saved before any is changed; otherwise the check would see the user's
            // entries instead of what the dialog filled in.
            seen = shown.longs;
            for (const auto& [name, value] : changes) shown.longs[name] = value;
        });
        if (accept) {
            form.Accept();
        } else {
            form.Cancel();
        }
    }

    std::unique_ptr<GraphicsWorld> world = kz::test::SelectNewWorld(kPage);
    Values seen;
    ChartObject* object = nullptr;
};

// Each form shows the graph's options; Cancel keeps them and the drawing, OK stores the changes
// (a percentage no higher than 100) and the graph is drawn anew with them.
TEST_F(Options3DDialogs, EachTypesFormShowsItsOptionsAndOKAloneChangesTheGraph) {
    // Before and after list the options in the order the graph reports them. For the 3D column,
    // CatGap 0 with CatWidth 1 turns the first from 1 to 0, vCatVal makes the third 40, and vTops
    // sets the last. The gap and width buttons are a pair, so a row that switches them writes
    // both. The triangle row enters 150 and expects 100, the highest percentage kept.
    const struct {
        ChartType type;
        const char* form;
        Values shown;
        Values changes;
        std::vector<int16_t> before;
        std::vector<int16_t> after;
    } cases[] = {
        {ChartType::Column3D,
         "ct_3DColumnOptions",
         {{"vCatVal", 75},
          {"vSerVal", 75},
          {"CatGap", 1},
          {"CatWidth", 0},
          {"SerGap", 1},
          {"SerWidth", 0},
          {"vTops", 0}},
         {{"CatGap", 0}, {"CatWidth", 1}, {"vCatVal", 40}, {"vTops", 1}},
         {1, 1, 75, 75, 0},
         {0, 1, 40, 75, 1}},
        {ChartType::Line3D,
         "ct_3DLineOptions",
         {{"vSerVal", 75}, {"vSerGap", 1}, {"vSerWidth", 0}},
         {{"vSerGap", 0}, {"vSerWidth", 1}, {"vSerVal", 30}},
         {1, 75},
         {0, 30}},
        {ChartType::Area3D,
         "ct_3DAreaOptions",
         {{"vSerVal", 75}, {"vSerGap", 1}, {"vSerWidth", 0}},
         {{"vSerVal", 20}},
         {1, 75},
         {1, 20}},
        {ChartType::Surface3D, "ct_3DSurfaceOptions", {{"vTops", 1}}, {{"vTops", 0}}, {1}, {0}},
        {ChartType::Triangle3D,
         "ct_3DTriangleOptions",
         {{"vSerVal", 75}, {"vSerGap", 1}, {"vSerWidth", 0}, {"vFlip", 0}, {"vPlot", 0}},
         {{"vFlip", 1}, {"vSerVal", 150}},
         {0, 0, 1, 75},
         {1, 0, 1, 100}},
        {ChartType::Spike3D,
         "ct_3DSpikeOptions",
         {{"vOval", 1}, {"vSquare", 0}},
         {{"vOval", 0}, {"vSquare", 1}},
         {0},
         {1}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.form);
        Graph& graph = Select(test.type);
        // Creating and selecting the graph may leave marks, so they are cleared to leave those of
        // the dialog alone.
        document->changeFlags = 0;
        const std::vector<Color> drawn = Pixels(graph);
        ASSERT_EQ(Options(graph), test.before);

        // The cancelled run makes the same changes as the accepted one, so the sole difference
        // between the two is how the form ends.
        Script(test.changes, false);
        EXPECT_EQ(ChartMenuCommand(*document, kOptionsItem), kNoError);
        EXPECT_EQ(form.opened, test.form);
        for (const auto& [name, value] : test.shown) EXPECT_EQ(seen[name], value) << name;
        EXPECT_EQ(Options(graph), test.before);
        EXPECT_EQ(document->changeFlags, 0u) << "a cancel changes nothing";
        EXPECT_TRUE(Pixels(graph) == drawn);

        Script(test.changes, true);
        EXPECT_EQ(ChartMenuCommand(*document, kOptionsItem), kNoError);
        EXPECT_EQ(Options(graph), test.after);
        EXPECT_NE(document->changeFlags, 0u) << "the document is marked changed";
        EXPECT_FALSE(Pixels(graph) == drawn) << "the drawing shows the new options";
        // The next row selects a new graph without deselecting others, so this one has to be gone
        // by then.
        Drop();
    }
}

}  // namespace
}  // namespace kz::chart
