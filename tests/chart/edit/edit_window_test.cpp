// Editing in the chart's own window with a scripted user: two shapes selected, grouped and sent to
// the back with the menus' keys, a text made with the text tool and typed into, and each change
// undone and redone from the keyboard. Screenshots are left to be looked at.
#include <gtest/gtest.h>

#include "chart/document/chart_globals.h"
#include "chart/document/documents.h"
#include "chart/document/menu_state.h"
#include "chart/document/selection.h"
#include "chart/draw/areas.h"
#include "chart/draw/coordinates.h"
#include "chart/draw/geometry.h"
#include "chart/draw/view.h"
#include "chart/edit/arrange.h"
#include "chart/edit/edit_menu.h"
#include "chart/editor/chart_window.h"
#include "chart/editor/tools.h"
#include "chart/objects/objects.h"
#include "chart/objects/shapes.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/windows.h"
#include "support/desktop_fixture.h"
#include "support/program_resources.h"

namespace kz::chart {
namespace {

// Plays a scripted user against an open chart window and checks the document between the user's
// actions. The test bodies only queue clicks, keys, checks and screenshots; the queue is played
// when RunWindow enters the window's loop, so each check sees what the actions before it left.
// Shapes made with Box or NewLine are the exception: they are added at once, before the first
// action. Checks share results through locals captured by reference, which live until RunWindow
// returns.
constexpr DocumentUnit kPixel = kUnitsPerPoint;
// Red, green and blue fill the three upper bytes from the highest down, so teal is 00, 80, 80
// above a lowest byte of 0.
constexpr int32_t kTeal = 0x00808000;
constexpr int32_t kOrange = static_cast<int32_t>(0xFF800000);

// Fixture with one document in an open chart window. The constructor works from the globals up to
// the window, and the destructor goes back the other way.
class EditingInTheChartWindow : public test::DesktopTest {
protected:
    EditingInTheChartWindow() {
        test::UseProgramResources();
        globals.interfaceVersion = kOldestEngineVersion;
        SetCurrentGlobals(&globals);
        // The largest possible heap figure keeps the heap limit from deciding these tests.
        EXPECT_EQ(StartEditor(globals, INT32_MAX), kNoError);
        document = NewOffscreenDocument(globals).value;
        document->hostKind = HostKind::Host;
        document->frameRect = {40, 20, 600, 800};
        NewDocumentView(*document, ContentFromArea(*document));
        EXPECT_EQ(OpenInChartWindow(*document), kNoError);
        // LocalToGlobal and GlobalToLocal convert by the current port, so InView, ToolButton and
        // Box give right points only while this window is the port.
        toolbox::SetPort(document->window);
        RunEventLoop();
    }
    // The window closes while its document still exists, the document while the editor still runs,
    // and the current globals are cleared before the member they point to is destroyed.
    ~EditingInTheChartWindow() override {
        CloseChartWindow(*document);
        CloseDocumentRecord(globals, document);
        StopEditor(globals);
        SetCurrentGlobals(nullptr);
    }

