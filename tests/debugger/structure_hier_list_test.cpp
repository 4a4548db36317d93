// The structure as the editors' hierarchical field lists show it.
#include "debugger/structure_hier_list.h"

#include <gtest/gtest.h>

#include <string>

#include "db/files/structure.h"
#include "support/application_text.h"
#include "support/language_fixture.h"
#include "ui/toolkit/hier/hier_list.h"

namespace kz {
namespace {

class StructureHierList : public test::LanguageTest {
protected:
    StructureHierList() { InitHierList(&list, PresetSelection::No, 255); }
    ~StructureHierList() override { DisposeHierList(&list); }

    // Orders [Total indexed, Lines (Quantity), Data blob, Note] and Customers [Name]: the note as
    // written, invisible unless said.
    static void OpenOrders(std::string_view note = "invisible: true") {
        ASSERT_EQ(test::OpenApplication({{"application.yaml", R"(tables:
  - name: Orders
    fields:
      - {name: Total, type: real, indexed: true}
      - {name: Lines, type: subtable, fields: [{name: Quantity, type: longint}]}
      - {name: Data, type: blob}
      - {name: Note, type: alpha, )" + std::string(note) + R"(}
  - name: Customers
    fields: [{name: Name, type: alpha, length: 30}]
)"}}),
                  "");
    }

    // Each item as its text, bold ones marked with a star, children in parentheses.
    static std::string Show(const HierListItem* item) {
        std::string shown;
        for (; item != nullptr; item = item->next) {
            if (!shown.empty()) shown += " ";
            if (item->textFace == kBoldFace) shown += "*";
            shown += std::string(item->text.View());
            if (item->firstChild != nullptr) shown += "(" + Show(item->firstChild) + ")";
        }
        return shown;
    }

    std::string Fill(const FieldArray* table, StructureListKind kind, uint16_t flags) {
        ClearHierList(&list);
        FillStructureHierList(table, kind, flags, list);
        return Show(list.firstItem);
    }

    HierList list;
};

TEST_F(StructureHierList, FieldsShowAsTheFlagsAsk) {
    OpenOrders();
    const FieldArray* orders = &TableFields(1);
    const struct {
        uint16_t flags;
        const char* shown;
    } cases[] = {
        {0, "*Total [Lines](Quantity) Note"},
        {kWithBlobFields | kNoSubtableFields, "*Total [Lines] Data Note"},
        {kWithCustomTitles, "*Total [Lines](Quantity)"},
    };
    for (const auto& [flags, shown] : cases) {
        EXPECT_EQ(Fill(orders, StructureListKind::TableFields, flags), shown) << flags;
    }
    const HierListItem* total = list.firstItem;
    EXPECT_EQ(total->reference, 1);
    EXPECT_EQ(total->icon, 1150 + static_cast<int>(FieldType::Real));
}

TEST_F(StructureHierList, EveryTableWithItsFields) {
    OpenOrders();
    const std::string orders = "[Orders](*Total [Lines](Quantity) Note)";
    EXPECT_EQ(Fill(nullptr, StructureListKind::TableFields, 0), orders + " [Customers](Name)");
    EXPECT_EQ(list.firstItem->reference, 1);
    EXPECT_EQ(list.firstItem->icon, 500);
    EXPECT_EQ(list.firstItem->next->reference, 2);

    const std::string sorted = Fill(nullptr, StructureListKind::AllTables, kSortStructureRows);
    EXPECT_EQ(sorted.substr(0, sorted.find(' ')), "[Customers](Name)");
}

// An editor that changes the kind of its list fills the same list again: the rows of the last
// kind go.
TEST_F(StructureHierList, FillingAgainReplacesTheRows) {
    OpenOrders();
    FillStructureHierList(&TableFields(1), StructureListKind::FieldList, 0, list);
    FillStructureHierList(&TableFields(1), StructureListKind::AllTables, 0, list);
    EXPECT_EQ(Show(list.firstItem), "[Orders](*Total [Lines](Quantity) Note) [Customers](Name)");
    FillStructureHierList(&TableFields(2), StructureListKind::TableFields, 0, list);
    EXPECT_EQ(Show(list.firstItem), "Name");
}

// Rows that the list's font made taller than the table icon keep that height when it is filled
// again, so that they do not overlap.
TEST_F(StructureHierList, FillingAgainKeepsTheRowsAsTallAsTheirFont) {
    OpenOrders();
    constexpr int16_t kFontRowHeight = 40;
    list.rowHeight = kFontRowHeight;
    FillStructureHierList(nullptr, StructureListKind::AllTables, 0, list);
    EXPECT_EQ(list.rowHeight, kFontRowHeight);
}

TEST_F(StructureHierList, TheFieldListFollowsRelationsAndLeavesOutBlobs) {
    // A related field is indexed.
    OpenOrders("relation: {table: Customers, field: Name}");
    EXPECT_EQ(Fill(&TableFields(1), StructureListKind::FieldList, 0),
              "*Total Lines(Quantity) *Note(Name)");
    EXPECT_EQ(Fill(&TableFields(1), StructureListKind::FieldList, kWithBlobFields),
              "*Total Lines(Quantity) Data *Note(Name)");
}

}  // namespace
}  // namespace kz
