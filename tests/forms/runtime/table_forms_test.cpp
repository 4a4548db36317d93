// The list of the structure's tables with their forms, for picking a form.
#include "forms/runtime/windows/table_forms.h"

#include <gtest/gtest.h>

#include "db/engine/table_state.h"
#include "db/files/structure.h"
#include "form_application.h"
#include "ui/toolkit/hier/hier_list.h"

namespace kz::test {
namespace {

// Zebras come before Apples in the structure, and their forms out of name order.
constexpr std::string_view kApplication = R"(tables:
  - name: Zebras
    fields:
      - {name: Stripes, type: integer}
    forms: [forms/zoo.yaml, forms/list.yaml, forms/card.yaml]
    input form: Zoo
    output form: List
  - name: Apples
    fields:
      - {name: Kind, type: alpha, length: 20}
  - name: Boxes
    fields:
      - {name: Size, type: integer}
    forms: [forms/both.yaml]
    input form: Both
    output form: Both
)";

// The smallest form that compiles here: one text showing its own name. The name must match the one
// the application gives as input or output form.
std::string FormSource(std::string_view name) {
    return "name: " + std::string(name) + "\nobjects:\n  - {text: \"" + std::string(name) + "\"}\n";
}

class TableForms : public FormApplicationTest {
protected:
    void SetUp() override {
        WriteApplication({{"application.yaml", std::string(kApplication)},
                          {"forms/zoo.yaml", FormSource("Zoo")},
                          {"forms/list.yaml", FormSource("List")},
                          {"forms/card.yaml", FormSource("Card")},
                          {"forms/both.yaml", FormSource("Both")}});
        ASSERT_EQ(CompileAndOpen(), "");
        // The list is filled by each test and disposed of in TearDown, so every test starts with
        // an empty one.
        InitHierList(&list, false, 255);
    }
    void TearDown() override { DisposeHierList(&list); }

    // "name(mark)" for each item of the chain, children in brackets.
    static std::string Describe(const HierListItem* item) {
        // Walks the siblings and calls itself for children. Each item ends with a space, also
        // inside brackets, so a table with one form reads "Boxes[Both(B) ] ".
        std::string text;
        for (; item != nullptr; item = item->next) {
            text += std::string(item->text);
            // A mark is a character code stored negative: -73 shows as (I). Marks of 0 or above
            // are left out.
            if (item->mark < 0) text += "(" + std::string(1, static_cast<char>(-item->mark)) + ")";
            if (item->firstChild != nullptr) text += "[" + Describe(item->firstChild) + "]";
            text += " ";
        }
        return text;
    }

    HierList list;
};

TEST_F(TableForms, EveryTableWithItsFormsSortedAndMarkedAtBothLevels) {
    // The input form is changed and the list filled within one process, because the change belongs
    // to that process's own table state.
    RunInProcess([&] {
        // The process uses Card as Zebras' input form, in place of the default Zoo.
        FindSubtableNode(TableFields(1)).inputForm = 3;
        FillTableFormList(list, TableFormScope::AllTables, nullptr);
    });
    EXPECT_EQ(Describe(list.firstItem), "Apples Boxes[Both(B) ] Zebras[Card(I) List(O) Zoo ] ");
    const HierListItem* card = list.firstItem->next->next->firstChild;
    EXPECT_EQ(card->kind, kFormItemKind);
    // Sorting leaves the numbers alone: Card is listed first but is still form 3 of its table, and
    // value holds table 1, Zebras.
    EXPECT_EQ(card->reference, 3);
    EXPECT_EQ(card->value, 1);
    EXPECT_EQ(list.firstItem->kind, kTableItemKind);
}

TEST_F(TableForms, OneTablesFormsAreMarkedByTheFormListsDefaults) {
    RunInProcess([&] {
        FindSubtableNode(TableFields(1)).inputForm = 3;
        FillTableFormList(list, TableFormScope::OneTable, &TableFields(1));
    });
    EXPECT_EQ(Describe(list.firstItem), "Card List(O) Zoo(I) ");
    // With a single table there is no table item above the forms, so they stand at the top level.
    EXPECT_EQ(list.firstItem->level, 0);
}

}  // namespace
}  // namespace kz::test
