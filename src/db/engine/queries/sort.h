// Ordering a table's current selection.
#pragma once

#include <functional>
#include <vector>

#include "db/engine/indexes/index_cursor.h"

namespace kz {

constexpr size_t kMaxSortCriteria = 30;

struct SortCriterion {
    SortDirection direction = SortDirection::Ascending;
    // 0 for the table being sorted, else a table that it relates to.
    TableNumber table = 0;
    FieldNumber field = 0;
    // In place of a field: gives the value for the table's current record. May yield.
    std::function<FieldValue()> formula;
};

struct SortCriteria {
    std::vector<SortCriterion> criteria;
    // The next order-by command adds to them instead of replacing them.
    bool kept = false;
};

void ClearSortCriteria(TableNumber table);

// False when the list is full or the field's type cannot be sorted.
bool AddSortCriterion(TableNumber table, SortCriterion criterion);

// Sorts by the table's criteria. Yields, shows its progress and can be stopped.
void SortSelection(TableNumber table);

}  // namespace kz
