// A chart in an area: its menu bar, its open box, printing in slices and handles in edit state.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "chart/chart_services.h"
#include "chart/document/chart_globals.h"
#include "chart/document/selection.h"
#include "chart/draw/areas.h"
#include "chart/draw/coordinates.h"
#include "chart/draw/geometry.h"
#include "chart/draw/view.h"
#include "chart/objects/objects.h"
#include "chart/objects/shapes.h"
#include "chart/package/package_host.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/traps.h"
#include "platform/toolbox/windows.h"
#include "support/desktop_fixture.h"
#include "support/drawing_samples.h"
#include "support/program_resources.h"

namespace kz::chart {
namespace {

// Document units to one screen pixel in these tests. Document v grows upward, so a top of -10 *
// kPixel lies ten pixels below the view's origin.
constexpr DocumentUnit kPixel = 1024;
// Top, left, bottom, right: an area 200 pixels high and 300 wide. The exact rectangles expected in
// the tests below are derived from these four numbers.
constexpr Rect kArea{10, 10, 210, 310};

class ChartArea : public ::testing::Test {
protected:
    // The globals are made current before the document is laid out, and frame, name and host kind
    // are set before LayoutAreaDocument reads them. Menus are numbered from 1: menu n goes into
    // globals.menus[n - 1], but its state into document.menuStates[n].
    ChartArea() {
        test::UseProgramResources();
        SetCurrentGlobals(&globals);
        for (int menu = 1; menu <= kMenuCount; ++menu) {
            globals.menus[static_cast<size_t>(menu - 1)] = toolbox::NewMenu(
                static_cast<int16_t>(menu), PString255("M" + std::to_string(menu)));
            document.menuStates[static_cast<size_t>(menu)].enableFlags = 1;
        }
        document.frameRect = kArea;
        document.name = "Sales";
        document.hostKind = HostKind::Host;
        LayoutAreaDocument(document);
        RefreshWindowRect(document);
    }
    // The body runs before the members are destroyed, so the document is destroyed while no
    // globals are current.
    ~ChartArea() override {
        for (MenuHandle menu : globals.menus) toolbox::DisposeMenu(menu);
        SetCurrentGlobals(nullptr);
    }

    // Counts exact matches in a half-open rectangle: the bottom row and right column are left out,
    // and an empty rectangle gives 0.
    int CountPixels(const Rect& rect, Color colour) const {
        int count = 0;
        for (int v = rect.top; v < rect.bottom; ++v) {
            for (int h = rect.left; h < rect.right; ++h) {
                count += world->surface.ColorAt({v, h}) == colour;
            }
        }
        return count;
    }

