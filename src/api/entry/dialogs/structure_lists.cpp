// Structure lists: a hierarchical list of tables, each with its fields beneath it, that a package
// builds in a long variable of its dialog, where a hierarchical list object of the form shows it.
//
// The block of the building call:
//   0    the table to list, in the view that 284 names; below 1 every table that is not invisible
//   2    above 0: the tables' rows start expanded
//   8    1: a subtable field has its subtable's fields beneath it
//   9    1: each field has the icon of its type
//   276  the address of the field types to leave out, up to the first zero byte; 0 keeps them all
//   280  0: tables and fields in the order of their names; otherwise as the view orders them
//   284  911: the virtual structure's titles, order and fields
//   310  the long variable that holds the list
//
// A table's row has the table's real number as its reference; a field's row is its field's, and
// its value names the table or subtable it belongs to. A list belongs to the engine from its
// building until the package disposes of it; only lists built here are disposed of here.
#include <algorithm>
#include <cstring>
#include <vector>

#include "api/entry/dialogs/block_dialogs.h"
#include "api/entry/selector_table.h"
#include "db/files/fields.h"
#include "db/files/structure.h"
#include "editors/table_titles.h"
#include "forms/dialogs/dialog_context.h"
#include "forms/dialogs/dialog_variables.h"
#include "ui/toolkit/hier/hier_list.h"

namespace kz {

namespace {

// The kind of a table's row, apart from the field kinds, which add up to at most 3.
constexpr int16_t kTableItemKind = 8;
// A package names at most this many field types to leave out.
constexpr size_t kMostExcludedTypes = 16;
// A field of a subtable is answered with this in place of a table.
constexpr int16_t kSubtableMarker = -1;
// Names of tables and fields.
constexpr int16_t kItemTextLength = 31;

// The lists built here and not disposed of since.
std::vector<HierList*>& BuiltLists() {
    static std::vector<HierList*> lists;
    return lists;
}

bool IsVirtual(const EntryParamBlock& block) {
    return block.number4 == KZVirtualStructure && !TableTitles().empty();
}

// One of the dispatcher's structure selectors on a copy of the block, for numbers of the other
// view. Answers its result code and leaves the numbers in `probe`.
int16_t Translate(const EntryParamBlock& block, int16_t selector, EntryParamBlock& probe) {
    probe = block;
    probe.result = KZResultOk;
    probe.number4 = KZVirtualStructure;
    FindSelector(selector)(probe);
    return probe.result;
}

// The list built here that the variable holds, or null. Lists that a method's command has
// disposed of meanwhile are forgotten.
HierList* BuiltListOf(DialogContext& dialog, PStringView name) {
    std::erase_if(BuiltLists(), [](HierList* list) { return !IsLiveHierList(list); });
    HierList* list = HierListFromReference(GetDialogVariableLong(dialog, name));
    return std::ranges::count(BuiltLists(), list) != 0 ? list : nullptr;
}

void DisposeBuiltList(DialogContext& dialog, PStringView name) {
    HierList* list = BuiltListOf(dialog, name);
    if (list == nullptr) return;
    std::erase(BuiltLists(), list);
    FreeHierList(list);
    SetDialogVariableLong(dialog, name, 0);
}

std::vector<FieldType> ExcludedTypes(const EntryParamBlock& block) {
    std::vector<FieldType> types;
    const auto* listed = static_cast<const uint8_t*>(Ref32<void>::FromValue(block.number2).Get());
    if (listed == nullptr) return types;
    for (size_t i = 0; i < kMostExcludedTypes && listed[i] != 0; ++i) {
        types.push_back(static_cast<FieldType>(listed[i]));
    }
    return types;
}

class StructureListBuild {
public:
    StructureListBuild(const EntryParamBlock& block, HierList& list)
        : list_(list),
          excluded_(ExcludedTypes(block)),
          options_{.subtables = block.flag1 == 1,
                   .titles = IsVirtual(block),
                   .typeIcons = block.flag2 == 1,
                   .excludedTypes = excluded_},
          expanded_(block.field > 0) {}

