/*
 * Exercises a drop-down control bound to a window's command, and then the popup's list on its own
 * inside a scroller. Most drop-down tests build a resource in memory, construct the control from
 * it, and compare the command's text, the current row of its choices and the window's record of
 * sent commands. An open popup reads its input inside the call that opened it, so clicks, keys and
 * callbacks are queued first and the opening press comes last. When that press returns the popup
 * has closed, and anything to be seen while it is open must be captured by a queued callback.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls_fixture.h"
#include "foundation/classlib/arrays/handle_array.h"
#include "foundation/classlib/arrays/object_array.h"
#include "foundation/classlib/keys/key_tables.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/windows.h"
#include "support/fake_clock.h"
#include "ui/classlib/commands/command_table.h"
#include "ui/classlib/commands/key_event.h"
#include "ui/classlib/controls/control_resources.h"
#include "ui/classlib/controls/edit_control.h"
#include "ui/classlib/controls/lists/drop_down_control.h"
#include "ui/classlib/controls/lists/popup_list_pane.h"
#include "ui/classlib/events/event_loop.h"
#include "ui/classlib/scroll/scroller_pane.h"
#include "ui/classlib/text/plain_text_pane.h"

namespace kz::test {
namespace {

// Ties the parts together: the resource carries this number, the window's command is added under
// it, and a sent command is recognised by it.
constexpr int32_t kFruit = 90;

std::string TextOf(const NamedCommand& command) {
    Text255 text;
    command.GetText(text);
    return text.ToBytes();
}

// An 'XDRP' of the given source and items at (20, 30), 120 by 20.
ByteVector DropDownBytes(FourCharCode source, const std::vector<std::string>& items, uint8_t flags,
                         int16_t count = -1) {
    ResourceBytes bytes(68 + 66 * items.size());
    bytes.Place(kFruit, 20, 30, 120, 20).Long(58, static_cast<int32_t>(source)).Byte(63, flags);
    bytes.Short(64, count >= 0 ? count : static_cast<int16_t>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) bytes.Title(68 + 66 * i, items[i]);
    return bytes.Bytes();
}

// Fixture for the whole control. Its tests share one command, reached through the window, so a
// control's effect is read from the command and not from the control.
class DropDowns : public ControlsTest {
protected:
    static constexpr uint8_t kSorted = 0x10;

    // The command must be there before Command() is called, which dereferences the lookup without
    // a check.
    DropDowns() { window->Add(kFruit, "Fruit"); }

    // The resource is needed only during construction. Taking it out again straight afterwards
    // frees id 900 for another call, and shows that the control keeps working without it.
    DropDownControl* NewDropDown(const std::vector<std::string>& items, uint8_t flags = 0) {
        AddResource("XDRP"_code, 900, DropDownBytes("TEXT"_code, items, flags));
        auto* dropDown = new DropDownControl(window.get(), nullptr, &file, 900, 0);
        file.RemoveResourceById("XDRP"_code, 900);
        return dropDown;
    }
    NamedCommand& Command() { return *window->GetCommandAt(kFruit); }
    // Dereferences the cast, so it suits only tests whose command has a HandleArray of choices.
    // Where the list may be absent, the cast has to be checked for null instead.
    HandleArray& Choices() { return *dynamic_cast<HandleArray*>(Command().GetChoices()); }
    // The middle of a row of the popup, which opens 2 pixels below the control.
    static Point Row(const DropDownControl& control, int32_t row) {
        return Global(control, 40, control.GetHeight() + 2 + 14 * (row - 1) + 7);
    }
    static Point Arrow(const DropDownControl& control) {
        return Global(control, control.GetWidth() - 8, control.GetHeight() / 2);
    }
    // Hands the key straight to the control, bypassing the event queue. If the key opens the
    // popup, this returns only after queued input has closed it.
    static void Press(DropDownControl& control, int16_t key) {
        static_cast<void>(control.HandleKey(KeyEvent(0, key, KeyModifiers::None)));
    }
};

// Sorting gives Apple, Banana, Cherry, so the second row is Banana and the starting value is
// Apple, although Cherry comes first in the resource.
TEST_F(DropDowns, ASortedTextListStartsWithItsFirstSortedItem) {
    DropDownControl* dropDown = NewDropDown({"Cherry", "Apple", "Banana"}, kSorted);
    EXPECT_EQ(dropDown->GetCommandId(), kFruit);
    EXPECT_EQ(dropDown->GetH(), 20);
    EXPECT_EQ(dropDown->GetVisibleRows(), 5);
    ASSERT_EQ(Choices().GetCount(), 3);
    Text255 second;
    Choices().FormatTo(second, nullptr, 2);
    EXPECT_EQ(second.ToBytes(), "Banana");
    EXPECT_EQ(TextOf(Command()), "Apple");
    EXPECT_TRUE(dropDown->HasChoices());
}

TEST_F(DropDowns, SourcesGiveTheirListsAndDamagedOnesNone) {
    const struct {
        FourCharCode source;
        std::vector<std::string> items;
        int16_t count;
        int32_t choices;
        const char* value;
    } cases[] = {
        {"LONG"_code, {"12", "7"}, -1, 2, "12"},
        {"TEXT"_code, {"One", "Two"}, 900, 2, "One"},  // a count beyond the items present
        {"RES#"_code, {}, -1, 0, "Title"},
        {"ZZZZ"_code, {"One"}, -1, 0, "Title"},
        {"STR#"_code, {"31000"}, -1, 0, "Title"},  // a list that is not there
    };
    for (const auto& [source, items, count, choices, value] : cases) {
        ByteVector bytes = DropDownBytes(source, items, 0, count);
        // Writes a title into the resource as a length byte of 5 followed by its characters. Cases
        // that yield no choices expect the command to hold this title, while the others expect
        // their first item.
        bytes[20] = 5;
        std::copy_n("Title", 5, bytes.begin() + 21);
        AddResource("XDRP"_code, 901, bytes);
        const DropDownControl dropDown(window.get(), nullptr, &file, 901, 0);
        file.RemoveResourceById("XDRP"_code, 901);
        const auto* list = dynamic_cast<const HandleArray*>(Command().GetChoices());
        EXPECT_EQ(list != nullptr ? list->GetCount() : 0, choices) << FourCharCodeText(source);
        EXPECT_EQ(TextOf(Command()), value) << FourCharCodeText(source);
        // The command outlives each round, so its choices are cleared here; a list left behind
        // could be counted in a later case that expects none.
        Command().SetChoices(nullptr, false);
    }
    // These 60 bytes end before the 68-byte fixed part does, so the width of 99 placed in them is
    // not taken up.
    AddResource("XDRP"_code, 902, ResourceBytes(60).Place(kFruit, 9, 9, 99, 99).Bytes());
    const DropDownControl cut(window.get(), nullptr, &file, 902, 0);
    EXPECT_EQ(cut.GetWidth(), 60) << "a resource cut short reads as missing";
}

TEST_F(DropDowns, TheListIsAsHighAsItsRowsOrTheRoomThereIs) {
    const DropDownControl* dropDown = NewDropDown({"A", "B", "C"});
    // Three rows of 14 make 42, well within 500. With room for 30 only whole rows count: two fit,
    // giving 28.
    EXPECT_EQ(dropDown->GetListHeight(500), 42);
    EXPECT_EQ(dropDown->GetListHeight(30), 28);
}

TEST_F(DropDowns, AMouseChoiceCommitsTheRowAndSendsOnce) {
    DropDownControl* dropDown = NewDropDown({"Apple", "Banana", "Cherry"});
    user::Click(Arrow(*dropDown));
    user::MoveTo(Row(*dropDown, 2));
    user::Click(Row(*dropDown, 2));
    // Delivers the opening press. The move and click on row 2 are already waiting, so the popup
    // finds them and closes before the checks run.
    TakePress(*dropDown, dropDown->GetWidth() - 8, 10);
    EXPECT_EQ(TextOf(Command()), "Banana");
    ASSERT_EQ(window->sent.size(), 1u);
    EXPECT_EQ(window->sent[0].first, kFruit);
    EXPECT_EQ(dropDown->GetPopup(), nullptr) << "closed";
}

TEST_F(DropDowns, ReturnTakesTheRowUnderThePointer) {
    DropDownControl* dropDown = NewDropDown({"Apple", "Banana", "Cherry"});
    user::Click(Arrow(*dropDown));
    user::MoveTo(Row(*dropDown, 3));
    user::MoveTo(Row(*dropDown, 3));
    user::HitKey(VirtualKey::Return);
    TakePress(*dropDown, dropDown->GetWidth() - 8, 10);
    EXPECT_EQ(TextOf(Command()), "Cherry");
    EXPECT_EQ(window->sent.size(), 1u);
}

TEST_F(DropDowns, APressOutsideClosesThePopupAndSendsNothing) {
    DropDownControl* dropDown = NewDropDown({"Apple", "Banana", "Cherry"});
    user::Click(Arrow(*dropDown));
    // The point (300, 200) lies clear of both the control, 120 wide, and the three rows below it,
    // which end at 20 + 2 + 42 = 64.
    user::Click(Global(*dropDown, 300, 200));
    TakePress(*dropDown, dropDown->GetWidth() - 8, 10);
    EXPECT_TRUE(dropDown->WasCancelled());
    EXPECT_EQ(TextOf(Command()), "Apple");
    EXPECT_TRUE(window->sent.empty());
}

TEST_F(DropDowns, KeysOpenAndMoveTheListAndEscapeRestoresTheStartingRow) {
    DropDownControl* dropDown = NewDropDown({"Apple", "Banana", "Cherry"});
    std::string whileOpen;
    // From row 1 the two queued Downs lead to row 3, Cherry. The callback has to stand between
    // them and Escape to read the value while the list is still open.
    user::HitKey(VirtualKey::Down);
    user::HitKey(VirtualKey::Down);
    user::Then([&] { whileOpen = TextOf(Command()); });
    user::HitKey(VirtualKey::Escape);
    Press(*dropDown, extended_char::kDown);
    EXPECT_EQ(whileOpen, "Cherry") << "the key that opened the list moved nothing";
    EXPECT_EQ(Choices().GetCurrent(), 1) << "back at the starting row";
    EXPECT_EQ(TextOf(Command()), "Cherry") << "the value followed the keys";
    EXPECT_TRUE(window->sent.empty());

    // Choices are back at row 1 but the value is still Cherry. Ending on Banana, row 2, means this
    // opening starts from the value's row 3, since Up from row 1 would stay on Apple.
    user::HitKey(VirtualKey::Up);
    user::HitKey(VirtualKey::Return);
    Press(*dropDown, extended_char::kUp);
    EXPECT_EQ(TextOf(Command()), "Banana");
    EXPECT_EQ(window->sent.size(), 1u) << "Return commits once";
}

// Near the bottom of the screen the list does not fit below the field, and opens above it.
TEST_F(DropDowns, AListWithoutRoomBelowOpensAboveTheField) {
    DropDownControl* dropDown = NewDropDown({"A", "B", "C", "D", "E", "F", "G"});
    // Opens the list, closes it with Escape and returns the tops of control and popup in screen
    // coordinates. The popup's origin is read in a callback queued ahead of Escape, because
    // GetPopup() gives null once the list has closed.
    const auto popupTops = [&] {
        int32_t control = 0;
        int32_t popup = 0;
        int32_t h = 0;
        user::Then([&] { dropDown->GetPopup()->GetScreenOrigin(h, popup); });
        user::HitKey(VirtualKey::Escape);
        Press(*dropDown, extended_char::kDown);
        dropDown->GetScreenOrigin(h, control);
        return std::pair(control, popup);
    };
    const auto [control, below] = popupTops();
    EXPECT_EQ(below, control + dropDown->GetHeight() + 2);
    const Rect screen = toolbox::GetDesktopRegion().Bounds();
    // The control starts 30 pixels down the window and is 20 high, which leaves about 30 below it,
    // too little for the 70 that five rows need.
    window->MoveTo(100, screen.bottom - 80);
    const auto [low, above] = popupTops();
    EXPECT_EQ(above, low - 70 - 2) << "five rows of 14 above the field";
}

TEST_F(DropDowns, LeavingTheProgramClosesThePopupAsEscapeDoes) {
    DropDownControl* dropDown = NewDropDown({"Apple", "Banana"});
    user::HitKey(VirtualKey::Down);
    // Posting from a callback makes the event arrive after Down has moved to row 2 with the popup
    // open, so the return to row 1 is a real change.
    user::Then([] {
        static_cast<void>(toolbox::PostEvent(EventKind::OperatingSystem, kSuspendResumeMessage));
    });
    Press(*dropDown, extended_char::kDown);
    EXPECT_TRUE(dropDown->WasCancelled());
    EXPECT_EQ(dropDown->GetPopup(), nullptr);
    EXPECT_EQ(Choices().GetCurrent(), 1) << "back at the starting row";
    EXPECT_TRUE(window->sent.empty());
}

TEST_F(DropDowns, ARejectedCommitKeepsTheFocusOnEveryTry) {
    DropDownControl* dropDown = NewDropDown({"Apple", "Banana"});
    window->acceptCommands = false;
    EXPECT_FALSE(dropDown->HandleKey(KeyEvent(0, extended_char::kTab, KeyModifiers::None)));
    EXPECT_FALSE(dropDown->CanLoseFocus()) << "the second try is refused as the first";
    // Refused attempts are recorded too: one from Tab and one from CanLoseFocus(). The first
    // accepted attempt makes three, and the call after it sends nothing because the value is
    // already committed.
    EXPECT_EQ(window->sent.size(), 2u);
    window->acceptCommands = true;
    EXPECT_TRUE(dropDown->CanLoseFocus());
    EXPECT_TRUE(dropDown->CanLoseFocus()) << "committed once";
    EXPECT_EQ(window->sent.size(), 3u);
}

TEST_F(DropDowns, AnEditableListTakesTypedTextAndTypingSelectsTheFirstMatchingRow) {
    // Sorted and editable together: the rows are Apple, Banana, Cherry, so the typed "ba" matches
    // row 2 regardless of case.
    DropDownControl* dropDown = NewDropDown({"Cherry", "Apple", "Banana"}, kSorted | 0x80);
    ASSERT_TRUE(dropDown->RequestFocus());
    ASSERT_NE(dropDown->GetEditor(), nullptr);
    int32_t rowWhileTyping = 0;
    user::Type("ba");
    user::Then([&] { rowWhileTyping = Choices().GetCurrent(); });
    user::HitKey(VirtualKey::Escape);
    Press(*dropDown, extended_char::kDown);
    EXPECT_EQ(rowWhileTyping, 2) << "Banana begins with what was typed";
    EXPECT_TRUE(window->sent.empty());

    // The typed text stays after Escape; select all reaches the editor and Kiwi replaces it.
    EXPECT_TRUE(dropDown->HandleMessage(nullptr, CommandTable::kSelectAll, 0));
    // These letters go directly to the control with the popup closed. Kiwi matches no row, so the
    // commit below shows that text outside the list is accepted as the value.
    for (const char character : std::string("Kiwi")) {
        const char16_t typed = static_cast<char16_t>(character);
        static_cast<void>(dropDown->HandleKey(KeyEvent(typed, 0, KeyModifiers::None)));
    }
    EXPECT_FALSE(dropDown->HandleKey(KeyEvent(0, extended_char::kTab, KeyModifiers::None)))
        << "Tab commits and lets the focus move on";
    EXPECT_EQ(TextOf(Command()), "Kiwi");
    ASSERT_EQ(window->sent.size(), 1u);
    EXPECT_TRUE(dropDown->CanLoseFocus()) << "committed once";
    EXPECT_EQ(window->sent.size(), 1u);
}

TEST_F(DropDowns, ARejectedTypedTextComesBackAndKeepsTheFocus) {
    DropDownControl* dropDown = NewDropDown({"Cherry", "Apple"}, 0x80);
    ASSERT_TRUE(dropDown->RequestFocus());
    // Z is never committed: the refusal puts back Cherry, the first item of this unsorted list.
    static_cast<void>(dropDown->HandleKey(KeyEvent(u'Z', 0, KeyModifiers::None)));
    window->acceptCommands = false;
    EXPECT_FALSE(dropDown->CanLoseFocus());
    EXPECT_FALSE(dropDown->CanLoseFocus()) << "and again";
    EXPECT_EQ(TextOf(Command()), "Cherry");
}

// Leaving an editable list by Tab for an edit field: the field's text is selected, and what is
// typed then replaces it on the screen, not only in the field's record.
TEST_F(DropDowns, TextTypedInTheFieldTabbedToFromAnEditableListIsDrawn) {
    constexpr int32_t kName = 91;
    window->Add(kName, "Name")->SetText(nullptr, Text255("Ann"), Redraw::Later);
    DropDownControl* dropDown = NewDropDown({"Cherry", "Apple"}, 0x80);
    auto* field = new EditControl(window.get(), nullptr, nullptr, 0, kName);
    field->MoveTo(200, 30);
    field->ResizeTo(120, 22);
    // Runs the real event loop over the queued input, since Tab has to travel through normal
    // dispatch to move the focus from one control to the other.
    const auto handOver = [] {
        RunEventLoop(
            [](const EventRecord& event) { static_cast<void>(ClassLibraryEventLoop(event)); });
    };
    ASSERT_TRUE(dropDown->RequestFocus());
    user::HitKey(VirtualKey::Tab);
    handOver();
    ASSERT_TRUE(field->IsFocused());
    // Taken after the focus has moved and before the letter is typed, so the selection's own
    // drawing is not counted as a change. Getting "w" and not "Annw" shows that the selected text
    // was replaced.
    const Image selected = CaptureScreen();
    user::Type("w");
    handOver();
    Text255 typed;
    field->GetEditor()->GetText(typed);
    EXPECT_EQ(typed.ToBytes(), "w");
    EXPECT_FALSE(ChangedSince(selected).IsEmpty()) << "the typed letter is on the screen";
}

// The popup's list alone, in a scroller of three rows.
class PopupLists : public ControlsTest {
protected:
    PopupLists() {
        for (const char* name : {"Apple", "Apricot", "Banana", "Blueberry", "Cherry"})
            static_cast<void>(choices.AppendString(Text255(name)));
        scroller = new ScrollerPane(window.get(), ScrollBars::Vertical);
        scroller->ResizeTo(100, 42);
        list = new ScrollPaneControl(scroller, &choices);
    }
    void Type(char character) {
        static_cast<void>(list->HandleKey(KeyEvent(character, 0, KeyModifiers::None)));
    }
    void Key(int16_t key) {
        static_cast<void>(list->HandleKey(KeyEvent(0, key, KeyModifiers::None)));
    }
    ObjectArray choices;
    ScrollerPane* scroller = nullptr;
    ScrollPaneControl* list = nullptr;
};

TEST_F(PopupLists, MoreRowsThanFitShowTheBar) {
    EXPECT_NE(scroller->GetVScrollBar(), nullptr);
    // Five rows of 14 make 70, more than the scroller's 42, so a bar appears; the roomy scroller
    // is 100 high and needs none.
    EXPECT_EQ(list->GetContentHeight(), 70);
    ScrollerPane* roomy = new ScrollerPane(window.get(), ScrollBars::Vertical);
    roomy->ResizeTo(100, 100);
    new ScrollPaneControl(roomy, &choices);
    EXPECT_EQ(roomy->GetVScrollBar(), nullptr);
}

TEST_F(PopupLists, ArrowsStopAtTheEndsAndTypingSearchesByPrefix) {
    FakeClock clock;
    // Rows count from 1, so 0 means that no row is current. From there Up goes to the last row and
    // Down to the first.
    choices.SetCurrent(0);
    Key(extended_char::kUp);
    EXPECT_EQ(list->GetCurrentRow(), 5) << "Up with no row takes the last";
    EXPECT_GT(list->GetScrollV(), 0) << "and scrolls it into view";
    Key(extended_char::kDown);
    EXPECT_EQ(list->GetCurrentRow(), 5);
    choices.SetCurrent(0);
    Key(extended_char::kDown);
    EXPECT_EQ(list->GetCurrentRow(), 1);

    // Letters typed without a pause add up to one prefix: "b" finds Banana in row 3, then "bl"
    // finds Blueberry in row 4.
    Type('b');
    EXPECT_EQ(list->GetCurrentRow(), 3);
    Type('l');
    EXPECT_EQ(list->GetCurrentRow(), 4) << "two letters within the pause";
    clock.Advance(std::chrono::milliseconds(300));  // 18 ticks
    Type('a');
    EXPECT_EQ(list->GetCurrentRow(), 1) << "a pause starts a new search";
    // The prefix is now "az", which no row has. It sorts after Apricot and before Banana, so row 3
    // is taken. After the next pause "z" stands alone, no row sorts after it, and the selection
    // does not move.
    Type('z');
    EXPECT_EQ(list->GetCurrentRow(), 3) << "no prefix: the first row after the text";
    clock.Advance(std::chrono::milliseconds(300));
    Type('z');
    EXPECT_EQ(list->GetCurrentRow(), 3) << "nothing found: the row stays";
}

}  // namespace
}  // namespace kz::test
