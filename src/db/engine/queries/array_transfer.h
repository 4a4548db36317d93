// Moves values between a table's current selection and arrays, a field to each array.
#pragma once

#include <vector>

#include "db/engine/numbers.h"
#include "language/values/value_cell.h"

namespace kz {

// It owns the arrays, since a variable can change while the process yields. Run and Apply answer
// false when they were stopped, or after raising an error.
class SelectionArrayTransfer {
public:
    enum class Target {
        // Element i goes into the ith record; elements left over make new records.
        Selection,
        NewRecords,
    };

    explicit SelectionArrayTransfer(TableNumber table) : table_(table) {}

    // For Run the array only suggests the kind of the result, and the field may be one of a table
    // that this one relates to. False when there is no such field, or it is a subtable.
    [[nodiscard]] bool AddEntry(TableNumber fieldTable, FieldNumber field, OwnedValue array = {});

    // Fills the arrays from the positions `first` up to but not including `end`. A record that has
    // been deleted gives empty values.
    bool Run(int32_t first = 0, int32_t end = INT32_MAX);

    // Saves as many records as the longest array has elements, running the triggers, and adds those
    // that it creates to the selection. Records in use are passed over and gathered in "LockedSet".
    // Leaves no record current.
    bool Apply(Target target = Target::Selection);

    // Entries count from 0, in the order in which they were added.
    OwnedValue TakeArray(size_t entry) { return std::move(entries_[entry].array); }

private:
    struct Entry {
        TableNumber table;
        FieldNumber field;
        OwnedValue array;
    };

    bool CheckArrays() const;
    bool StoreElements(int32_t index) const;

    TableNumber table_;
    std::vector<Entry> entries_;
};

}  // namespace kz
