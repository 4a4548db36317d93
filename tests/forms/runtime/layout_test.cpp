#include "forms/runtime/windows/layout.h"

#include <gtest/gtest.h>

#include "db/engine/selections/current_selection.h"
#include "form_window_fixture.h"
#include "forms/form_object.h"
#include "forms/form_process_state.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/windows.h"

namespace kz {
namespace {

class FormLayout : public test::FormWindowTest {
protected:
    static Rect BarRect(ControlHandle bar) { return (*bar)->bounds; }
};

TEST_F(FormLayout, ScrollBarsStandAtTheEdgesOrAreParkedOutOfSight) {
    Rewrite({.ageRect = "[500, 10, 520, 900]"});  // wider and taller than the window
    FormWindow& bare = OpenFormWindow(Mode::Input, Bars::None);
    const Rect port = bare.window->portRect;
    EXPECT_EQ(bare.formArea, Rect(port.top, 0, port.bottom, port.right));

    FormWindow& window = OpenFormWindow(Mode::Input, Bars::Shown);
    const Rect& area = window.formArea;
    EXPECT_EQ(area, Rect(port.top, 0, port.bottom - 15, port.right - 15));
    // The vertical bar overlaps the form area's top by a pixel; the horizontal one starts at -1.
    EXPECT_EQ(BarRect(window.vScrollBar),
              Rect(area.top - 1, area.right, port.bottom - 14, area.right + 16));
    EXPECT_EQ(BarRect(window.hScrollBar),
              Rect(port.bottom - 15, -1, port.bottom + 1, port.right - 14));

    window.showScrollBars = false;
    RelayoutForm(Context(), ResizeEvent::Deferred);
    EXPECT_EQ(BarRect(window.vScrollBar), kParkedScrollBar);
    EXPECT_EQ(BarRect(window.hScrollBar), kParkedScrollBar);
    EXPECT_TRUE(Context().resizePending);
}

// Bars that a window asks for stand only while the page does not fit the port unscrolled: the
// fixture's fields end at 200 across and 60 down.
TEST_F(FormLayout, AnInputFormThatFitsItsWindowParksTheBarsItAskedFor) {
    FormWindow& window = OpenFormWindow(Mode::Input, Bars::Shown);
    const auto parked = [&] {
        return BarRect(window.vScrollBar) == kParkedScrollBar &&
               BarRect(window.hScrollBar) == kParkedScrollBar;
    };
    const auto port = [&] { return window.window->portRect; };
    EXPECT_TRUE(parked());
    EXPECT_EQ(window.formArea, Rect(port().top, 0, port().bottom, port().right));

    const struct {
        int width;
        int height;
        bool fits;
    } sizes[] = {{199, 300}, {300, 59}, {200, 60, true}, {150, 40}, {400, 300, true}};
    for (const auto& [width, height, fits] : sizes) {
        toolbox::SizeWindow(window.window, width, height, NewArea::Valid);
        RelayoutForm(Context(), ResizeEvent::Deferred);
        EXPECT_EQ(parked(), fits) << width << "x" << height;
        const int room = fits ? 0 : 15;
        EXPECT_EQ(window.formArea, Rect(port().top, 0, port().bottom - room, port().right - room))
            << width << "x" << height;
        EXPECT_EQ(toolbox::GetControlMaximum(window.hScrollBar) +
                          toolbox::GetControlMaximum(window.vScrollBar) >
                      0,
                  !fits)
            << width << "x" << height;
    }

    // A form scrolled away from its origin keeps its bars, to be scrolled back.
    toolbox::SizeWindow(window.window, 150, 40, NewArea::Valid);
    RelayoutForm(Context(), ResizeEvent::Deferred);
    window.scrollV = 10;
    toolbox::SizeWindow(window.window, 400, 300, NewArea::Valid);
    RelayoutForm(Context(), ResizeEvent::Deferred);
    EXPECT_FALSE(parked());
}

// The fixture's window is 400 across and 300 down; its list has a header of 20, rows of 20 and a
// break band of 5, so 13 rows fit it, whether or not the horizontal bar takes 15 pixels of it. Its
// columns end at 260 unless a case widens the last one.
TEST_F(FormLayout, AListParksEachBarThatWouldScrollNothing) {
    const struct {
        int records;
        int16_t lastColumnRight;
        bool vertical;
        bool horizontal;
    } cases[] = {
        {13, 260, false, false}, {14, 260, true, false},
        {13, 395, false, false},  // the columns fit beside no vertical bar
        {14, 395, true, true},    // ... but not beside the one the rows need
        {13, 410, false, true},   // the rows fit above the horizontal bar
        {0, 260, false, false},
    };
    for (const auto& [records, lastColumnRight, vertical, horizontal] : cases) {
        const auto label = ::testing::Message() << records << " records, " << lastColumnRight;
        Rewrite({.listAgeRight = lastColumnRight});
        SetSelectionSize(people_, records);
        FormWindow& list = OpenFormWindow(Mode::List, Bars::Shown);
        const Rect port = list.window->portRect;
        EXPECT_EQ(BarRect(list.vScrollBar) != kParkedScrollBar, vertical) << label;
        EXPECT_EQ(BarRect(list.hScrollBar) != kParkedScrollBar, horizontal) << label;
        EXPECT_EQ(list.formArea.right, port.right - (vertical ? 15 : 0)) << label;
        // A bar runs the length of its edge unless the other one stands.
        if (vertical) {
            EXPECT_EQ(BarRect(list.vScrollBar).bottom, port.bottom + (horizontal ? -14 : 1))
                << label;
        }
        if (horizontal) {
            EXPECT_EQ(BarRect(list.hScrollBar).right, port.right + (vertical ? -14 : 1)) << label;
        }
    }
}

// The rows' area holds whole rows and ends above what lies below it. A window 310 down has room
// for 285 pixels of rows below the header and above the break band, 270 above a horizontal bar:
// 14 rows and 5 pixels of ground, or 13 rows and 10.
TEST_F(FormLayout, AListsRowsAreaHoldsWholeRows) {
    const struct {
        int16_t lastColumnRight;
        int rows;
        int16_t below;  // what the bar leaves of the port under the footer band
    } cases[] = {{260, 14, 0}, {410, 13, 15}};
    for (const auto& [lastColumnRight, rows, below] : cases) {
        Rewrite({.listAgeRight = lastColumnRight});
        SetSelectionSize(people_, 40);
        FormWindow& list = OpenFormWindow(Mode::List, Bars::Shown, {100, 100, 410, 500});
        const Rect port = list.window->portRect;
        EXPECT_EQ(list.formArea.top, port.top);
        EXPECT_EQ(list.formArea.Height(), 20 + rows * 20 + 5) << lastColumnRight;
        EXPECT_EQ(list.listFooterRect.top, port.bottom - below) << lastColumnRight;
    }
    // A window too low for one whole row still shows the part of one it has room for.
    Rewrite({});
    FormWindow& low = OpenFormWindow(Mode::List, Bars::Shown, {100, 100, 140, 500});
    EXPECT_EQ(low.formArea.bottom, low.window->portRect.bottom);
}

// A list decides again when its window is resized and when its selection grows or shrinks; a list
// whose records all come to fit is shown from its first row.
TEST_F(FormLayout, AListDecidesOnItsVerticalBarAgainForItsPortAndSelection) {
    SetSelectionSize(people_, 13);
    FormWindow& list = OpenFormWindow(Mode::List, Bars::Shown);
    const auto vertical = [&] { return BarRect(list.vScrollBar) != kParkedScrollBar; };
    EXPECT_FALSE(vertical());

    toolbox::SizeWindow(list.window, 400, 250, NewArea::Valid);
    RelayoutForm(Context(), ResizeEvent::Deferred);
    EXPECT_TRUE(vertical());
    toolbox::SizeWindow(list.window, 400, 300, NewArea::Valid);
    RelayoutForm(Context(), ResizeEvent::Deferred);
    EXPECT_FALSE(vertical());

    SetSelectionSize(people_, 30);
    FitListBarsToSelection(list);
    EXPECT_TRUE(vertical());
    EXPECT_EQ(list.formArea.right, list.window->portRect.right - 15);
    EXPECT_EQ(toolbox::GetControlMaximum(list.vScrollBar), 30);

    CurrentFormState().list.vScroll = 200;
    toolbox::SetControlValue(list.vScrollBar, 10);
    SetSelectionSize(people_, 5);
    FitListBarsToSelection(list);
    EXPECT_FALSE(vertical());
    EXPECT_EQ(CurrentFormState().list.vScroll, 0);
    EXPECT_EQ(list.listState[0].vScroll, 0);
}

TEST_F(FormLayout, AScrolledInputFormKeepsItsScrollInTheRangeWhenTheWindowGrows) {
    Rewrite({.ageRect = "[500, 10, 520, 900]"});
    FormWindow& window = OpenFormWindow(Mode::Input, Bars::Shown);
    const int vertical = 520 - window.formArea.bottom;
    EXPECT_EQ(toolbox::GetControlMaximum(window.vScrollBar), vertical);
    EXPECT_EQ(toolbox::GetControlMaximum(window.hScrollBar), 900 - window.formArea.right);

    toolbox::SetControlValue(window.vScrollBar, 100);
    toolbox::SizeWindow(window.window, 400, 350, NewArea::Valid);
    RelayoutForm(Context(), ResizeEvent::Deferred);
    EXPECT_EQ(toolbox::GetControlMaximum(window.vScrollBar), 520 - window.formArea.bottom + 100);
}

TEST_F(FormLayout, AListTakesItsBandsFromTheOutputFormAndScalesItsBar) {
    const struct {
        int records;
        int maximum;
    } cases[] = {{3, 3}, {16000, 16000}, {40000, 20000}};
    for (const auto [records, maximum] : cases) {
        SetSelectionSize(people_, records);
        FormWindow& window = OpenFormWindow(Mode::List, Bars::Shown);
        const ListDisplayState& list = CurrentFormState().list;
        EXPECT_EQ(list.headerHeight, 20);
        EXPECT_EQ(list.rowHeight, 20);
        EXPECT_EQ(list.footerHeight, 5);
        EXPECT_EQ(list.totalHeight, 20 * records);
        EXPECT_EQ(toolbox::GetControlMaximum(window.vScrollBar), maximum) << records;
        EXPECT_EQ(window.listState[0].totalHeight, 20 * records) << records;
    }
}

TEST_F(FormLayout, AnEmptyDetailBandStillHasRowsOfOnePixel) {
    Rewrite({.bands = "[20, 20, 20]"});
    OpenFormWindow(Mode::List);
    EXPECT_EQ(CurrentFormState().list.rowHeight, 1);
    EXPECT_EQ(CurrentFormState().list.footerHeight, 0);
}

TEST_F(FormLayout, ControlsFollowAScrollOnce) {
    FormWindow& window = OpenFormWindow(Mode::Input, Bars::Shown);
    ControlHandle control = toolbox::NewControl(window.window, {60, 10, 80, 100}, "Go",
                                                ControlShown::Yes, 0, 0, 1, kPushButton, 0);
    window.areaControls = toolbox::NewHandle(sizeof(ControlHandle));
    *BlockAs<ControlHandle>(window.areaControls) = control;
    window.areaControlCount = 1;
    const Rect before = (*control)->bounds;

    window.scrollV = 50;
    ApplyScrollToControls(Context());
    EXPECT_EQ((*control)->bounds, before.Moved(0, -50));
    ApplyScrollToControls(Context());
    EXPECT_EQ((*control)->bounds, before.Moved(0, -50));
}

TEST_F(FormLayout, ObjectsMoveAndGrowWithTheWindowAsTheirFlagsSay) {
    Rewrite(
        {.nameKeys = "resize: [move right, heighten]", .ageKeys = "resize: [widen, move down]"});
    FormWindow& window = OpenFormWindow(Mode::Input);
    window.resizeObjects = true;
    toolbox::SizeWindow(window.window, kWindowBounds.Width() + 30, kWindowBounds.Height() + 20,
                        NewArea::Valid);
    RelayoutForm(Context(), ResizeEvent::Deferred);
    EXPECT_EQ(ObjectOf(nameField_).rect, Rect(kNameRect.top, kNameRect.left + 30,
                                              kNameRect.bottom + 20, kNameRect.right + 30));
    EXPECT_EQ(ObjectOf(ageField_).rect,
              Rect(kAgeRect.top + 20, kAgeRect.left, kAgeRect.bottom + 20, kAgeRect.right + 30));
}

}  // namespace
}  // namespace kz
