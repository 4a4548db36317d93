// The hierarchical list of the structure's tables with their forms below them, or of the forms of
// one table, for the user to pick a form. Forms in use as a table's input or output form are
// marked. Nothing here yields.
#pragma once

#include <cstdint>

#include "db/engine/numbers.h"

namespace kz {

struct FieldArray;
struct HierList;
struct HierListItem;

// Tags of the list's items.
constexpr int16_t kTableItemKind = 500;
constexpr int16_t kFormItemKind = 501;

// One item for each form of the table, in form-list order: the form's name, its number from 1 as
// reference, the table as data, marked for the process's current input and output forms. The
// caller owns the chain.
HierListItem* AppendTableFormItems(const FieldArray& fields, TableNumber table);

enum class TableFormScope : bool { OneTable = false, AllTables = true };

// Empties the list and fills it: every table with its forms below it, or the forms of `fields`
// marked by the form list's defaults; sorted by name at every level.
void FillTableFormList(HierList& list, TableFormScope scope, const FieldArray* fields);

}  // namespace kz
