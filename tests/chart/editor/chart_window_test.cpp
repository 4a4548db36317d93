// The chart's own window with a scripted user: the tools make objects, the select tool drags,
// resizes and nudges them, and the loop hands every event to the editor until it is told to end.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "chart/chart_services.h"
#include "chart/document/chart_globals.h"
#include "chart/document/documents.h"
#include "chart/document/graph_creation.h"
#include "chart/document/menu_state.h"
#include "chart/document/selection.h"
#include "chart/draw/coordinates.h"
#include "chart/draw/geometry.h"
#include "chart/draw/view.h"
#include "chart/edit/edit_menu.h"
#include "chart/editor/chart_window.h"
#include "chart/editor/editor_menus.h"
#include "chart/editor/mouse_tracking.h"
#include "chart/graph/array_graph.h"
#include "chart/graph/graph_record.h"
#include "chart/objects/objects.h"
#include "chart/objects/shapes.h"
#include "chart/package/package_entry.h"
#include "platform/desktop/virtual_key.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/windows.h"
#include "support/desktop_fixture.h"
#include "support/fake_clock.h"
#include "support/program_resources.h"

namespace kz::chart {
namespace {

constexpr DocumentUnit kPixel = kUnitsPerPoint;

class ChartWindow : public test::DesktopTest {
protected:
    ChartWindow() {
        test::UseProgramResources();
        globals.interfaceVersion = kOldestEngineVersion;
        SetCurrentGlobals(&globals);
        EXPECT_EQ(StartEditor(globals, INT32_MAX), kNoError);
        ResultOr<ChartDocument*> made = NewOffscreenDocument(globals);
        document = made.value;
        document->hostKind = HostKind::Host;
        document->frameRect = {40, 20, 600, 800};
        NewDocumentView(*document, ContentFromArea(*document));
        ChartSettings& settings = document->settings;
        settings.viewFlag3 = 1;
        settings.scrollBarsShown = {1, 1};
        EXPECT_EQ(OpenInChartWindow(*document), kNoError);
        toolbox::SetPort(document->window);
        RunEventLoop();
    }
    ~ChartWindow() override {
        if (document != nullptr) {
            CloseChartWindow(*document);
            CloseDocumentRecord(globals, document);
        }
        StopEditor(globals);
        SetCurrentGlobals(nullptr);
    }

    Point Global(Point local) const { return toolbox::LocalToGlobal(local); }
    Point ToolButton(Tool tool) const {
        const Rect& rect = document->toolRects[static_cast<size_t>(tool)];
        return Global({static_cast<int16_t>((rect.top + rect.bottom) / 2),
                       static_cast<int16_t>((rect.left + rect.right) / 2)});
    }
    // A point of the drawing area, `dv` and `dh` pixels from its top left corner.
    Point InView(int dv, int dh) const {
        const Rect& area = document->drawRect;
        return Global({static_cast<int16_t>(area.top + dv), static_cast<int16_t>(area.left + dh)});
    }
    void DragIn(Point from, Point to) {
        test::user::Drag(
            {from,
             {static_cast<int16_t>((from.v + to.v) / 2), static_cast<int16_t>((from.h + to.h) / 2)},
             to});
    }
    // Plays the script in the chart window's own loop, which the end of the script closes.
    void RunWindow() {
        test::user::Then([this] { document->running = 0; });
        test::user::MoveTo(InView(1, 1));
        RunChartWindow(*document);
    }
    // The document point of a pixel of the drawing area.
    DocumentPoint At(Point global) const {
        const Point local = toolbox::GlobalToLocal(global);
        return {PixelToUnitsV(*document, local.v), PixelToUnitsH(*document, local.h)};
    }
    std::vector<ChartObjectKind> Kinds() const {
        std::vector<ChartObjectKind> kinds;
        for (const ChartObject* object : document->objectList.entries)
            kinds.push_back(object->kind);
        return kinds;
    }
    ChartObject* AddRectangle(const DocumentRect& bounds) {
        ChartObject* rectangle = NewRectangleObject(*document, bounds, 0);
        EXPECT_EQ(AddObject(*document, rectangle), kNoError);
        return rectangle;
    }
    DocumentRect ViewCornerRect(int dv, int dh, int height, int width) const {
        const DocumentPoint corner = At(InView(dv, dh));
        return {corner.v, corner.h, corner.v - height * kPixel, corner.h + width * kPixel};
    }
    // A column graph of the arrays, alone selected and drawn.
    ChartObject& AddSelectedGraph(const ArrayChartData& arrays) {
        GraphFromData data = GraphDataOfArrays(arrays);
        ResultOr<ChartObject*> made = MakeGraphObject(*document, data);
        EXPECT_TRUE(made.Ok()) << made.code;
        EXPECT_EQ(AddGraphObject(*document, GraphPlacement::Once, made.value), kNoError);
        SetObjectSelected(*made.value, true);
        RebuildSelection(*document);
        RunWindow();
        return *made.value;
    }

