/*
 * Drives scrolling lists in form areas through their whole cycle: size the bar, scroll, click a
 * row, draw the selection. A test stores its rows in a process variable, makes an area that names
 * that variable, and then lets the list code work on the pair. Results are read back from the
 * variable, the bar and the area's first row, so the variable must be set before the area is
 * refitted. The fixture keeps its areas linked in one chain, which the click and bar lookups
 * search from its head.
 */
#include "forms/runtime/lists/scroll_areas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "forms/drawing/active_objects.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_object.h"
#include "language/values/arrays.h"
#include "language/variables/variable_access.h"
#include "platform/ref32.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/port.h"
#include "support/desktop_fixture.h"
#include "support/program_resources.h"
#include "ui/toolkit/looks/look_colours.h"

namespace kz {
namespace {

// Areas 100 pixels high with rows of 20: five rows show.
class ScrollAreas : public test::DesktopTest {
protected:
    ScrollAreas() { test::UseProgramResources(); }
    // Every object is unlinked before the first is disposed of, so each call gets a list of one.
    // With the links left in place, the first call would be handed the whole chain and the later
    // ones objects already reached through it.
    ~ScrollAreas() override {
        for (Handle object : objects_) ObjectOf(object).next = nullptr;
        for (Handle& object : objects_) DisposeFormObjectList(object);
    }

    // Appends the new area to the chain, so the first one made is the head that Chain() returns.
    // The rect reads top, left, bottom, right.
    Handle Area(const char* variable, Rect rect = {0, 0, 100, 120}) {
        Handle object = NewActiveObject();
        ActiveObject& area = ObjectAs<ActiveObject>(object);
        area.objectType = active_type::kScrollableArea;
        area.rect = rect;
        area.lineHeight = 20;
        area.font = 1;
        area.size = 12;
        area.variableName.Assign(variable);
        if (!objects_.empty()) ObjectOf(objects_.back()).next = object;
        objects_.push_back(object);
        return object;
    }
    // The bar stands just outside the area's right edge, at 120 to 136 for the default rect. It
    // starts with value, minimum and maximum at 0, so its range comes from RefitScrollArea. Area
    // and bar refer to each other: the control carries the object as its reference, and the object
    // keeps the control in runValue.
    ControlHandle GiveBar(Handle object) {
        const Rect& rect = ObjectOf(object).rect;
        ControlHandle bar = toolbox::NewControl(
            window_, {rect.top, rect.right, rect.bottom, rect.right + 16}, "", ControlShown::Yes, 0,
            0, 0, kScrollBar, Ref32<std::remove_pointer_t<Handle>>(object).Value());
        ObjectAs<ActiveObject>(object).runValue = bar;
        return bar;
    }
    // Replaces the whole variable, selection included; elements count from 1 and a selection of 0
    // means no row. It returns void because ASSERT_EQ needs that, and a failed assert leaves only
    // this helper, not the test that called it.
    static void SetTextArray(const char* name, int count, int selected) {
        OwnedValue array;
        ASSERT_EQ(CreateArrayValue(*array, ValueType::TextArray, count), kNoError);
        for (int i = 1; i <= count; ++i) {
            static_cast<void>(SetArrayElement(AsArray(*array), i,
                                              *OwnedValue::OfText("Row " + std::to_string(i))));
        }
        AsArray(*array).data.current = static_cast<int16_t>(selected);
        SetProcessVariableValue(PString31(name), std::move(array));
    }
    static int Selected(const char* name) {
        return AsArray(GetProcessVariableValue(PString31(name))).data.current;
    }
    // Counts the rows scrolled off the top, so 0 means row 1 shows first and 7 means row 8 does.
    static int16_t FirstRow(Handle object) { return ObjectAs<ActiveObject>(object).runState1; }
    // Needs at least one area, since front() of an empty vector is undefined.
    Handle Chain() const { return objects_.front(); }

