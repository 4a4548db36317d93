// How a value of each field type sits in the parameter block: alpha at `alpha`, real at `real`,
// date at `date`, boolean and integer at `integer`, longint and time at `longint`, eight-byte in
// the name's last eight bytes. Texts, pictures and BLOBs travel as a handle with its size word
// instead, and have no place here.
#pragma once

#include "api/entry_block.h"
#include "db/engine/records/field_value.h"

namespace kz {

// std::monostate for a type that has no place in the block.
FieldValue ReadBlockValue(EntryParamBlock& block, FieldType type);

// Writes the value into the place of the type; a value of another form writes that type's empty
// value, and a type without a place writes nothing.
void WriteBlockValue(EntryParamBlock& block, FieldType type, const FieldValue& value);

}  // namespace kz
