/*
 * Opens two small tables, builds a menu of them with a submenu of fields for each, and checks both
 * directions: from a table's row to its submenu, and from a packed choice back to a field number.
 * The tests fill submenus and tables themselves, and the fixture's destructor takes down what they
 * left there.
 */
#include "debugger/table_field_menus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/files/structure.h"
#include "platform/toolbox/menus.h"
#include "support/application_text.h"
#include "support/language_fixture.h"

namespace kz {
namespace {

constexpr int16_t kTablesMenuId = 249;

class TableFieldMenus : public test::LanguageTest {
protected:
    TableFieldMenus() {
        EXPECT_EQ(test::OpenTables(R"(  - name: Customers
    fields: [{name: Name, type: alpha, length: 30}, {name: City, type: alpha}]
  - name: Invoices
    fields:
      - {name: Number, type: longint}
      - {name: Date, type: date}
      - {name: Total, type: real}
)"),
                  "");
    }
    ~TableFieldMenus() override {
        // The id is read from the handle, so a submenu has to leave the menu list before its
        // handle is disposed.
        for (MenuHandle menu : submenus) {
            toolbox::DeleteMenu((*menu)->id);
            toolbox::DisposeMenu(menu);
        }
        toolbox::DisposeMenu(tables);
    }

    static std::vector<std::string> ItemsOf(MenuHandle menu) {
        std::vector<std::string> items;
        for (int item = 1; item <= toolbox::CountMenuItems(menu); ++item) {
            items.push_back(toolbox::GetMenuItemText(menu, item).ToString());
        }
        return items;
    }

    std::vector<MenuHandle> submenus;
    MenuHandle tables = nullptr;
};

TEST_F(TableFieldMenus, EachTableLeadsToItsFields) {
    tables = BuildTableFieldMenus(submenus, kTablesMenuId);
    ASSERT_NE(tables, nullptr);
    EXPECT_EQ((*tables)->id, kTablesMenuId);
    EXPECT_EQ(ItemsOf(tables), (std::vector<std::string>{"Customers", "Invoices"}));
    ASSERT_EQ(submenus.size(), 2u);
    for (int row = 1; row <= 2; ++row) {
        EXPECT_EQ(toolbox::GetMenuItemCommandKey(tables, row), kSubmenuKey);
        // The mark of an item with the submenu key holds the id of its submenu: 10 for row 1, 11
        // for row 2.
        const int16_t id = toolbox::GetMenuItemMark(tables, row);
        EXPECT_EQ(id, 9 + row) << "the menus of fields take the ids from 10 on";
        EXPECT_EQ(toolbox::GetMenuHandle(id), submenus[row - 1])
            << "inserted where a choice can find it";
    }
    EXPECT_EQ(ItemsOf(submenus[1]), (std::vector<std::string>{"Number", "Date", "Total"}));
}

TEST_F(TableFieldMenus, AChoiceGivesItsFieldNumberOnlyInsideTheMenusOfFields) {
    tables = BuildTableFieldMenus(submenus, kTablesMenuId);
    ASSERT_NE(tables, nullptr);
    // The menu id picks the table and the item picks the field. Two tables take the ids 10 and 11,
    // so 12 belongs to neither; Customers has two fields, so item 3 gives 0 although its menu
    // exists.
    const struct {
        MenuChoice choice;
        int field;
    } cases[] = {
        {{11, 3}, 3},             // Invoices: Total
        {{10, 2}, 2},             // Customers: City
        {{10, 3}, 0},             // past the fields of Customers
        {{12, 1}, 0},             // no such table menu
        {{kTablesMenuId, 1}, 0},  // the table itself is no field
        {{0, 0}, 0},              // nothing chosen
    };
    for (const auto& [choice, field] : cases) {
        EXPECT_EQ(FieldOfMenuChoice(tables, choice.Packed()), field)
            << choice.menuId << "/" << choice.item;
    }
    // The submenus still exist here, so it is the null table menu that turns this choice, field 1
    // of Invoices, into 0.
    EXPECT_EQ(FieldOfMenuChoice(nullptr, MenuChoice(11, 1).Packed()), 0);
}

}  // namespace
}  // namespace kz