    // Member initialisers run before the constructor's body, so this world is already the drawing
    // port when the area is laid out. Its 240 by 330 pixels hold kArea with white paper on all
    // sides.
    std::unique_ptr<GraphicsWorld> world = test::SelectNewWorld({0, 0, 240, 330});
    ChartGlobals globals;
    ChartDocument document;
};

// Kept outside the fixture because the trap is patched with a plain function, which can carry no
// reference to a test. It outlives each test, so a test must clear it before recording.
std::vector<Rect> Invalidated;
void NoteInvalidation(const Rect& rect) {
    Invalidated.push_back(rect);
}

// New content in an area may bring other display options: the area is drawn again whole, its
// menu bar and tool row with the view, so that nothing of what it showed before stays.
TEST_F(ChartArea, NewContentDrawsTheWholeAreaAgain) {
    document.port = world.get();
    Invalidated.clear();
    {
        // The patch lives only in this block, so the checks below run with the usual trap in
        // place. While it lasts, invalidated rectangles are only noted, not passed on.
        const ScopedTrapPatch note(InvalRectTrap, NoteInvalidation);
        PackageHost().ContentReplaced(document);
    }
    // An intersection equal to the bar means that one rectangle covers it completely. Two
    // rectangles that each cover half of the bar would not pass.
    const Rect bar = AreaMenuBarRect(document);
    EXPECT_TRUE(std::ranges::any_of(Invalidated, [&](const Rect& rect) {
        return rect.Intersection(bar) == bar;
    })) << "the menu bar is drawn again";
    EXPECT_TRUE(std::ranges::any_of(Invalidated, [&](const Rect& rect) {
        return rect.Intersection(document.drawRect) == document.drawRect;
    })) << "the view is drawn again";
}

TEST_F(ChartArea, TheMenuBarAndTheOpenBoxSitAtTheTopOfTheArea) {
    // The bar starts one row below the frame's top line, 10 + 1, and spans the full width of the
    // frame. The open box is 9 pixels square, one row below the bar's top and 4 pixels from the
    // area's right edge at 310.
    EXPECT_EQ(AreaMenuBarRect(document), (Rect{11, 10, 11 + kAreaMenuBarHeight, 310}));
    EXPECT_EQ(OpenBoxRect(document), (Rect{12, 297, 21, 306}));
    // The content lies one pixel inside the frame at the left, right and bottom, and begins where
    // the menu bar ends. The grow corner is 13 pixels square and includes the frame.
    EXPECT_EQ(document.windowContentRect, (Rect{11 + kAreaMenuBarHeight, 11, 209, 309}));
    EXPECT_EQ(GrowCornerHitRect(document), (Rect{197, 297, 210, 310}));
    EXPECT_EQ(document.fileName, "Sales");
    // A new view takes the package's patterns: the first is solid, the second empty.
    EXPECT_EQ(document.settings.fillPatterns[0],
              (Pattern{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(document.settings.penPatterns[1], Pattern{});
    EXPECT_EQ(document.settings.fillPatterns[3],
              (Pattern{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}));
    // A window document without a title of its own is numbered.
    ChartDocument untitled;
    // No name is set here, so the layout makes one up. The number is 1 although the fixture has
    // already laid out its own, named document.
    untitled.inWindow = 1;
    untitled.hostKind = HostKind::Host;
    untitled.frameRect = kArea;
    LayoutAreaDocument(untitled);
    EXPECT_EQ(untitled.fileName, "Chart 1");
}

TEST_F(ChartArea, TitlesAreFoundWhereTheyWereDrawn) {
    // Drawing the bar records the left and right edge of each title in menuStripTitles, and the
    // hit test is checked against these edges. Titles must therefore be drawn before they can be
    // found.
    DrawArea(document);
    const auto& titles = document.menuStripTitles;
    for (size_t title = 1; title < titles.size(); ++title) {
        // Each title begins exactly where the one before it ends, so no gap between titles is left
        // without a menu.
        EXPECT_EQ(titles[title][0], titles[title - 1][1]);
        EXPECT_GT(titles[title][1], titles[title][0]);
    }
    // The edges count from the left of the bar, not from the port, so the bar's left is added back
    // before the hit test.
    const int bar = AreaMenuBarRect(document).left;
    const auto at = [&](int offset) {
        return MenuTitleAt(document, {15, static_cast<int16_t>(bar + offset)});
    };
    // The strip begins with chart menu 2, so the title at index n belongs to menu n + 2: index 0
    // gives 2, index 3 gives 5 and index 5 gives 7.
    EXPECT_EQ(at(titles[0][0]), 2);
    // One pixel past the left edge, because the edge itself is shared with the title before. A
    // right edge still counts as part of its title, as the last title shows; one pixel further
    // answers 0, for no menu.
    EXPECT_EQ(at(titles[3][0] + 1), 5);
    EXPECT_EQ(at(titles[5][1]), 7);
    EXPECT_EQ(at(titles[5][1] + 1), 0);
    // The box is drawn, and the frame around the area.
    EXPECT_GT(CountPixels(OpenBoxRect(document), kBlackPixel), 0);
    EXPECT_EQ(world->surface.ColorAt({kArea.top, kArea.left}), kBlackPixel);
}

TEST_F(ChartArea, ADisabledTitleIsEmbossedInWhite) {
    // The bar is cut off at the open box, so that the box's own pixels do not enter the count of
    // white ones.
    Rect bar = AreaMenuBarRect(document);
    bar.right = OpenBoxRect(document).left;
    DrawAreaMenuBar(document);
    const int whiteWhenEnabled = CountPixels(bar.Inset(1, 0), kWhitePixel);
    // This is the state of chart menu 3, whose title is the second in the strip. The enabled bar
    // has no white pixel at all, so any white counted afterwards comes from the disabled title.
    document.menuStates[3].enableFlags = 0;
    DrawAreaMenuBar(document);
    EXPECT_EQ(whiteWhenEnabled, 0);
    EXPECT_GT(CountPixels(bar.Inset(1, 0), kWhitePixel), 0);
    // The bar is drawn again when its menus change, and the box with it.
    EXPECT_GT(CountPixels(OpenBoxRect(document), kBlackPixel), 0);
}

TEST_F(ChartArea, AHighChartPrintsInSlicesOfTheAreaHeight) {
    // Only the frame is changed, without a new layout: the height of a slice follows from
    // frameRect, here 500 pixels.
    document.frameRect = {0, 0, 500, 300};
    const DocumentRect& plane = document.settings.pageBounds;
    ChartObject* rectangle = NewRectangleObject(
        document, {plane.top, plane.left, plane.top - 2000 * kPixel, plane.left + 100 * kPixel}, 0);
    ASSERT_EQ(AddObject(document, rectangle), kNoError);
    std::vector<int32_t> heights;
    // Each slice moves the print position on by 500 pixels, so 2000 leaves 1500, 1000, 500 and
    // then 0. The limit of six rounds ends the test if the height never reaches 0.
    for (int slice = 0; slice < 6; ++slice) {
        heights.push_back(RemainingPrintHeight(document));
        if (heights.back() == 0) break;
        PrintAreaSlice(document);
    }
    EXPECT_EQ(heights, (std::vector<int32_t>{2000, 1500, 1000, 500, 0}));
    EXPECT_EQ(document.printPosition, -1);
}

TEST_F(ChartArea, HandlesShowOnlyInEditStateAndGoAgain) {
    // With the view's origin at 0, 0, that document point falls on the origin pixel. The
    // rectangle's top left corner, 10 units of kPixel down and right, is then ten pixels from it,
    // which is where a handle is looked for.
    const Point origin = GetOriginPixel(document);
    SetViewOrigin(document, {0, 0});
    ChartObject* rectangle =
        NewRectangleObject(document, {-10 * kPixel, 10 * kPixel, -30 * kPixel, 40 * kPixel}, 0);
    ASSERT_EQ(AddObject(document, rectangle), kNoError);
    ChartObjectList selected;
    ASSERT_EQ(AppendObject(rectangle, selected), kNoError);
    // The selection is put together by hand from a list that is moved into the group, so the list
    // must not be used afterwards.
    document.selectionGroup = NewGroup(document, std::move(selected));
    const Point corner{static_cast<int16_t>(origin.v + 10), static_cast<int16_t>(origin.h + 10)};

    // Outside edit state the toggle draws nothing although an object is selected, so the corner
    // stays white. Entering edit state then shows the handle, and leaving takes it away.
    ToggleSelectionHandles(document);
    EXPECT_EQ(world->surface.ColorAt(corner), kWhitePixel);
    EnterEditState(document, EditState::Enter);
    EXPECT_TRUE(document.active);
    EXPECT_EQ(world->surface.ColorAt(corner), kBlackPixel);
    EnterEditState(document, EditState::Leave);
    EXPECT_FALSE(document.active);
    EXPECT_EQ(world->surface.ColorAt(corner), kWhitePixel);
}

// Two rectangles side by side and a third over the right half of both, in edit state.
class ChartAreaPointer : public ChartArea {
protected:
    // Counted from the view's origin, the rectangles span columns 10 to 40, 60 to 90 and 30 to 70.
    // The third overlaps the first in columns 30 to 40 and the second in 60 to 70, and starts five
    // rows lower. Objects added later lie in front.
    ChartAreaPointer() {
        SetViewOrigin(document, {0, 0});
        for (const DocumentRect& bounds :
             {DocumentRect{-10 * kPixel, 10 * kPixel, -30 * kPixel, 40 * kPixel},
              DocumentRect{-10 * kPixel, 60 * kPixel, -30 * kPixel, 90 * kPixel},
              DocumentRect{-15 * kPixel, 30 * kPixel, -25 * kPixel, 70 * kPixel}}) {
            ChartObject* rectangle = NewRectangleObject(document, bounds, 0);
            EXPECT_EQ(AddObject(document, rectangle), kNoError);
            objects.push_back(rectangle);
        }
        EnterEditState(document, EditState::Enter);
    }

    // A click inside the top left corner of the object, beyond the reach of its handle there.
    void ClickOn(const ChartObject* object, EventModifiers modifiers = 0) {
        // The offset of 4 must stay below 5: the second rectangle is clicked at row 14, column 64,
        // just above the third, which covers that column from row 15 on.
        const Rect rect = ObjectPixelRect(document, *object);
        ClickAt({static_cast<int16_t>(rect.top + 4), static_cast<int16_t>(rect.left + 4)},
                modifiers);
    }
    // The event goes straight to the view, without the event queue; the place is in the port's
    // local pixels.
    void ClickAt(Point where, EventModifiers modifiers = 0) {
        ViewClick(document, {.what = EventKind::MouseDown, .where = where, .modifiers = modifiers});
    }
    // Answers whether the view took the key, which is not the same as whether anything moved.
    bool Press(uint8_t character) {
        return ViewKey(document, {.what = EventKind::KeyDown, .message = character});
    }
    std::vector<ChartObject*> Selected() const { return SelectionMembers(document).entries; }

    std::vector<ChartObject*> objects;
};

TEST_F(ChartAreaPointer, AClickSelectsTheObjectInFrontAndShiftAddsOrTakesOut) {
    ClickOn(objects[0]);
    EXPECT_EQ(Selected(), std::vector{objects[0]});
    // Where the third lies over the first, the third is hit.
    ClickAt({static_cast<int16_t>(ObjectPixelRect(document, *objects[2]).top + 1),
             static_cast<int16_t>(ObjectPixelRect(document, *objects[0]).right - 2)});
    // The point is at row 16, column 38, inside both rectangles. A click without shift replaces
    // the selection, so the first is no longer selected.
    EXPECT_EQ(Selected(), std::vector{objects[2]});
    ClickOn(objects[1], kShiftKey);
    // The third was selected first but comes last: members are listed in the order of the objects,
    // not of the clicks.
    EXPECT_EQ(Selected(), (std::vector{objects[1], objects[2]}));
    ClickOn(objects[2], kShiftKey);
    EXPECT_EQ(Selected(), std::vector{objects[1]});
    EXPECT_NE(document.selectionChanged[0], 0);
    // Bare paper selects nothing.
    const Rect first = ObjectPixelRect(document, *objects[0]);
    ClickAt({static_cast<int16_t>(first.bottom + 20), first.left});
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(document.writeBackPending, 0) << "selecting changes nothing to save";
}

TEST_F(ChartAreaPointer, ArrowKeysMoveTheSelectionByAPointWhileItMeetsThePage) {
    EXPECT_TRUE(Press(0x1D)) << "an arrow without a selection is taken all the same";
    ClickOn(objects[0]);
    const DocumentRect before = ObjectBounds(*objects[0]);
    const struct {
        uint8_t key;
        DocumentUnit h, v;
    } steps[] = {{0x1D, kPixel, 0}, {0x1C, -kPixel, 0}, {0x1E, 0, kPixel}, {0x1F, 0, -kPixel}};
    // Document v grows upward, so the up arrow 0x1E adds to top and the down arrow 0x1F subtracts.
    // The four steps cancel out, and the object ends where it began.
    for (const auto& [key, h, v] : steps) {
        const DocumentRect from = ObjectBounds(*objects[0]);
        ASSERT_TRUE(Press(key));
        const DocumentRect to = ObjectBounds(*objects[0]);
        EXPECT_EQ(to.left, from.left + h) << int(key);
        EXPECT_EQ(to.top, from.top + v) << int(key);
    }
    EXPECT_EQ(ObjectBounds(*objects[0]), before);
    EXPECT_TRUE(objects[0]->Has(ObjectFlag::Changed));
    EXPECT_FALSE(objects[1]->Has(ObjectFlag::Changed));
    // Four moves leave this at 1, and only the object that moved is marked as changed.
    EXPECT_EQ(document.writeBackPending, 1);
    EXPECT_EQ(document.lastAction, static_cast<uint16_t>(DocumentAction::Moved));
    EXPECT_FALSE(Press('a'));

    // A rectangle whose right edge is the page's left edge goes no further left.
    const DocumentRect& page = document.settings.pageBounds;
    // This rectangle lies wholly left of the page and only touches it, which still counts as
    // meeting it. One more step left would part them, so that key is taken but moves nothing,
    // while a step right works as usual.
    ChartObject* edge = NewRectangleObject(
        document, {page.top, page.left - 10 * kPixel, page.top - 10 * kPixel, page.left}, 0);
    ASSERT_EQ(AddObject(document, edge), kNoError);
    DeselectAll(document);
    // The object is marked first, and the selection is then rebuilt from the marks, after
    // DeselectAll has removed the earlier one.
    SetObjectSelected(*edge, true);
    RebuildSelection(document);
    const DocumentRect atEdge = ObjectBounds(*edge);
    EXPECT_TRUE(Press(0x1C));
    EXPECT_EQ(ObjectBounds(*edge), atEdge);
    EXPECT_TRUE(Press(0x1D));
    EXPECT_EQ(ObjectBounds(*edge).left, atEdge.left + kPixel);
}

TEST_F(ChartArea, InvalidationCanBeSuppressedAndPutBack) {
    // Suppressing puts another routine in place of the trap, so comparing what is installed shows
    // both the change and the return. The saved value has to be handed back to undo it.
    const auto before = InvalRectTrap.Installed();
    const SavedInvalidation saved = SuppressInvalidation();
    EXPECT_NE(InvalRectTrap.Installed(), before);
    RestoreInvalidation(saved);
    EXPECT_EQ(InvalRectTrap.Installed(), before);
}

// The area's menu bar in a window of the desktop, tracked as the user plays the script.
class ChartAreaMenus : public test::DesktopTest {
protected:
    // The window's port must be current before the document takes it over. DrawArea comes last
    // because it needs the finished layout and records the title edges by which the menus are
    // found.
    ChartAreaMenus() {
        test::UseProgramResources();
        SetCurrentGlobals(&globals);
        for (int menu = 1; menu <= kMenuCount; ++menu) {
            MenuHandle handle = toolbox::NewMenu(static_cast<int16_t>(menu),
                                                 PString255("M" + std::to_string(menu)));
            // Semicolons separate the items, so each menu has three and a pick of item 2 means
            // "Two".
            toolbox::AppendMenu(handle, "One;Two;Three");
            globals.menus[static_cast<size_t>(menu - 1)] = handle;
            document.menuStates[static_cast<size_t>(menu)].enableFlags = 1;
        }
        toolbox::SetPort(OpenWindow({100, 100, 400, 500}));
        RunEventLoop();
        document.frameRect = kArea;
        document.name = "Sales";
        document.hostKind = HostKind::Host;
        document.port = toolbox::GetPort();
        LayoutAreaDocument(document);
        RefreshWindowRect(document);
        DrawArea(document);
    }
    ~ChartAreaMenus() override {
        for (MenuHandle menu : globals.menus) toolbox::DisposeMenu(menu);
        SetCurrentGlobals(nullptr);
    }
    // The middle of the title of chart menu 3, in global pixels.
    Point TitleOfMenu3() const {
        const Rect bar = AreaMenuBarRect(document);
        // Index 1 is menu 3, as the strip begins with menu 2. The conversion to global pixels uses
        // the current port, which has to be the window's.
        const auto& edges = document.menuStripTitles[1];
        return toolbox::LocalToGlobal({static_cast<int16_t>((bar.top + bar.bottom) / 2),
                                       static_cast<int16_t>(bar.left + (edges[0] + edges[1]) / 2)});
    }

    ChartGlobals globals;
    ChartDocument document;
};

// A click on a title opens its menu, which stays open for the next click to choose from, as the
// program's own menus do, also when the button is up before the press reaches the area ("late");
// a press dragged onto an item chooses it as well, and a click outside the menu closes it.
TEST_F(ChartAreaMenus, AMenuOpenedByAClickStaysOpenForTheNextClick) {
    const Point title = TitleOfMenu3();
    // Forty pixels below the middle of the title lies the second item of the open menu, hence the
    // expected pick of menu 3, item 2.
    const Point secondItem{static_cast<int16_t>(title.v + 40), static_cast<int16_t>(title.h)};
    const struct {
        const char* name;
        std::function<void()> script;
        MenuPick pick;
        bool late = false;
    } cases[] = {
        {"two clicks", [&] { test::user::Click(title), test::user::Click(secondItem); }, {3, 2}},
        {"drag",
         [&] {
             test::user::Drag({title, secondItem});
         },
         {3, 2}},
        {"late", [&] { test::user::Click(title), test::user::Click(secondItem); }, {3, 2}, true},
        {"late, then outside",
         [&] {
             // This point is inside the window, which is 300 by 400 pixels, but beyond the area,
             // which ends at 210, 310. The menu closes and the pick stays empty.
             test::user::Click(title), test::user::Click(toolbox::LocalToGlobal({280, 380}));
         },
         {},
         true},
    };
    for (const auto& [name, script, pick, late] : cases) {
        script();
        const EventRecord press = NextEvent(kMouseDownMask);
        ASSERT_EQ(press.what, EventKind::MouseDown) << name;
        if (late) {
            // Waits until the button reads as up, so that tracking starts after the release. The
            // limit of 1000 looks keeps a script that never lets go from hanging the test.
            for (int look = 0; look < 1000 && toolbox::IsButtonDown(); ++look) {
            }
        }
        const MenuPick chosen = TrackAreaMenuBar(document);
        EXPECT_EQ(chosen.menu, pick.menu) << name;
        EXPECT_EQ(chosen.item, pick.item) << name;
        // Lets the events left over from this case run out, so that the next case does not take
        // one of them for its own press.
        RunEventLoop();
    }
}

}  // namespace
}  // namespace kz::chart
