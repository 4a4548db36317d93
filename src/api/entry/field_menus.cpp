// Pop-up menus of the structure: a table's fields, or every table with its fields in a submenu,
// for a package to let the user pick a field at a point of the screen. Fields that hold no value
// a package can show (subtables and BLOBs, and pictures unless the package takes them) are listed
// but cannot be chosen; invisible fields and tables are left out. Each waits for the user.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "api/entry/selector_table.h"
#include "db/files/fields.h"
#include "db/files/structure.h"
#include "editors/table_titles.h"
#include "language/code/code_text.h"
#include "platform/result_code.h"
#include "platform/toolbox/menus.h"

namespace kz {

namespace {

constexpr int16_t kFieldMenuId = 992;
// The submenus of the tables take the free ids from here down.
constexpr int16_t kHighestTableMenuId = 235;
constexpr int16_t kLowestTableMenuId = 1;
// In the field number on entry: picture fields can be chosen too.
constexpr int16_t kPicturesChoosable = 17272;
constexpr size_t kLongestReference = 80;

bool IsVirtual(const EntryParamBlock& block) {
    return block.number4 == KZVirtualStructure && !TableTitles().empty();
}

// A field of a menu: its number in the structure and in the view the block asks for, and the name
// it has there.
struct MenuField {
    FieldNumber real = 0;
    FieldNumber inView = 0;
    PString31 name;
};

std::vector<MenuField> ListedFields(TableNumber table, bool inVirtualView) {
    std::vector<MenuField> listed;
    const FieldArray& fields = TableFields(table);
    const TableTitle* title = inVirtualView ? FindTableTitle(fields) : nullptr;
    if (title != nullptr && title->fields) {
        FieldNumber place = 0;
        for (const FieldTitle& entry : *title->fields) {
            ++place;
            if (!fields.HasField(entry.field)) continue;
            const PStringView own = fields.Field(entry.field).name;
            listed.push_back(
                {entry.field, place, entry.title.empty() ? PString31(own) : entry.title});
        }
    } else {
        for (FieldNumber field = 1; field <= fields.FieldCount(); ++field) {
            listed.push_back({field, field, PString31(fields.Field(field).name)});
        }
    }
    std::erase_if(listed, [&](const MenuField& each) {
        return fields.Field(each.real).Has(kFieldInvisible);
    });
    return listed;
}

bool IsChoosable(const FieldDescriptor& field, bool picturesToo) {
    switch (field.type) {
        case FieldType::Subtable:
        case FieldType::Blob: return false;
        case FieldType::Picture: return picturesToo;
        default: return true;
    }
}

// Item n is field n of the list.
MenuHandle MakeFieldMenu(int16_t id, TableNumber table, const std::vector<MenuField>& listed,
                         bool picturesToo) {
    MenuHandle menu = toolbox::NewMenu(id, TableName(table));
    if (menu == nullptr) return nullptr;
    const FieldArray& fields = TableFields(table);
    for (const MenuField& field : listed) {
        toolbox::AppendMenuItem(menu,
                                {.text = std::string(field.name.View()),
                                 .enabled = IsChoosable(fields.Field(field.real), picturesToo)});
    }
    return menu;
}

// The menu, of the id that pop-ups of fields have, is in the menu list for as long as it is up.
MenuChoice PopUp(MenuHandle menu, const EntryParamBlock& block) {
    toolbox::InsertMenu(menu, kAsSubmenu);
    const MenuChoice choice = toolbox::PopUpMenuSelect(menu, block.number2, block.number1, 0);
    toolbox::DeleteMenu(kFieldMenuId);
    return choice;
}

// The table of the block in the view that it asks for, as a real number; 0 after setting 4001.
TableNumber RealTable(EntryParamBlock& block) {
    if (!IsVirtual(block)) return CheckEntryTable(block) ? block.table : 0;
    const auto titles = TableTitles();
    if (block.table >= 1 && size_t(block.table) <= titles.size() &&
        IsTableNumber(titles[size_t(block.table - 1)].table)) {
        return titles[size_t(block.table - 1)].table;
    }
    block.result = KZResultBadTable;
    return 0;
}

// The left and top of the menu are number1 and number2, in global coordinates. The field comes
// back at 2 with its name at 310, in the view that number4 names; 0 and empty for none.
void EpPopupFieldMenu(EntryParamBlock& block) {
    const TableNumber table = RealTable(block);
    if (table == 0) return;
    const bool picturesToo = block.field == kPicturesChoosable;
    block.field = 0;
    BlockAlpha(block).Clear();
    const std::vector<MenuField> listed = ListedFields(table, IsVirtual(block));
    if (listed.empty()) return;
    MenuHandle menu = MakeFieldMenu(kFieldMenuId, table, listed, picturesToo);
    if (menu == nullptr) {
        block.result = kMemoryFull;
        return;
    }
    const MenuChoice choice = PopUp(menu, block);
    toolbox::DisposeMenu(menu);
    if (!choice || choice.item > int(listed.size())) return;
    const MenuField& chosen = listed[size_t(choice.item - 1)];
    block.field = static_cast<int16_t>(chosen.inView);
    BlockAlpha(block).Assign(chosen.name.View());
}

// The tables of a hierarchical pop-up, each leading to the submenu of its fields.
class TablesMenu {
public:
    explicit TablesMenu(bool picturesToo) : picturesToo_(picturesToo) {}
    ~TablesMenu() {
        for (const Table& table : tables_) {
            toolbox::DeleteMenu(table.id);
            toolbox::DisposeMenu(table.menu);
        }
        if (menu_ != nullptr) toolbox::DisposeMenu(menu_);
    }
    TablesMenu(const TablesMenu&) = delete;
    TablesMenu& operator=(const TablesMenu&) = delete;

