// The editor's rules that need no user: click counting, menu dispatch and codes, command keys,
// hit tests, the 45-degree and grid constraints, the rulers' ticks, and how long the chart
// window's loop sleeps.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "chart/chart_results.h"
#include "chart/document/chart_globals.h"
#include "chart/document/documents.h"
#include "chart/document/menu_state.h"
#include "chart/document/selection.h"
#include "chart/draw/coordinates.h"
#include "chart/draw/geometry.h"
#include "chart/draw/view.h"
#include "chart/editor/chart_window.h"
#include "chart/editor/editor_menus.h"
#include "chart/editor/hit_tests.h"
#include "chart/editor/mouse_tracking.h"
#include "chart/editor/palette_menus.h"
#include "chart/editor/rulers.h"
#include "chart/objects/objects.h"
#include "chart/objects/shapes.h"
#include "platform/toolbox/drawing/offscreen.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/menus.h"
#include "support/drawing_samples.h"
#include "support/program_resources.h"

namespace kz::chart {
namespace {

// Calls the editor's functions directly, without running an event loop, on one offscreen document
// that draws into a small graphics world. The fixture starts the editor over its own globals and
// fixes the view, then a test changes the document or the globals, calls a function and reads its
// answer, the document or the globals. Click counts, menus and the command's origin live in the
// globals, while objects, undo kind and modified flag live in the document, so calls within a test
// build on each other and their order matters. Document v grows upward, so lower rows have
// negative v.
constexpr DocumentUnit kPixel = kUnitsPerPoint;

class EditorRules : public ::testing::Test {
protected:
    EditorRules() {
        test::UseProgramResources();
        globals.interfaceVersion = kOldestEngineVersion;
        SetCurrentGlobals(&globals);
        EXPECT_EQ(StartEditor(globals, INT32_MAX), kNoError);
        document = NewOffscreenDocument(globals).value;
        document->port = world.get();
        document->hostKind = HostKind::Host;
        document->frameRect = {0, 0, 400, 600};
        NewDocumentView(*document, ContentFromArea(*document));
        // With both origins at zero and the zoom untouched, pixel (v, h) is document point (-v, h)
        // in units of kPixel: pixel (20, 67) is {-20 * kPixel, 67 * kPixel}. The pixel numbers in
        // the hit tests rest on this.
        SetViewOrigin(*document, {0, 0});
        SetOriginPixel(*document, {0, 0});
    }
    ~EditorRules() override {
        StopEditor(globals);
        SetCurrentGlobals(nullptr);
    }

    // Bounds run top, left, bottom, right, with bottom below top and so the smaller number. An
    // object added later lies in front of the earlier ones.
    ChartObject* AddRectangle(const DocumentRect& bounds) {
        ChartObject* rectangle = NewRectangleObject(*document, bounds, 0);
        EXPECT_EQ(AddObject(*document, rectangle), kNoError);
        return rectangle;
    }
    ChartObject* At(int v, int h) {
        return FindObjectAt(*document, {static_cast<int16_t>(v), static_cast<int16_t>(h)},
                            document->objectList);
    }

