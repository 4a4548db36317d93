/*
 * Lays out the fixed-size part of a record and finds a field's place among nested subtables.
 * Append extends the layout field by field, ComputeRecordLayout rebuilds it from nothing, and the
 * two upward walks follow the parent links that Append sets.
 */
#include "db/files/fields.h"

namespace kz {
namespace {

int16_t FixedSizeOf(FieldType type) {
    using enum FieldType;
    switch (type) {
        case Alpha:
        case Boolean:
        case Integer: return 2;
        case Longint:
        case Time: return 4;
        case Date: return 6;
        case EightByte:
        case Subtable: return 8;
        case Real: return 10;
        // Large types take no room here, so the field after one gets the same offset.
        default: return 0;
    }
}

}  // namespace

FieldNumber FieldArray::Append(FieldDescriptor descriptor) {
    FieldDescriptor& added = descriptors.emplace_back(std::move(descriptor));
    if (added.type == FieldType::Subtable) {
        if (!added.subtable) added.subtable = std::make_unique<FieldArray>();
        added.subtable->parent = this;
        // Counted after the append, so this is the new field's own number.
        added.subtable->parentField = FieldCount();
    }
    // An Integer, a Longint and a Real get offsets 0, 2 and 6, and the size ends at 16.
    added.fixedDataOffset = fixedDataSize;
    fixedDataSize += FixedSizeOf(added.type);
    return FieldCount();
}

TableNumber GetOwningTableNumber(const FieldArray& fields) {
    return fields.parent ? GetOwningTableNumber(*fields.parent) : fields.tableNumber;
}

std::vector<FieldNumber> PathToField(const FieldArray& fields, FieldNumber field) {
    std::vector<FieldNumber> path;
    if (fields.parent) path = PathToField(*fields.parent, fields.parentField);
    path.push_back(field);
    return path;
}

void ComputeRecordLayout(FieldArray& fields) {
    fields.fixedDataSize = 0;
    for (FieldDescriptor& field : fields.descriptors) {
        field.fixedDataOffset = fields.fixedDataSize;
        fields.fixedDataSize += FixedSizeOf(field.type);
    }
}

}  // namespace kz
