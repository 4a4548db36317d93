// Structure lists: a package builds a list of tables and fields in its dialog's long variable,
// selects a field in it and reads the selection back, in the real and the virtual structure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/entry_test_block.h"
#include "editors/table_titles.h"
#include "language/code/vocabulary.h"
#include "platform/desktop/theme.h"
#include "platform/toolbox/menus.h"
#include "support/application_text.h"
#include "support/database_fixture.h"
#include "support/desktop_fixture.h"
#include "support/program_resources.h"
#include "ui/toolkit/hier/hier_list.h"

namespace kz::test {
namespace {

// Builds lists and pop-up menus of tables and fields through the entry point and checks which
// table and field a choice stands for. The list lives in a dialog's long variable, named by the
// block's alpha text, so building, selecting, reading back and disposing meet through that
// variable. The same tables are seen in two views, the real structure and a virtual one set up by
// table titles, and numbers differ between them. A dialog has to be made before a list can be
// built in it, and for menus the user's clicks are queued before the call.
constexpr std::string_view kListVariable = "vFields";

class EntryStructureLists : public DatabaseTest {
protected:
    // Counted from 1 in the order in which the constructor's text lists the fields of People.
    enum : FieldNumber { kName = 1, kNotes, kData, kLines };

    EntryStructureLists() {
        // The titles are kept outside the fixture, which is why the destructor resets them for the
        // next test.
        InitTableTitles();
        // Towns comes before People so that the structure's order differs from the order by name.
        // The check is not a fatal one because a constructor cannot use those.
        EXPECT_EQ(OpenTables(R"(  - {name: Towns, fields: [{name: Town, type: alpha, length: 80}]}
  - name: People
    fields:
      - {name: Name, type: alpha, length: 20}
      - {name: Notes, type: text}
      - {name: Data, type: blob}
      - name: Lines
        type: subtable
        fields: [{name: Item, type: alpha, length: 80}, {name: Count, type: integer}]
)"),
                  "");
    }
    ~EntryStructureLists() override { ResetTableTitles(); }

    // The virtual structure shows People as "Persons" with Notes and Name only, then Towns.
    static void UseTitles() {
        // Titled first, People becomes table 1 of the virtual structure although it is table 2 of
        // the real one.
        TableTitle* entry = GetOrAddTableTitle(TableFields(people));
        entry->title = "Persons";
        // The order here gives the virtual field numbers: Notes is 1 and Name is 2. Data and Lines
        // have no title and so are not seen.
        entry->fields = std::vector<FieldTitle>{{"Remarks", kNotes}, {"Called", kName}};
        // Towns gets an entry without a new title: it shows under its own name, as the second
        // virtual table.
        GetOrAddTableTitle(TableFields(towns));
    }

    static int32_t NewDialog() {
        Block make;
        EXPECT_EQ(make.Call(KZEpDialogNew), 0);
        return make->number1;
    }

    // The block tells the dialog by number1, the view by number4 and the variable by its alpha
    // text.
    static Block On(int32_t dialog, bool virtually = false) {
        Block block;
        block->number1 = dialog;
        block->number4 = virtually ? KZVirtualStructure : 0;
        block.SetAlpha(kListVariable);
        return block;
    }

    // The variable holds a reference to the list, which is turned back into a pointer; after the
    // list is disposed of this gives null.
    static HierList* ListOf(int32_t dialog) {
        Block read = On(dialog);
        EXPECT_EQ(read.Call(KZEpDialogGetLong), 0);
        return HierListFromReference(read->longint);
    }

    // Each table's row and, in parentheses, the rows of its fields.
    static std::string Describe(HierList* list) {
        std::string text;
        // Goes one level down, so a subtable's own fields are not written out. Each table's row
        // must have a sublist, even if it is empty.
        for (HierListItem* table = list->firstItem; table != nullptr; table = table->next) {
            text += std::string(table->text.View()) + "(";
            for (HierListItem* field = table->sublist->firstItem; field != nullptr;
                 field = field->next) {
                text += std::string(field->text.View()) + (field->next != nullptr ? " " : "");
            }
            text += ")";
        }
        return text;
    }

