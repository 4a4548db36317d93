/*
 * Exercises drop-down lists and combo boxes at two levels. The first fixture calls the item
 * search, the type-ahead, the key handling and the entry conversion directly on an object that has
 * no window; the second opens the pop-up list in a window and feeds it scripted mouse and key
 * input. In both, the object is tied by name to the array variable aChoices, so a test sets that
 * variable, acts on the object and reads the array's current element back. TypeAheadText,
 * TypeAheadTick and DropDown are globals shared with the code under test, so a test that depends
 * on typed text sets it first.
 */
#include "forms/lists/drop_down_list.h"

#include <gtest/gtest.h>

#include <string>

#include <functional>
#include <vector>
#include "forms/drawing/sample_form.h"
#include "forms/form_object.h"
#include "language/values/arrays.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/events/process_events.h"
#include "shell/processes/slot_desktop.h"
#include "support/desktop_fixture.h"
#include "support/engine_fixture.h"

namespace kz {
namespace {

// The object names a process variable, so the test bodies run inside RunInProcess; setting or
// reading aChoices needs a current process.
class DropDownList : public test::EngineTest {
protected:
    DropDownList() {
        object = NewActiveObject();
        auto& active = ObjectAs<ActiveObject>(object);
        active.objectType = active_type::kDropDownList;
        active.variableName.Assign("aChoices");
        active.rect = Rect(10, 10, 30, 150);
        active.font = 1;
        active.size = 12;
    }
    ~DropDownList() override { DisposeFormObjectList(object); }

    ActiveObject& Active() { return ObjectAs<ActiveObject>(object); }

    // Fetches the variable at the moment of the call. Tests call it again after an action instead
    // of reading an array they fetched earlier.
    static OwnedValue Choices() {
        return OwnedValue::CopyOf(GetProcessVariableValue(PString31("aChoices")));
    }
    // The temporary value lives until the end of the full expression, long enough to read the
    // number out of it.
    static int Selected() { return AsArray(*Choices()).data.current; }

    // Fills in just the character and the time. The time matters to type-ahead alone, which
    // compares it with that of the previous key, so the other tests of keys can leave it 0.
    static EventRecord Key(uint8_t character, uint32_t when = 0) {
        EventRecord event;
        event.what = EventKind::KeyDown;
        event.message = character;
        event.when = when;
        return event;
    }

