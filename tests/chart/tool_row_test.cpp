// The tool row of a chart: where its buttons lie, how they look up, pressed and dimmed, the
// message box, the zoom box's text, the busy cursor and the tips of resting on a tool.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "chart/document/chart_globals.h"
#include "chart/document/graph_creation.h"
#include "chart/document/menu_state.h"
#include "chart/draw/geometry.h"
#include "chart/draw/own_port.h"
#include "chart/draw/tool_row.h"
#include "chart/draw/view.h"
#include "chart/editor/hit_tests.h"
#include "chart/engine/engine_calls.h"
#include "chart/graph/data_series.h"
#include "chart/objects/objects.h"
#include "chart/support/busy_cursor.h"
#include "chart_engine_fake.h"
#include "platform/toolbox/cursors.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/drawing/palettes.h"
#include "platform/toolbox/drawing/port.h"
#include "support/desktop_fixture.h"
#include "support/drawing_samples.h"
#include "support/fake_clock.h"
#include "support/program_resources.h"

namespace kz::chart {
namespace {

constexpr Rect kContent{20, 10, 200, 300};

void SetUpTools(ChartGlobals& globals, ChartDocument& document) {
    SetCurrentGlobals(&globals);
    for (int tool = 0; tool < kToolCount; ++tool) {
        globals.toolTable[static_cast<size_t>(tool)].resourceId =
            static_cast<int16_t>(14500 + tool);
    }
    globals.screenColors = 256;
    globals.currentDocument = &document;
    document.windowContentRect = kContent;
    document.viewRect = {0, 0, 240, 330};
    document.settings.viewFlag3 = 1;
    document.active = 1;
    LayoutTools(document);
}

class ChartToolRow : public ::testing::Test {
protected:
    ChartToolRow() {
        test::UseProgramResources();
        SetUpTools(globals, document);
    }
    ~ChartToolRow() override { SetCurrentGlobals(nullptr); }

    Color At(int v, int h) const { return world->surface.ColorAt({v, h}); }

