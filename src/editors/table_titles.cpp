/*
 * Keeps the shown names of tables and fields in one vector that all processes share, and falls
 * back to the structure's own names where an entry or its field titles are missing. Field lists
 * are built by recursion: AppendFieldItems gets its rows from ListedFields and gives each item the
 * sublist that SublistOf makes, which calls AppendFieldItems again for a subtable or a related
 * table. The functions that change the vector do not take the lock themselves, so their caller
 * holds it around the whole change. SelectFieldDialog shows such a list in a form and reads the
 * choice back from it.
 */
#include "editors/table_titles.h"

#include <algorithm>
#include <iterator>
#include <set>

#include "db/files/fields.h"
#include "db/files/structure.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "platform/ref32.h"
#include "shell/processes/process_number.h"
#include "shell/processes/scheduler.h"
#include "ui/toolkit/hier/hier_list.h"
#include "ui/toolkit/hier/item_icons.h"

namespace kz {
namespace {

// Look-ups hand out pointers and spans into this vector, so an append, a drop or a reordering
// makes them stale.
std::vector<TableTitle> Titles;
// The number of the process that is changing the titles, 0 for none.
int16_t TitlesLock = 0;

// The last icon that TallestTypeIcon measures, inclusive: counted from the base 1150, it covers
// types 0 to 30.
constexpr int32_t kLastFieldTypeIcon = 1180;
constexpr int16_t kIconRowMargin = 3;
constexpr int16_t kFieldTextLength = 31;

constexpr const char* kSelectFieldForm = "Select Field";
constexpr const char* kFieldListObject = "tFields";
constexpr const char* kTitleVariable = "vTitre";

// One build's memory of where it has been, so that relations that lead back give nothing.
struct FieldListBuild {
    const FieldListOptions& options;
    // A subtable's array has table number 0, which cannot tell one from another, so subtables are
    // remembered by address.
    std::set<TableNumber> tables;
    std::set<const FieldArray*> subtables;
};

// The fields to list, with their titles, or none when the table is not to be listed.
std::optional<std::vector<FieldTitle>> ListedFields(const FieldArray& fields, bool titles) {
    // While no table has an entry, titles are ignored and the structure's own fields are listed.
    // Once one has, a table without an entry is hidden, and an entry without field titles still
    // falls through to the own names below.
    if (titles && fields.tableNumber != 0 && !Titles.empty()) {
        const TableTitle* entry = FindTableTitle(fields);
        if (entry == nullptr) return std::nullopt;
        if (entry->fields) return entry->fields;
    }
    std::vector<FieldTitle> own;
    for (FieldNumber field = 1; field <= fields.FieldCount(); ++field) {
        own.push_back({fields.Field(field).name, field});
    }
    return own;
}

bool IsListed(const FieldDescriptor& field, const FieldListOptions& options) {
    return !field.Has(kFieldInvisible) &&
           std::ranges::find(options.excludedTypes, field.type) == options.excludedTypes.end();
}

void AppendFieldItems(FieldListBuild& build, const FieldArray& fields, HierList* list);

// The sublist of a field's item: a subtable's fields or a related table's; null for none.
HierList* SublistOf(FieldListBuild& build, const FieldDescriptor& field) {
    // Stays null for a subtable or relation that the options leave out, and for a related table
    // number that is not valid.
    const FieldArray* below = nullptr;
    if (field.type == FieldType::Subtable) {
        if (build.options.subtables) below = field.subtable.get();
    } else if (field.type != FieldType::Picture && field.type != FieldType::Blob) {
        if (build.options.relatedTables && field.RelatesToTable() &&
            IsTableNumber(field.relatedTable)) {
            below = &TableFields(field.relatedTable);
        }
    }
    if (below == nullptr) return nullptr;
    HierList* sublist = NewHierList(PresetSelection::No, kFieldTextLength);
    if (sublist == nullptr) return nullptr;
    // The sublist can come back empty, when the table was visited before, is not to be listed or
    // has no field that passes. It is then freed, so that the item does not open onto nothing.
    AppendFieldItems(build, *below, sublist);
    if (sublist->firstItem != nullptr) return sublist;
    FreeHierList(sublist);
    return nullptr;
}

void AppendFieldItems(FieldListBuild& build, const FieldArray& fields, HierList* list) {
    // The visit is recorded before any item is added, so a table related to itself is caught too.
    // With table 1 related to 2 and 2 back to 1, the field in 1 gets the fields of 2, and the
    // field in 2 gets no sublist. The record covers the whole build: of two fields related to the
    // same table, only the first gets its fields.
    const bool firstVisit = fields.tableNumber != 0 ? build.tables.insert(fields.tableNumber).second
                                                    : build.subtables.insert(&fields).second;
    if (!firstVisit) return;
    const std::optional<std::vector<FieldTitle>> listed =
        ListedFields(fields, build.options.titles);
    if (!listed) return;

    HierListItem* last = GetLastHierListItem(list);
    for (const auto& [title, number] : *listed) {
        // The titles are kept apart from the structure, so they may name a field number that the
        // table does not have.
        if (!fields.HasField(number)) continue;
        const FieldDescriptor& field = fields.Field(number);
        if (!IsListed(field, build.options)) continue;
        // The kinds add up as bits: an indexed subtable field would be 1 + 2 = 3.
        int16_t kind = field.type == FieldType::Subtable ? kSubtableFieldItem : 0;
        if (field.Has(kFieldIndexed)) kind += kIndexedFieldItem;
        // The value carries the field array's address as a 32-bit reference, which
        // FieldListItemFields turns back into the array.
        HierListItem* item = AppendHierListItem(
            list, {.text = title, .kind = kind, .value = Ref32<const FieldArray>(&fields).Value()},
            list->firstItem, last);
        // When an item cannot be made, the list keeps those added so far.
        if (item == nullptr) return;
        item->reference = number;
        if (build.options.typeIcons) item->icon = kFieldTypeIconBase + static_cast<int>(field.type);
        item->sublist = SublistOf(build, field);
        if (item->sublist != nullptr) item->firstChild = item->sublist->firstItem;
    }
}

// Icons that cannot be had are skipped; with none at all the result is 0. Each icon acquired is
// released once its height is read.
int16_t TallestTypeIcon() {
    int16_t tallest = 0;
    for (int32_t number = kFieldTypeIconBase; number <= kLastFieldTypeIcon; ++number) {
        const auto id = static_cast<int16_t>(number);
        const ColorIcon* icon = AcquireItemIcon(id);
        if (icon == nullptr) continue;
        tallest = std::max(tallest, static_cast<int16_t>(icon->Bounds().Height()));
        ReleaseItemIcon(id);
    }
    return tallest;
}

}  // namespace

std::span<const TableTitle> TableTitles() {
    return Titles;
}

TableTitle* FindTableTitle(const FieldArray& fields) {
    if (fields.tableNumber == 0) return nullptr;
    const auto found = std::ranges::find(Titles, fields.tableNumber, &TableTitle::table);
    return found == Titles.end() ? nullptr : &*found;
}

int FindTableTitleIndex(const FieldArray& fields) {
    const TableTitle* entry = FindTableTitle(fields);
    return entry == nullptr ? -1 : static_cast<int>(entry - Titles.data());
}

PString31 GetTableTitle(const FieldArray& fields) {
    if (fields.tableNumber == 0) return {};
    if (const TableTitle* entry = FindTableTitle(fields);
        entry != nullptr && !entry->title.empty()) {
        // An entry may exist for its field titles alone; its empty title then gives way to the
        // table's name.
        return entry->title;
    }
    return IsTableNumber(fields.tableNumber) ? PString31(TableName(fields.tableNumber))
                                             : PString31();
}

PString31 GetFieldTitle(const FieldArray& fields, FieldNumber field) {
    if (const TableTitle* entry = FindTableTitle(fields); entry != nullptr && entry->fields) {
        const auto found = std::ranges::find(*entry->fields, field, &FieldTitle::field);
        return found == entry->fields->end() ? PString31() : found->title;
    }
    return fields.HasField(field) ? fields.Field(field).name : PString31();
}

TableTitle* GetOrAddTableTitle(const FieldArray& fields) {
    if (fields.tableNumber == 0) return nullptr;
    if (TableTitle* entry = FindTableTitle(fields)) return entry;
    // The append may move every entry, so pointers obtained earlier must not be used after this
    // call.
    return &Titles.emplace_back(TableTitle{.table = fields.tableNumber});
}

// The caller sets the keep marks first. Clearing them on the survivors leaves the next round to
// start with none marked.
void DropUnmarkedTableTitles() {
    std::erase_if(Titles, [](const TableTitle& entry) { return !entry.keep; });
    for (TableTitle& entry : Titles) entry.keep = false;
}

// Tables without an entry are passed over: entries 1, 2, 3, 4 with the order 3, 9, 1 become 3, 1,
// 2, 4.
void OrderTableTitles(std::span<const TableNumber> order) {
    std::vector<TableTitle> ordered;
    ordered.reserve(Titles.size());
    for (const TableNumber table : order) {
        const auto found = std::ranges::find(Titles, table, &TableTitle::table);
        if (found == Titles.end()) continue;
        ordered.push_back(std::move(*found));
        // Erased at once, so that a table named twice in the order is not found again and no
        // moved-from entry is left to follow with the rest.
        Titles.erase(found);
    }
    std::ranges::move(Titles, std::back_inserter(ordered));
    Titles = std::move(ordered);
}

// A process that already holds the lock gets it again at once. Holds are not counted, so a single
// unlock frees it.
bool LockTableTitles() {
    const auto self = static_cast<int16_t>(CurrentProcessNumber);
    while (TitlesLock != 0 && TitlesLock != self) {
        // A wait that fails gives up only while the lock is still held; if it has become free
        // meanwhile, the loop ends and the lock is taken. After a successful wait the holder is
        // tested again, since another process may have it by then.
        if (!WaitForWord(TitlesLock) && TitlesLock != 0) return false;
    }
    TitlesLock = self;
    return true;
}

void UnlockTableTitles() {
    TitlesLock = 0;
}

int16_t TableTitlesHolder() {
    return TitlesLock;
}

void InitTableTitles() {
    Titles.clear();
    TitlesLock = 0;
}

void ResetTableTitles() {
    Titles = {};
    TitlesLock = 0;
}

void BuildFieldHierList(const FieldArray& fields, HierList* list, const FieldListOptions& options) {
    ClearHierList(list);
    // One record serves all levels of the recursion, which is what makes a table appear only once
    // in the whole tree.
    FieldListBuild build{.options = options};
    AppendFieldItems(build, fields, list);
    if (options.typeIcons) {
        // Set on the top list only; a tallest icon of 16 gives rows of at least 19.
        list->minimumRowHeight = static_cast<int16_t>(TallestTypeIcon() + kIconRowMargin);
    }
    MarkHierListChanged(list);
}

const FieldArray* FieldListItemFields(const HierListItem& item) {
    const FieldArray* fields = Ref32<const FieldArray>::FromValue(item.value);
    // The item may outlast the array it refers to, so the address is checked against the live
    // arrays before it is given out.
    return fields != nullptr && IsLiveFieldArray(fields) ? fields : nullptr;
}

FieldNumber SelectFieldDialog(const FieldArray& fields, PStringView title) {
    DialogContext* context = NewDialogContext();
    if (context == nullptr) return 0;
    HierList list;
    InitHierList(&list, PresetSelection::No, kFieldTextLength);
    // Neither subtables nor related tables are asked for, so the list is flat and an item's field
    // number alone identifies the choice.
    BuildFieldHierList(fields, &list, {.titles = true, .typeIcons = true});
    SetDialogVariableString(*context, kTitleVariable, title);
    // The form reaches the list through this reference, and the list is a local here, so it must
    // stay alive until the form is closed.
    SetDialogVariableLong(*context, kFieldListObject, HierListReference(&list));
    DialogContext* dialog = OpenFormDialog(kSelectFieldForm, {}, context);
    if (dialog == nullptr) {
        // The context is disposed of here only because no dialog was opened with it; after a
        // successful opening, closing the dialog is all that is done.
        DisposeDialogContext(context);
        DisposeHierList(&list);
        return 0;
    }
    DialogRound round;
    while (!round.ended) round = RunDialogWithListChoice(*dialog, {.list = kFieldListObject});
    const HierListItem* chosen = round.cancelled ? nullptr : GetSelectedHierListItem(&list);
    // The number is copied out before the list is disposed of, as the chosen item belongs to the
    // list.
    const FieldNumber field = chosen != nullptr ? static_cast<FieldNumber>(chosen->reference) : 0;
    CloseFormDialog(dialog);
    DisposeHierList(&list);
    return field;
}

}  // namespace kz
