/*
 * Fills the labels editor's field list and turns a row of it back into a table and field number.
 * BuildLabelFieldList hands the list builder the types to leave out, and the two lookups, by point
 * and by selection, both end in FieldOfItem, so they agree on which rows count as fields.
 */
#include "print/labels/label_field_list.h"

#include <vector>

#include "db/files/fields.h"
#include "db/files/structure.h"
#include "editors/table_titles.h"
#include "print/labels/label_elements.h"
#include "ui/toolkit/hier/hier_list.h"
#include "ui/toolkit/hier/hier_list_drawing.h"

namespace kz {
namespace {

// Every type a label cannot show is left out of the list.
std::vector<FieldType> TypesLabelsLeaveOut() {
    std::vector<FieldType> types;
    // Blob is tested too, being the last value of the loop; a type numbered after it would not be
    // tested.
    for (int type = 0; type <= static_cast<int>(FieldType::Blob); ++type) {
        if (!LabelAcceptsFieldType(static_cast<FieldType>(type))) {
            types.push_back(static_cast<FieldType>(type));
        }
    }
    return types;
}

std::optional<LabelFieldChoice> FieldOfItem(const HierListItem* item) {
    if (item == nullptr) return std::nullopt;
    const FieldArray* fields = FieldListItemFields(*item);
    // The reference is checked against the table's fields before it is narrowed to a FieldNumber.
    if (fields == nullptr || fields->tableNumber == 0 || !fields->HasField(item->reference)) {
        return std::nullopt;
    }
    return LabelFieldChoice{fields->tableNumber, static_cast<FieldNumber>(item->reference)};
}

}  // namespace

void BuildLabelFieldList(TableNumber table, HierList* list) {
    const std::vector<FieldType> excluded = TypesLabelsLeaveOut();
    BuildFieldHierList(TableFields(table), list,
                       {.relatedTables = true, .titles = true, .excludedTypes = excluded});
}

std::optional<LabelFieldChoice> LabelFieldAt(HierList* list, Point local, Rect& row) {
    if (!list->content.Contains(local)) return std::nullopt;
    const int number = HierListRowAtPoint(list, local, &row);
    // Rows count from 1.
    if (number < 1) return std::nullopt;
    return FieldOfItem(HierListRowItem(list, number));
}

std::optional<LabelFieldChoice> SelectedLabelField(HierList* list) {
    // With nothing selected the item is null, which FieldOfItem answers with none.
    return FieldOfItem(GetSelectedHierListItem(list));
}

}  // namespace kz
