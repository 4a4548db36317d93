#include "debugger/pick_lists.h"

#include <gtest/gtest.h>

#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "support/language_fixture.h"

namespace kz {
namespace {

using PickLists = test::LanguageTest;
using Names = std::vector<std::string>;

TEST_F(PickLists, FormsAreSelectedByNumber) {
    DefineTable("Orders", {{"Total", FieldType::Real}});
    auto forms = std::make_shared<TableFormList>();
    forms->forms = {{.name = "Entry"}, {.name = "List"}};
    TableFields(1).formList = forms;
    const struct {
        int asked;
        int selected;
    } cases[] = {{2, 2}, {0, 1}, {-4, 1}, {3, 0}};
    for (const auto& [asked, selected] : cases) {
        const PickList list = FormPickList(TableFields(1), asked);
        EXPECT_EQ(list.names, (Names{"Entry", "List"}));
        EXPECT_EQ(list.selected, selected) << asked;
    }
}

TEST_F(PickLists, SubtablesComeLastFieldFirstThenThoseOfRelatedTables) {
    DefineTable("Orders", {{"Lines", FieldType::Subtable, 0, {{"Quantity", FieldType::Longint}}},
                           {"Customer", FieldType::Longint},
                           {"Notes", FieldType::Subtable, 0, {{"Text", FieldType::Text}}}});
    DefineTable("Customers", {{"Id", FieldType::Longint},
                              {"Addresses", FieldType::Subtable, 0, {{"City", FieldType::Alpha}}}});
    FieldDescriptor& customer = TableFields(1).Field(2);
    customer.relatedTable = 2;
    customer.relatedField = 1;
    EXPECT_EQ(SubtablePickList(TableFields(1)).names, (Names{"Notes", "Lines", "Addresses"}));
    EXPECT_EQ(SubtablePickList(TableFields(2)).names, (Names{"Addresses"}));
}

TEST_F(PickLists, TheWaysToListFieldsAndThePictures) {
    const PickList kinds = ListKindPickList(2);
    EXPECT_EQ(kinds.names.size(), 3u);
    EXPECT_EQ(kinds.names[0], "Fields of the table");
    EXPECT_EQ(kinds.selected, 2);
    EXPECT_EQ(ListKindPickList(7).selected, 0);

    // The program has none of the pop-up pictures and the structure no library.
    const PickList pictures = PicturePickList(652);
    EXPECT_TRUE(pictures.names.empty());
    EXPECT_EQ(pictures.selected, 0);
}

}  // namespace
}  // namespace kz
