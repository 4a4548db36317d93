/*
 * Drives whole-window updates of a form and judges the result by counting pixels that are not
 * white. The class loads a record before a test opens its window; the tests then set the window's
 * own fields (record, entry, band, scroll) by hand and draw again. Comparing the ink before and
 * after shows what a single field changes on screen. Two tests leave out the update event and call
 * the update hook or the marker drawing directly.
 */
#include "forms/runtime/drawing/redraw.h"

#include <gtest/gtest.h>

#include "db/engine/records/current_record.h"
#include "db/engine/table_state.h"
#include "form_window_fixture.h"
#include "forms/form_object.h"
#include "forms/runtime/drawing/offscreen_nest.h"
#include "forms/runtime/windows/update.h"
#include "platform/ref32.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/windows/window_registry.h"
#include "shell/shims/controls.h"
#include "support/desktop_fixture.h"

namespace kz {
namespace {

class FormRedraw : public test::FormWindowTest {
protected:
    FormRedraw() {
        AddPeople(3);
        LoadRecord(1, people_);
    }

    // An update of the whole window, as the event loop hands it to the form.
    void Update(FormWindow& window) {
        {
            // Invalidation works on the current port, so the window's port is set for this block
            // and given back before the event is handled.
            const ScopedPort port(window.window);
            toolbox::InvalidateRect(window.window->portRect);
        }
        Context().event.what = EventKind::Update;
        Context().event.message = Ref32<WindowRecord>(window.window).Value();
        HandleUpdateEvent(Context());
    }