    Handle object = nullptr;
};

// Starting at an item and moving by step, the search passes over "-" items. With nothing
// selectable ahead it stops at the end of the list: from 1 upwards it stays at 1, and from 4
// downwards it passes 5 and reaches 6, itself a separator. The answer alone therefore does not
// prove that an item can be chosen.
TEST_F(DropDownList, ItemsSkipSeparatorsAndStopAtTheEnds) {
    RunInProcess([&] {
        test::SetTextArrayVariable("aChoices", {"apple", "-", "bean", "be", "-", "-"}, 1);
        const OwnedValue array = Choices();
        const struct {
            int32_t start;
            int step;
            int32_t next;
        } steps[] = {{1, 1, 3}, {3, -1, 1}, {1, -1, 1}, {4, 1, 6}, {0, 1, 1}};
        // A start of 0, which stands for no selection, makes the first step down land on item 1.
        for (const auto& [start, step, next] : steps) {
            EXPECT_EQ(NextSelectableListItem(object, *array, start, step), next)
                << start << " by " << step;
        }
        EXPECT_TRUE(IsSelectableListItem(object, *array, 4));
        EXPECT_FALSE(IsSelectableListItem(object, *array, 2));
        // Both ends are out of range: the array has six items, so 7 is past the last, and element
        // 0 is the entry, not an item of the list.
        EXPECT_FALSE(IsSelectableListItem(object, *array, 7));
        EXPECT_FALSE(IsSelectableListItem(object, *array, 0));
    });
}

// Sort order decides, not position in the array: "b" answers 3, because "be" sorts before "bean"
// although "bean" stands earlier. "Be" at 5 equals "be" at 3 apart from case, and the earlier one
// wins. "d" has no match and answers 0.
TEST_F(DropDownList, TypeAheadFindsTheFirstItemFromWhatWasTyped) {
    RunInProcess([&] {
        test::SetTextArrayVariable("aChoices", {"cherry", "bean", "be", "apple", "Be"}, 0);
        const OwnedValue array = Choices();
        const struct {
            const char* typed;
            int32_t item;
        } cases[] = {
            {"be", 3},  // an exact match is taken, the first of equals
            {"bea", 2}, {"b", 3}, {"a", 4}, {"ch", 1}, {"d", 0},
        };
        for (const auto& [typed, item] : cases) {
            // The search takes the typed characters from this global, not from an argument, so it
            // must be set before each call.
            TypeAheadText.Assign(typed);
            EXPECT_EQ(FindListItemByPrefix(object, *array), item) << typed;
        }
    });
}

TEST_F(DropDownList, KeysOfAClosedListMoveItsSelection) {
    RunInProcess([&] {
        test::SetTextArrayVariable("aChoices", {"apple", "-", "bean", "berry", "cherry"}, 1);
        // The typed text and its time outlive a test; text left by an earlier one would be put in
        // front of the first letter here.
        TypeAheadText.Clear();
        TypeAheadTick = 0;
        // Under look 1 the vertical arrows neither open the list nor move.
        Active().lookDrawer = GetLookDrawer(1);
        EXPECT_EQ(HandleListObjectKey(object, Key(31)), 0);
        EXPECT_EQ(Selected(), 1);
        // The rows are one continuous session, and each starts from the selection and the typed
        // text of the row before. "be" stays on bean at 3, since bean sorts before berry; adding
        // "r" moves on to berry at 4. The "c" comes 150 after the "r", against gaps of 30 and 20
        // before, and so replaces the text instead of making "berc". The arrows leave the typed
        // text empty.
        const struct {
            uint8_t character;
            uint32_t when;
            int selected;
            const char* typed;
        } keys[] = {
            {29, 0, 3, ""},        // right skips the separator
            {28, 0, 1, ""},        // left
            {'b', 100, 3, "b"},    //
            {'e', 130, 3, "be"},   // within the pause: "be"
            {'r', 150, 4, "ber"},  //
            {'c', 300, 5, "c"},    // after the pause the search starts again
            {8, 310, 5, "c"},      // backspace is not taken
        };
        for (const auto& [character, when, selected, typed] : keys) {
            // The answer is 1 when the list used the key and 0 when it did not. A refused key must
            // leave both the selection and the typed text as they were.
            const int16_t taken = HandleListObjectKey(object, Key(character, when));
            // The character is widened to int so that a failure prints its number, not a control
            // character.
            EXPECT_EQ(taken, character == 8 ? 0 : 1) << int{character};
            EXPECT_EQ(Selected(), selected) << int{character};
            EXPECT_EQ(TypeAheadText.View(), typed) << int{character};
        }
    });
}

// A combo box keeps what the user typed in element 0 of its array, converted to the array's own
// type. Storing a new entry also clears the current element, because the entry no longer comes
// from the list, and sets the object's changed flag.
TEST_F(DropDownList, AComboBoxEntryIsConvertedIntoElementZero) {
    RunInProcess([&] {
        Active().objectType = active_type::kComboBox;
        OwnedValue numbers;
        // Size 4 gives elements 1 to 4; element 0 exists besides them and is the one the entry
        // goes to.
        ASSERT_EQ(CreateArrayValue(*numbers, ValueType::LongintArray, 4), kNoError);
        for (int i = 1; i <= 4; ++i) {
            static_cast<void>(
                SetArrayElement(AsArray(*numbers), i, *OwnedValue::OfLongint(i * 10)));
        }
        // Starts with an element selected, so that the 0 expected after the store shows that the
        // store cleared it.
        AsArray(*numbers).data.current = 3;
        // The array is handed over here; from now on the test reads it through Choices().
        SetProcessVariableValue(PString31("aChoices"), std::move(numbers));

        TextEditHandle edit = toolbox::TextEditNew(Rect(0, 0, 20, 100), Rect(0, 0, 20, 100));
        toolbox::TextEditSetText("70000", edit);
        Active().changed = 0;
        StoreComboEntryText(edit, object, nullptr);
        OwnedValue stored = Choices();
        EXPECT_EQ(GetValueCellLong(ViewArrayElement(AsArray(*stored), 0)), 70000);
        EXPECT_EQ(AsArray(*stored).data.current, 0);
        EXPECT_EQ(Active().changed, 1);

        // The same text again changes nothing now that no element is selected.
        Active().changed = 0;
        StoreComboEntryText(edit, object, nullptr);
        EXPECT_EQ(Active().changed, 0);

        // Choosing an element copies it into the entry; a text element gets a copy of its own.
        CopyArrayElementToEntry(*stored, 2);
        EXPECT_EQ(GetValueCellLong(ViewArrayElement(AsArray(*stored), 0)), 20);
        test::SetTextArrayVariable("aChoices", {"one", "two"}, 0);
        OwnedValue texts = Choices();
        CopyArrayElementToEntry(*texts, 2);
        ArrayValue& elements = AsArray(*texts);
        EXPECT_EQ(ViewArrayElement(elements, 0).text.View(), "two");
        // Equal text would not reveal two elements sharing one block of characters, so the
        // pointers are compared as well.
        EXPECT_NE(ViewArrayElement(elements, 0).text.characters.Get(),
                  ViewArrayElement(elements, 2).text.characters.Get());
        // An integer keeps the low 16 bits of what was typed; a fixed string what fits.
        const struct {
            ValueType type;
            const char* typed;
            const char* stored;
        } conversions[] = {
            {ValueType::IntegerArray, "70000", "4464"},
            {ValueType::IntegerArray, "1e30", "0"},
            {ValueType::RealArray, "2.5", "2.5"},
            {ValueType::FixedStringArray, "abcdefgh", "abcde"},
            {ValueType::TextArray, "abcdefgh", "abcdefgh"},
        };
        // 70000 less 65536 leaves the 4464 expected of the integer array, while 1e30 is far out of
        // range and gives 0. Each pass puts a new array in the variable, so nothing carries over
        // from the type before.
        for (const auto& [type, typed, expected] : conversions) {
            OwnedValue array;
            // The last argument, 5, is the length of a fixed string, which is why "abcdefgh" comes
            // back as "abcde". It is passed for the other types too and does not shorten the text
            // array's element.
            ASSERT_EQ(CreateArrayValue(*array, type, 2, ErrorReport::Raise, 5), kNoError);
            SetProcessVariableValue(PString31("aChoices"), std::move(array));
            toolbox::TextEditSetText(typed, edit);
            StoreComboEntryText(edit, object, nullptr);
            const OwnedValue result = Choices();
            const ValueCell entry = ViewArrayElement(AsArray(*result), 0);
            // Brings each type to text for one comparison. std::to_string gives "2.500000" for the
            // real, and its first three characters are "2.5".
            const std::string shown = type == ValueType::RealArray
                                          ? std::to_string(entry.real).substr(0, 3)
                                      : entry.IsText() ? std::string(GetValueCellText(entry))
                                                       : std::to_string(GetValueCellLong(entry));
            EXPECT_EQ(shown, expected) << typed;
            // The repeat has to count as unchanged even where conversion lost something: "70000"
            // is not the stored 4464, yet storing it again must not set the flag.
            Active().changed = 0;
            StoreComboEntryText(edit, object, nullptr);
            EXPECT_EQ(Active().changed, 0) << typed << ": the same text again";
        }
        toolbox::TextEditDispose(edit);
    });
}

// The list opened by a click on an object in a window of its own, on a desktop of its own. The
// object shows an interprocess variable, which needs no process.
class OpenList : public test::DesktopTest {
protected:
    // Top, left, bottom, right in global coordinates. The object's rectangle is relative to the
    // window, so its top is at 110 on the screen.
    static constexpr Rect kWindow{100, 100, 300, 400};

