// The scroll bars of text objects: the text shown from the line the bar gives, with the entry open
// in the object or not, and kept within the bar's range.
#include <gtest/gtest.h>

#include <vector>

#include "forms/drawing/form_drawing.h"
#include "forms/runtime/entry/entering.h"
#include "forms/runtime/entry/leaving.h"
#include "forms/runtime/entry_window_fixture.h"
#include "forms/runtime/events/keys.h"
#include "forms/runtime/events/mouse.h"
#include "forms/runtime/objects/object_tests.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/text_edit.h"

namespace kz {
namespace {

class ObjectScrollBars : public test::EntryWindowTest {
protected:
    ObjectScrollBars() {
        OpenTables("  - {name: Notes, fields: [{name: Number, type: longint}]}\n");
        StartWindow(1);
        ShowWindow();
        SetProcessVariableValue("vText", OwnedValue::OfText("one\rtwo\rthree\rfour\rfive\rsix"));
    }

    // A text area of the variable, two lines high and `down` pixels below its place, with a bar
    // that reaches its fifth line.
    Handle AddTextArea(uint8_t displayType, int16_t down = 0) {
        Handle area = AddVariable("vText", displayType);
        ObjectAs<ActiveObject>(area).font = 1;
        ObjectAs<ActiveObject>(area).size = 12;
        ObjectAs<ActiveObject>(area).backColor = 0xFFFFFF;  // black on white, as forms give it
        ObjectOf(area).rect = ObjectOf(area).rect.Moved(0, down);
        ObjectOf(area).rect.bottom = static_cast<int16_t>(ObjectOf(area).rect.top + 32);
        const Rect& rect = ObjectOf(area).rect;
        bar = toolbox::NewControl(
            window->window,
            {rect.top, rect.right, rect.bottom, static_cast<int16_t>(rect.right + 16)}, "",
            ControlShown::Yes, 0, 0, 4, kScrollBar, 0);
        SetObjectScrollBar(area, bar);
        return area;
    }

    // How many pixels of the window within `rect` are not white.
    int InkIn(const Rect& rect) const {
        int inked = 0;
        for (int v = rect.top; v < rect.bottom; ++v) {
            for (int h = rect.left; h < rect.right; ++h) {
                const Point at{static_cast<int16_t>(v), static_cast<int16_t>(h)};
                if (window->window->surface.ColorAt(at) != 0xFFFFFF) ++inked;
            }
        }
        return inked;
    }

