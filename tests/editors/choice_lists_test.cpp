/*
 * Checks how choice lists are stored, found by name or id, read from damaged bytes, and worked
 * through their dialogs. The fixture gives a test its own scratch structure, an emptied global
 * directory and one list to fill; the storage tests save that list under an id and load it into a
 * second one to compare. The dialog tests queue the user's clicks first and then run the dialog
 * inside RunInProcess, since the call under test returns only when the dialog is done.
 */
#include "editors/choice_lists/choice_lists.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "db/files/stored_choice_list.h"
#include "db/files/structure_storage.h"
#include "forms/dialogs/dialog_user.h"
#include "support/engine_fixture.h"
#include "support/program_resources.h"
#include "support/scratch_structure.h"
#include "ui/toolkit/hier/hier_list.h"

namespace kz {
namespace {

class ChoiceLists : public test::EngineTest {
protected:
    ChoiceLists() {
        test::OpenScratchStructure("choices");
        // The directory is a global, so it is emptied here and again in the destructor; otherwise
        // the indexes and the change count a test expects would depend on the tests run before it.
        ChoiceListDirectory = {};
        InitHierList(&list, PresetSelection::No, 255);
    }
    ~ChoiceLists() override {
        DisposeHierList(&list);
        ChoiceListDirectory = {};
        test::CloseScratchStructure();
    }

    // Adds at the end of the list's top level. The item is returned so that the caller can hang a
    // sublist on it.
    HierListItem* Append(HierList* into, std::string_view text, int32_t reference, int32_t value) {
        HierListItem* last = GetLastHierListItem(into);
        HierListItem* item =
            AppendHierListItem(into, {.text = text, .value = value}, into->firstItem, last);
        item->reference = reference;
        return item;
    }

    // Texts of the chain and its sublists: "a(b c) d".
    static std::string Shape(const HierListItem* item) {
        // An item without text still gets its separator, so a blank item at the end shows as a
        // trailing space. The recursion has no guard against a list that holds itself, so Shape
        // must not be called on one.
        std::string shape;
        for (; item != nullptr; item = item->next) {
            if (!shape.empty()) shape += ' ';
            shape += std::string(item->text.View());
            // Nested items can hang from a separate sublist or directly from the item; the sublist
            // wins when there is one.
            const HierListItem* child =
                item->sublist != nullptr ? item->sublist->firstItem : item->firstChild;
            if (child != nullptr) shape += "(" + Shape(child) + ")";
        }
        return shape;
    }

