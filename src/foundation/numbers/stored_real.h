// Reals as files, resources and plug-ins hold them: 80-bit extended values, most significant byte
// first. The engine computes with doubles and converts at the boundary.
#pragma once

#include <cstdint>

#include "platform/handle.h"
#include "platform/result_code.h"
#include "platform/toolbox/resources/resource_byte_order.h"

namespace kz {

class ByteReader;
class ByteWriter;

constexpr int32_t kStoredRealSize = 10;

double ExtendedBEToDouble(const void* stored);
void DoubleToExtendedBE(double value, void* stored);

// Big-endian whatever the order of the reader or writer.
double ReadStoredReal(ByteReader& reader);
void WriteStoredReal(ByteWriter& writer, double value);

// Whole arrays. `array` is given a new handle, and the old one stays the caller's to free; on
// failure it is unchanged. A null handle is left alone.
[[nodiscard]] ResultCode ConvertStoredRealArray(Handle& array);
[[nodiscard]] ResultCode ConvertRealArrayToStored(Handle& array);
[[nodiscard]] ResultCode ConvertStoredRealArrayInto(Handle stored, Handle doubles);

// The row tables of two-dimensional real arrays. The first fills the rows of `rows`, making those
// that are missing, and frees the elements of `storedRows`. The second gives `rows` a new table
// with new rows, as above, and does nothing unless the first row holds reals.
[[nodiscard]] ResultCode ConvertStoredRealRows(Handle storedRows, Handle rows);
[[nodiscard]] ResultCode ConvertRealRowsToStored(Handle& rows);

// Converts the 96-byte lines of a saved query in place. A line of table 0 is of `defaultTable`.
// The values of lines that name no field of the open structure are left as they are.
void SwapFieldValueTable(Handle entries, int32_t count, int16_t defaultTable,
                         SwapDirection direction);

}  // namespace kz
