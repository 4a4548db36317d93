// Each table counts the new records that it has been given, and methods use the count to number
// them. The counter is kept in the data file. Nothing here yields.
#pragma once

#include <cstdint>

#include "db/engine/numbers.h"
#include "platform/result_code.h"

namespace kz {

// The number, from 1, that belongs to the table's current record. The first call takes it from the
// counter; it stays the same until a new record has been saved.
int32_t GetSequenceNumber(TableNumber table);

// The highest number taken so far.
int32_t GetSequenceCounter(TableNumber table);
[[nodiscard]] ResultCode SetSequenceCounter(TableNumber table, int32_t counter);

// A new record has been saved: it uses up the number taken, or else the next one.
void ConsumeSequenceNumber(TableNumber table);

// Gives back the number taken for a record that was never saved, if none was taken after it.
void ReturnSequenceNumber(TableNumber table);

}  // namespace kz