    std::unique_ptr<GraphicsWorld> world = test::SelectNewWorld({0, 0, 240, 330});
    ChartGlobals globals;
    ChartDocument document;
};

TEST_F(ChartToolRow, ToolsLieInARowAfterTheChartButton) {
    // The row starts a pixel left of the content; 6 pixels before tools 0 and 1, none after.
    EXPECT_EQ(document.toolRects[0], (Rect{23, 15, 44, 36}));
    EXPECT_EQ(document.toolRects[1], (Rect{23, 42, 44, 63}));
    EXPECT_EQ(document.toolRects[6], (Rect{23, 147, 44, 168}));
    EXPECT_EQ(MessageBoxRect(document), (Rect{23, 178, 44, 295}));

    document.settings.viewFlag2 = 1;
    LayoutTools(document);
    EXPECT_EQ(ChartButtonRect(document), (Rect{20, 9, 47, 47}));
    EXPECT_EQ(document.chartTypeRect, (Rect{23, 15, 44, 47}));
    EXPECT_EQ(document.toolRects[0], (Rect{23, 53, 44, 74}));

    EXPECT_EQ(ToolAt(document, {30, 60}), 0);
    EXPECT_EQ(ToolAt(document, {30, 76}), -1);  // the gap before tool 1
    // The text tool works only at 100 %.
    document.settings.zoom = kFixedOne / 2;
    ZoomChanged(document);
    EXPECT_EQ(ToolAt(document, {30, 85}), -1);
    document.settings.zoom = kFixedOne;
    ZoomChanged(document);
    EXPECT_EQ(ToolAt(document, {30, 85}), 1);
}

TEST_F(ChartToolRow, AToolButtonShowsItsTileUpPressedAndDimmed) {
    // The rectangle tool at {23, 84, 44, 105}: a white top edge, black sides, the face, the
    // rectangle's corner at tile pixel (6, 5) and the inner shadow along the bottom.
    constexpr Color kFace = 0xD6D6D6, kPressed = 0xA4A4A4, kInk = 0x1C1C1C, kShade = 0xA8A8A8;
    DrawTool(document, 3, ToolLook::Normal);
    EXPECT_EQ(At(23, 85), kWhitePixel);
    EXPECT_EQ(At(33, 84), kBlackPixel);
    EXPECT_EQ(At(33, 104), kBlackPixel);
    EXPECT_EQ(At(33, 94), kFace);
    EXPECT_EQ(At(29, 89), kInk);
    EXPECT_EQ(At(42, 94), kShade);

    // Pressed, the picture sinks by a pixel and the edges turn round.
    DrawTool(document, 3, ToolLook::Selected);
    EXPECT_EQ(At(29, 89), kPressed);
    EXPECT_EQ(At(30, 90), kInk);
    EXPECT_EQ(At(23, 85), 0x6E6E6Eu);

    // Dimmed, every other pixel of the 50 % gray goes white, where (v + h) is even.
    document.toolEnabled[3] = 0;
    DrawTool(document, 3, ToolLook::Normal);
    EXPECT_EQ(At(33, 94), kFace);
    EXPECT_EQ(At(33, 95), kWhitePixel);
    EXPECT_EQ(At(34, 94), kWhitePixel);
}

TEST_F(ChartToolRow, TheMessageBoxIsDrawnOnlyWithTheRow) {
    const Rect box = MessageBoxRect(document);
    const Point inside{box.top + 12, box.right - 4};
    // The box is drawn even while the clip is narrowed to the view, as it is during an area's
    // events.
    toolbox::ClipRect({kContent.top + 40, kContent.left, kContent.bottom, kContent.right});
    DrawMessage(document, "Draws a line");
    EXPECT_EQ(document.infoText, "Draws a line");
    EXPECT_EQ(At(box.top, box.left + 5), 0x696969u);
    EXPECT_EQ(At(inside.v, inside.h), toolbox::GetSystemColor(SystemColor::ButtonFace).Packed());

    toolbox::ClipRect({0, 0, 240, 330});
    toolbox::EraseRect({0, 0, 240, 330});
    document.settings.viewFlag3 = 0;
    DrawMessage(document, std::string(300, 'x'));
    EXPECT_EQ(document.infoText.size(), 255u);
    EXPECT_EQ(At(inside.v, inside.h), kWhitePixel);
}

TEST(ChartZoomText, HasOneDecimalAndNoTrailingZeros) {
    const struct {
        Fixed1616 zoom;
        const char* expected;
    } cases[] = {
        {kFixedOne, "100"},     {kFixedOne * 5 / 8, "62.5"}, {kFixedOne / 2, "50"},
        {kFixedOne * 4, "400"}, {kFixedOne / 3, "33.3"},
    };
    for (const auto& [zoom, expected] : cases) EXPECT_EQ(ZoomText(zoom), expected) << zoom;
}

TEST(ChartBusyCursor, OnlyTheOutermostEndPutsTheArrowBack) {
    ChartGlobals globals;
    SetCurrentGlobals(&globals);
    toolbox::SetCursor(ArrowCursor());
    const Cursor* watch = toolbox::GetCursor(kWatchCursor);
    ASSERT_NE(watch, nullptr);
    BeginBusy();
    BeginBusy();
    EXPECT_EQ(CurrentCursor(), *watch);
    EndBusy();
    EXPECT_EQ(CurrentCursor(), *watch);
    EndBusy();
    EXPECT_EQ(CurrentCursor(), ArrowCursor());
    EndBusy();  // never below none
    EXPECT_EQ(globals.busyNesting, 0);
    SetCurrentGlobals(nullptr);
}

class ChartTips : public test::DesktopTest {
protected:
    ChartTips() {
        test::UseProgramResources();
        toolbox::SetPort(OpenWindow({100, 200, 340, 530}));
        RunEventLoop();  // the window's activation and first update
        SetUpTools(globals, document);
    }
    ~ChartTips() override { SetCurrentGlobals(nullptr); }

    void RestAt(Point local) {
        // The scripted move lands after the program has looked at the mouse a few times.
        test::user::MoveTo(toolbox::LocalToGlobal(local));
        for (int look = 0; look < 1000 && toolbox::GetMouse() != local; ++look) {
        }
        TrackTips(document, std::nullopt);
    }
    void Wait(int ticks) { clock.Advance(std::chrono::microseconds(ticks * 1'000'000 / 60)); }

