/*
 * Sends Edit menu commands to a form window with an open entry and checks what they leave in the
 * entry, the record and the clipboard. The fixture opens one table, makes a new record and ties a
 * window to it; a test then opens either a text entry or a field entry and issues commands through
 * HandleEditMenuCommand. Text commands work on the window's entryText, whereas picture and boolean
 * commands work on the record's field. The clipboard is shared state, so it is emptied before each
 * test.
 */
#include "forms/runtime/events/edit_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "db/engine/records/current_record.h"
#include "db/engine/table_state.h"
#include "db/files/structure.h"
#include "forms/form_object.h"
#include "forms/runtime/drawing/display_levels.h"
#include "forms/runtime/entry/entry_filters.h"
#include "forms/runtime/windows/form_window.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/scrap.h"
#include "platform/toolbox/text_edit.h"
#include "support/application_text.h"
#include "support/drawing_samples.h"
#include "support/language_fixture.h"
#include "support/program_resources.h"

namespace kz {
namespace {

// The numbers follow the order of the fields in the table that the fixture opens, counted from 1.
enum SheetField : FieldNumber { kPhoto = 1, kCopy, kChecked };

// GetScrap sizes the handle to the data and returns its length, or a negative error if the type is
// absent. A missing type and an empty one therefore both read as an empty string.
std::string ScrapOf(FourCharCode type) {
    Handle data = toolbox::NewHandle(0);
    const int32_t size = toolbox::GetScrap(data, type);
    std::string bytes;
    if (size > 0) bytes.assign(reinterpret_cast<const char*>(*data), static_cast<size_t>(size));
    toolbox::DisposeHandle(data);
    return bytes;
}

class EditMenu : public test::LanguageTest {
protected:
    EditMenu() {
        test::UseProgramResources();
        // Text entries and picture commands draw, so a graphics world is made current before any
        // entry opens.
        world_ = test::SelectNewWorld({0, 0, 300, 400});
        EXPECT_EQ(test::OpenTables(R"(  - name: Sheets
    fields:
      - {name: Photo, type: picture}
      - {name: Copy, type: picture}
      - {name: Checked, type: boolean}
)"),
                  "");
        // The new record must be loaded before the window picks up the table's record a few lines
        // below.
        static_cast<void>(LoadRecord(kNewRecord, sheets));
        window = NewFormWindow();
        window->tableNumber = sheets;
        window->tableFields = &TableFields(sheets);
        window->record = TableStateOf(sheets).record;
        window->formArea = {0, 0, 300, 400};
        context.window = window;
        (void)toolbox::ClearScrap();
    }
    ~EditMenu() override {
        // The window goes first, since its entryObject may still refer to one of the objects
        // disposed of after it.
        DisposeFormWindow(window);
        for (Handle& object : objects_) DisposeFormObjectList(object);
    }

    // A variable area that holds the entry, with its text open.
    void EnterText(std::string_view text) {
        Handle object = NewActiveObject();
        ObjectAs<ActiveObject>(object).rect = {10, 10, 30, 200};
        ObjectAs<ActiveObject>(object).variableName.Assign("vText");
        objects_.push_back(object);
        // The object and the open text belong together: the command edits the text and marks the
        // object as changed.
        window->entryObject = object;
        window->entryText = toolbox::TextEditNew({10, 10, 30, 200}, {10, 10, 30, 200});
        toolbox::TextEditSetText(text, window->entryText);
    }
    void Select(int start, int end) {
        toolbox::TextEditSetSelection(start, end, window->entryText);
    }
    std::string Text() const { return std::string(EditedText(window->entryText)); }

    // Opens no text, so entryText stays null and the commands act on the field's value in the
    // record.
    void EnterField(FieldNumber field) {
        Handle object = NewFieldObject();
        ObjectAs<FieldObject>(object).field = field;
        ObjectAs<FieldObject>(object).rect = {40, 10, 140, 200};
        objects_.push_back(object);
        window->entryObject = object;
    }
    void SetPicture(FieldNumber field, std::string_view bytes) {
        Handle picture = toolbox::NewHandle(static_cast<int32_t>(bytes.size()));
        std::ranges::copy(bytes, reinterpret_cast<char*>(*picture));
        // The record takes over the handle, which is why it is not disposed of here.
        AdoptRecordFieldHandle(*window->record, field, picture);
    }
    std::string Picture(FieldNumber field) const {
        return std::string(FieldValueText(GetRecordFieldValue(*window->record, field)));
    }