    // False when memory ran out.
    bool Build(bool inVirtualView) {
        menu_ = toolbox::NewMenu(kFieldMenuId, {});
        if (menu_ == nullptr) return false;
        if (!inVirtualView) {
            for (TableNumber table = 1; table <= TableCount(); ++table) {
                if (!Add(table, TableName(table), false)) return false;
            }
            return true;
        }
        for (const TableTitle& title : TableTitles()) {
            if (!IsTableNumber(title.table)) continue;
            if (!Add(title.table, GetTableTitle(TableFields(title.table)), true)) return false;
        }
        return true;
    }

    MenuHandle Menu() const { return menu_; }

    // The table and the field of a choice from one of the submenus; none for another choice.
    std::optional<std::pair<TableNumber, MenuField>> Chosen(MenuChoice choice) const {
        for (const Table& table : tables_) {
            if (table.id != choice.menuId) continue;
            if (choice.item < 1 || choice.item > int(table.fields.size())) return std::nullopt;
            return std::pair{table.number, table.fields[size_t(choice.item - 1)]};
        }
        return std::nullopt;
    }

private:
    struct Table {
        TableNumber number = 0;
        int16_t id = 0;
        MenuHandle menu = nullptr;
        std::vector<MenuField> fields;
    };

    bool Add(TableNumber table, PStringView title, bool inVirtualView) {
        if (TableRowOf(table).invisible) return true;
        const int16_t id = FreeMenuId();
        if (id < kLowestTableMenuId) return true;
        std::vector<MenuField> fields = ListedFields(table, inVirtualView);
        MenuHandle submenu = MakeFieldMenu(id, table, fields, picturesToo_);
        if (submenu == nullptr) return false;
        toolbox::InsertMenu(submenu, kAsSubmenu);
        tables_.push_back({table, id, submenu, std::move(fields)});
        toolbox::AppendMenuItem(
            menu_,
            {.text = std::string(title), .key = kSubmenuKey, .mark = static_cast<uint8_t>(id)});
        return true;
    }

    int16_t FreeMenuId() const {
        int16_t id = tables_.empty() ? kHighestTableMenuId : int16_t(tables_.back().id - 1);
        while (id >= kLowestTableMenuId && toolbox::GetMenuHandle(id) != nullptr) --id;
        return id;
    }

    bool picturesToo_;
    MenuHandle menu_ = nullptr;
    std::vector<Table> tables_;
};

// The table and the field come back at 0 and 2, in the view that number4 names, with the field's
// reference text at 310; all 0 and empty for none.
void EpPopupTableFieldMenu(EntryParamBlock& block) {
    const bool picturesToo = block.field == kPicturesChoosable;
    block.table = 0;
    block.field = 0;
    BlockAlpha(block).Clear();
    TablesMenu menu(picturesToo);
    if (!menu.Build(IsVirtual(block))) {
        block.result = kMemoryFull;
        return;
    }
    const auto chosen = menu.Chosen(PopUp(menu.Menu(), block));
    if (!chosen) return;
    const auto& [table, field] = *chosen;
    block.table =
        IsVirtual(block)
            ? static_cast<int16_t>(std::ranges::find(TableTitles(), table, &TableTitle::table) -
                                   TableTitles().begin() + 1)
            : table;
    block.field = static_cast<int16_t>(field.inView);
    BlockAlpha(block).Assign(
        FieldReferenceText(TableFields(table), field.real, kLongestReference, TableNameUse::Shown));
}

constexpr SelectorEntry kSelectors[] = {
    {KZEpPopupFieldMenu, EpPopupFieldMenu},
    {KZEpPopupTableFieldMenu, EpPopupTableFieldMenu},
};

}  // namespace

std::span<const SelectorEntry> FieldMenuSelectors() {
    return kSelectors;
}

}  // namespace kz
