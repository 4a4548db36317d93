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

// The table and the one or two fields (the same twice for one column) that each row shows; the
// dialog fills in the width of a character of its list.
struct SelectRecordParams {
    int16_t characterWidth = 0;
    FieldNumber firstField = 0;
    TableNumber table = 0;
    FieldNumber secondField = 0;
};

// Has the user pick one record of the table's selection; kNoRecord when the dialog was cancelled,
// nothing is selected or the list could not be made. The forms implement it. Yields.
RecordNumber SelectRecordDialog(SelectRecordParams& params);

}  // namespace kz
