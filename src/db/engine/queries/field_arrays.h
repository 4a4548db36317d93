// The language's arrays as columns of field values.
#pragma once

#include "db/engine/records/field_value.h"
#include "language/values/value_cell.h"
#include "platform/result_code.h"

namespace kz {

// Whether values of the type convert to and from the elements of the array.
bool ArraySuitsField(const ValueCell& array, FieldType type);

// Fills a new array from element 1 on.
class ArrayFiller {
public:
    // It is of the kind of `like` if that suits the field, and else of the field's own.
    ArrayFiller(const ValueCell& like, FieldType type);

    // Fails with kMemoryFull.
    [[nodiscard]] ResultCode Append(const FieldValue& value);
    // Undefined when memory was short.
    OwnedValue Take();

private:
    OwnedValue array_;
    FieldType type_;
    int32_t count_ = 0;
};

}  // namespace kz
