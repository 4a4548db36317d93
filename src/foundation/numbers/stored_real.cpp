#include "foundation/numbers/stored_real.h"

#include <algorithm>
#include <limits>

#include "db/files/structure.h"
#include "foundation/memory/byte_swap.h"
#include "language/values/arrays.h"
#include "platform/byte_io.h"
#include "platform/toolbox/memory.h"

namespace kz {

namespace {

// The processor's extended format is the stored one with its bytes reversed.
static_assert(std::numeric_limits<long double>::digits == 64);

constexpr int32_t kDoubleSize = sizeof(double);

void StoredToDouble(const uint8_t* stored, uint8_t* native) {
    StoreInteger(native, std::bit_cast<uint64_t>(ExtendedBEToDouble(stored)));
}

void DoubleToStored(const uint8_t* native, uint8_t* stored) {
    DoubleToExtendedBE(std::bit_cast<double>(LoadInteger<uint64_t>(native)), stored);
}

struct Conversion {
    int32_t sourceSize;
    int32_t resultSize;
    void (*convert)(const uint8_t* source, uint8_t* result);
};
constexpr Conversion kToDoubles{kStoredRealSize, kDoubleSize, StoredToDouble};
constexpr Conversion kToStored{kDoubleSize, kStoredRealSize, DoubleToStored};

ResultCode ConvertInto(Handle source, Handle result, const Conversion& conversion) {
    const ScopedHandleLock lock(source);
    const int64_t count = toolbox::GetHandleSize(source) / conversion.sourceSize;
    const int64_t size = count * conversion.resultSize;
    if (result == nullptr || size > INT32_MAX) return kMemoryFull;
    if (const ResultCode code = toolbox::SetHandleSize(result, static_cast<int32_t>(size)))
        return code;
    for (int64_t i = 0; i < count; ++i) {
        conversion.convert(*source + i * conversion.sourceSize,
                           *result + i * conversion.resultSize);
    }
    return kNoError;
}

ResultCode ConvertToNewHandle(Handle& array, const Conversion& conversion) {
    if (array == nullptr) return kNoError;
    OwnedHandle result(toolbox::NewHandle(0));
    const ResultCode code = ConvertInto(array, result.get(), conversion);
    if (code == kNoError) array = result.release();
    return code;
}

std::span<ArrayValue> RowsOf(Handle table) {
    const std::span<uint8_t> bytes = HandleBytes(table);
    return {reinterpret_cast<ArrayValue*>(bytes.data()), bytes.size() / sizeof(ArrayValue)};
}

// `row` is undefined or a real array, and stays one or the other.
ResultCode ConvertRow(const ArrayValue& source, ArrayValue& row, const Conversion& conversion) {
    if (source.type != ValueType::RealArray ||
        toolbox::GetHandleSize(source.data.elements) < conversion.sourceSize) {
        return kNoError;
    }
    if (row.type != ValueType::RealArray) {
        ClearArray(row);
        if (const ResultCode code = InitArray(row, ValueType::RealArray, 0)) return code;
    }
    const ResultCode code = ConvertInto(source.data.elements, row.data.elements, conversion);
    if (code != kNoError) return code;
    row.data.count = toolbox::GetHandleSize(row.data.elements) / conversion.resultSize - 1;
    row.data.current = source.data.current;
    return kNoError;
}

// Gives `table` as many rows as `source` has, converted.
ResultCode ConvertRows(Handle source, Handle table, const Conversion& conversion) {
    const size_t count = RowsOf(source).size();
    const size_t oldCount = RowsOf(table).size();
    for (size_t i = count; i < oldCount; ++i) ClearArray(RowsOf(table)[i]);
    ResultCode code =
        toolbox::SetHandleSize(table, static_cast<int32_t>(count * sizeof(ArrayValue)));
    if (code != kNoError) return code;

    const std::span<ArrayValue> rows = RowsOf(table);
    for (size_t i = oldCount; i < count; ++i) rows[i] = {.type = ValueType::Undefined};
    for (size_t i = 0; i < count && code == kNoError; ++i) {
        code = ConvertRow(RowsOf(source)[i], rows[i], conversion);
    }
    return code;
}

void ClearRows(Handle table) {
    for (ArrayValue& row : RowsOf(table)) ClearArray(row);
}

// A line of a saved query.
struct FieldValueEntry {
    int16_t field;  // negative when it is reached through a relation
    int16_t table;
    uint8_t operators[2];
    FieldType type;
    uint8_t unused;
    uint8_t value[88];
};
static_assert(sizeof(FieldValueEntry) == 96);

void SwapEntryValue(FieldValueEntry& entry, int16_t defaultTable, SwapDirection direction) {
    const int table = entry.table != 0 ? entry.table : defaultTable;
    if (!IsTableNumber(table)) return;
    if (entry.field >= 0 && !TableFields(table).HasField(entry.field)) return;
    switch (entry.type) {
        case FieldType::Real:
            (direction == SwapDirection::ToMemory ? kToDoubles : kToStored)
                .convert(entry.value, entry.value);
            break;
        case FieldType::Date: SwapBytes16Array(entry.value, 3); break;
        case FieldType::Boolean:
        case FieldType::Integer: SwapBytes16(entry.value); break;
        case FieldType::Longint:
        case FieldType::Time: SwapBytes32(entry.value); break;
        default: break;
    }
}

}  // namespace

double ExtendedBEToDouble(const void* stored) {
    const auto* bytes = static_cast<const uint8_t*>(stored);
    long double value = 0;
    std::reverse_copy(bytes, bytes + kStoredRealSize, reinterpret_cast<uint8_t*>(&value));
    return static_cast<double>(value);
}

void DoubleToExtendedBE(double value, void* stored) {
    const long double extended = value;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&extended);
    std::reverse_copy(bytes, bytes + kStoredRealSize, static_cast<uint8_t*>(stored));
}

