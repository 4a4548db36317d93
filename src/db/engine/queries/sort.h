// Ordering a table's current selection.
#pragma once

#include <memory>
#include <vector>

#include "db/engine/indexes/index_cursor.h"

namespace kz {

class MethodCode;

constexpr size_t kMaxSortCriteria = 30;

struct SortCriterion {
    SortDirection direction = SortDirection::Ascending;
    // 0 for the table being sorted, else a table that it relates to.
    TableNumber table = 0;
    FieldNumber field = 0;
    // In place of a field. Texts are told apart by their first 80 characters.
    std::shared_ptr<const MethodCode> formula = nullptr;
};

struct SortCriteria {
    std::vector<SortCriterion> criteria;
    // The next order-by command adds to them instead of replacing them.
    bool kept = false;
};

void ClearSortCriteria(TableNumber table);

// False when the list is full or the field's type cannot be sorted.
bool AddSortCriterion(TableNumber table, SortCriterion criterion);

// These yield, show their progress and can be stopped, and leave the current record as it is. When
// they answer false the selection is unchanged, and an error, if it was one, has been raised.

// By the table's criteria. Records that are equal by all of them keep their order.
bool SortSelection(TableNumber table);

// In the order of the field's index.
bool SortSelectionByIndex(TableNumber table, FieldNumber field, SortDirection direction);

// Selects the first `count` records of that order, out of the whole table and by record number.
bool SelectRecordsByIndexOrder(TableNumber table, FieldNumber field, SortDirection direction,
                               int32_t count);

}  // namespace kz
