// The structure as a hierarchical list for the editors' field lists: a table's fields, or every
// table with its fields beneath it. Nothing here yields.
#pragma once

#include <cstdint>

namespace kz {

struct FieldArray;
struct HierList;
struct HierListItem;

enum class StructureListKind { TableFields = 1, FieldList = 2, AllTables = 3 };

enum StructureListFlags : uint16_t {
    kSortStructureRows = 1,  // not for all tables under their custom titles
    kNoSubtableFields = 2,   // a subtable's row has no children
    kWithBlobFields = 4,
    kWithCustomTitles = 8,  // the names, order and hiding of the virtual structure
};

// Fills the list in place of the rows it had. Its items are those of BuildFieldHierList, which
// makes the FieldList kind: a field's row shows its name and the icon of its type, its reference is
// the field's number and its value names the fields it belongs to; an indexed field's row is bold;
// a subtable's name is bracketed like a table's, with its fields as children. A table's row has the
// table icon, its bracketed name, its number as reference and its fields as children; tables come
// in their order. Without a table the kind is AllTables. The rows take the height of the table icon
// and a little room.
void FillStructureHierList(const FieldArray* table, StructureListKind kind, uint16_t flags,
                           HierList& list);

// Whether the row stands for a table, whose fields are its children, rather than for a field.
bool IsStructureTableRow(const HierListItem& item);

}  // namespace kz