double ReadStoredReal(ByteReader& reader) {
    const ByteSpan stored = reader.Bytes(kStoredRealSize);
    return stored.empty() ? 0 : ExtendedBEToDouble(stored.data());
}

void WriteStoredReal(ByteWriter& writer, double value) {
    uint8_t stored[kStoredRealSize];
    DoubleToExtendedBE(value, stored);
    writer.Bytes(stored);
}

ResultCode ConvertStoredRealArray(Handle& array) {
    return ConvertToNewHandle(array, kToDoubles);
}

ResultCode ConvertRealArrayToStored(Handle& array) {
    return ConvertToNewHandle(array, kToStored);
}

ResultCode ConvertStoredRealArrayInto(Handle stored, Handle doubles) {
    return ConvertInto(stored, doubles, kToDoubles);
}

ResultCode ConvertStoredRealRows(Handle storedRows, Handle rows) {
    const ResultCode code = ConvertRows(storedRows, rows, kToDoubles);
    ClearRows(storedRows);
    return code;
}

ResultCode ConvertRealRowsToStored(Handle& rows) {
    if (RowsOf(rows).empty() || RowsOf(rows).front().type != ValueType::RealArray) return kNoError;
    OwnedHandle table(toolbox::NewHandle(0));
    if (!table) return kMemoryFull;
    if (const ResultCode code = ConvertRows(rows, table.get(), kToStored)) {
        ClearRows(table.get());
        return code;
    }
    rows = table.release();
    return kNoError;
}

void SwapFieldValueTable(Handle entries, int32_t count, int16_t defaultTable,
                         SwapDirection direction) {
    const auto available =
        static_cast<int32_t>(toolbox::GetHandleSize(entries) / sizeof(FieldValueEntry));
    for (int32_t index = 0; index < std::min(count, available); ++index) {
        FieldValueEntry& entry = BlockAs<FieldValueEntry>(entries)[index];
        if (direction == SwapDirection::ToFile) SwapEntryValue(entry, defaultTable, direction);
        SwapBytes16(&entry.field);
        SwapBytes16(&entry.table);
        if (direction == SwapDirection::ToMemory) SwapEntryValue(entry, defaultTable, direction);
    }
}

}  // namespace kz
