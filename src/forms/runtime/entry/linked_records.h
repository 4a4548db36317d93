// Creating the record that a typed value relates to. When a value typed into a field that relates
// to another table has no record there, the user may create one at once in that table's input
// form, the related field already holding the value.
//
// Everything here yields: it asks the user and runs a nested record entry.
#pragma once

#include <cstdint>

#include "db/engine/records/record_buffer.h"
#include "platform/handle.h"

namespace kz {

struct FieldArray;
struct FormEventContext;

// Asks with the built-in "CreateLinkedRecord" dialog, the table's name in "mess0". True when the
// user accepted.
[[nodiscard]] bool AskCreateLinkedRecord(int16_t table);

// The step of accepting a field's value, after it was stored in `record`: when the field's relation
// asks for it and the related table holds no record with the value, offers to create one. True
// when the value stands: nothing to do, a record found or created, or the user may not create one
// (the entry is then emptied). False when the user declined or cancelled the new record.
[[nodiscard]] bool OfferLinkedRecord(FieldArray& fields, const RecordPtr& record, Handle object,
                                     int16_t tableNumber, FormEventContext& context);

}  // namespace kz
