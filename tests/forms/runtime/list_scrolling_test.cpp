#include <gtest/gtest.h>

#include "form_window_fixture.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_process_state.h"
#include "forms/runtime/events/mouse.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/drawing/guards.h"

namespace kz {
namespace {

using ListScrolling = test::FormWindowTest;

// The bars of a list window page through the records and leave the form where it is; the window
// keeps the new position, so that the next event that draws it finds the rows it showed. The rows
// drawn on the way leave the drawing offsets as they found them, for whatever draws or tests
// objects next.
TEST_F(ListScrolling, AListWindowsBarsMoveItsRowsAndTheWindowKeepsWhereTheyAre) {
    AddPeople(60);
    FormWindow& window = OpenFormWindow(Mode::List, Bars::Shown);
    const ScopedPort port(window.window);
    const ListDisplayState& list = CurrentFormState().list;
    ASSERT_EQ(list.vScroll, 0);

    const Point offsets{DrawOffsetV, DrawOffsetH};
    HandleWindowScrollBar(window.vScrollBar, kPageDownPart, Context());
    EXPECT_EQ((Point{DrawOffsetV, DrawOffsetH}), offsets);
    const int32_t paged = list.vScroll;
    EXPECT_GT(paged, 0);
    EXPECT_EQ(paged % list.rowHeight, 0);
    EXPECT_EQ(window.listState[0].vScroll, paged);
    EXPECT_EQ(window.scrollV, 0);

    HandleWindowScrollBar(window.vScrollBar, kDownArrowPart, Context());
    EXPECT_EQ(list.vScroll, paged + list.rowHeight);
    EXPECT_EQ((Point{DrawOffsetV, DrawOffsetH}), offsets);
    HandleWindowScrollBar(window.vScrollBar, kPageUpPart, Context());
    HandleWindowScrollBar(window.vScrollBar, kPageUpPart, Context());
    EXPECT_EQ(list.vScroll, 0);
    EXPECT_EQ(window.listState[0].vScroll, 0);
}

}  // namespace
}  // namespace kz