    // Made before the constructor's body, which takes its pointer as the document's port, and
    // destroyed after the globals because members go in reverse order. The port therefore outlives
    // StopEditor.
    std::unique_ptr<GraphicsWorld> world = test::SelectNewWorld({0, 0, 400, 600});
    ChartGlobals globals;
    ChartDocument* document = nullptr;
};

TEST_F(EditorRules, QuickClicksCountSingleDoubleTripleAndAgain) {
    // Half the limit, so clicks one step apart are always soon enough. The last row comes a step
    // plus the whole limit after the one before it, which is too late.
    const uint32_t quick = toolbox::GetDoubleClickTime() / 2;
    const struct {
        uint32_t when;
        Point where;
        bool doubleClick, tripleClick;
    } clicks[] = {
        {1000, {50, 50}, false, false},
        {1000 + quick, {50, 50}, true, false},
        {1000 + 2 * quick, {52, 49}, false, true},
        {1000 + 3 * quick, {50, 50}, false, false},
        {1000 + 4 * quick, {50, 50}, true, false},
        // Five pixels away is a new click, however soon.
        {1000 + 5 * quick, {50, 55}, false, false},
        // And a slow one at the same place too.
        {1000 + 6 * quick + toolbox::GetDoubleClickTime(), {50, 55}, false, false},
    };
    int at = 0;
    for (const auto& [when, where, doubleClick, tripleClick] : clicks) {
        // The count carries over from row to row through the globals, so the rows must run in this
        // order. The third click, 2 and 1 pixels away from the second, still counts as the same
        // place, and the fourth starts again at a single click.
        CountClicks(*document, when, where);
        EXPECT_EQ(globals.doubleClick != 0, doubleClick) << at;
        EXPECT_EQ(globals.tripleClick != 0, tripleClick) << at;
        ++at;
    }
}

TEST_F(EditorRules, AMenuCommandAnswersItsHandlersFailureAndAMenuOutsideTheRangeIsRefused) {
    EXPECT_EQ(RunMenuCommand(*document, 0, 1), kNoSuchMenu);
    EXPECT_EQ(RunMenuCommand(*document, 26, 1), kNoSuchMenu);
    // A new chart from the chart menu runs the new-chart dialog: where its form cannot open,
    // nothing is made, as when it is cancelled.
    EXPECT_EQ(RunMenuCommand(*document, kGraphMenu, 1), kCancelled);
    EXPECT_TRUE(document->objectList.entries.empty());
    // The view menu's fifth item shows the rulers.
    ASSERT_EQ(RunMenuCommand(*document, kOptionMenu, 5), kNoError);
    EXPECT_EQ(document->settings.rulersShown, (std::array<uint8_t, 2>{1, 1}));
}

TEST_F(EditorRules, AMenuMethodTakesTheUsersChoicesButNotTheLanguages) {
    // A menu method takes the place of the item's own handler, so the rulers staying hidden shows
    // that the handler did not run.
    document->menuMethod = "NoSuchMethod";
    globals.commandOrigin = CommandOrigin::MenuWithMouse;
    ASSERT_EQ(RunMenuCommand(*document, kOptionMenu, 5), kNoError);
    EXPECT_EQ(document->settings.rulersShown, (std::array<uint8_t, 2>{0, 0}));
    // The same item now runs its own handler although the method is still set: the origin of the
    // command decides, not the document alone.
    globals.commandOrigin = CommandOrigin::Language;
    ASSERT_EQ(RunMenuCommand(*document, kOptionMenu, 5), kNoError);
    EXPECT_EQ(document->settings.rulersShown, (std::array<uint8_t, 2>{1, 1}));
}

TEST_F(EditorRules, MenuMethodsReceiveTheTablesCodesAndModifiers) {
    // Menus 3, 13 and 25 give (menu - 1) * 1000 + item, so menu 3, item 4 is 2 * 1000 + 4 = 2004.
    // Menus 2 and 5 look their items up, which is why item 3 of menu 2 is 1013 and not 1003. Their
    // items without a code of their own give a number below 1000, such as 9, 10 or 0.
    const struct {
        int menu;
        int16_t item;
        int32_t code;
    } cases[] = {
        {1, 1, 50001}, {2, 1, 1001}, {2, 3, 1013},   {2, 6, 1015},   {2, 14, 1012}, {2, 9, 9},
        {5, 1, 4001},  {5, 8, 4017}, {5, 11, 4014},  {5, 6, 0},      {5, 2, 4003},  {5, 7, 4009},
        {5, 10, 10},   {3, 4, 2004}, {13, 2, 12002}, {25, 9, 24009},
    };
    for (const auto& [menu, item, code] : cases) {
        EXPECT_EQ(MenuChoiceCode(*document, menu, item), code) << menu << " " << item;
    }
    // Every code of its own that an item of the file or chart menu hands to a menu method names
    // that item again when a method gives it back.
    for (const int menu : {2, 5}) {
        for (int16_t item = 1; item <= 20; ++item) {
            const int32_t code = MenuChoiceCode(*document, menu, item);
            // Numbers below 1000 carry no menu, so they cannot be turned back into one.
            if (code < 1000) continue;
            int16_t backMenu = 0;
            int16_t backItem = 0;
            ASSERT_TRUE(MenuItemOfTableCode(code, backMenu, backItem)) << code;
            EXPECT_EQ(backMenu, menu) << code;
            EXPECT_EQ(backItem, item) << code;
        }
    }
    // Both start at 7 so that a write by the refused call would show. 2004 is refused because menu
    // 3's codes are computed and not in the table; 7 * 100 + 7 = 707 checks both variables at
    // once.
    int16_t menu = 7;
    int16_t item = 7;
    EXPECT_FALSE(MenuItemOfTableCode(2004, menu, item));
    EXPECT_EQ(menu * 100 + item, 707) << "left as they were";
    // Each key has a bit of its own: 5 is 1 + 4 and 10 is 2 + 8, so the two pairs share no bit.
    EXPECT_EQ(ModifierWord(kCommandKey | kOptionKey), 5);
    EXPECT_EQ(ModifierWord(kShiftKey | kControlKey), 10);
}

TEST_F(EditorRules, ACommandKeyIsFoundInEitherCaseAndADisabledItemIsNotGiven) {
    const MenuKeyMatch copy = FindMenuKey(*document, 'c');
    EXPECT_TRUE(copy.found);
    EXPECT_EQ(copy.menu, kEditMenu);
    EXPECT_EQ(copy.item, 4);
    // Menus are numbered from 1 but stored from index 0, hence the - 1.
    toolbox::DisableMenuItem(globals.menus[kEditMenu - 1], 4);
    const MenuKeyMatch disabled = FindMenuKey(*document, 'C');
    // Found with menu 0 means that the key belongs to an item which cannot be chosen now. This
    // differs from a key that no item has, for which found is false.
    EXPECT_TRUE(disabled.found);
    EXPECT_EQ(disabled.menu, 0);
    EXPECT_FALSE(FindMenuKey(*document, '#').found);
}

TEST_F(EditorRules, TheObjectInFrontIsFoundAndOnlyNearItsBounds) {
    // In pixels the back one covers rows 10 to 50 and columns 10 to 60, the front one rows 30 to
    // 70 and columns 40 to 90. Point (40, 50) is in both, and (20, 67) is in neither.
    ChartObject* back = AddRectangle({-10 * kPixel, 10 * kPixel, -50 * kPixel, 60 * kPixel});
    ChartObject* front = AddRectangle({-30 * kPixel, 40 * kPixel, -70 * kPixel, 90 * kPixel});
    EXPECT_EQ(At(20, 20), back);
    EXPECT_EQ(At(40, 50), front) << "where both lie, the later one";
    EXPECT_EQ(At(20, 67), nullptr) << "7 pixels right of the back one and above the front one";
    // A hidden object is passed over, so the search goes on to the one behind it.
    front->Set(ObjectFlag::Hidden, true);
    EXPECT_EQ(At(40, 50), back);
}

// A square turned by 45 degrees covers a diamond: the corners of its box are empty. A shape is
// found where its outline, drawn into the probe, passes; a box kind where its turned box is filled.
TEST_F(EditorRules, ATurnedShapeIsHitWhereItLiesNotInItsBoxesCorners) {
    const DocumentRect bounds{-100 * kPixel, 100 * kPixel, -200 * kPixel, 200 * kPixel};
    ChartObject* square = AddRectangle(bounds);
    auto& shape = square->As<RectangleContent>();
    shape.pen = {ShadePaint(kFullShade), kPixel};
    // The empty shade is white paint, not the absence of paint, so the square's middle is still
    // hit below.
    shape.fill = ShadePaint(kEmptyShade);
    ChartObject* text = NewObject(*document, ChartObjectKind::Text);
    text->bounds = bounds;
    for (ChartObject* turned : {square, text}) {
        SCOPED_TRACE(turned == square ? "rectangle" : "text");
        // Alone in the list, so that no other object can answer for the one under test.
        document->objectList.entries = {turned};
        turned->angle = 45;
        // Read after the angle is set, so this is the box around the diamond: its sides are about
        // 100 * 1.41 = 141 pixels, not 100.
        const Rect box = ObjectPixelRect(*document, *turned);
        EXPECT_EQ(At(box.top + 5, box.left + 5), nullptr) << "a corner of the turned box";
        EXPECT_EQ(At(box.bottom - 5, box.right - 5), nullptr) << "the opposite corner";
        const int middle = (box.left + box.right) / 2;
        EXPECT_EQ(At((box.top + box.bottom) / 2, middle), turned) << "its middle";
        // Only the probe's first pixel counts: the diamond is 7 pixels wide here, and the
        // probe's last pixels lie outside it.
        EXPECT_EQ(At(box.top + 3, middle), turned) << "near the diamond's top corner";
        EXPECT_EQ(At(box.top + 3, middle - 8), nullptr) << "left of the top corner";
    }
    // The list is emptied before the objects are disposed of, so the document keeps no pointer to
    // either. The loop replaced the entries by hand, and the text never went through AddObject.
    document->objectList.entries.clear();
    DisposeObject(square);
    DisposeObject(text);
}

// A slanting line in front of a box: only the line's own path takes the click, so that what lies
// elsewhere under the line's box can still be chosen.
TEST_F(EditorRules, ALineIsHitAlongItselfNotAcrossItsBox) {
    // The box covers rows and columns 150 to 190, and the line runs from pixel (100, 100) to (300,
    // 300), where row equals column. Point (160, 180) is 20 columns off the line but inside the
    // box; (280, 120) is outside the box as well.
    ChartObject* box = AddRectangle({-150 * kPixel, 150 * kPixel, -190 * kPixel, 190 * kPixel});
    ChartObject* line =
        NewLine(*document, {-100 * kPixel, 100 * kPixel}, {-300 * kPixel, 300 * kPixel});
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(AddObject(*document, line), kNoError);
    const struct {
        int v, h;
        ChartObject* expected;
        const char* where;
    } cases[] = {
        {200, 200, line, "on the line"},
        {202, 200, line, "two pixels off it"},
        {100, 100, line, "its first end"},
        {160, 180, box, "the box, inside the line's box but away from the line"},
        {280, 120, nullptr, "the line's box far from the line, nothing under it"},
    };
    for (const auto& [v, h, expected, where] : cases) EXPECT_EQ(At(v, h), expected) << where;
}

TEST_F(EditorRules, AHandleIsHitWithinTwoPixelsAndTheHighestNumberWinsOnATinyObject) {
    ChartObject* rectangle =
        AddRectangle({-100 * kPixel, 100 * kPixel, -160 * kPixel, 200 * kPixel});
    SetObjectSelected(*rectangle, true);
    // Every change of an object's selected state in these tests is followed by this call, before
    // the next key or handle search.
    RebuildSelection(*document);
    const auto hit = [&](int v, int h) {
        return FindHandleAt(*document, {static_cast<int16_t>(v), static_cast<int16_t>(h)},
                            document->objectList, kBoundsHitMode);
    };
    const HandleHit corner = hit(162, 202);
    EXPECT_EQ(corner.hitKind, HitKind::BoundsHandle);
    EXPECT_EQ(corner.hEdges, kRightEdge);
    EXPECT_EQ(corner.vEdges, kBottomEdge);
    // The answer holds the handle's own place in document units, not the pointer's: the corner at
    // pixel (160, 200), though the click was at (162, 202).
    EXPECT_EQ(corner.handleV, -160 * kPixel);
    EXPECT_EQ(corner.handleH, 200 * kPixel);
    EXPECT_EQ(hit(163, 200).hitKind, HitKind::None);
    // The left centre handle lies at row (100 + 160) / 2 = 130, column 100, one pixel from the
    // click. A handle in the middle of a side names just one edge.
    const HandleHit side = hit(130, 99);
    EXPECT_EQ(side.hEdges, kLeftEdge);
    EXPECT_EQ(side.vEdges, kNoEdge);

    // Two pixels square: all eight handles lie within reach, and the last tested, 0, is not it.
    rectangle->bounds = {-100 * kPixel, 100 * kPixel, -102 * kPixel, 102 * kPixel};
    // The handles lie on rows and columns 100, 101 and 102, so none is more than one pixel from
    // the click. The order of testing alone decides.
    const HandleHit tiny = hit(101, 101);
    EXPECT_EQ(tiny.hEdges, kLeftEdge);
    EXPECT_EQ(tiny.vEdges, kNoEdge) << "handle 7, the left centre";
}

TEST_F(EditorRules, ATurnedTextIsNotFoundByTheTextTool) {
    ChartObject* text = NewObject(*document, ChartObjectKind::Text);
    text->bounds = {-10 * kPixel, 10 * kPixel, -40 * kPixel, 100 * kPixel};
    ASSERT_EQ(AddObject(*document, text), kNoError);
    // These points are in document units, unlike the pixels of the other hit tests. The text
    // covers rows 10 to 40, so the second point, at row 5, is 5 pixels above it and still near
    // enough.
    const DocumentPoint inside{-20 * kPixel, 50 * kPixel};
    const DocumentPoint nearby{-5 * kPixel, 50 * kPixel};
    EXPECT_EQ(FindTextObjectAt(*document, inside, nullptr, document->objectList), text);
    EXPECT_EQ(FindTextObjectAt(*document, nearby, nullptr, document->objectList), text);
    text->angle = 30;
    EXPECT_EQ(FindTextObjectAt(*document, inside, nullptr, document->objectList), nullptr);
}

TEST_F(EditorRules, ShiftKeepsLinesOnTheAxesOrTheDiagonal) {
    const DocumentPoint anchor{0, 0};
    // Points are v, then h. The tangents of 30 and 40 degrees are about 0.577 and 0.839, so the
    // border between axis and diagonal lies between those angles. On the diagonal the shorter
    // distance grows to the longer one and keeps its sign.
    const struct {
        DocumentPoint pointer;
        DocumentPoint expected;
    } cases[] = {
        {{577, 1000}, {0, 1000}},     // 30 degrees: horizontal
        {{839, 1000}, {1000, 1000}},  // 40 degrees: the diagonal
        {{-1000, -839}, {-1000, -1000}},
        {{1000, 100}, {1000, 0}},  // nearly vertical
    };
    for (const auto& [pointer, expected] : cases) {
        DocumentPoint point = pointer;
        ConstrainTo45(anchor, point);
        EXPECT_EQ(point, expected) << pointer.v << " " << pointer.h;
    }
}

TEST_F(EditorRules, TheGridRoundsDistancesFromTheAnchorWithHalvesTowardTheAnchor) {
    document->settings.gridSnap = 1;
    document->settings.gridStep = 10 * kPixel;
    // The anchor is off any multiple of 10 pixels, so a grid counted from the page's origin would
    // give other answers. A distance of 37 from column 7 is column 44, which snaps to 7 + 40 = 47.
    const DocumentPoint anchor{3 * kPixel, 7 * kPixel};
    const struct {
        DocumentUnit distance, snapped;
    } cases[] = {{37, 40}, {35, 30}, {-35, -30}, {-36, -40}, {4, 0}};
    for (const auto& [distance, snapped] : cases) {
        DocumentPoint point{anchor.v + distance * kPixel, anchor.h + distance * kPixel};
        SnapRelative(*document, anchor, point);
        EXPECT_EQ(point.h, anchor.h + snapped * kPixel) << distance;
        EXPECT_EQ(point.v, anchor.v + snapped * kPixel) << distance;
    }
}

TEST_F(EditorRules, ADivisionsMinorTicksHalveWhileTheCountIsEven) {
    const auto ticks = [](int subdivisions) {
        std::vector<std::pair<int, int>> found;
        for (const RulerTick& tick : MinorTicks(0, 80, subdivisions)) {
            found.emplace_back(tick.position, tick.length);
        }
        // The ticks need not come from left to right, because the middle one belongs to an earlier
        // halving than its neighbours.
        std::ranges::sort(found);
        return found;
    };
    // Four parts halve at 40 with the longest tick, then each half halves at 20 and 60 with a
    // shorter one.
    EXPECT_EQ(ticks(4), (std::vector<std::pair<int, int>>{{20, 5}, {40, 8}, {60, 5}}));
    // An odd count is not halved. The step is 80 / 3 cut to 26 whole pixels, so the second tick is
    // at 2 * 26 = 52, not 53.
    EXPECT_EQ(ticks(3), (std::vector<std::pair<int, int>>{{26, 2}, {52, 2}}));
    EXPECT_TRUE(ticks(1).empty());
    EXPECT_TRUE(MinorTicks(0, 4, 4).empty()) << "closer than 3 pixels";
}

TEST_F(EditorRules, AShortDivisionIsDoubledUntilItIsTwentyFourPixelsLong) {
    document->settings.rulerSettings.tickSpacing = 16 * kPixel;
    document->settings.rulerSettings.labelStep = 16;
    // At a quarter of full size 16 pixels shrink to 4, and doubling gives 8, 16 and then 32, the
    // first that reaches 24. Three doublings turn both the length and the label step from 16 into
    // 128.
    SetZoomValue(*document, kFixedOne / 4);
    const RulerDivision division = ScaledDivision(*document);
    EXPECT_EQ(division.length, 128 * kPixel);
    EXPECT_EQ(division.labelStep, 128);
}

TEST_F(EditorRules, TheWindowsLoopSleepsUntilAnEventUnlessARulerOrACaretNeedsIt) {
    EXPECT_GT(SleepTime(*document), 60u * 60u) << "nothing to do: it waits for the user";
    // One ruler is enough to keep the loop awake.
    document->settings.rulersShown = {0, 1};
    EXPECT_EQ(SleepTime(*document), 1u) << "the markers follow the pointer, a tick at a time";
    // The ruler is still shown, but in the background it no longer shortens the sleep.
    document->inBackground = 1;
    EXPECT_GT(SleepTime(*document), 60u * 60u);
}

TEST_F(EditorRules, AnArrowKeyStopsShortOfLeavingThePage) {
    // The rectangle starts just outside the page, with its right edge on the page's left edge.
    const DocumentRect& page = document->settings.pageBounds;
    ChartObject* rectangle =
        AddRectangle({page.top, page.left - 20 * kPixel, page.top - 20 * kPixel, page.left});
    SetObjectSelected(*rectangle, true);
    RebuildSelection(*document);
    EXPECT_TRUE(HandleKey(*document, key::kRight, 0));
    EXPECT_EQ(rectangle->bounds.left, page.left - 19 * kPixel);
    EXPECT_EQ(document->undoKind, static_cast<uint8_t>(ChartUndoKind::Move));
    // Touching the page's edge from outside it still meets the page; one more step does not.
    EXPECT_TRUE(HandleKey(*document, key::kLeft, 0));
    EXPECT_TRUE(HandleKey(*document, key::kLeft, 0));
    // This is page.left: the first left arrow took back the step to the right, and the second
    // moved nothing, though the key still counts as handled.
    EXPECT_EQ(rectangle->bounds.right, page.left - kPixel + kPixel);
}

TEST_F(EditorRules, BackspaceClearsTheSelectionAndWithNothingSelectedChangesNothing) {
    ChartObject* rectangle = AddRectangle({0, 0, 20 * kPixel, 20 * kPixel});
    SetObjectSelected(*rectangle, true);
    RebuildSelection(*document);
    EXPECT_TRUE(HandleKey(*document, key::kRight, 0));
    // Cleared after the move, so that a later 1 can come only from the backspace that removes the
    // rectangle.
    document->modified = 0;
    SetObjectSelected(*rectangle, false);
    RebuildSelection(*document);
    // Nothing selected: the move stays the step to undo and the document is not modified.
    EXPECT_TRUE(HandleKey(*document, key::kBackspace, 0));
    EXPECT_EQ(document->modified, 0);
    EXPECT_EQ(document->undoKind, static_cast<uint8_t>(ChartUndoKind::Move));
    EXPECT_EQ(document->objectList.entries.size(), 1u);
    SetObjectSelected(*rectangle, true);
    RebuildSelection(*document);
    EXPECT_TRUE(HandleKey(*document, key::kBackspace, 0));
    EXPECT_EQ(document->modified, 1);
    EXPECT_EQ(document->undoKind, static_cast<uint8_t>(ChartUndoKind::Clear));
    EXPECT_TRUE(document->objectList.entries.empty());
}

TEST_F(EditorRules, APalettesItemIsTheCellUnderThePointerClampedToTheGrid) {
    const Rect menu{100, 200, 100 + kPatternPaletteHeight, 200 + kPatternPaletteWidth};
    const struct {
        Point point;
        int16_t item;
    } patterns[] = {
        {{101, 201}, 1},  // above and left of the first swatch: the first row and column
        {{106 + 19, 206 + 34}, 8},
        {{221, 411}, 36},  // below and right of the grid: the last
        {{99, 250}, 0},    // outside the menu
    };
    for (const auto& [point, item] : patterns) {
        EXPECT_EQ(PatternItemAt(menu, point), item) << point.v << " " << point.h;
    }
    const ColourGrid sixteen = ColourGridFor(16);
    // Sixteen colours stand in 2 columns and 8 rows of cells 30 wide and 15 high, with gaps of 4
    // between them and margins of 6: 4 + 60 + 12 = 76 wide and 28 + 120 + 12 = 160 high.
    EXPECT_EQ(ColourPaletteSize(sixteen).width, 4 * 1 + 2 * 30 + 2 * 6);
    EXPECT_EQ(ColourPaletteSize(sixteen).height, 4 * 7 + 8 * 15 + 2 * 6);
    // A zero width is the sign that a colour count has no palette.
    EXPECT_EQ(ColourPaletteSize(ColourGridFor(64)).width, 0) << "no palette for 64 colours";
    const ColourGrid full = ColourGridFor(256);
    const PaletteSize size = ColourPaletteSize(full);
    const Rect colours{0, 0, size.height, size.width};
    EXPECT_EQ(ColourItemAt(full, 256, colours, {1, 1}), 1);
    // In rows of sixteen, item 18 is the second cell of the second row: 16 + 2.
    EXPECT_EQ(ColourItemAt(full, 256, colours, {4 + 10, 4 + 10}), 18);
    EXPECT_EQ(
        ColourItemAt(full, 256, colours,
                     {static_cast<int16_t>(size.height - 1), static_cast<int16_t>(size.width - 1)}),
        256);
}

TEST_F(EditorRules, APatternPalettesItemsAreNoPaintWhiteBlackAndTheDocumentsPatterns) {
    const PatternTable& patterns = document->settings.fillPatterns;
    EXPECT_EQ(PaintFromPaletteItem(1, patterns).paintKind, PaintKind::None);
    EXPECT_EQ(PaintFromPaletteItem(2, patterns), ShadePaint(kEmptyShade));
    EXPECT_EQ(PaintFromPaletteItem(3, patterns), ShadePaint(kFullShade));
    // The first three items are fixed, so item n from 4 on is patterns[n - 4], and item 8 is the
    // fifth pattern, at index 4.
    const ChartPaint fifth = PaintFromPaletteItem(8, patterns);
    EXPECT_EQ(fifth.paintKind, PaintKind::Pattern);
    EXPECT_EQ(fifth.pattern, patterns[4]);
}

}  // namespace
}  // namespace kz::chart
