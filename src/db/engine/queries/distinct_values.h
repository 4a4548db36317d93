// The different values that a field has, in ascending order. Alphas that are equal but for case and
// accents count as one.
#pragma once

#include "db/files/fields.h"
#include "language/values/value_cell.h"

namespace kz {

// These give a new array, of the kind of `like` if that suits the field. It is undefined when the
// work was stopped, or after raising an error. The field may be a subtable's. They can yield.

// Over the table's current selection.
OwnedValue GetDistinctFieldValues(const FieldArray& fields, FieldNumber field,
                                  const ValueCell& like = kUndefinedValue);

// Over the whole table.
OwnedValue ListIndexValues(const FieldArray& fields, FieldNumber field,
                           const ValueCell& like = kUndefinedValue);

}  // namespace kz
