// The inside of a RecordBuffer, for its own operations and its codec.
#pragma once

#include "db/engine/records/record_buffer.h"

namespace kz {

class RecordSlots {
public:
    using Slot = RecordBuffer::Slot;

    // The field must exist.
    static Slot& Of(RecordBuffer& record, FieldNumber field);
    // Null for a field that the record has no slot for.
    static const Slot* Find(const RecordBuffer& record, FieldNumber field);
    static auto& Originals(auto& record) { return record.originals_; }

    // `value` must have the form of the field's type. Nothing when memory is short.
    static std::optional<Slot> Holding(const FieldValue& value);
};

}  // namespace kz