    // False when memory ran out.
    bool AddTable(TableNumber table) {
        if (TableRowOf(table).invisible) return true;
        const FieldArray& fields = TableFields(table);
        const PString31 title =
            options_.titles ? GetTableTitle(fields) : PString31(TableName(table));
        HierListItem* row = AppendHierListItem(&list_,
                                               {.text = title,
                                                .kind = kTableItemKind,
                                                .value = Ref32<const FieldArray>(&fields).Value()},
                                               list_.firstItem, list_.lastItem);
        if (row == nullptr) return false;
        HierList* sublist = NewHierList(PresetSelection::No, list_.maximumTextLength);
        if (sublist == nullptr) return false;
        row->reference = table;
        row->expanded = expanded_;
        row->sublist = sublist;
        BuildFieldHierList(fields, sublist, options_);
        row->firstChild = sublist->firstItem;
        return true;
    }

private:
    HierList& list_;
    std::vector<FieldType> excluded_;
    FieldListOptions options_;
    bool expanded_;
};

// The real number of the block's table, 0 for every table; -1 after setting 4001.
int RealTableOf(EntryParamBlock& block) {
    if (block.table < 1) return 0;
    if (IsVirtual(block)) {
        EntryParamBlock probe;
        if (Translate(block, KZEpVirtualToRealTable, probe) != KZResultOk) {
            block.result = KZResultBadTable;
            return -1;
        }
        return probe.table;
    }
    if (CheckEntryTable(block)) return block.table;
    return -1;
}

bool FillList(EntryParamBlock& block, int table, HierList& list) {
    StructureListBuild build(block, list);
    if (table > 0) return build.AddTable(static_cast<TableNumber>(table));
    if (!IsVirtual(block)) {
        for (TableNumber each = 1; each <= TableCount(); ++each) {
            if (!build.AddTable(each)) return false;
        }
        return true;
    }
    for (const TableTitle& title : TableTitles()) {
        if (IsTableNumber(title.table) && !build.AddTable(title.table)) return false;
    }
    return true;
}

// A list already in the variable is disposed of first.
void EpDialogBuildStructureList(EntryParamBlock& block) {
    const int table = RealTableOf(block);
    if (table < 0) return;
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        DisposeBuiltList(dialog, name);
        HierList* list = NewHierList(PresetSelection::No, kItemTextLength);
        if (list == nullptr) {
            block.result = kMemoryFull;
            return;
        }
        if (!FillList(block, table, *list)) {
            FreeHierList(list);
            block.result = kMemoryFull;
            return;
        }
        if (block.number3 == 0) SortHierList(list, SortOrder::Ascending);
        BuiltLists().push_back(list);
        SetDialogVariableLong(dialog, name, HierListReference(list));
    });
}

void EpDialogDisposeList(EntryParamBlock& block) {
    WithDialog(block, DisposeBuiltList);
}

bool IsTableItem(const HierListItem& item) {
    return item.kind == kTableItemKind;
}

// Table and field of the selected row, in the view that 284 names. 0 and 0 when nothing is
// selected; a subtable's field gives the subtable marker and the subtable's fields at 266.
void EpDialogGetListSelection(EntryParamBlock& block) {
    const HierListItem* item = nullptr;
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        if (BuiltListOf(dialog, name) != nullptr) item = GetDialogListSelection(dialog, name);
    });
    block.table = 0;
    block.field = 0;
    if (item == nullptr) return;
    if (IsTableItem(*item)) {
        block.table = static_cast<int16_t>(item->reference);
    } else if (const FieldArray* fields = FieldListItemFields(*item)) {
        block.field = static_cast<int16_t>(item->reference);
        if (fields->tableNumber == 0) {
            block.table = kSubtableMarker;
            block.reference = Ref32<void>(const_cast<FieldArray*>(fields));
            return;
        }
        block.table = fields->tableNumber;
    }
    if (!IsVirtual(block)) return;
    EntryParamBlock probe;
    const int16_t selector = block.field == 0 ? KZEpRealToVirtualTable : KZEpRealToVirtualField;
    if (Translate(block, selector, probe) == KZResultOk) {
        block.table = probe.table;
        block.field = probe.field;
    }
}

HierListItem* FindTopItem(HierListItem* chain, int32_t reference,
                          bool (*wanted)(const HierListItem&)) {
    for (; chain != nullptr; chain = chain->next) {
        if (chain->reference == reference && wanted(*chain)) return chain;
    }
    return nullptr;
}

// The block's table and field as real numbers; false after setting 4001 or 4003.
bool RealTableAndField(EntryParamBlock& block, int16_t& table, int16_t& field) {
    table = block.table;
    field = block.field;
    if (!IsVirtual(block)) return true;
    EntryParamBlock probe;
    const int16_t selector = field == 0 ? KZEpVirtualToRealTable : KZEpVirtualToRealField;
    const int16_t result = Translate(block, selector, probe);
    if (result != KZResultOk) {
        block.result = result;
        return false;
    }
    table = probe.table;
    field = probe.field;
    return true;
}

// Field 0 selects the table's own row.
void EpDialogSelectListField(EntryParamBlock& block) {
    int16_t table = 0;
    int16_t field = 0;
    if (!RealTableAndField(block, table, field)) return;
    WithDialog(block, [&](DialogContext& dialog, PStringView name) {
        HierList* list = BuiltListOf(dialog, name);
        if (list == nullptr) return;
        HierListItem* row = FindTopItem(list->firstItem, table, IsTableItem);
        if (row == nullptr) {
            block.result = KZResultBadTable;
            return;
        }
        if (field != 0) {
            row = row->sublist != nullptr ? FindTopItem(row->sublist->firstItem, field,
                                                        [](const HierListItem&) { return true; })
                                          : nullptr;
        }
        if (row == nullptr) {
            block.result = KZResultBadField;
            return;
        }
        SelectHierListItem(list, row, ExpandSelected::No, kAlwaysScroll);
    });
}

constexpr SelectorEntry kSelectors[] = {
    {KZEpDialogBuildStructureList, EpDialogBuildStructureList},
    {KZEpDialogDisposeList, EpDialogDisposeList},
    {KZEpDialogGetListSelection, EpDialogGetListSelection},
    {KZEpDialogSelectListField, EpDialogSelectListField},
};

}  // namespace

std::span<const SelectorEntry> StructureListSelectors() {
    return kSelectors;
}

}  // namespace kz