    // How many pixels of a rectangle of the window are not white.
    int InkIn(const Rect& rect) const {
        // Bottom and right are left out, so a fully inked rectangle counts exactly Width() *
        // Height(), which the test of the window's controls relies on.
        int ink = 0;
        for (int v = rect.top; v < rect.bottom; ++v) {
            for (int h = rect.left; h < rect.right; ++h) {
                if (PixelAt({static_cast<int16_t>(v), static_cast<int16_t>(h)}) != 0xFFFFFF) ++ink;
            }
        }
        return ink;
    }
};

TEST_F(FormRedraw, AnUpdateDrawsTheRecordsValuesInTheFields) {
    FormWindow& window = OpenFormWindow(Mode::Input);
    Update(window);
    test::SaveScreenshot("input_form_update");
    // The inset keeps the field's edge out of the count; without it the final check for zero ink
    // could count more than text.
    const Rect inside = kNameRect.Inset(2, 2);
    const int named = InkIn(inside);
    EXPECT_GT(named, 0);
    EXPECT_TRUE(window.drawn);
    EXPECT_FALSE(window.updatePending);

    // Another record shows other text; no record shows none.
    LoadRecord(2, people_);
    // The window keeps its own record pointer and the update draws from it, so it has to follow
    // the load by hand. Setting it to null below empties the field although the table still has
    // its record.
    window.record = TableStateOf(people_).record;
    Update(window);
    EXPECT_GT(InkIn(inside), 0);
    window.record = nullptr;
    Update(window);
    EXPECT_EQ(InkIn(inside), 0);
}

TEST_F(FormRedraw, TheFinalCopyLeavesTheWindowsControlsAlone) {
    FormWindow& window = OpenFormWindow(Mode::Input);
    const Rect over{kNameRect.top, 150, kNameRect.bottom, 190};
    ControlHandle button =
        NewControlAtOrigin(window.window, over, "", true, 0, 0, 1, kPushButton, 0);
    {
        const ScopedPort port(window.window);
        toolbox::PaintRect(over);  // what the control shows, as far as this test cares
    }
    // The test means something only when the form is drawn offscreen and then copied to the
    // window, since that copy is what could wipe the control.
    ASSERT_EQ(GetOffscreenMode(), kOffscreenScreenWorld);
    Update(window);
    // Equality means that not one painted pixel was lost. The rectangle is 40 wide, so the inset
    // of 4 compares 32 columns.
    EXPECT_EQ(InkIn(over.Inset(4, 4)), over.Inset(4, 4).Width() * over.Inset(4, 4).Height());
    toolbox::DisposeControl(button);
}

TEST_F(FormRedraw, AnUpdateBeforeTheFirstDrawingOnlyMarksTheWindow) {
    FormWindow& window = OpenFormWindow(Mode::Input);
    window.drawn = false;
    // The hook is called directly on a window marked as not yet drawn: it must leave the pixels
    // white and only note that an update is owed.
    FormUpdateHook(&window, window.window);
    EXPECT_TRUE(window.updatePending);
    EXPECT_EQ(InkIn(kNameRect.Inset(2, 2)), 0);
}

TEST_F(FormRedraw, TheEntryIsShownInvertedOnlyInAnActiveWindow) {
    FormWindow& window = OpenFormWindow(Mode::Input);
    window.entryObject = ageField_;
    window.entryEventFlag = true;
    const Rect age = kAgeRect.Inset(1, 1);
    const int all = age.Width() * age.Height();
    Update(window);
    // Upright text inks the smaller part of the field, while inverting turns its white ground into
    // ink. Half of the area therefore tells the two states apart without knowing the glyphs.
    EXPECT_LT(InkIn(age), all / 2);

    // The entry and its flag are already set, so the active flag alone brings on the inversion
    // here.
    RegisterWindow(window.window, kDocumentWindow).active = true;
    Update(window);
    EXPECT_GT(InkIn(age), all / 2);
    // Before the entry's event 15 has run there is nothing to show.
    window.entryEventFlag = false;
    Update(window);
    EXPECT_LT(InkIn(age), all / 2);
    UnregisterWindow(window.window);
}

TEST_F(FormRedraw, TheBannerStandsAboveFormCoordinateZero) {
    FormWindow& window = OpenFormWindow(Mode::Input);
    window.topBandShown = true;
    Update(window);
    test::SaveScreenshot("form_with_banner");
    // The port's origin now puts form coordinate 0 at 66 pixels from the top of the content.
    EXPECT_EQ(window.window->portRect.top, -66);
    // Row -1 is the last row of the band, directly above the form's own row 0.
    EXPECT_EQ(PixelAt({-1, 20}), 0x808080);
    // The icon's place is 32 by 32: rows -61 to -29 and columns 5 to 37.
    EXPECT_GT(InkIn({-61, 5, -29, 37}), 0);      // the icon
    EXPECT_GT(InkIn({-64, 45, -2, 200}), 0);     // the labels
    EXPECT_GT(InkIn(kNameRect.Inset(2, 2)), 0);  // the record, below it
}

TEST_F(FormRedraw, AListUpdateDrawsARowForEachRecordOfTheSelection) {
    AddPeople(20);
    FormWindow& window = OpenFormWindow(Mode::List, Bars::Shown);
    Update(window);
    test::SaveScreenshot("output_list_update");
    for (int row = 0; row < 5; ++row) {
        // Rows are 20 pixels high and start at 22, so row 0 is searched from 24 to 36 and row 4
        // from 104 to 116.
        const int16_t top = static_cast<int16_t>(22 + 20 * row);
        EXPECT_GT(InkIn({static_cast<int16_t>(top + 2), 12, static_cast<int16_t>(top + 14), 60}), 0)
            << row;
    }
}

TEST_F(FormRedraw, TheListMarkerTogglesAndFollowsTheScroll) {
    FormWindow& window = OpenFormWindow(Mode::Input);
    Handle list = NewIncludedListObject();
    ObjectOf(list).rect = {50, 40, 150, 200};
    window.entryList = list;
    // The marker is 16 pixels square and ends where the list begins: columns 24 to 40, level with
    // the list's top at 50.
    const Rect square{50, 24, 66, 40};
    const ScopedPort port(window.window);
    // Drawing toggles the marker, so the square has to start out white for the first call to show
    // it and the second to remove it.
    toolbox::EraseRect(square);
    DrawListMarker(Context());
    EXPECT_GT(InkIn(square), 0);
    DrawListMarker(Context());
    EXPECT_EQ(InkIn(square), 0);

    // It moves with the list when the form scrolls.
    window.scrollV = 20;
    // The marker is off after two calls, so this third one shows it again, now in rows 30 to 46.
    DrawListMarker(Context());
    EXPECT_GT(InkIn(square.Moved(0, -20)), 0);
    // The window must let go of the list before its handle is disposed of, or it would keep a
    // dangling one.
    window.entryList = nullptr;
    DisposeFormObjectList(list);
}

}  // namespace
}  // namespace kz