    // Turns an offset down and right from the drawing area's corner into a screen point, which is
    // what the scripted mouse takes. It reads drawRect when called, so the window must be open by
    // then.
    Point InView(int dv, int dh) const {
        const Rect& area = document->drawRect;
        return toolbox::LocalToGlobal(
            {static_cast<int16_t>(area.top + dv), static_cast<int16_t>(area.left + dh)});
    }
    // The tool's enum value is the index into toolRects; the middle of the button is used so that
    // rounding cannot miss it.
    Point ToolButton(Tool tool) const {
        const Rect& rect = document->toolRects[static_cast<size_t>(tool)];
        return toolbox::LocalToGlobal({static_cast<int16_t>((rect.top + rect.bottom) / 2),
                                       static_cast<int16_t>((rect.left + rect.right) / 2)});
    }
    // Height and width are in pixels. The corner goes from screen to window to document units, and
    // because vertical units grow upwards the bottom is the corner minus the height. A height of
    // 80 puts the bottom 80 * kPixel below the top.
    ChartObject* Box(int dv, int dh, int height, int width, int32_t colour) {
        const Point local = toolbox::GlobalToLocal(InView(dv, dh));
        const DocumentPoint corner{PixelToUnitsV(*document, local.v),
                                   PixelToUnitsH(*document, local.h)};
        ChartObject* box = NewRectangleObject(
            *document, {corner.v, corner.h, corner.v - height * kPixel, corner.h + width * kPixel},
            0);
        box->As<RectangleContent>().pen = {ShadePaint(kFullShade), kPixel};
        box->As<RectangleContent>().fill = ShadePaint(kFullShade, colour);
        EXPECT_EQ(AddObject(*document, box), kNoError);
        return box;
    }
    // The lambda keeps only the pointer and runs later, so the name must outlive the run, as a
    // string literal does.
    void Shot(const char* name) {
        test::user::Then([name] { test::SaveScreenshot(name); });
    }
    // An ASSERT inside a queued check leaves only that lambda; the later actions and checks still
    // run.
    void Check(std::function<void()> check) { test::user::Then(std::move(check)); }
    // Has to be the last call of a test. The step that clears running is queued behind all the
    // test's own steps, so the loop ends only after they have been played.
    void RunWindow() {
        test::user::Then([this] { document->running = 0; });
        test::user::MoveTo(InView(1, 1));
        RunChartWindow(*document);
    }
    // A copy of the list from back to front: entry 0 is the backmost object.
    std::vector<ChartObject*> Order() const { return document->objectList.entries; }