    HierList list;
};

TEST_F(ChoiceLists, AListComesBackWithItsTreeAndLongTextsFollowTheirRecord) {
    // The two lengths sit on either side of the limit: 31 characters still fit in the record, 32
    // go after it.
    const std::string inline31(31, 'i');
    const std::string after32(32, 'a');
    Append(&list, inline31, 1, 10);
    Append(&list, after32, 2, 20);
    HierListItem* parent = Append(&list, "Europe", 3, 30);
    parent->sublist = NewHierList(PresetSelection::No, 255);
    Append(parent->sublist, "Paris", 4, 40);
    HierListItem* deeper = Append(parent->sublist, "Alps", 5, 50);
    deeper->sublist = NewHierList(PresetSelection::No, 255);
    Append(deeper->sublist, "Chamonix", 6, 60);
    list.minimumRowHeight = 18;
    ASSERT_EQ(SaveChoiceList(7, &list), kNoError);

    // Each item is a marker of two bytes and a record of 50 after the header of 44; byte 47 of a
    // record says whether the text follows it.
    const auto [code, bytes] = ReadOwnResource(StructureResourceFile, kChoiceListType, 7);
    ASSERT_EQ(code, kNoError);
    // Byte 10 of the record is the text length, so for the first item it lies at 44 + 2 + 10 = 56.
    EXPECT_EQ(bytes[44 + 2 + 10], 31);
    EXPECT_EQ(bytes[44 + 2 + 47], 0);
    // The first item takes 2 + 50 = 52 bytes, since nothing follows its record, and the second
    // starts at 96. Its length byte at 108 is 0, its flag at 145 is 1, and the real length, 32,
    // stands at 148, just after the record.
    const size_t second = 44 + 52;
    EXPECT_EQ(bytes[second + 2 + 10], 0);
    EXPECT_EQ(bytes[second + 2 + 47], 1);
    EXPECT_EQ(bytes[second + 52], 32);

    HierList loaded;
    InitHierList(&loaded, PresetSelection::No, 255);
    ASSERT_EQ(LoadChoiceList(7, &loaded, ListOptions::Take), kNoError);
    EXPECT_EQ(Shape(loaded.firstItem), inline31 + " " + after32 + " Europe(Paris Alps(Chamonix))");
    EXPECT_EQ(loaded.minimumRowHeight, 18);
    // Chamonix lies two sublists down, so this also shows that the search by reference goes into
    // sublists and that references are stored.
    const HierListItem* chamonix = FindHierListItemByRef(&loaded, 6);
    ASSERT_NE(chamonix, nullptr);
    EXPECT_EQ(chamonix->value, 60);
    EXPECT_EQ(chamonix->text, "Chamonix");
    // The fixture disposes only of its own list; a list made inside a test has to be disposed of
    // there.
    DisposeHierList(&loaded);

    // Nothing was saved under 8. The failed load also empties the list it was given, which still
    // held the items appended above.
    EXPECT_EQ(LoadChoiceList(8, &list, ListOptions::Take), kResFileResourceNotFound);
    EXPECT_EQ(list.firstItem, nullptr);
}

// A list can be made to hold itself as a sublist; storing it would nest for ever.
TEST_F(ChoiceLists, AListThatHoldsItselfIsRefusedAndTheStoredOneStays) {
    Append(&list, "Kept", 1, 10);
    ASSERT_EQ(SaveChoiceList(7, &list), kNoError);
    HierListItem* loop = Append(&list, "Loop", 2, 20);
    HierList* self = &list;
    loop->sublist = self;
    EXPECT_EQ(SaveChoiceList(7, &list), kBadParameter);
    ByteWriter writer(ByteOrder::Big);
    // The writer is tried directly too: it must refuse before it has put out a single byte, so
    // that no half list can be stored.
    EXPECT_FALSE(WriteHierListItems(writer, list.firstItem));
    EXPECT_EQ(writer.View().size(), 0U);
    // The loop is cut before the fixture's destructor disposes of the list, which would otherwise
    // find the list inside itself.
    loop->sublist = nullptr;

    HierList loaded;
    InitHierList(&loaded, PresetSelection::No, 255);
    ASSERT_EQ(LoadChoiceList(7, &loaded, ListOptions::Take), kNoError);
    EXPECT_EQ(Shape(loaded.firstItem), "Kept");
    DisposeHierList(&loaded);
}

// AddChoiceList takes the id as a request and writes back the one it gave. Positions in the
// directory count from 1, in the order of adding.
TEST_F(ChoiceLists, TheDirectoryFindsTheFirstOfEqualNamesAndGivesFreshIds) {
    const ByteVector stored = EncodeChoiceList({});
    int16_t first = 0;
    int index = 0;
    ASSERT_EQ(AddChoiceList(stored, "Cities", first, index), kNoError);
    EXPECT_EQ(index, 1);
    EXPECT_GE(first, 1);
    // Asks for an id that is already taken; the new list must get another, and the first must keep
    // its own.
    int16_t second = first;
    ASSERT_EQ(AddChoiceList(stored, "CITIES", second, index), kNoError);
    EXPECT_NE(second, first);
    EXPECT_GE(second, 1);
    int16_t third = -1;
    // The name is longer than the directory can hold and is cut to 31 characters, as the lookup by
    // id shows below.
    ASSERT_EQ(AddChoiceList(stored, std::string(40, 'n'), third, index), kNoError);
    EXPECT_EQ(index, 3);

    // Case is ignored, so both Cities and CITIES match, and the one added first wins.
    EXPECT_EQ(FindChoiceListIndexByName("cities"), 1);
    EXPECT_EQ(FindChoiceListIdByName("cities"), first);
    // A miss is told differently by each lookup: -1 for an id, 0 for an index.
    EXPECT_EQ(FindChoiceListIdByName("Towns"), -1);
    EXPECT_EQ(FindChoiceListIndexById(second), 2);
    EXPECT_EQ(FindChoiceListIndexById(999), 0);
    EXPECT_EQ(GetChoiceListName(third), std::string(31, 'n'));
    EXPECT_EQ(GetChoiceListNameAtIndex(4), "");

    // Name and id both go in and come out. Here the name decides and the id is filled in; a name
    // that is not found sets the id to 0, even though it held a valid one before.
    PString31 name = "Cities";
    int16_t id = 0;
    EXPECT_TRUE(GetChoiceListFromDirectory(name, id).has_value());
    EXPECT_EQ(id, first);
    name = "Towns";
    EXPECT_FALSE(GetChoiceListFromDirectory(name, id).has_value());
    EXPECT_EQ(id, 0);
    name = "";
    // This time the id decides, and the name found for it is written back in its stored spelling.
    id = second;
    EXPECT_TRUE(GetChoiceListFromDirectory(name, id).has_value());
    EXPECT_EQ(name, "CITIES");

    // The file holds what memory holds.
    const auto [code, bytes] = ReadOwnResource(StructureResourceFile, kChoiceListDirectoryType, 0);
    ASSERT_EQ(code, kNoError);
    const std::optional<ChoiceListDirectoryRecord> read = DecodeChoiceListDirectory(bytes);
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->lists.size(), 3u);
    EXPECT_EQ(read->lists[1].id, second);
    // One change for each of the three lists added, counted from the emptied directory.
    EXPECT_EQ(read->changeCount, 3);
}

// A level of the stream written by hand: marker, record, and what follows it.
struct StreamBuilder {
    ByteWriter writer{ByteOrder::Big};
    // The record's 50 bytes are two numbers of 4, two single bytes, the length at byte 10, the
    // text field of 35, the two flags at 46 and 47, and a last number of 2. The length is passed
    // apart from the text so that a test can make them disagree.
    void Item(uint8_t textLength, std::string_view text, bool sublist, bool textFollows) {
        // A marker of 1 says that an item follows; a 0 in its place ends the level.
        writer.I16(1);
        writer.I32(0);
        writer.I32(0);
        writer.U8(0);
        writer.U8(0);
        writer.U8(textLength);
        // Padding and then cutting keeps the field at exactly 35 bytes whatever the text, so the
        // record size never changes.
        const std::string field = std::string(text).append(35, ' ').substr(0, 35);
        for (const char c : field) writer.U8(static_cast<uint8_t>(c));
        writer.U8(sublist ? 1 : 0);
        writer.U8(textFollows ? 1 : 0);
        writer.I16(0);
    }
};

TEST_F(ChoiceLists, DamagedStreamsAreReadWithinTheirBytesAndKeepWhatCameBefore) {
    struct Case {
        const char* what;
        ByteVector stream;
        bool ok;
        std::string shape;
    };
    std::vector<Case> cases;
    {
        // A length beyond the field is cut to it, and the next record is where it should be.
        StreamBuilder s;
        // The length claims 200, but the field has 35: the text comes back as the 8 letters of
        // Overlong and 27 spaces of padding.
        s.Item(200, "Overlong", false, false);
        s.Item(4, "Next", false, false);
        s.writer.I16(0);
        cases.push_back({"overlong inline text", s.writer.Take(), true,
                         "Overlong" + std::string(27, ' ') + " Next"});
    }
    {
        StreamBuilder s;
        s.Item(5, "First", false, false);
        // The flag promises a text after the record, whose length byte says 255 while a single
        // byte is left. The item is dropped whole, and the one before it stays.
        s.Item(0, "", false, true);
        s.writer.U8(255);
        s.writer.U8('x');
        cases.push_back({"long text past the end", s.writer.Take(), false, "First"});
    }
    {
        StreamBuilder s;
        s.Item(5, "First", false, false);
        // A marker and 4 of the record's 50 bytes, then the end.
        s.writer.I16(1);
        s.writer.I32(0);
        cases.push_back({"record cut short", s.writer.Take(), false, "First"});
    }
    {
        StreamBuilder s;
        // Each record announces a sublist and no level is ever closed, 5.2 million bytes in all.
        // The reader must report failure here without using up the stack on the way down.
        for (int level = 0; level < 100000; ++level) s.Item(1, "d", true, false);
        cases.push_back({"nesting without end", s.writer.Take(), false, ""});
    }
    for (Case& c : cases) {
        HierList read;
        InitHierList(&read, PresetSelection::No, 255);
        ByteReader reader(c.stream, ByteOrder::Big);
        HierListItem* last = nullptr;
        int count = -1;
        ReadHierListItems(reader, &read, last, count);
        EXPECT_EQ(reader.Ok(), c.ok) << c.what;
        // An empty shape means that what was kept is not compared, as in the nesting case, where
        // only the failure matters.
        if (!c.shape.empty()) {
            EXPECT_EQ(Shape(read.firstItem), c.shape) << c.what;
        }
        // Even after a failed read, the reported last item must be the true end of the top level.
        EXPECT_EQ(last, GetLastHierListItem(&read)) << c.what;
        DisposeHierList(&read);
    }
}

TEST_F(ChoiceLists, ChoosingFromAMissingListGivesNothing) {
    // The text starts filled, so the check below proves that it was overwritten. No clicks are
    // queued, because a missing list must be refused without waiting for a user.
    PString255 text = "left over";
    EXPECT_FALSE(ChooseFromChoiceList(42, text));
    EXPECT_EQ(text, "");
}

// The user sorts the list and saves it; then adds an item and cancels, which keeps the saved list.
TEST_F(ChoiceLists, EditingChangesTheStoredListOnlyWhenSaved) {
    test::UseProgramResources();
    constexpr int16_t kFruit = 5;
    Append(&list, "pear", 0, 0);
    Append(&list, "apple", 0, 0);
    ASSERT_EQ(SaveChoiceList(kFruit, &list), kNoError);
    // The clicks wait in a queue until the dialog shows the objects they name. The id is taken by
    // value because ModifyChoiceList can change the variable it is given, as the end of this test
    // shows.
    const auto edit = [this](std::vector<const char*> clicks, int16_t id) {
        for (const char* object : clicks) test::ClickDialogObjectWhenShown(object);
        bool saved = false;
        PString255 text;
        RunInProcess([&] { saved = ModifyChoiceList(id, text); });
        return saved;
    };
    // Reads the list back from the structure, since the fixture's own list says nothing about what
    // the editor saved.
    const auto stored = [&] {
        HierList read;
        InitHierList(&read, PresetSelection::No, 255);
        EXPECT_EQ(LoadChoiceList(kFruit, &read, ListOptions::Take), kNoError);
        const std::string shape = Shape(read.firstItem);
        DisposeHierList(&read);
        return shape;
    };

    EXPECT_TRUE(edit({"bSort", "bOk"}, kFruit));
    EXPECT_EQ(stored(), "apple pear");
    EXPECT_FALSE(edit({"bAppend", "bCancel"}, kFruit));
    EXPECT_EQ(stored(), "apple pear");
    EXPECT_TRUE(edit({"bAppend", "bOk"}, kFruit));
    // The trailing space is the appended item, which has no text yet.
    EXPECT_EQ(stored(), "apple pear ");

    int16_t missing = 42;
    PString255 text = "left over";
    EXPECT_FALSE(ModifyChoiceList(missing, text));
    EXPECT_EQ(missing, -1);
    EXPECT_EQ(text, "");
}

// The user picks from the list with a double click on a row, or with its button once the row is
// clicked; Cancel and Tab choose nothing.
TEST_F(ChoiceLists, ADoubleClickOnARowChoosesIt) {
    test::UseProgramResources();
    constexpr int16_t kFruit = 6;
    for (const char* fruit : {"pear", "apple", "plum"}) Append(&list, fruit, 0, 0);
    ASSERT_EQ(SaveChoiceList(kFruit, &list), kNoError);
    // The middle of the list's second row on the screen: its rows are 15 pixels high, inside a
    // frame of one.
    const auto secondRow = [] {
        // Asks for the window in front, so it can be called only while the dialog is open, from
        // inside the queued steps.
        DialogContext* dialog = DialogOfWindow(toolbox::FrontWindow());
        const Rect object = GetDialogVariableObjectRect(*dialog, "MyEnumList");
        const Point origin = dialog->formWindow->window->contentRegion.Bounds().TopLeft();
        // Down from the object's top: 1 for the frame, 15 for the first row and 7 to the middle of
        // the second, 23 in all. Point takes the vertical part first.
        return Point(static_cast<int16_t>(origin.v + object.top + 1 + 15 + 7),
                     static_cast<int16_t>(origin.h + object.left + 20));
    };
    enum class Pick { DoubleClick, ClickThenChoose, ClickThenCancel, Tab, EditListThenCancel };
    const struct {
        Pick pick;
        bool chosen;
        const char* text;
    } cases[] = {
        {Pick::DoubleClick, true, "apple"},
        {Pick::ClickThenChoose, true, "apple"},
        {Pick::ClickThenCancel, false, ""},
        {Pick::Tab, false, ""},
        // The list cannot be edited, so its button does nothing.
        {Pick::EditListThenCancel, false, ""},
    };
    for (const auto& [pick, chosen, expected] : cases) {
        // Queued before the dialog exists; the row's position is worked out when the step runs, by
        // which time the dialog is in front.
        test::user::Then([&, pick] {
            switch (pick) {
                case Pick::DoubleClick: return test::user::DoubleClick(secondRow());
                case Pick::ClickThenChoose:
                    test::user::Click(secondRow());
                    return test::ClickDialogObjectWhenShown("bOK");
                case Pick::ClickThenCancel:
                    test::user::Click(secondRow());
                    return test::ClickDialogObjectWhenShown("bCancel");
                case Pick::Tab: return test::user::Type("\t");
                case Pick::EditListThenCancel:
                    test::user::Click(secondRow());
                    test::ClickDialogObjectWhenShown("bModify");
                    return test::ClickDialogObjectWhenShown("bCancel");
            }
        });
        bool answer = false;
        PString255 text = "left over";
        RunInProcess([&] { answer = ChooseFromChoiceList(kFruit, text); });
        EXPECT_EQ(answer, chosen) << static_cast<int>(pick);
        EXPECT_EQ(text, expected) << static_cast<int>(pick);
        // A window left open would be taken for the dialog by the next case, which looks at the
        // front window.
        EXPECT_EQ(toolbox::GetWindowList(), nullptr) << static_cast<int>(pick);
    }
}

// A list that may be edited opens its editor from the choosing dialog, and what the editor saves
// with its selection is the choice. The editor is looked for a few hundred times at most.
TEST_F(ChoiceLists, AListThatMayBeEditedOpensItsEditorFromTheChoice) {
    test::UseProgramResources();
    constexpr int16_t kColours = 7;
    // The permission is part of the list and is stored with it, so it has to be set before saving.
    list.editingAllowed = true;
    for (const char* colour : {"red", "blue"}) Append(&list, colour, 0, 0);
    ASSERT_EQ(SaveChoiceList(kColours, &list), kNoError);
    bool edited = false;
    int looks = 0;
    std::string seen;
    // Saves in the editor once it is in front.
    std::function<void()> saveInTheEditor = [&] {
        const WindowPtr front = toolbox::FrontWindow();
        const std::string title =
            front != nullptr ? std::string(toolbox::GetWindowTitle(front).View()) : "-";
        // Collects the window titles met on the way, without repeats, to explain a failure; a dash
        // stands for no window.
        if (seen.find(title) == std::string::npos) seen += title + ";";
        // The count goes up only while the editor is not in front. After 300 looks the step gives
        // up and clicks Cancel, so that the choosing dialog closes and the test fails instead of
        // hanging.
        if (title != "Edit Choice List" && ++looks < 300) return test::user::Then(saveInTheEditor);
        edited = title == "Edit Choice List";
        test::user::Click(test::CentreOfDialogObject(edited ? "bOk" : "bCancel"));
    };
    test::ClickDialogObjectWhenShown("bModify");
    test::user::Then(saveInTheEditor);
    bool chosen = false;
    PString255 text;
    RunInProcess([&] { chosen = ChooseFromChoiceList(kColours, text); });
    EXPECT_TRUE(edited) << seen;
    EXPECT_TRUE(chosen);
    // No row is clicked in either dialog, and the choice expected is the first item of the list.
    EXPECT_EQ(text, "red");
    HierList saved;
    InitHierList(&saved, PresetSelection::No, 255);
    ASSERT_EQ(LoadChoiceList(kColours, &saved, ListOptions::Take), kNoError);
    EXPECT_TRUE(saved.editingAllowed) << "saved from its editor, it may still be edited";
    DisposeHierList(&saved);
}

}  // namespace
}  // namespace kz
