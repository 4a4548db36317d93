// The field list of the labels editor: the table's fields that labels can show, each field related
// to a one table with that table's fields as its sublist, and so on down the relations.
#pragma once

#include <optional>

#include "db/engine/numbers.h"
#include "platform/geometry.h"

namespace kz {

struct HierList;

// A field of the list, with the table it belongs to.
struct LabelFieldChoice {
    TableNumber table = 0;
    FieldNumber field = 0;
};

// Replaces the list's items with the fields of the table. Item texts are cut to 31 characters.
void BuildLabelFieldList(TableNumber table, HierList* list);

// The field of the row under the point of the list's window, with the row's rectangle; none for a
// point past the rows or on a row that is no field.
std::optional<LabelFieldChoice> LabelFieldAt(HierList* list, Point local, Rect& row);
// The field of the selected row, if any.
std::optional<LabelFieldChoice> SelectedLabelField(HierList* list);

}  // namespace kz
