/*
 * Drives edit controls in a test window and checks when their text reaches the command they are
 * bound to. Focus gives a field an editor, keys change only the editor's text, and Return or the
 * move of the focus to another field commits that text, which the window may refuse. The tests
 * therefore compare two places: the command's text for what was committed and the editor's text
 * for what was only typed. A field has to take the focus before its editor can be used.
 */
#include <gtest/gtest.h>

#include <string>

#include "controls_fixture.h"
#include "foundation/classlib/keys/key_tables.h"
#include "platform/toolbox/text_edit.h"
#include "ui/classlib/commands/key_event.h"
#include "ui/classlib/controls/edit_control.h"
#include "ui/classlib/events/event_loop.h"
#include "ui/classlib/text/key_filters.h"
#include "ui/classlib/text/plain_text_pane.h"

namespace kz::test {
namespace {

constexpr int32_t kName = 60;
constexpr int32_t kOther = 61;

class EditFields : public ControlsTest {
protected:
    EditFields() {
        // Ann stays in the command until a commit replaces it, so a test that still reads Ann
        // knows that nothing was committed.
        window->Add(kName, "Name")->SetText(nullptr, Text255("Ann"), Redraw::Later);
        AddResource("XEDT"_code, 600,
                    ResourceBytes(56).Place(kName, 10, 10, 120, 22).Short(54, -2).Bytes());
        field = new EditControl(window.get(), nullptr, &file, 600, 0);
        // This control has no resource, so its command id is passed in and its place is set by
        // hand. It gives the focus somewhere else to go.
        other = new EditControl(window.get(), nullptr, nullptr, 0, kOther);
        other->MoveTo(10, 40);
        other->ResizeTo(120, 22);
    }
    // Reads the command, not the editor, and so sees committed text only.
    std::string Value() {
        Text255 text;
        window->GetCommandAt(kName)->GetText(text);
        return text.ToBytes();
    }
    void Type(char character) {
        static_cast<void>(field->HandleKey(KeyEvent(character, 0, KeyModifiers::None)));
    }
    bool Key(int16_t key) { return field->HandleKey(KeyEvent(0, key, KeyModifiers::None)); }

    EditControl* field = nullptr;
    EditControl* other = nullptr;
};

TEST_F(EditFields, ReturnInAnUnchangedFieldSendsNothing) {
    ASSERT_TRUE(field->RequestFocus());
    ASSERT_NE(field->GetEditor(), nullptr);
    // Return counts as handled even when there is nothing to commit.
    EXPECT_TRUE(Key(extended_char::kReturn));
    EXPECT_TRUE(window->sent.empty());
    EXPECT_EQ(field->GetCommandId(), kName);
    EXPECT_EQ(field->GetWidth(), 120);
}

TEST_F(EditFields, TypedTextIsCommittedByReturnAndTheFilterHoldsBackOtherCharacters) {
    ASSERT_TRUE(field->RequestFocus());
    // The x is dropped while 4 and 2 arrive. The commit yields 42 and not Ann42, because typing
    // after RequestFocus replaces the old text.
    for (const char character : std::string("4x2")) Type(character);
    EXPECT_TRUE(field->HasSelection());
    EXPECT_EQ(Value(), "Ann") << "nothing reaches the command before the commit";
    EXPECT_TRUE(Key(extended_char::kReturn));
    EXPECT_EQ(Value(), "42") << "the unsigned integer filter took no letter";
    ASSERT_EQ(window->sent.size(), 1u);
    EXPECT_EQ(window->sent[0].first, kName);
    EXPECT_FALSE(field->HasSelection());
}

TEST_F(EditFields, ARejectedTextKeepsTheFocusAndTheOldValue) {
    ASSERT_TRUE(field->RequestFocus());
    Type('7');
    window->acceptCommands = false;
    // Asking for the focus here makes the first field commit its 7; the window refuses that, so
    // the focus does not move at all.
    EXPECT_FALSE(other->RequestFocus()) << "the commit on the way out is rejected";
    EXPECT_TRUE(field->IsFocused());
    EXPECT_EQ(Value(), "Ann");
    Text255 kept;
    field->GetEditor()->GetText(kept);
    EXPECT_EQ(kept.ToBytes(), "7") << "the user's text stays, to be corrected";
    window->acceptCommands = true;
    // The kept text goes through on the second try without being typed again.
    EXPECT_TRUE(other->RequestFocus());
    EXPECT_EQ(Value(), "7");
    EXPECT_EQ(field->GetEditor(), nullptr) << "an unfocused field has no editor";
}

TEST_F(EditFields, EditCommandsReachTheEditorOnlyWhileFocused) {
    EXPECT_EQ(field->GetCommandStatus(), 0u);
    ASSERT_TRUE(field->RequestFocus());
    EXPECT_NE(field->GetCommandStatus(), 0u) << "select all at least";
    field->ResizeTo(200, 30);
    // The editor sits 2 inside each edge: 200 - 2 * 2 = 196 and 30 - 2 * 2 = 26.
    EXPECT_EQ(field->GetEditor()->GetWidth(), 196);
    EXPECT_EQ(field->GetEditor()->GetHeight(), 26);
    EXPECT_EQ(field->GetEditor()->GetH(), 2);
    field->SetShown(false);
    EXPECT_FALSE(field->IsFocused()) << "hiding a focused field clears its focus";
}

TEST_F(EditFields, AResourceCutShortLeavesTheDefaultPlace) {
    // These 50 bytes end before offset 54, which the fixture's 56-byte record fills. The control
    // then takes nothing from the resource, not even the command id and place.
    AddResource("XEDT"_code, 601, ResourceBytes(50).Place(kName, 10, 10, 120, 22).Bytes());
    const EditControl cut(window.get(), nullptr, &file, 601, 0);
    EXPECT_EQ(cut.GetCommandId(), 0);
    EXPECT_EQ(cut.GetH(), 0);
}

// Through the window's event loop, as the user does it: what is typed while the button is still
// held is typed at the caret once the press ends, and a click before the first character or past
// the last puts the caret there.
TEST_F(EditFields, KeysTypedDuringAClickArriveAndAClickPlacesTheCaretWhereItLands) {
    // The filter from the fixture's resource drops letters, so Bo would not arrive with it in
    // place.
    field->SetKeyFilter(nullptr);
    const auto handOver = [] {
        RunEventLoop(
            [](const EventRecord& event) { static_cast<void>(ClassLibraryEventLoop(event)); });
    };
    // The press lands to the right of Ann, so Bo is appended. Press, keys and release are all made
    // before handOver runs the event loop.
    user::Press(Global(*field, 110, 11));
    user::Type("Bo");
    user::Release(Global(*field, 110, 11));
    handOver();
    ASSERT_NE(field->GetEditor(), nullptr);
    Text255 text;
    field->GetEditor()->GetText(text);
    EXPECT_EQ(text.ToBytes(), "AnnBo");

    const struct {
        int32_t h;
        int32_t caret;
    } cases[] = {{3, 0}, {110, 5}};
    for (const auto& [h, caret] : cases) {
        user::Click(Global(*field, h, 11));
        handOver();
        // The -1 matches no expected caret, so a selection that was never filled in fails. Equal
        // start and end mean a caret with nothing selected; past the end of AnnBo that is 5.
        int32_t start = -1;
        int32_t end = -1;
        field->GetEditor()->GetSelection(start, end);
        EXPECT_EQ(std::make_pair(start, end), std::make_pair(caret, caret)) << h;
    }
}

}  // namespace
}  // namespace kz::test