    std::vector<Color> Pixels(const Rect& rect) const {
        std::vector<Color> pixels;
        for (int v = rect.top; v < rect.bottom; ++v) {
            for (int h = rect.left; h < rect.right; ++h) {
                pixels.push_back(window->window->surface.ColorAt(
                    {static_cast<int16_t>(v), static_cast<int16_t>(h)}));
            }
        }
        return pixels;
    }
    ControlHandle bar = nullptr;
};

// The form's drawing of a text, the text its bar scrolls and the open entry set their lines in the
// same pixels, scrolled or not: a user sees no line move when the bar moves or the entry opens.
TEST_F(ObjectScrollBars, TheFormTheBarAndTheEntryShowTheTextInTheSamePixels) {
    Handle area = AddTextArea(0);
    const ScopedPort port(window->window);
    const Rect inside = ObjectOf(area).rect.Inset(1, 1);
    const auto drawnByForm = [&] {
        toolbox::EraseRect(window->window->portRect);
        DrawFormObjects(window->tableFields, window->record.get(), chain, FormValues::Shown,
                        ListPlaceholders::Shown, window, ExternalAreas::Skipped);
        return Pixels(inside);
    };
    const auto scrolledByBar = [&](int16_t line) {
        toolbox::EraseRect(window->window->portRect);
        SetObjectTextScroll(area, line, context);
        return Pixels(inside);
    };
    const auto entered = [&](int16_t line) {
        toolbox::EraseRect(window->window->portRect);
        EnterObject(window->tableFields, window->record, area, context);
        toolbox::TextEditDeactivate(window->entryText);  // no caret or selection over the text
        SetObjectTextScroll(area, line, context);
        toolbox::TextEditUpdate((*window->entryText)->viewRect, window->entryText);
        return Pixels(inside);
    };
    for (const int16_t line : {0, 1}) {
        const std::vector<Color> shown = scrolledByBar(line);
        EXPECT_TRUE(shown == drawnByForm()) << "line " << line;
        EXPECT_TRUE(shown == entered(line)) << "line " << line;
        ASSERT_TRUE(LeaveEntryObject(LeaveList::No, context));
        toolbox::ClipRect(window->window->portRect);  // as the end of the event puts it back
    }
    EXPECT_FALSE(scrolledByBar(0) == scrolledByBar(1));
}

TEST_F(ObjectScrollBars, AShownTextMovesByLinesAndPagesWithinItsBar) {
    Handle area = AddTextArea(1);
    ScrollObjectTextLines(area, 1, ScrollDirection::Down, context);
    EXPECT_EQ(toolbox::GetControlValue(bar), 1);
    const int16_t line = ObjectAs<ActiveObject>(area).textScroll;
    EXPECT_GT(line, 0);
    ScrollObjectTextLines(area, 9, ScrollDirection::Down, context);
    EXPECT_EQ(toolbox::GetControlValue(bar), 4);  // no further than the bar goes
    EXPECT_EQ(ObjectAs<ActiveObject>(area).textScroll, 4 * line);
    ScrollObjectTextLines(area, 9, ScrollDirection::Up, context);
    EXPECT_EQ(toolbox::GetControlValue(bar), 0);
    EXPECT_EQ(ObjectAs<ActiveObject>(area).textScroll, 0);
}

TEST_F(ObjectScrollBars, AShownTextIsDrawnWhereTheScrolledFormShowsItsObject) {
    Handle area = AddTextArea(1, 100);
    window->scrollV = 60;
    const ScopedPort port(window->window);
    toolbox::EraseRect(window->window->portRect);
    ScrollObjectTextLines(area, 1, ScrollDirection::Down, context);
    const Rect stored = ObjectOf(area).rect;
    EXPECT_GT(InkIn(stored.Moved(0, -60)), 0);
    EXPECT_EQ(InkIn(stored), 0) << "drawn where the object would be unscrolled";
}

TEST_F(ObjectScrollBars, AnOpenEntryScrollsItsOwnText) {
    Handle area = AddTextArea(0);
    EnterObject(window->tableFields, window->record, area, context);
    ASSERT_EQ(window->entryObject, area);
    ASSERT_NE(window->entryText, nullptr);
    SetObjectTextScroll(area, 2, context);
    const TextEditRecord& edit = **window->entryText;
    EXPECT_EQ(edit.viewRect.top - edit.destRect.top, 2 * edit.lineHeight);
    EXPECT_EQ(toolbox::GetControlValue(bar), 2);
    EXPECT_EQ(ObjectAs<ActiveObject>(area).textScroll, 2 * edit.lineHeight);
}

// Typing past the last line that the area shows brings the typed line into view by whole lines,
// and the bar follows it, so that nobody types blind.
TEST_F(ObjectScrollBars, TypingBelowTheShownLinesKeepsTheCaretInView) {
    SetProcessVariableValue("vText", OwnedValue::OfText("one\rtwo"));
    Handle area = AddTextArea(0);
    EnterObject(window->tableFields, window->record, area, context);
    ASSERT_NE(window->entryText, nullptr);
    toolbox::TextEditSetSelection(7, 7, window->entryText);
    for (const char key : std::string_view("\rthree\rfour")) {
        context.event = {.what = EventKind::KeyDown, .message = static_cast<uint8_t>(key)};
        HandleFormKey(context);
    }
    const TextEditRecord& edit = **window->entryText;
    ASSERT_EQ(edit.lineCount, 4);
    EXPECT_EQ(edit.viewRect.top - edit.destRect.top, 2 * edit.lineHeight) << "lines 3 and 4 shown";
    EXPECT_EQ(toolbox::GetControlValue(bar), 2);
    EXPECT_EQ(ObjectAs<ActiveObject>(area).textScroll, 2 * edit.lineHeight);
}

}  // namespace
}  // namespace kz