    // Declared before port_, which is initialised from it: members are built in the order they are
    // declared.
    WindowPtr window_ = OpenWindow({100, 100, 400, 500}, "Areas");
    ScopedPort port_{window_};
    std::vector<Handle> objects_;
};

TEST_F(ScrollAreas, AShortArrayDoesNotScrollAndAClickBelowItsRowsSelectsNothing) {
    SetTextArray("aShort", 3, 1);
    Handle area = Area("aShort");
    ControlHandle bar = GiveBar(area);
    RefitScrollArea(area);
    EXPECT_EQ(toolbox::GetControlMaximum(bar), 0);
    // The last argument is the vertical position: 65 / 20 = 3 whole rows above it, hence row 4 of
    // an array of 3.
    EXPECT_TRUE(ClickScrollArea(Chain(), area, 65));  // the fourth row
    EXPECT_EQ(Selected("aShort"), 0);
    EXPECT_TRUE(ClickScrollArea(Chain(), area, 25));  // the second row
    EXPECT_EQ(Selected("aShort"), 2);
    // Position 30 is still in row 2, which is already selected, so nothing changes and the result
    // is false.
    EXPECT_FALSE(ClickScrollArea(Chain(), area, 30));
}

TEST_F(ScrollAreas, ASelectionBelowTheRowsShownBecomesTheLastRowShown) {
    SetTextArray("aLong", 30, 12);
    Handle area = Area("aLong");
    ControlHandle bar = GiveBar(area);
    RefitScrollArea(area);
    // Row 12 becomes the last of five: 12 - 5 = 7 rows lie above. The maximum is 30 - 5 = 25 by
    // the same count.
    EXPECT_EQ(FirstRow(area), 7);  // rows 8 to 12 show
    EXPECT_EQ(toolbox::GetControlMaximum(bar), 25);
    EXPECT_EQ(toolbox::GetControlValue(bar), 7);
    // A selection above the rows shown becomes the first row shown.
    SetTextArray("aLong", 30, 3);
    // The area still stands at first row 7 here, so row 3 is above what shows and 3 - 1 = 2 rows
    // stay hidden.
    RefitScrollArea(area);
    EXPECT_EQ(FirstRow(area), 2);
}

TEST_F(ScrollAreas, LinkedAreasScrollTogetherUnderOneBar) {
    SetTextArray("aLeft", 20, 1);
    SetTextArray("aRight", 20, 1);
    Handle left = Area("aLeft");
    Handle right = Area("aRight", {0, 120, 100, 240});
    // Only the left area gets a bar; the right one reaches it through this link, which the lookups
    // below check from both members.
    ObjectAs<ActiveObject>(left).nextInGroup = right;
    ControlHandle bar = GiveBar(left);
    EXPECT_EQ(FindScrollBarOwner(Chain(), right), left);
    EXPECT_EQ(FindScrollBarOwner(Chain(), left), left);
    RefitScrollArea(left);

    ScrollAreaAction(bar, 21);  // the down arrow
    EXPECT_EQ(toolbox::GetControlValue(bar), 1);
    EXPECT_EQ(FirstRow(left), 1);
    EXPECT_EQ(FirstRow(right), 1);
    // A page is the five rows that show: 1 + 5 = 6. Page up (22) and the up arrow (20) then undo
    // both steps, 6 to 1 to 0.
    ScrollAreaAction(bar, 23);  // a page down
    EXPECT_EQ(FirstRow(right), 6);
    ScrollAreaAction(bar, 22);
    ScrollAreaAction(bar, 20);
    EXPECT_EQ(FirstRow(left), 0);
    EXPECT_EQ(FirstRow(right), 0);

    // A click selects the row in each area of the group.
    EXPECT_TRUE(ClickScrollArea(Chain(), right, 45));
    EXPECT_EQ(Selected("aLeft"), 3);
    EXPECT_EQ(Selected("aRight"), 3);
}

// The selected row shows its text in the colour of selected text on the selection colour, with
// smoothed edges that blend the two rather than jagged ones, whether the whole area is drawn or the
// row alone.
TEST_F(ScrollAreas, TheSelectedRowsTextKeepsItsSmoothEdges) {
    SetTextArray("aRows", 3, 2);
    Handle area = Area("aRows");
    const Color fill = InterfaceColours.SelectionColour.Packed();
    const Color ink = InterfaceColours.HighlightText.Packed();
    // Allows one step of rounding on either side of the two colours. The sums are done in int, so
    // a channel of 255 does not wrap.
    const auto within = [](uint8_t channel, uint8_t one, uint8_t other) {
        return channel + 1 >= std::min(one, other) && channel <= std::max(one, other) + 1;
    };
    // Counts two things: pixels that are neither pure colour, which jagged text would not have,
    // and pixels outside the range between the colours, which a wrong background under the text
    // would give.
    const auto expectBlended = [&](const char* drawn) {
        int between = 0, strays = 0;
        // The second row of 20 pixels, less the edges where the bar or a frame may fall.
        for (int16_t v = 21; v < 39; ++v) {
            for (int16_t h = 1; h < 100; ++h) {
                const Color pixel = CurrentPort().surface.ColorAt({v, h});
                if (pixel != fill && pixel != ink) ++between;
                if (!within(RedOf(pixel), RedOf(fill), RedOf(ink)) ||
                    !within(GreenOf(pixel), GreenOf(fill), GreenOf(ink)) ||
                    !within(BlueOf(pixel), BlueOf(fill), BlueOf(ink)))
                    ++strays;
            }
        }
        EXPECT_GT(between, 0) << drawn << ": no pixel blends the text into the selection";
        EXPECT_EQ(strays, 0) << drawn << ": pixels of other colours";
    };
    DrawActiveObject(area, nullptr, ExternalAreas::Drawn);
    expectBlended("the area");
    // Wipes the row, so the second check cannot pass on pixels left by the first drawing.
    toolbox::EraseRect({20, 0, 40, 120});
    DrawScrollRow(area, 2, RowSelection::Selected);
    expectBlended("the row");
}

TEST_F(ScrollAreas, NumberedVariablesAreRowsWhenTheAreaIsNoArray) {
    // The variable numbered 0 holds the count of rows, 1 to 3 hold their texts, and the one
    // without a number holds the selected row.
    SetProcessVariableValue(PString31("vList0"), OwnedValue::OfReal(3));
    for (int i = 1; i <= 3; ++i) {
        SetProcessVariableValue(PString31("vList" + std::to_string(i)),
                                OwnedValue::OfText("Item " + std::to_string(i)));
    }
    SetProcessVariableValue(PString31("vList"), OwnedValue::OfReal(0));
    Handle area = Area("vList");
    ControlHandle bar = GiveBar(area);
    RefitScrollArea(area);
    EXPECT_EQ(toolbox::GetControlMaximum(bar), 0);
    EXPECT_TRUE(ClickScrollArea(Chain(), area, 45));
    EXPECT_EQ(GetValueCellReal(GetProcessVariableValue(PString31("vList"))), 3);
    // 70 / 20 gives row 4, past the count of 3, so the selection goes back to 0.
    EXPECT_TRUE(ClickScrollArea(Chain(), area, 70));  // below the third row
    EXPECT_EQ(GetValueCellReal(GetProcessVariableValue(PString31("vList"))), 0);
}

}  // namespace
}  // namespace kz
