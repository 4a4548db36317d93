// Finding the record that a relating value means, with the user's help when several match.
#pragma once

#include "db/engine/records/field_value.h"

namespace kz {

constexpr FieldNumber kAnyListField = 0;
constexpr FieldNumber kNoListField = -1;

// Unloads the table's current record and selects the records whose indexed field equals the value,
// wildcards included. Gives the only one, the first if there is no list field, or the one that the
// user picks. kNoRecord when there is none, or the field has no usable index. Can yield.
RecordNumber LookUpRelatedRecord(FieldNumber field, TableNumber table, FieldNumber listField,
                                 const FieldValue& value);

// The first field that can be shown as text; 0 when there is none.
FieldNumber FirstListableField(TableNumber table);

struct RelatedRecordRequest {
    TableNumber table;
    FieldNumber relatedField;
    FieldNumber listField;
};

// Has the user pick one record of the table's selection; kNoRecord for none. The forms implement
// it.
RecordNumber SelectRecordDialog(const RelatedRecordRequest& request);

}  // namespace kz