    test::FakeClock clock;
    FakeEngine engine;
    FakeEngineScope engineScope{engine};
    ChartGlobals globals;
    ChartDocument document;
};

TEST_F(ChartTips, RestingOnAToolShowsItsMessageAtOnceAndItsTipAfterADelay) {
    const Point onLineTool{30, 70};
    RestAt(onLineTool);
    EXPECT_EQ(document.infoText, "Draws a straight line; Shift keeps it at 45 degrees.");
    EXPECT_EQ(document.tipText, "Line");
    EXPECT_EQ(document.tipShown, 0);

    Wait(10);
    RestAt(onLineTool);
    EXPECT_EQ(document.tipShown, 0);
    EXPECT_EQ(engine.Count(KZEpShowTip), 0);
    Wait(11);
    RestAt(onLineTool);
    EXPECT_EQ(document.tipShown, 1);
    EXPECT_TRUE(document.tipText.empty());
    // The engine's tip window is asked for it, over the tool's own rectangle.
    const FakeEngine::Call* shown = engine.Last(KZEpShowTip);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(std::string(shown->block.alpha + 1, shown->block.alpha + 1 + shown->block.alpha[0]),
              "Line");
    EXPECT_EQ(engine.Count(KZEpShowTip), 1);

    // Off the row, the message box empties and no tip waits.
    RestAt({120, 150});
    EXPECT_TRUE(document.infoText.empty());
    EXPECT_EQ(document.tipShown, 0);
    EXPECT_EQ(document.tipRect, (Rect{119, 149, 121, 151}));
}

// A 3D column chart of three months of two regions, north 30, 50 and 20 in front of south 40, 10
// and 60, fills the view.
class ChartGraphTips : public ChartTips {
protected:
    ChartGraphTips() {
        NewDocumentView(document, kContent);
        document.active = 1;
        GraphFromData data;
        data.chartType = static_cast<int>(ChartType::Column3D);
        data.placement = GraphPlacement::FitView;
        data.series.push_back(
            SeriesEntry{1, std::nullopt, RealSeries(std::vector<double>{30, 50, 20})});
        data.series.push_back(
            SeriesEntry{2, std::nullopt, RealSeries(std::vector<double>{40, 10, 60})});
        const std::string_view months[] = {"Jan", "Feb", "Mar"};
        data.categories = TextSeries(months);
        const std::string_view names[] = {"North", "South"};
        data.seriesNames = TextSeries(names);
        ResultOr<ChartObject*> made = MakeGraphObject(document, data);
        EXPECT_TRUE(made.Ok());
        if (!made.Ok()) return;
        graph = made.value->As<GraphContent>().graph.get();
        EXPECT_EQ(AddObject(document, made.value), kNoError);
        const DocumentRect& bounds = made.value->bounds;
        ScrollTo(document, ScrollApply::Now, ScrollCentre::Corner, bounds.left, bounds.top);
        UpdateView(document, document.drawRect);
        RunEventLoop();  // the updates that adding the graph asked for
    }
    // The first point of the view, row by row, whose tip names the text.
    std::optional<Point> PointWithTip(std::string_view text) {
        for (int16_t v = document.drawRect.top; v < document.drawRect.bottom; v += 2) {
            for (int16_t h = document.drawRect.left; h < document.drawRect.right; h += 2) {
                const std::optional<GraphItemTip> tip = GraphTipAt(document, {v, h});
                if (tip && tip->text.find(text) != std::string::npos) return Point{v, h};
            }
        }
        return std::nullopt;
    }
    Graph* graph = nullptr;
};

// Resting on a column shows its month, region and value in the message box at once and as a tip
// after the delay, over the column; a graph whose tips are off shows none.
TEST_F(ChartGraphTips, RestingOnAColumnShowsItsMonthRegionAndValue) {
    ASSERT_NE(graph, nullptr);
    graph->tipSettings.mode = static_cast<uint8_t>(TipMode::Shown);
    const std::optional<Point> onFebruary = PointWithTip("Feb / North");
    ASSERT_TRUE(onFebruary.has_value()) << "some point of the view lies on February's column";
    const std::string text = GraphTipAt(document, *onFebruary)->text;
    EXPECT_NE(text.find("North"), std::string::npos) << text;
    EXPECT_NE(text.find("50"), std::string::npos) << text;

    RestAt(*onFebruary);
    EXPECT_EQ(document.tipText, text);
    EXPECT_EQ(document.infoText, text) << "the graph's tips show in the tool row too";
    EXPECT_TRUE(document.tipRect.Contains(*onFebruary));
    Wait(21);
    RestAt(*onFebruary);
    EXPECT_EQ(document.tipShown, 1);
    const FakeEngine::Call* shown = engine.Last(KZEpShowTip);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(std::string(shown->block.alpha + 1, shown->block.alpha + 1 + shown->block.alpha[0]),
              text);

    graph->tipSettings.mode = static_cast<uint8_t>(TipMode::None);
    RestAt({static_cast<int16_t>(document.drawRect.top + 1),
            static_cast<int16_t>(document.drawRect.left + 1)});
    RestAt(*onFebruary);
    EXPECT_TRUE(document.tipText.empty());
    EXPECT_TRUE(document.infoText.empty());
}

// The rest area of a column is the box around the face under the pointer; moving within it onto
// another column brings that column's tip.
TEST_F(ChartGraphTips, TheTipFollowsThePointerOntoAnotherColumnWithinTheRestArea) {
    ASSERT_NE(graph, nullptr);
    graph->tipSettings.mode = static_cast<uint8_t>(TipMode::Shown);
    struct Crossing {
        Point first;
        Point other;
        std::string otherText;
    };
    // The first point, row by row, whose rest area holds a point of another column.
    const auto findCrossing = [this]() -> std::optional<Crossing> {
        for (int16_t v = document.drawRect.top; v < document.drawRect.bottom; v += 3) {
            for (int16_t h = document.drawRect.left; h < document.drawRect.right; h += 3) {
                const std::optional<GraphItemTip> tip = GraphTipAt(document, {v, h});
                if (!tip) continue;
                for (int16_t y = tip->rect.top; y < tip->rect.bottom; y += 2) {
                    for (int16_t x = tip->rect.left; x < tip->rect.right; x += 2) {
                        const std::optional<GraphItemTip> other = GraphTipAt(document, {y, x});
                        if (other && other->text != tip->text) {
                            return Crossing{{v, h}, {y, x}, other->text};
                        }
                    }
                }
            }
        }
        return std::nullopt;
    };
    const std::optional<Crossing> crossing = findCrossing();
    ASSERT_TRUE(crossing.has_value()) << "some column's rest area overlaps another column";

    RestAt(crossing->first);
    const std::string firstText = document.tipText;
    ASSERT_TRUE(document.tipRect.Contains(crossing->other));
    Wait(21);
    RestAt(crossing->first);
    EXPECT_EQ(document.tipShown, 1);

    RestAt(crossing->other);
    EXPECT_EQ(document.tipText, crossing->otherText);
    EXPECT_EQ(document.infoText, crossing->otherText);
    EXPECT_EQ(document.tipShown, 0) << "the new tip waits its delay";
    EXPECT_NE(crossing->otherText, firstText);
}

class ChartOwnPort : public test::DesktopTest {};

TEST_F(ChartOwnPort, IsAHiddenWindowFarOffScreenUntilTheDocumentLetsItGo) {
    ChartDocument document;
    ASSERT_EQ(MakeOwnPort(document), kNoError);
    WindowRecord* window = document.offscreenWindow;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->visible, 0);
    EXPECT_EQ(window->portRect.Width(), 1000);
    {
        const ScopedPort inWindow(window);
        EXPECT_EQ(toolbox::LocalToGlobal({0, 0}), Point(-32000, -32000));
    }
    EXPECT_EQ(MakeOwnPort(document), kNoError);
    EXPECT_EQ(document.offscreenWindow, window);

    // A document about to open in a window of its own hands the port over instead.
    document.openInWindowRequest = 1;
    DisposeOwnPort(document);
    EXPECT_EQ(document.offscreenWindow, window);
    document.openInWindowRequest = 0;
    DisposeOwnPort(document);
    EXPECT_EQ(document.offscreenWindow, nullptr);
}

}  // namespace
}  // namespace kz::chart
