// The virtual structure: the tables and fields under the names, and in the order, that the
// application has chosen to show, and the field lists that the editors build from it.
//
// The list lives from start-up to quit. Only the title commands change it, and they do so under
// the lock, which serialises them between processes; readers take no lock.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "db/engine/numbers.h"
#include "db/files/virtual_structure.h"
#include "platform/pstring.h"

namespace kz {

struct FieldArray;
struct HierList;
struct HierListItem;
enum class FieldType : uint8_t;

// The table's entry; none for a table without one and for a subtable.
TableTitle* FindTableTitle(const FieldArray& fields);
// Its place from 0, -1 for none.
int FindTableTitleIndex(const FieldArray& fields);
// The entry's title, or else the table's name; empty for a subtable.
PString31 GetTableTitle(const FieldArray& fields);
// With field titles for the table, the field's, which is empty when it has none; otherwise the
// field's name.
PString31 GetFieldTitle(const FieldArray& fields, FieldNumber field);
// The table's entry, appended (no title, no field titles) when it has none. Null for a subtable.
TableTitle* GetOrAddTableTitle(const FieldArray& fields);
// Drops the entries without a keep mark and clears the marks of the others.
void DropUnmarkedTableTitles();
// Puts the entries of those tables first, in that order; the others follow as they were.
void OrderTableTitles(std::span<const TableNumber> order);

// Waits while another process holds the lock, then holds it for the running process. False, and
// not held, when the wait ended because the process or the program is ending. Yields.
[[nodiscard]] bool LockTableTitles();
void UnlockTableTitles();
// The running process's number while it holds the lock, 0 when nobody does.
int16_t TableTitlesHolder();

// An empty list and a free lock: at start-up, and, freeing the entries, at quit.
void InitTableTitles();
void ResetTableTitles();

// What BuildFieldHierList puts in the list.
struct FieldListOptions {
    // A subtable field's fields as its sublist.
    bool subtables = false;
    // The related table's fields as the sublist of a field related to it.
    bool relatedTables = false;
    // The fields and their order as the virtual structure gives them.
    bool titles = false;
    // Each field with the icon of its type.
    bool typeIcons = false;
    std::span<const FieldType> excludedTypes = {};
};

// The kinds of a field's item, added together.
constexpr int16_t kIndexedFieldItem = 1;
constexpr int16_t kSubtableFieldItem = 2;
// The icon of a field's item is this plus the field's type.
constexpr int32_t kFieldTypeIconBase = 1150;

// Replaces the list's items with the fields of the table or subtable, visible ones only. An item's
// reference is its field's number, its value names the fields it belongs to (see
// FieldListItemFields). A table already listed in the same build gives no sublist again, which
// ends cycles of relations. With type icons the list's rows are as tall as the tallest icon.
void BuildFieldHierList(const FieldArray& fields, HierList* list, const FieldListOptions& options);
// The table or subtable of a field list item; null when the item has none or it has gone.
const FieldArray* FieldListItemFields(const HierListItem& item);

// The user picks one of the table's fields; gives its number, 0 when cancelled or nothing was
// picked. Yields.
FieldNumber SelectFieldDialog(const FieldArray& fields, PStringView title);

}  // namespace kz