    OpenList() {
        // The list reads its events as a process of the engine does, which the desktop then
        // answers directly.
        DesktopIsAttached = true;
        object = NewActiveObject();
        auto& active = ObjectAs<ActiveObject>(object);
        active.objectType = active_type::kDropDownList;
        active.interprocess = 1;
        active.variableName.Assign("aChoices");
        active.rect = Rect(10, 10, 30, 150);
        active.font = 1;
        active.size = 12;
        // Measured with the object's own font settings, so it must follow them. OnItem and the
        // height test compute with it.
        lineHeight = PrepareListItemFont(object);
    }
    ~OpenList() override {
        DisposeFormObjectList(object);
        // The flag is global and would otherwise stay set for tests that run after this fixture.
        DesktopIsAttached = false;
    }

    static void SetChoices(std::initializer_list<std::string_view> texts, int selected) {
        OwnedValue array;
        // A failed ASSERT returns from this helper only; the calling test goes on and fails later
        // on its own expectations.
        ASSERT_EQ(
            CreateArrayValue(*array, ValueType::TextArray, static_cast<int32_t>(texts.size())),
            kNoError);
        int index = 1;
        for (const std::string_view text : texts) {
            static_cast<void>(SetArrayElement(AsArray(*array), index++, *OwnedValue::OfText(text)));
        }
        AsArray(*array).data.current = static_cast<int16_t>(selected);
        SetVariableValue(PString31("aChoices"), std::move(array));
    }
    static int Selected() { return AsArray(GetVariableValue(PString31("aChoices"))).data.current; }

    // Global points: in the object, and in the middle of an item of the list under it.
    Point OnObject() const {
        return {static_cast<int16_t>(windowBounds.top + 20),
                static_cast<int16_t>(windowBounds.left + 50)};
    }
    Point OnItem(int item) const {
        return {
            static_cast<int16_t>(windowBounds.top + 30 + (item - 1) * lineHeight + lineHeight / 2),
            static_cast<int16_t>(windowBounds.left + 60)};
    }