    ChartGlobals globals;
    ChartDocument* document = nullptr;
};

TEST_F(ChartWindow, TheToolsMakeARectangleAnOvalALineAndAPolygon) {
    test::user::Click(ToolButton(Tool::Rectangle));
    DragIn(InView(40, 40), InView(100, 140));
    test::user::Click(ToolButton(Tool::Oval));
    DragIn(InView(40, 200), InView(100, 260));
    test::user::Click(ToolButton(Tool::Line));
    DragIn(InView(150, 40), InView(150, 240));
    // A polygon: a click for each vertex, the last on the first one, which closes it.
    test::user::Click(ToolButton(Tool::Polygon));
    test::user::Click(InView(200, 40));
    test::user::Click(InView(200, 140));
    test::user::Click(InView(260, 90));
    test::user::Click(InView(200, 40));
    RunWindow();

    ASSERT_EQ(Kinds(), (std::vector{ChartObjectKind::Rectangle, ChartObjectKind::Arc,
                                    ChartObjectKind::Line, ChartObjectKind::Polygon}));
    const auto& objects = document->objectList.entries;
    EXPECT_EQ(objects[0]->bounds.Width(), 100 * kPixel);
    EXPECT_EQ(objects[0]->bounds.Height(), 60 * kPixel);
    EXPECT_EQ(objects[1]->bounds.Width(), 60 * kPixel);
    EXPECT_EQ(objects[1]->As<ArcContent>().horizontalRadius, 30 * kPixel) << "an oval of its frame";
    EXPECT_EQ(objects[2]->As<LineContent>().start, At(InView(150, 40)));
    EXPECT_EQ(objects[2]->As<LineContent>().end, At(InView(150, 240)));
    EXPECT_EQ(objects[3]->As<PolygonContent>().points.size(), 3u);
    EXPECT_TRUE(objects[3]->Has(ObjectFlag::Closed));
    // After each shape the select tool is current again, and the last shape is selected.
    EXPECT_EQ(document->settings.currentTool, static_cast<uint8_t>(Tool::Select));
    EXPECT_EQ(SelectionMembers(*document).entries, std::vector{objects[3]});
}

TEST_F(ChartWindow, ThePackagesEndClosesAChartWindowLeftOpen) {
    const WindowPtr window = document->window;
    ASSERT_TRUE(toolbox::IsWindow(window));
    CloseAllDocuments(globals);
    document = nullptr;
    EXPECT_FALSE(toolbox::IsWindow(window));
    EXPECT_TRUE(globals.documentList.empty());
}

TEST_F(ChartWindow, AClickWithoutDraggingMakesNoRectangle) {
    test::user::Click(ToolButton(Tool::Rectangle));
    test::user::Click(InView(40, 40));
    RunWindow();
    EXPECT_TRUE(document->objectList.Empty());
}

TEST_F(ChartWindow, ADraggedObjectStopsAtThePageEdgeAndTheMoveIsOneUndoStep) {
    const DocumentRect& page = document->settings.pageBounds;
    ChartObject* rectangle = AddRectangle(ViewCornerRect(30, 30, 40, 60));
    const DocumentRect before = rectangle->bounds;
    ASSERT_GT(before.left - page.left, 0);
    // Pressed inside it, dragged far beyond the page's left edge and a little down.
    DragIn(InView(50, 60), Global({static_cast<int16_t>(toolbox::GlobalToLocal(InView(60, 0)).v),
                                   static_cast<int16_t>(document->drawRect.left - 300)}));
    RunWindow();
    EXPECT_EQ(rectangle->bounds.left, page.left);
    // The moved rectangle keeps the handles of its selection, once, where it now lies.
    const Rect moved = ObjectPixelRect(*document, *rectangle);
    EXPECT_EQ(test::ScreenColor(Global(
                  {static_cast<int16_t>(moved.bottom + 1), static_cast<int16_t>(moved.right + 1)})),
              Color{0x000000})
        << test::SaveScreenshot("dragged_to_the_edge");
    EXPECT_EQ(rectangle->bounds.Width(), before.Width());
    EXPECT_EQ(rectangle->bounds.top, before.top - 10 * kPixel);
    EXPECT_EQ(document->undoKind, static_cast<uint8_t>(ChartUndoKind::Move));
    EXPECT_EQ(document->undoGeometry.dh, page.left - before.left);
    EXPECT_EQ(document->undoGeometry.dv, -10 * kPixel);
}

// An object larger than the page cannot stay on it whichever way it goes: the drag leaves its
// right and bottom edges on the page's, as the last of the limits says, and the program goes on.
TEST_F(ChartWindow, AnObjectLargerThanThePageIsDraggedToItsRightAndBottomEdges) {
    const DocumentRect& page = document->settings.pageBounds;
    const DocumentUnit margin = 10 * kPixel;
    ChartObject* rectangle = AddRectangle(
        {page.top + margin, page.left - margin, page.bottom - margin, page.right + margin});
    DragIn(InView(50, 60), InView(90, 120));
    RunWindow();
    EXPECT_EQ(rectangle->bounds.right, page.right);
    EXPECT_EQ(rectangle->bounds.bottom, page.bottom);
    EXPECT_EQ(rectangle->bounds.Width(), page.Width() + 2 * margin);
}

TEST_F(ChartWindow, ABottomRightHandleResizesAndFlipsPastTheOppositeCorner) {
    ChartObject* rectangle = AddRectangle(ViewCornerRect(100, 100, 40, 60));
    const DocumentRect before = rectangle->bounds;
    // Selected by a click, then its bottom right handle dragged 20 pixels out each way.
    test::user::Click(InView(120, 130));
    DragIn(InView(140, 160), InView(160, 180));
    RunWindow();
    EXPECT_EQ(rectangle->bounds.left, before.left);
    EXPECT_EQ(rectangle->bounds.top, before.top);
    EXPECT_EQ(rectangle->bounds.Width(), 80 * kPixel);
    EXPECT_EQ(rectangle->bounds.Height(), 60 * kPixel);
    EXPECT_EQ(document->undoKind, static_cast<uint8_t>(ChartUndoKind::Resize));
    EXPECT_EQ(document->undoGeometry.oldRect, before);

    // Past the top left corner the rectangle turns over and stays in order.
    DragIn(InView(160, 180), InView(80, 60));
    RunWindow();
    EXPECT_EQ(rectangle->bounds.right, before.left);
    EXPECT_EQ(rectangle->bounds.left, before.left - 40 * kPixel);
    EXPECT_GE(rectangle->bounds.top, rectangle->bounds.bottom);
}

TEST_F(ChartWindow, ArrowKeysMoveTheSelectionAndCommandArrowsResizeIt) {
    ChartObject* rectangle = AddRectangle(ViewCornerRect(100, 100, 40, 60));
    const DocumentRect before = rectangle->bounds;
    test::user::Click(InView(120, 130));
    test::user::HitKey(VirtualKey::Right);
    RunWindow();
    EXPECT_EQ(rectangle->bounds.left, before.left + kPixel) << "the arrow typed in the window";
    test::user::HitKey(VirtualKey::Left);
    RunWindow();
    ASSERT_EQ(rectangle->bounds, before);
    const struct {
        uint8_t key;
        uint16_t modifiers;
        DocumentRect expected;
    } steps[] = {
        {key::kUp, 0, {before.top + kPixel, before.left, before.bottom + kPixel, before.right}},
        {key::kRight,
         0,
         {before.top + kPixel, before.left + kPixel, before.bottom + kPixel,
          before.right + kPixel}},
        {key::kRight,
         kCommandKey,
         {before.top + kPixel, before.left + kPixel, before.bottom + kPixel,
          before.right + 2 * kPixel}},
        {key::kDown,
         kCommandKey,
         {before.top + kPixel, before.left + kPixel, before.bottom, before.right + 2 * kPixel}},
    };
    for (const auto& [key, modifiers, expected] : steps) {
        EXPECT_TRUE(HandleKey(*document, key, modifiers)) << int(key);
        EXPECT_EQ(rectangle->bounds, expected) << int(key) << " " << modifiers;
    }
    // With the grid on, a step is the grid's.
    document->settings.gridSnap = 1;
    document->settings.gridStep = 10 * kPixel;
    const DocumentRect gridded = rectangle->bounds;
    EXPECT_TRUE(HandleKey(*document, key::kLeft, 0));
    EXPECT_EQ(rectangle->bounds.left, gridded.left - 10 * kPixel);
}

TEST_F(ChartWindow, ADoubleClickOnADrawingToolKeepsItAfterAShape) {
    test::user::DoubleClick(ToolButton(Tool::Rectangle));
    DragIn(InView(40, 40), InView(100, 140));
    RunWindow();
    EXPECT_EQ(document->objectList.Count(), 1);
    EXPECT_EQ(document->settings.currentTool, static_cast<uint8_t>(Tool::Rectangle));
}

TEST_F(ChartWindow, AMarqueeSelectsWhatItEncloses) {
    ChartObject* inside = AddRectangle(ViewCornerRect(50, 50, 20, 20));
    ChartObject* outside = AddRectangle(ViewCornerRect(50, 200, 20, 20));
    DragIn(InView(30, 30), InView(100, 100));
    RunWindow();
    EXPECT_EQ(SelectionMembers(*document).entries, std::vector{inside});
    EXPECT_FALSE(outside->Has(ObjectFlag::Selected));
}

// A click with the command key on the graph that alone is selected selects the part under it,
// its kind with its number: here the one series' bar, which fills the middle of the plot area.
TEST_F(ChartWindow, ACommandClickOnTheSelectedGraphSelectsThePartUnderIt) {
    ChartObject& object = AddSelectedGraph({{"May"}, {"Hours"}, {100}});
    test::user::Click(Global(ObjectPixelRect(*document, object).Center()), kCommandKey);
    RunWindow();
    EXPECT_EQ(object.As<GraphContent>().graph->selectedPart,
              MakePartCode(GraphPartKind::Series, 1));
}

// The first item of the Chart menu names what it does for the selection, written as the
// menu's other items are, with an ellipsis character for the dialog it opens.
TEST_F(ChartWindow, TheChartTypeItemIsNamedAfterTheSelection) {
    AddSelectedGraph({{"May"}, {"Hours"}, {100}});
    const auto firstItem = [] {
        return toolbox::GetMenuItemText(ChartMenuHandle(kGraphMenu), 1).ToString();
    };
    EXPECT_EQ(firstItem(), "Change Chart Type\xC9");
    test::user::Click(InView(5, 5));
    RunWindow();
    EXPECT_TRUE(SelectionMembers(*document).Empty());
    EXPECT_EQ(firstItem(), "Chart Type\xC9");
}

// With nothing done yet there is nothing to redo: the dimmed first item of the Edit menu reads
// Undo, as it does once something is done.
TEST_F(ChartWindow, TheUndoItemOfAChartWithNothingDoneReadsUndo) {
    RunWindow();
    UpdateUndoItem(*document);
    EXPECT_EQ(toolbox::GetMenuItemText(ChartMenuHandle(kEditMenu), 1).ToString(), "Undo");
    EXPECT_FALSE(IsMenuItemEnabled(kEditMenu, 1));
}

// A fill colour given to a series of the graph shows on its bars, and is undone by the graph's
// own undo: the bars' middle is filled again as before.
TEST_F(ChartWindow, ASeriesFillColourShowsOnItsBarsAndIsUndone) {
    ChartObject& object = AddSelectedGraph({{"May"}, {"Hours"}, {100}});
    object.As<GraphContent>().graph->selectedPart = MakePartCode(GraphPartKind::Series, 1);
    const Point bar = Global(ObjectPixelRect(*document, object).Center());
    const Color filled = test::ScreenColor(bar);
    ASSERT_EQ(FormatMenuCommand(*document, kFillColorMenu, 5), kNoError);
    RunWindow();
    ASSERT_NE(test::ScreenColor(bar), filled) << test::SaveScreenshot("series_recoloured");
    EXPECT_EQ(EditMenuCommand(*document, 1), kNoError);
    RunWindow();
    EXPECT_EQ(test::ScreenColor(bar), filled) << test::SaveScreenshot("series_colour_undone");
}

// A double click on the graph is two presses near in time and place whose second is let go
// without a drag: only that opens the graph's editor, and the graph stays where it was. A second
// press that moves off at once is a press of its own, which drags the graph.
TEST_F(ChartWindow, TheSecondPressOpensTheGraphOnlyWhenItIsLetGoWithoutADrag) {
    test::FakeClock clock;
    const auto advance = [&clock](uint32_t ticks) {
        clock.Advance(std::chrono::microseconds(ticks * 1'000'000 / 60));
    };
    ChartObject& object = AddSelectedGraph({{"May"}, {"Hours"}, {100}});
    const uint32_t late = toolbox::GetDoubleClickTime() + 1;
    const struct {
        const char* name;
        uint32_t gap;   // ticks from the first click to the second press
        int16_t away;   // pixels from the first click to the second press, across
        int16_t moved;  // pixels the second press moves down before it is let go
        bool opens;
    } cases[] = {
        {"at once, let go", 0, 0, 0, true},
        {"at once, dragged", 0, 0, 20, false},
        {"at once, trembling within the slop", 0, 0, 3, true},
        {"at once, 5 pixels on", 0, 5, 0, false},
        {"late, let go", late, 0, 0, false},
        {"late, dragged", late, 0, 20, false},
    };
    for (const auto& [name, gap, away, moved, opens] : cases) {
        advance(2 * late);
        globals.commandOrigin = CommandOrigin::None;
        const DocumentRect before = object.bounds;
        const Point first = Global(ObjectPixelRect(*document, object).Center());
        const Point second{first.v, static_cast<int16_t>(first.h + away)};
        test::user::Click(first);
        test::user::Then([&advance, gap = gap] { advance(gap); });
        test::user::Drag({second, {static_cast<int16_t>(second.v + moved), second.h}});
        RunWindow();
        EXPECT_EQ(globals.commandOrigin == CommandOrigin::DoubleClick, opens) << name;
        const DocumentUnit dragged = opens ? 0 : moved * kPixel;
        EXPECT_EQ(object.bounds.top, before.top - dragged) << name;
        EXPECT_EQ(object.bounds.left, before.left) << name;
    }
}

// The graph is moved by a drag, resized by its top left handle and nudged with an arrow; Undo
// takes back the last of them, and Undo again redoes it.
TEST_F(ChartWindow, TheGraphIsMovedResizedAndNudgedLikeAnyObject) {
    ChartObject& graph = AddSelectedGraph({{"May", "June"}, {"Hours"}, {100, 140}});
    const DocumentRect start = graph.bounds;
    const Rect pixels = ObjectPixelRect(*document, graph);
    const Point centre = Global(pixels.Center());
    test::user::Click(centre);
    DragIn(centre, {static_cast<int16_t>(centre.v + 20), static_cast<int16_t>(centre.h + 30)});
    RunWindow();
    EXPECT_EQ(graph.bounds.left, start.left + 30 * kPixel);
    EXPECT_EQ(graph.bounds.top, start.top - 20 * kPixel);
    EXPECT_EQ(graph.bounds.Width(), start.Width());
    EXPECT_EQ(document->undoKind, static_cast<uint8_t>(ChartUndoKind::Move));

    const DocumentRect moved = graph.bounds;
    const Rect movedPixels = ObjectPixelRect(*document, graph);
    // The graph fills the view: its top left handle is the one in reach.
    const Point corner = Global(movedPixels.TopLeft());
    DragIn(corner, {static_cast<int16_t>(corner.v + 10), static_cast<int16_t>(corner.h + 40)});
    RunWindow();
    EXPECT_EQ(graph.bounds.right, moved.right);
    EXPECT_EQ(graph.bounds.bottom, moved.bottom);
    EXPECT_EQ(graph.bounds.Width(), moved.Width() - 40 * kPixel);
    EXPECT_EQ(graph.bounds.Height(), moved.Height() - 10 * kPixel);
    EXPECT_EQ(document->undoKind, static_cast<uint8_t>(ChartUndoKind::Resize));

    const DocumentRect resized = graph.bounds;
    test::user::HitKey(VirtualKey::Left);
    RunWindow();
    EXPECT_EQ(graph.bounds.left, resized.left - kPixel);
    EXPECT_EQ(graph.bounds.Width(), resized.Width());
    EXPECT_EQ(document->undoKind, static_cast<uint8_t>(ChartUndoKind::Move));

    ASSERT_EQ(UndoLastEdit(*document), kNoError);
    EXPECT_EQ(graph.bounds, resized) << "the nudge undone";
    ASSERT_EQ(UndoLastEdit(*document), kNoError);
    EXPECT_EQ(graph.bounds.left, resized.left - kPixel) << "and redone";
}

// The rulers and the drawing area show, after the rulers are turned on and after a shape is drawn
// and a handle dragged with them shown, what drawing the whole window again shows: the rulers are
// there at once, and the pointer's markers are only where the pointer is.
TEST_F(ChartWindow, TheRulersShowAtOnceAndTheDragsLeaveNoMarkerBehind) {
    const auto sameAsRedrawn = [this](const char* after) {
        // The second run sees the pointer where the first one left it, and moves the markers there.
        RunWindow();
        RunWindow();
        const RulerSettings& rulers = document->settings.rulerSettings;
        const Rect& view = document->drawRect;
        const Point topLeft = Global({rulers.topRulerRect.top, rulers.leftRulerRect.left});
        const Point bottomRight = Global(view.BottomRight());
        const Rect rulersAndView(topLeft.v, topLeft.h, bottomRight.v, bottomRight.h);
        const Image shown = test::CaptureScreen();
        toolbox::InvalidateRect(document->window->portRect);
        RunWindow();
        EXPECT_FALSE(test::ChangedSince(shown).Intersects(rulersAndView))
            << after << " " << test::SaveScreenshot(std::string("rulers_") + after);
    };
    ASSERT_EQ(RunMenuCommand(*document, kOptionMenu, static_cast<int16_t>(DisplayOption::Rulers)),
              kNoError);
    ASSERT_NE(document->settings.rulersShown[0], 0);
    sameAsRedrawn("turned_on");

    test::user::Click(ToolButton(Tool::Rectangle));
    DragIn(InView(40, 40), InView(100, 140));
    sameAsRedrawn("rectangle_drawn");
    ASSERT_EQ(document->objectList.entries.size(), 1u);
    const Rect frame = ObjectPixelRect(*document, *document->objectList.entries[0]);
    DragIn(Global(frame.BottomRight()), InView(160, 220));
    sameAsRedrawn("handle_dragged");
}

// An object that reaches past the drawing area shows the handles that fall inside it only: none is
// drawn on the scroll bars beyond its right and bottom edges, whether a click or a key drew them.
TEST_F(ChartWindow, HandlesStayOffTheScrollBars) {
    const Rect& view = document->drawRect;
    constexpr int kPast = 6;
    AddRectangle(ViewCornerRect(20, 20, view.Height() - 20 + kPast, view.Width() - 20 + kPast));
    RunWindow();
    const Image unselected = test::CaptureScreen();
    // Selected by a click, then nudged by a key: the handles are drawn again outside the click.
    test::user::Click(InView(40, 40));
    test::user::HitKey(VirtualKey::Left);
    RunWindow();
    ASSERT_FALSE(SelectionMembers(*document).Empty());
    const Region changed = test::ChangedSince(unselected);
    EXPECT_FALSE(changed.IsEmpty()) << "the handles inside the area show";
    const Point corner = Global(view.BottomRight());
    const Point origin = Global(view.TopLeft());
    const Rect right(origin.v, corner.h, corner.v + 2 * kPast, corner.h + 2 * kPast);
    const Rect below(corner.v, origin.h, corner.v + 2 * kPast, corner.h + 2 * kPast);
    EXPECT_FALSE(changed.Intersects(right) || changed.Intersects(below))
        << test::SaveScreenshot("handles_off_the_scroll_bars");
}

// The legend dragged through the graph is the document's step to undo, whose change the graph
// keeps: Undo puts the legend back and Redo moves it again.
TEST_F(ChartWindow, ALegendDraggedThroughTheGraphIsUndoneAndRedone) {
    ChartObject& object = AddSelectedGraph({{"May", "June"}, {"Ada", "Bert"}, {100, 80, 60, 90}});
    Graph& graph = *object.As<GraphContent>().graph;
    graph.selectedPart = MakePartCode(GraphPartKind::Legend, 0);
    const Rect before = graph.legend.rect;
    // The legend's rectangle is kept from the plot area's top left corner, in the graph's frame.
    const Rect drawn = ObjectPixelRect(*document, object);
    const Point legend = Global(
        {static_cast<int16_t>(drawn.top + graph.plotRect.top - graph.frame.top + before.Center().v),
         static_cast<int16_t>(drawn.left + graph.plotRect.left - graph.frame.left +
                              before.Center().h)});
    test::user::Drag({legend,
                      {static_cast<int16_t>(legend.v + 20), static_cast<int16_t>(legend.h - 30)},
                      {static_cast<int16_t>(legend.v + 40), static_cast<int16_t>(legend.h - 60)}},
                     kCommandKey);
    RunWindow();
    const Rect moved = graph.legend.rect;
    ASSERT_NE(moved, before);

    EXPECT_EQ(EditMenuCommand(*document, 1), kNoError);
    EXPECT_EQ(graph.legend.rect, before);
    EXPECT_EQ(EditMenuCommand(*document, 1), kNoError);
    EXPECT_EQ(graph.legend.rect, moved);
}

// Every command that leaves new objects selected shows their handles once, over them: a click
// elsewhere then takes the handles away by exclusive-or and leaves each frame whole. Each step
// names an edit or arrange item; the objects it starts from are selected.
TEST_F(ChartWindow, NewlySelectedObjectsShowTheirHandlesAndLeaveTheirFramesWhole) {
    constexpr int16_t kGroupItem = 8;
    constexpr int16_t kUngroupItem = 9;
    struct Step {
        int menu;
        int16_t item;
    };
    const auto edit = [](EditItem item) { return Step{kEditMenu, static_cast<int16_t>(item)}; };
    const Step cut = edit(EditItem::Cut), paste = edit(EditItem::Paste),
               clear = edit(EditItem::Clear), duplicate = edit(EditItem::Duplicate),
               undo = edit(EditItem::Undo), group{kArrangeMenu, kGroupItem},
               ungroup{kArrangeMenu, kUngroupItem};
    const struct {
        const char* name;
        bool grouped;
        std::vector<Step> steps;
    } cases[] = {
        {"paste", false, {cut, paste}},
        {"duplicate", false, {duplicate}},
        {"redo of a duplicate", false, {duplicate, undo, undo}},
        {"undo of a clear", false, {clear, undo}},
        {"group", false, {group}},
        {"ungroup", true, {ungroup}},
        {"undo of an ungroup", true, {ungroup, undo}},
        {"select all", false, {edit(EditItem::SelectAll)}},
    };
    const auto shotName = [](std::string name, const char* after) {
        std::ranges::replace(name, ' ', '_');
        return "new_selection_" + name + "_" + after;
    };
    const auto pixel = [this](int v, int h) {
        return test::ScreenColor(Global({static_cast<int16_t>(v), static_cast<int16_t>(h)}));
    };
    const Color black{0x000000};
    // A handle is a square of 5 pixels about its point: its corner lies off the frame.
    const auto handleShown = [&](const ChartObject& object) {
        const Rect frame = RectToPixels(*document, object.bounds);
        return pixel(frame.top - 2, frame.left - 2) == black;
    };
    // The frame's pen lies on the pixel rectangle's edges, bottom and right ones included.
    const auto frameWhole = [&](const ChartObject& object) {
        const Rect frame = RectToPixels(*document, object.bounds);
        for (int h = frame.left; h <= frame.right; ++h) {
            if (pixel(frame.top, h) != black || pixel(frame.bottom, h) != black) return false;
        }
        for (int v = frame.top; v <= frame.bottom; ++v) {
            if (pixel(v, frame.left) != black || pixel(v, frame.right) != black) return false;
        }
        return true;
    };
    for (const auto& [name, grouped, steps] : cases) {
        DisposeDocumentContent(*document);
        ChartObject* left = AddRectangle(ViewCornerRect(40, 40, 40, 60));
        ChartObject* right = AddRectangle(ViewCornerRect(40, 160, 40, 60));
        for (ChartObject* shape : {left, right}) {
            shape->As<RectangleContent>().pen = {ShadePaint(kFullShade), kPixel};
        }
        SetObjectSelected(*left, true);
        SetObjectSelected(*right, grouped);
        RebuildSelection(*document);
        if (grouped) {
            ASSERT_EQ(FormatMenuCommand(*document, kArrangeMenu, kGroupItem), kNoError);
        }
        InvalView(document);
        RunWindow();
        for (const Step& step : steps) {
            ASSERT_EQ(RunMenuCommand(*document, step.menu, step.item), kNoError) << name;
        }
        RunWindow();
        ASSERT_FALSE(SelectionMembers(*document).Empty()) << name;
        for (const ChartObject* object : document->objectList.entries) {
            EXPECT_EQ(handleShown(*object), object->Has(ObjectFlag::Selected))
                << name << ": object " << object->id << " "
                << test::SaveScreenshot(shotName(name, "handles"));
        }
        test::user::Click(InView(400, 600));
        RunWindow();
        ASSERT_TRUE(SelectionMembers(*document).Empty()) << name;
        std::vector<const ChartObject*> shapes;
        for (const ChartObject* object : document->objectList.entries) {
            EXPECT_FALSE(handleShown(*object)) << name << ": object " << object->id;
            if (object->kind != ChartObjectKind::Group) {
                shapes.push_back(object);
                continue;
            }
            for (const ChartObject* member : object->As<GroupContent>().members.entries) {
                shapes.push_back(member);
            }
        }
        for (const ChartObject* shape : shapes) {
            EXPECT_TRUE(frameWhole(*shape)) << name << ": object " << shape->id << " "
                                            << test::SaveScreenshot(shotName(name, "deselected"));
        }
    }
}

// The program puts its own bar back whenever the process comes to the front, as it does when the
// chart window is shown; the editor's menus take the bar again when its window is activated, so
// that they and their keys are there, and closing gives back the bar the program had.
// The Axes, Grid Lines and Titles submenus name the axes of the graph selected: the category and
// value axes of a flat graph, and the category, series and value axes of a 3D one (the texts are
// Mac Roman, whose ellipsis is 0xC9).
TEST_F(ChartWindow, TheAxisSubmenusNameTheAxesOfTheSelectedGraph) {
    const auto items = [this](int menu) {
        std::vector<std::string> names;
        MenuHandle handle = ChartMenuHandle(menu);
        for (int item = 1; item <= toolbox::CountMenuItems(handle); ++item) {
            names.push_back(toolbox::GetMenuItemText(handle, item).ToString());
        }
        return names;
    };
    const ArrayChartData arrays{{"May", "June"}, {"North", "South"}, {100, 120, 80, 90}};
    struct Case {
        int chartType;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {2, {"Categories\xC9", "Values\xC9"}},
        {100, {"Categories\xC9", "Series\xC9", "Values\xC9"}},
    };
    for (const Case& row : cases) {
        DeselectAll(*document);
        GraphFromData data = GraphDataOfArrays(arrays);
        data.chartType = row.chartType;
        ResultOr<ChartObject*> made = MakeGraphObject(*document, data);
        ASSERT_TRUE(made.Ok()) << made.code;
        ASSERT_EQ(AddGraphObject(*document, GraphPlacement::Once, made.value), kNoError);
        SetObjectSelected(*made.value, true);
        RebuildSelection(*document);
        document->menusDirty = 1;
        UpdateMenus(*document);
        for (int menu = kFirstGraphPartMenu; menu <= kLastGraphPartMenu; ++menu) {
            EXPECT_EQ(items(menu), row.expected) << row.chartType << " menu " << menu;
        }
    }
}

TEST_F(ChartWindow, TheEditorsMenusComeBackWhenTheWindowIsActivated) {
    const auto titles = [] {
        std::vector<std::string> names;
        for (MenuHandle menu : toolbox::GetMenuBarMenus())
            names.push_back(toolbox::GetMenuTitle(menu).ToString());
        return names;
    };
    const std::vector<std::string> editors = titles();
    ASSERT_GE(editors.size(), 6u);
    EXPECT_EQ(editors[1], "File");

    RemoveEditorMenuBar(*document);
    MenuHandle program = toolbox::NewMenu(300, PString255("Workshop"));
    toolbox::InsertMenu(program, kAtEndOfMenuBar);
    InstallEditorMenuBar(*document);
    toolbox::ClearMenuBar();
    toolbox::InsertMenu(program, kAtEndOfMenuBar);
    EventRecord activate{.what = EventKind::Activate, .modifiers = kActivating};
    activate.SetWindow(document->window);
    HandleChartEvent(*document, activate);
    EXPECT_EQ(titles(), editors);

    CloseChartWindow(*document);
    EXPECT_EQ(titles(), std::vector<std::string>{"Workshop"});
    toolbox::DisposeMenu(program);
}

}  // namespace
}  // namespace kz::chart