    ChartGlobals globals;
    ChartDocument* document = nullptr;
};

TEST_F(EditingInTheChartWindow, ShapesAreGroupedSentBackAndATextTypedEachUndoneAndRedone) {
    ChartObject* line = NewLine(*document, {0, 0}, {0, 0});
    {
        const Point from = toolbox::GlobalToLocal(InView(20, 20));
        const Point to = toolbox::GlobalToLocal(InView(200, 300));
        line->As<LineContent>().start = {PixelToUnitsV(*document, from.v),
                                         PixelToUnitsH(*document, from.h)};
        line->As<LineContent>().end = {PixelToUnitsV(*document, to.v),
                                       PixelToUnitsH(*document, to.h)};
        line->As<LineContent>().pen = {ShadePaint(kFullShade), 3 * kPixel};
        // The ends were written straight into the content, so the bounds still describe the
        // zero-length line until this call.
        UpdateObjectBounds(*document, *line);
        ASSERT_EQ(AddObject(*document, line), kNoError);
    }
    ChartObject* teal = Box(40, 40, 80, 120, kTeal);
    ChartObject* orange = Box(90, 120, 80, 120, kOrange);
    InvalView(document);

    // Teal covers 40 to 120 down and 40 to 160 across, orange 90 to 170 and 120 to 240. They
    // overlap, but (60, 60) lies in teal alone and (150, 200) in orange alone, so the shift-click
    // adds the second box.
    test::user::Click(InView(60, 60));
    test::user::Click(InView(150, 200), kShiftKey);
    Check([&] { EXPECT_EQ(SelectionMembers(*document).Count(), 2); });
    test::user::Shortcut('g');
    ChartObject* group = nullptr;
    Check([&] {
        ASSERT_EQ(document->objectList.Count(), 2);
        // The two boxes have given way to one object in front of the line, so the list is line,
        // group.
        group = Order()[1];
        EXPECT_EQ(group->kind, ChartObjectKind::Group);
    });
    Shot("chart_edit_grouped");
    // The same key undoes and then redoes: the document holds one step, and each press turns it
    // round.
    test::user::Shortcut('z');
    Check([&] { EXPECT_EQ(Order(), (std::vector{line, teal, orange})); });
    test::user::Shortcut('z');
    Check([&] { EXPECT_EQ(document->objectList.Count(), 2); });
    test::user::Shortcut('b');
    Check([&] {
        ASSERT_EQ(document->objectList.Count(), 2);
        // The group has gone to entry 0, which pushes the line up to entry 1.
        EXPECT_EQ(Order()[1], line);
    });
    Shot("chart_edit_sent_back");
    test::user::Shortcut('z');
    Check([&] { EXPECT_EQ(Order()[0], line); });
    test::user::Shortcut('z');
    Check([&] { EXPECT_EQ(Order()[1], line); });

    test::user::Click(ToolButton(Tool::Text));
    // This point is below all the shapes, the lowest of which ends at 200, so the click starts a
    // new text on empty page.
    test::user::Click(InView(260, 60));
    test::user::Type("Sales 2026");
    Check([&] {
        ASSERT_NE(document->editObject, nullptr);
        EXPECT_EQ(document->editObject->As<TextContent>().textBlock.text, "Sales 2026");
    });
    Shot("chart_edit_typed");
    test::user::Shortcut('z');
    // One undo takes away all ten typed characters, and the emptied text is still the one being
    // edited.
    Check([&] { EXPECT_EQ(document->editObject->As<TextContent>().textBlock.text, ""); });
    Shot("chart_edit_typing_undone");
    test::user::Shortcut('z');
    Check([&] { EXPECT_EQ(document->editObject->As<TextContent>().textBlock.text, "Sales 2026"); });
    Shot("chart_edit_typing_redone");
    // The Undo item says what it takes back, and Redo once it has.
    test::user::Click(ToolButton(Tool::Select));
    // Falls on the orange box inside the group, which gives the rotation below something to act
    // on.
    test::user::Click(InView(150, 200));
    Check([&] {
        RotateSelection(*document, 15, AngleGiven::Relative);
        // RotateSelection is called directly and not through the window, so the test refreshes the
        // item itself. After UndoLastEdit the new wording is read without a second call.
        UpdateUndoItem(*document);
        EXPECT_EQ(toolbox::GetMenuItemText(ChartMenuHandle(kEditMenu), 1).View(), "Undo Rotate");
        ASSERT_EQ(UndoLastEdit(*document), kNoError);
        EXPECT_EQ(toolbox::GetMenuItemText(ChartMenuHandle(kEditMenu), 1).View(), "Redo Rotate");
    });
    RunWindow();
}

// A click of the text tool beside the text being typed begins a new, empty one; choosing the arrow
// then drops the empty text and leaves the typed one alone.
TEST_F(EditingInTheChartWindow, TheArrowChosenWhileANewTextIsEmptyDropsThatText) {
    test::user::Click(ToolButton(Tool::Text));
    test::user::Click(InView(40, 60));
    test::user::Type("Fees");
    test::user::Click(InView(200, 200));
    Check([&] {
        // The empty text is already an object in the list while it is edited, so dropping it shows
        // as the count going from 2 to 1.
        EXPECT_EQ(document->objectList.Count(), 2);
        EXPECT_NE(document->editObject, nullptr);
    });
    test::user::Click(ToolButton(Tool::Select));
    Check([&] {
        ASSERT_EQ(document->objectList.Count(), 1);
        EXPECT_EQ(document->editObject, nullptr);
        EXPECT_EQ(Order()[0]->As<TextContent>().textBlock.text, "Fees");
        EXPECT_TRUE(SelectionMembers(*document).Empty());
    });
    RunWindow();
}

// Once a typed text is left for the arrow and then for a click elsewhere, no caret or handle of it
// stays on the screen: drawing the view afresh changes nothing.
TEST_F(EditingInTheChartWindow, ATextLeftForTheArrowLeavesNoCaretOrHandlesBehind) {
    test::user::Click(ToolButton(Tool::Text));
    test::user::Click(InView(40, 60));
    test::user::Type("Fees");
    test::user::Click(ToolButton(Tool::Select));
    test::user::Click(InView(300, 300));
    Image shown;
    Check([&] {
        EXPECT_TRUE(SelectionMembers(*document).Empty());
        // The picture is taken before the view is invalidated. A leftover caret or handle would be
        // in it but not in the fresh drawing, and so would show up as a changed region.
        shown = test::CaptureScreen();
        InvalView(document);
    });
    // An action between the two checks gives the window's loop a turn to redraw before the screens
    // are compared.
    test::user::MoveTo(InView(2, 2));
    Check([&] {
        const Region changed = test::ChangedSince(shown);
        EXPECT_TRUE(changed.IsEmpty())
            << "left behind about " << changed.Bounds().left << "," << changed.Bounds().top;
    });
    RunWindow();
}

}  // namespace
}  // namespace kz::chart
