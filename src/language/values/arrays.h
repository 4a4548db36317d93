// Array values. The block holds elements 0 to count without gaps:
//
//   real, eight-byte 8 bytes    integer 2      longint 4      date 6
//   text             TextData   picture, BLOB  Handle32       pointer PointerRecord
//   array of arrays  ArrayValue boolean        bit i is 1 << (i % 8) of byte i / 8
//   fixed string     a 16-bit element size first, then length-prefixed strings of that size
//
// Nothing here yields, and only CreateArrayValue raises an error.
#pragma once

#include <cstdint>
#include <span>

#include "language/values/value_cell.h"
#include "platform/result_code.h"

namespace kz {

// The first 12 bytes of an array's cell, and a row of a two-dimensional array. A row that has not
// been given a size is undefined.
struct ArrayValue {
    ValueType type;
    ValueType declaredArrayType;
    ArrayData data;
};

static_assert(sizeof(ArrayValue) == 12);

// The cell must hold an array.
inline ArrayValue& AsArray(ValueCell& cell) {
    return reinterpret_cast<ArrayValue&>(cell);
}
inline const ArrayValue& AsArray(const ValueCell& cell) {
    return reinterpret_cast<const ArrayValue&>(cell);
}

// Undefined when there is no such type, as for the elements of an array of arrays.
ValueType ElementTypeOf(ValueType arrayType);
// Times go into a longint array.
ValueType ArrayTypeFor(ValueType elementType);

// The element size that a fixed-string array's block starts with.
constexpr size_t kFixedStringWidthSize = sizeof(int16_t);

// In bytes; 0 for booleans.
size_t ArrayElementSize(const ArrayValue& array);
// The characters that an element of a fixed-string array has room for.
size_t ArrayStringCapacity(const ArrayValue& array);

// Where an element of any but a boolean array lies. Good until the array is resized.
uint8_t* ArrayElementAddress(const ArrayValue& array, int32_t index);
// Null unless the array is two-dimensional and has that row.
ArrayValue* FindArrayRow(const ArrayValue& array, int32_t index);

// Frees the elements and leaves the array undefined.
void ClearArray(ArrayValue& array);
// Overwrites the destination with a deep copy; undefined and false without memory.
bool DuplicateArray(const ArrayValue& source, ArrayValue& destination);

// Overwrites the array with one of empty elements. On failure it is undefined.
[[nodiscard]] ResultCode InitArray(ArrayValue& array, ValueType arrayType, int32_t count,
                                   int stringLength = 0);
// Keeps the elements that remain; new ones are empty. On failure nothing changes.
[[nodiscard]] ResultCode ResizeArray(ArrayValue& array, int32_t count);

enum class ErrorReport { Raise, Quiet };

// Replaces the cell's value by an array of empty elements. `type` is an array type or an element
// type; Undefined keeps the kind of array that the cell holds. A failure leaves it undefined.
[[nodiscard]] ResultCode CreateArrayValue(ValueCell& cell, ValueType type, int32_t count,
                                          ErrorReport report = ErrorReport::Raise,
                                          int stringLength = 0);

// Turns an undefined cell that carries a declared array type into an empty array of that type, as
// only compiled code asks. False for any other cell.
bool MaterializeDeclaredArray(ValueCell& cell);

// The element as a cell that shares its handle: good until the array changes, and not to be
// cleared. The index must be in range. Undefined for pointer arrays and arrays of arrays.
ValueCell ViewArrayElement(const ArrayValue& array, int32_t index);

enum class ElementResult { Done, OutOfRange, WrongType, NoMemory };

// Replaces `value` by a copy of the element. Integers and longints arrive as reals, and a row of a
// two-dimensional array as its current element number.
[[nodiscard]] ElementResult GetArrayElement(const ArrayValue& array, int32_t index,
                                            ValueCell& value);
// Stores a copy, converted as ConvertValueCellToType would.
[[nodiscard]] ElementResult SetArrayElement(ArrayValue& array, int32_t index,
                                            const ValueCell& value);

// The first element from `start` on that the operator = finds equal to the value; -1 when none.
int32_t FindArrayElement(const ArrayValue& array, const ValueCell& value, int32_t start);

enum class ArrayOrder { Ascending, Descending };

// Sorts elements 1 to count of the first array, stably, and moves those of the others in step. An
// array that is shorter than the first is left alone.
void SortArrayValues(std::span<ArrayValue* const> arrays, ArrayOrder order);

}  // namespace kz