    // With the user's script given: takes the press that opens the list, as a click in the form
    // would, and opens it.
    int16_t Open(const std::function<void()>& script) {
        const WindowPtr window = OpenWindow(windowBounds);
        toolbox::SetPort(window);
        // The script has to be queued before the events are read: NextEvent takes its first press,
        // and OpenDropDownList then consumes the rest until the list closes.
        script();
        NextEvent(kMouseDownMask);
        const int16_t answer = OpenDropDownList(object);
        toolbox::DisposeWindow(window);
        return answer;
    }

    Handle object = nullptr;
    Rect windowBounds = kWindow;
    int lineHeight = 0;
};

// The pointer passes over item 2 on its way, so choosing 3 shows that the place of release counts.
// The window pointer must be null again once the list has closed.
TEST_F(OpenList, ADragReleasedOverAnItemChoosesIt) {
    SetChoices({"one", "two", "three", "four"}, 1);
    EXPECT_EQ(Open([&] { test::user::Drag({OnObject(), OnItem(2), OnItem(3)}); }), 1);
    EXPECT_EQ(Selected(), 3);
    EXPECT_EQ(DropDown.window, nullptr);
}

TEST_F(OpenList, AClickLeavesTheListOpenForKeysOrASecondClick) {
    SetChoices({"one", "two", "-", "four"}, 1);
    // The choices are set once, so each row starts from the selection the last one left. Escape
    // keeps the 2 that was clicked; Down from 2 skips the separator to 4 and a second Down stays
    // there; Up from 4 skips back to 2.
    const struct {
        std::vector<VirtualKey> keys;
        int clickedItem;  // 0 none
        int selected;
    } cases[] = {
        {{}, 2, 2},
        {{VirtualKey::Escape}, 0, 2},
        {{VirtualKey::Down, VirtualKey::Down, VirtualKey::Return}, 0, 4},  // over the separator
        {{VirtualKey::Up, VirtualKey::KeypadEnter}, 0, 2},
    };
    for (const auto& [keys, clickedItem, selected] : cases) {
        // The answer is 1 even after Escape, so it does not tell whether the selection changed.
        EXPECT_EQ(Open([&] {
                      test::user::Click(OnObject());
                      for (const VirtualKey key : keys) test::user::HitKey(key);
                      if (clickedItem != 0) test::user::Click(OnItem(clickedItem));
                  }),
                  1);
        EXPECT_EQ(Selected(), selected);
    }
}

// The limit is 120 pixels in whole lines. If lines were 16 high, 7 would fit: 7 items would need
// no scroll bar, while 30 would show 7 and give the bar a maximum of 23, the number of lines that
// can be scrolled away.
TEST_F(OpenList, TheListShowsAtMostItsHeightLimitAndScrollsTheRest) {
    for (const int count : {7, 30}) {
        OwnedValue array;
        ASSERT_EQ(CreateArrayValue(*array, ValueType::TextArray, count), kNoError);
        for (int i = 1; i <= count; ++i) {
            const std::string name = "item " + std::to_string(i);
            static_cast<void>(SetArrayElement(AsArray(*array), i, *OwnedValue::OfText(name)));
        }
        SetVariableValue(PString31("aChoices"), std::move(array));
        const int visible = std::min(120 / lineHeight, count);
        int shown = 0;
        // Stands for no scroll bar, as a real maximum is not negative.
        int barMaximum = -1;
        EXPECT_EQ(Open([&] {
                      test::user::Click(OnObject());
                      // Looks at the list between the click and the Escape, while it is open;
                      // after Open returns its window is gone.
                      test::user::Then([&] {
                          shown = DropDown.visibleCount;
                          barMaximum = DropDown.scrollBar != nullptr
                                           ? toolbox::GetControlMaximum(DropDown.scrollBar)
                                           : -1;
                      });
                      test::user::HitKey(VirtualKey::Escape);
                  }),
                  1);
        EXPECT_EQ(shown, visible) << count;
        EXPECT_EQ(barMaximum, visible < count ? count - visible : -1) << count;
    }
}

TEST_F(OpenList, NearTheBottomOfTheScreenTheListOpensAboveTheObject) {
    SetChoices({"one", "two", "three"}, 1);
    const int16_t screenBottom = toolbox::GetDesktopRegion().Bounds().bottom;
    // The object ends 30 below the window's top, which is 10 above the bottom of the screen, too
    // little for three lines.
    const Rect low(screenBottom - 40, 100, screenBottom - 5, 400);
    windowBounds = low;
    int listBottom = 0;
    EXPECT_EQ(
        Open([&] {
            test::user::Click({static_cast<int16_t>(low.top + 20), 150});
            // The content region is in global coordinates, as is the expected edge.
            test::user::Then([&] { listBottom = DropDown.window->contentRegion.Bounds().bottom; });
            test::user::HitKey(VirtualKey::Escape);
        }),
        1);
    EXPECT_EQ(listBottom, low.top + 10);  // the object's top
}

}  // namespace
}  // namespace kz