    // The real numbers, by the order of the tables in the constructor.
    static constexpr TableNumber towns = 1;
    static constexpr TableNumber people = 2;
};

TEST_F(EntryStructureLists, ListsTablesWithTheirFieldsAsTheBlockAsks) {
    // A list of field types that ends with a zero.
    static const uint8_t kNoLargeValues[] = {uint8_t(FieldType::Blob), uint8_t(FieldType::Text), 0};
    struct Case {
        bool virtually;
        int16_t table;
        int32_t order;  // 0 by name
        const uint8_t* excluded;
        std::string_view expected;
    };
    // Order 0 sorts both the tables and the fields by name, and 1 keeps the order of the view.
    // Table 0 asks for all tables. Table 2 is People in the real view but Towns in the virtual
    // one, as the last case shows.
    const Case cases[] = {
        {false, 0, 0, nullptr, "People(Data Lines Name Notes)Towns(Town)"},
        {false, 0, 1, nullptr, "Towns(Town)People(Name Notes Data Lines)"},
        {false, people, 1, kNoLargeValues, "People(Name Lines)"},
        {true, 0, 1, nullptr, "Persons(Remarks Called)Towns(Town)"},
        {true, 2, 0, nullptr, "Towns(Town)"},
    };
    // The titles are in place for the real cases too, which therefore also show that the real view
    // pays no heed to them.
    UseTitles();
    RunInProcess([&] {
        // The cases share one dialog and one variable, so each build has to replace the list of
        // the one before.
        const int32_t dialog = NewDialog();
        for (const Case& c : cases) {
            Block build = On(dialog, c.virtually);
            build->table = c.table;
            build->number3 = c.order;
            // A null address leaves nothing out. With BLOB and text left out, People keeps Name
            // and Lines.
            build->number2 = KZAddressToSlot(c.excluded);
            EXPECT_EQ(build.Call(KZEpDialogBuildStructureList), 0) << c.expected;
            HierList* list = ListOf(dialog);
            ASSERT_NE(list, nullptr) << c.expected;
            EXPECT_EQ(Describe(list), c.expected);
        }
        Block bad = On(dialog);
        // There are two tables, so 3 is refused, and the list of the last case is still in the
        // variable.
        bad->table = 3;
        EXPECT_EQ(bad.Call(KZEpDialogBuildStructureList), KZResultBadTable);
        EXPECT_EQ(Describe(ListOf(dialog)), "Towns(Town)") << "the list in place stays";
    });
}

TEST_F(EntryStructureLists, ASelectedFieldReadsBackInTheViewAsked) {
    UseTitles();
    RunInProcess([&] {
        const int32_t dialog = NewDialog();
        Block build = On(dialog);
        build->number3 = 1;
        build->flag1 = 1;
        ASSERT_EQ(build.Call(KZEpDialogBuildStructureList), 0);

        Block none = On(dialog);
        // An old value, to show that the call clears the table when no row is selected.
        none->table = 7;
        EXPECT_EQ(none.Call(KZEpDialogGetListSelection), 0);
        EXPECT_EQ(none->table * 100 + none->field, 0) << "nothing selected";

        struct Case {
            bool virtually;
            int16_t table, field;
            int16_t result;
            int16_t otherTable, otherField;  // in the other view
        };
        // The first case selects Notes in the real view, table 2 field 2, which reads as table 1
        // field 1 in the virtual view. Field 0 selects the table's own row. Virtual field 3 is
        // refused although the real People has four fields, because just two of them have titles.
        const Case cases[] = {
            {false, people, kNotes, 0, 1, 1},
            {false, towns, 0, 0, 2, 0},
            {true, 1, 2, 0, people, kName},
            {false, 3, 1, KZResultBadTable, 0, 0},
            {false, towns, 2, KZResultBadField, 0, 0},
            {true, 1, 3, KZResultBadField, 0, 0},
        };
        for (const Case& c : cases) {
            Block select = On(dialog, c.virtually);
            select->table = c.table;
            select->field = c.field;
            EXPECT_EQ(select.Call(KZEpDialogSelectListField), c.result) << c.table << c.field;
            // A refused selection has nothing to be read back.
            if (c.result != 0) continue;
            // The selection is read in both views, whichever it was made in: the view belongs to
            // the question and not to the list.
            for (const bool virtually : {false, true}) {
                Block read = On(dialog, virtually);
                EXPECT_EQ(read.Call(KZEpDialogGetListSelection), 0);
                const bool same = virtually == c.virtually;
                EXPECT_EQ(read->table, same ? c.table : c.otherTable);
                EXPECT_EQ(read->field, same ? c.field : c.otherField);
            }
        }

        // A subtable's field is answered by the subtable's fields.
        HierList* list = ListOf(dialog);
        // The list was built in the structure's order, so the second row is People. Its fields are
        // found by their numbers, which the rows carry as references.
        HierListItem* lines = FindHierListItemByRef(list->firstItem->next->sublist, kLines);
        ASSERT_NE(lines, nullptr);
        // The second row under Lines is Count, which is field 2 of the subtable.
        ASSERT_TRUE(SelectHierListItem(list, lines->sublist->firstItem->next, ExpandSelected::No,
                                       kAlwaysScroll));
        Block read = On(dialog);
        EXPECT_EQ(read.Call(KZEpDialogGetListSelection), 0);
        // A table of -1 says that the fields are a subtable's, and the reference tells which ones.
        // The check compares addresses, so the block must refer to the structure's own fields and
        // not to a copy.
        EXPECT_EQ(read->table, -1);
        EXPECT_EQ(read->field, 2);
        EXPECT_EQ(read->reference.Get(), TableFields(people).Field(kLines).subtable.get());
    });
}

TEST_F(EntryStructureLists, OnlyAListBuiltHereIsDisposedOf) {
    RunInProcess([&] {
        const int32_t dialog = NewDialog();
        ASSERT_EQ(On(dialog).Call(KZEpDialogBuildStructureList), 0);
        HierList* built = ListOf(dialog);
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(On(dialog).Call(KZEpDialogDisposeList), 0);
        // Disposing frees the list and also empties the variable, so that no reference to a freed
        // list remains there.
        EXPECT_FALSE(IsLiveHierList(built));
        EXPECT_EQ(ListOf(dialog), nullptr);

        // A list that a method made is the method's.
        HierList own;
        InitHierList(&own, PresetSelection::No, 31);
        Block set = On(dialog);
        set->longint = HierListReference(&own);
        EXPECT_EQ(set.Call(KZEpDialogSetLong), 0);
        // The call succeeds but leaves the list alive, because the list was not built by the
        // selector.
        EXPECT_EQ(On(dialog).Call(KZEpDialogDisposeList), 0);
        EXPECT_TRUE(IsLiveHierList(&own));
        Block select = On(dialog);
        select->table = towns;
        EXPECT_EQ(select.Call(KZEpDialogSelectListField), 0) << "nothing to select in";
        // The list lies on the stack, so the test takes it down itself before the lambda ends.
        DisposeHierList(&own);

        EXPECT_EQ(On(0).Call(KZEpDialogBuildStructureList), KZResultNoSuchSelector);
    });
}

// Pop-up menus of fields, put where the package asks; the user picks from them.
constexpr int16_t kMenuLeft = 300;
constexpr int16_t kMenuTop = 200;

// The middle of row n of a menu whose top is at `top`.
int16_t RowMiddle(int top, int row) {
    // Rows count from 1. For a top of 200, row 2 is at 204 plus one and a half row heights.
    constexpr int kPadding = 4;
    return static_cast<int16_t>(top + kPadding + theme::kMenuRowHeight * (row - 1) +
                                theme::kMenuRowHeight / 2);
}

// The menu's left goes into number1 and its top into number2; table 0 serves the menu of all
// tables.
Block MenuBlock(int16_t table, bool virtually) {
    Block block;
    block->table = table;
    block->number1 = kMenuLeft;
    block->number2 = kMenuTop;
    block->number4 = virtually ? KZVirtualStructure : 0;
    return block;
}

TEST_F(EntryStructureLists, AFieldIsPickedFromAPopUpOfTheTablesFields) {
    UseTitles();
    struct Case {
        int16_t table;
        bool virtually;
        int row;
        int16_t field;
        std::string_view name;
    };
    // Row 2 of People is Notes in the real view and Called in the virtual one, and the number
    // given back belongs to the view asked. A row of 0 means that no click is queued.
    const Case cases[] = {
        {people, false, 2, kNotes, "Notes"},
        {people, false, 3, 0, ""},  // a BLOB cannot be chosen
        {1, true, 2, 2, "Called"},
        {towns, false, 0, 0, ""},  // nobody chooses
    };
    for (const Case& c : cases) {
        // Queued before the call, as the call does not return until the menu is done with. The
        // point is given with the vertical position first.
        if (c.row != 0) user::Click({RowMiddle(kMenuTop, c.row), kMenuLeft + 40});
        Block menu = MenuBlock(c.table, c.virtually);
        // Old values in field and alpha, which have to be cleared when nothing is chosen.
        menu->field = 9;
        menu.SetAlpha("stale");
        EXPECT_EQ(menu.Call(KZEpPopupFieldMenu), 0) << c.name;
        EXPECT_EQ(menu->field, c.field) << c.table << " row " << c.row;
        EXPECT_EQ(menu.Alpha(), c.name) << c.table << " row " << c.row;
    }
    Block bad = MenuBlock(3, false);
    EXPECT_EQ(bad.Call(KZEpPopupFieldMenu), KZResultBadTable);
    EXPECT_EQ(toolbox::GetMenuHandle(992), nullptr) << "no menu is left in the list";
}

TEST_F(EntryStructureLists, ATableAndItsFieldArePickedFromAHierarchicalPopUp) {
    UseProgramResources();
    LoadLanguageResources();  // the signs of the reference
    // Along the tables' row into its submenu, whose rows begin level with it, then down.
    const int16_t tableRow = RowMiddle(kMenuTop, 2);
    // Far enough to the right of the menu's left edge to lie in the submenu.
    const int16_t inSubmenu = kMenuLeft + 180;
    // Row 2 is People. Its submenu begins with Name at the same height, so one row further down is
    // Notes.
    user::Drag({{tableRow, kMenuLeft + 40},
                {tableRow, inSubmenu},
                {static_cast<int16_t>(tableRow + theme::kMenuRowHeight), inSubmenu}});
    Block menu = MenuBlock(0, false);
    EXPECT_EQ(menu.Call(KZEpPopupTableFieldMenu), 0);
    EXPECT_EQ(menu->table, people);
    EXPECT_EQ(menu->field, kNotes);
    EXPECT_EQ(menu.Alpha(), "[People]Notes");

    Block none = MenuBlock(0, false);
    // An old table number that has to become 0, as no clicks are queued for this call.
    none->table = 5;
    EXPECT_EQ(none.Call(KZEpPopupTableFieldMenu), 0);
    EXPECT_EQ(none->table * 100 + none->field, 0) << "nobody chooses";
    EXPECT_EQ(toolbox::GetMenuHandle(235), nullptr) << "the submenus are gone";
}

}  // namespace
}  // namespace kz::test