    void Command(int16_t item) { HandleEditMenuCommand(kEditMenuId, item, context); }

    const TableNumber sheets = 1;
    FormWindow* window = nullptr;
    FormEventContext context;

private:
    std::unique_ptr<GraphicsWorld> world_;
    std::vector<Handle> objects_;
};

TEST_F(EditMenu, ClearTakesTheSelectionOrTheWholeTextWithoutOne) {
    const struct {
        int start;
        int end;
        const char* left;
    } cases[] = {
        {2, 2, ""},
        {0, 3, "k horse"},
        {4, 10, "dark"},
    };
    // An empty selection such as 2-2 clears everything. Selecting 0-3 removes "dar" and leaves "k
    // horse"; selecting 4-10 removes " horse" and leaves "dark".
    for (const auto& [start, end, left] : cases) {
        EnterText("dark horse");
        Select(start, end);
        Command(kEditClear);
        EXPECT_EQ(Text(), left) << start << "-" << end;
        EXPECT_EQ(ObjectOf(window->entryObject).changed, 1);
        // EnterText overwrites the pointer on the next pass, so this text has to be disposed of
        // first.
        toolbox::TextEditDispose(window->entryText);
        window->entryText = nullptr;
    }
}

TEST_F(EditMenu, CutAndPasteCarryTextThroughTheScrap) {
    EnterText("left right");
    // The first five characters include the space. Cut therefore puts "left " on the clipboard,
    // and pasting it at the end of "right" gives "rightleft ".
    Select(0, 5);
    Command(kEditCut);
    EXPECT_EQ(Text(), "right");
    EXPECT_EQ(ScrapOf("TEXT"_code), "left ");
    Select(5, 5);
    Command(kEditPaste);
    EXPECT_EQ(Text(), "rightleft ");
    Select(0, 5);
    Command(kEditCopy);
    EXPECT_EQ(Text(), "rightleft ");
    EXPECT_EQ(ScrapOf("TEXT"_code), "right");
}

// A concealed entry, such as a password, gives nothing away: Copy and Cut leave both the text and
// what the clipboard held.
TEST_F(EditMenu, CutAndCopyTakeNothingFromAConcealedEntry) {
    // Earlier clipboard content makes it visible if a refused command were to empty the clipboard
    // before giving up.
    ASSERT_EQ(toolbox::PutScrap("TEXT"_code, AsBytes(std::string_view("kept"))), kNoError);
    EnterText("secret");
    (*window->entryText)->concealed = true;
    Select(0, 6);
    Command(kEditCopy);
    EXPECT_EQ(ScrapOf("TEXT"_code), "kept");
    Command(kEditCut);
    EXPECT_EQ(Text(), "secret");
    EXPECT_EQ(ScrapOf("TEXT"_code), "kept");
}

TEST_F(EditMenu, APasteKeepsOnlyTheCharactersThatTheFilterAllows) {
    EnterText("");
    PString255 emptyTemplate;
    // This filter is a set of allowed characters without fixed positions, so the paste goes in as
    // plain text less the letters: "a1b2" becomes "12".
    window->entryStyles = CompileFilterText("&9", emptyTemplate);
    ASSERT_NE(window->entryStyles, nullptr);
    const std::string text = "a1b2";
    ASSERT_EQ(toolbox::PutScrap("TEXT"_code, AsBytes(text)), kNoError);
    Command(kEditPaste);
    EXPECT_EQ(Text(), "12");
}

TEST_F(EditMenu, APasteIsCutSoThatTheEntryHoldsAtMost32700Characters) {
    // With 32690 characters present there is room for 10 of the 40 pasted ones. The paste is
    // shortened, not the text already there, so ten y's precede all the x's.
    EnterText(std::string(32690, 'x'));
    Select(0, 0);
    const std::string text(40, 'y');
    ASSERT_EQ(toolbox::PutScrap("TEXT"_code, AsBytes(text)), kNoError);
    Command(kEditPaste);
    EXPECT_EQ(Text().size(), 32700u);
    EXPECT_EQ(Text().substr(0, 10), std::string(10, 'y'));
}

TEST_F(EditMenu, UndoTwiceGivesTheTextBack) {
    EnterText("after");
    const std::string before = "before";
    // The undo text is set up by hand as the earlier state. Undo exchanges it with the entry's
    // text, so a second Undo finds "after" there and puts it back.
    window->undoText = toolbox::NewHandle(static_cast<int32_t>(before.size()));
    std::ranges::copy(before, reinterpret_cast<char*>(*window->undoText));
    window->undoAvailable = true;
    Command(kEditUndo);
    EXPECT_EQ(Text(), "before");
    Command(kEditUndo);
    EXPECT_EQ(Text(), "after");
}

TEST_F(EditMenu, APictureLeavesItsSuffixBehindAndAPastedOneGetsTheScrapsSuffix) {
    const std::string picture = "PICTDATA";
    // The length is given because the bytes contain zeros, which would otherwise end the string at
    // once.
    const std::string suffix("\x00\x05\x00\x07\x00\x03", 6);
    SetPicture(kPhoto, picture + suffix);
    EnterField(kPhoto);
    Command(kEditCopy);
    // The field holds 14 bytes, 8 of picture and 6 of suffix; only the first 8 reach the
    // clipboard, and the field keeps all 14.
    EXPECT_EQ(ScrapOf("PICT"_code), picture);
    EXPECT_EQ(Picture(kPhoto), picture + suffix);

    EnterField(kCopy);
    Command(kEditPaste);
    // The suffix of the copied field was not carried along, so the pasted picture gets another
    // one, the same length but with different bytes.
    EXPECT_EQ(Picture(kCopy), picture + std::string("\x00\x00\x00\x00\x00\x01", 6));

    EnterField(kPhoto);
    Command(kEditCut);
    EXPECT_EQ(Picture(kPhoto), "");
    EXPECT_TRUE(window->objectEdited);
}

TEST_F(EditMenu, APictureShorterThanItsSuffixCopiesNothing) {
    const std::string kept = "kept";
    ASSERT_EQ(toolbox::PutScrap("TEXT"_code, AsBytes(kept)), kNoError);
    // Three bytes cannot hold the six of a suffix. Both commands then stop before they touch the
    // clipboard or the field, so even Cut leaves "abc" in place.
    SetPicture(kPhoto, "abc");
    EnterField(kPhoto);
    Command(kEditCopy);
    Command(kEditCut);
    EXPECT_EQ(ScrapOf("PICT"_code), "");
    EXPECT_EQ(ScrapOf("TEXT"_code), "kept");
    EXPECT_EQ(Picture(kPhoto), "abc");
}

// The commands that change a picture field draw in a display of their own, which they close
// again even when it is one too deep to open.
TEST_F(EditMenu, APictureCommandLeavesTheDisplayLevelAsItFoundIt) {
    SetPicture(kPhoto, std::string("PICTDATA\x00\x05\x00\x07\x00\x03", 14));
    EnterField(kPhoto);
    // Puts a picture on the clipboard, so that the first Paste has something to insert.
    Command(kEditCopy);
    for (const int level : {0, kDeepestDisplayLevel}) {
        while (DisplayLevel < level) static_cast<void>(PushDisplayLevel());
        // Paste comes first because the Cut of the previous level has emptied the field.
        for (const EditMenuItem item : {kEditPaste, kEditCut}) {
            Command(item);
            EXPECT_EQ(DisplayLevel, level) << "item " << item;
        }
        while (DisplayLevel > 0) PopDisplayLevel();
    }
}

TEST_F(EditMenu, ClearSetsABooleanFieldToFalse) {
    // Starts from true, as a new record's false would pass the check without Clear doing anything.
    ASSERT_EQ(SetRecordFieldValue(*window->record, kChecked, FieldValue(true)), kNoError);
    EnterField(kChecked);
    Command(kEditClear);
    EXPECT_EQ(std::get<bool>(GetRecordFieldValue(*window->record, kChecked)), false);
    EXPECT_TRUE(window->objectEdited);
}

}  // namespace
}  // namespace kz
