/*
 * Checks the lists of names offered for choosing forms, subtables, kinds of field lists and
 * pictures. Where a test needs tables it first opens a small application from YAML text, then
 * compares the names and the selected entry. Selection counts from 1, and 0 means that nothing is
 * selected.
 */
#include "debugger/pick_lists.h"

#include <gtest/gtest.h>

#include "db/files/structure.h"
#include "support/application_text.h"
#include "support/language_fixture.h"

namespace kz {
namespace {

using PickLists = test::LanguageTest;
using Names = std::vector<std::string>;

TEST_F(PickLists, FormsAreSelectedByNumber) {
    ASSERT_EQ(test::OpenApplication({{"application.yaml", R"(tables:
  - name: Orders
    fields: [{name: Total, type: real}]
    forms:
      - {name: Entry, objects: [{field: Total}]}
      - {name: List, objects: [{field: Total}]}
)"}}),
              "");
    const struct {
        int asked;
        int selected;
    } cases[] = {{2, 2}, {0, 1}, {-4, 1}, {3, 0}};
    // Numbers below 1 fall back to the first form, but one past the end, 3 of 2, selects nothing.
    for (const auto& [asked, selected] : cases) {
        const PickList list = FormPickList(TableFields(1), asked);
        EXPECT_EQ(list.names, (Names{"Entry", "List"}));
        EXPECT_EQ(list.selected, selected) << asked;
    }
}

TEST_F(PickLists, SubtablesComeLastFieldFirstThenThoseOfRelatedTables) {
    ASSERT_EQ(test::OpenApplication({{"application.yaml", R"(tables:
  - name: Orders
    fields:
      - {name: Lines, type: subtable, fields: [{name: Quantity, type: longint}]}
      - {name: Customer, type: longint, relation: {table: Customers, field: Id}}
      - {name: Notes, type: subtable, fields: [{name: Text, type: text}]}
  - name: Customers
    fields:
      - {name: Id, type: longint}
      - {name: Addresses, type: subtable, fields: [{name: City, type: alpha}]}
)"}}),
              "");
    // The fields are walked backwards, so Notes comes before Lines; Customer's relation then
    // brings in Addresses from Customers.
    EXPECT_EQ(SubtablePickList(TableFields(1)).names, (Names{"Notes", "Lines", "Addresses"}));
    // Relations are followed from the many side alone: Customers does not list the subtables of
    // Orders, which points to it.
    EXPECT_EQ(SubtablePickList(TableFields(2)).names, (Names{"Addresses"}));
}

TEST_F(PickLists, TheWaysToListFieldsAndThePictures) {
    const PickList kinds = ListKindPickList(2);
    EXPECT_EQ(kinds.names.size(), 3u);
    EXPECT_EQ(kinds.names[0], "Fields of the table");
    EXPECT_EQ(kinds.selected, 2);
    // A kind beyond the three names selects nothing.
    EXPECT_EQ(ListKindPickList(7).selected, 0);

    // The program has none of the pop-up pictures and the structure no library.
    const PickList pictures = PicturePickList(652);
    EXPECT_TRUE(pictures.names.empty());
    EXPECT_EQ(pictures.selected, 0);
}

}  // namespace
}  // namespace kz
