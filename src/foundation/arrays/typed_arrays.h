// The language's arrays by element type, for code that fills or reads them without going through
// value cells. Elements count from 1, and element 0 always exists; their layouts are in
// language/values/arrays.h.
//
// An array of the wrong kind or an index outside 0 .. count is no error: nothing changes, and a
// reader gives 0 or an empty value. What answers bool says whether the array took the value; when
// memory runs out LastError says so and the array is as it was. Nothing here yields.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/numbers/numerics.h"
#include "language/values/value_cell.h"

namespace kz {

// Each frees what the cell held and makes it an array with element 0 alone, or undefined.
bool InitRealArray(ValueCell& cell);
bool InitIntegerArray(ValueCell& cell);
bool InitLongArray(ValueCell& cell);
bool InitDateArray(ValueCell& cell);
bool InitTextArray(ValueCell& cell);
bool InitPictureArray(ValueCell& cell);
bool InitBooleanArray(ValueCell& cell);
// `elementSize` counts the length byte.
bool InitFixedStringArray(ValueCell& cell, int elementSize);

// Empties an array of the family, keeping its kind, and makes any other cell such an array. In
// compiled code a variable keeps its declared type, and may then stay as it was.
void PrepareTextArray(ValueCell& cell);
void PrepareLongArray(ValueCell& cell);

// -1 when the cell is no array.
int32_t GetArrayValueCount(const ValueCell& cell);

// Ignores the part of the range that lies outside 1 .. count.
void ArrayDeleteElements(ValueCell& cell, int32_t first, int32_t count);

// Real, integer and longint arrays ---------------------------------------------------------------
// Values are converted to the array's kind; reals are rounded.

constexpr bool IsNumberArrayType(ValueType type) {
    return type >= ValueType::RealArray && type <= ValueType::LongintArray;
}

inline bool ArrayHasElement(const ValueCell& cell, int32_t index) {
    return index >= 0 && index <= cell.array.count;
}

// Unchecked: the elements must be of type T, and the index in range. Good until a resize.
template <typename T>
T& ArrayElement(const ValueCell& cell, int32_t index) {
    return BlockAs<T>(cell.array.elements)[index];
}

inline double ArrayGetReal(const ValueCell& cell, int32_t index) {
    if (!IsNumberArrayType(cell.type) || !ArrayHasElement(cell, index)) return 0;
    if (cell.type == ValueType::RealArray) return ArrayElement<double>(cell, index);
    if (cell.type == ValueType::LongintArray) return ArrayElement<int32_t>(cell, index);
    return ArrayElement<int16_t>(cell, index);
}

inline int32_t ArrayGetLong(const ValueCell& cell, int32_t index) {
    const double value = ArrayGetReal(cell, index);
    return cell.type == ValueType::RealArray ? RoundDoubleToLong(value)
                                             : static_cast<int32_t>(value);
}

// Integer arrays only.
inline int16_t ArrayGetShort(const ValueCell& cell, int32_t index) {
    return cell.type == ValueType::IntegerArray ? static_cast<int16_t>(ArrayGetLong(cell, index))
                                                : 0;
}

inline bool ArraySetLong(ValueCell& cell, int32_t index, int32_t value) {
    if (!IsNumberArrayType(cell.type) || !ArrayHasElement(cell, index)) return false;
    if (cell.type == ValueType::LongintArray) {
        ArrayElement<int32_t>(cell, index) = value;
    } else if (cell.type == ValueType::RealArray) {
        ArrayElement<double>(cell, index) = value;
    } else {
        ArrayElement<int16_t>(cell, index) = static_cast<int16_t>(value);
    }
    return true;
}

inline bool ArraySetReal(ValueCell& cell, int32_t index, double value) {
    if (cell.type != ValueType::RealArray)
        return ArraySetLong(cell, index, RoundDoubleToLong(value));
    if (!ArrayHasElement(cell, index)) return false;
    ArrayElement<double>(cell, index) = value;
    return true;
}

// These four also append to boolean arrays, where any number but 0 is true.
bool ArrayAppendLong(ValueCell& cell, int32_t value);
bool ArrayAppendShort(ValueCell& cell, int16_t value);
bool ArrayAppendReal(ValueCell& cell, double value);
bool ArrayAppendBoolean(ValueCell& cell, bool flag);

// The first element from `start` (at least 1) on that equals the value, or -1.
int32_t ArrayFindLong(const ValueCell& cell, int32_t value, int32_t start);
int32_t ArrayFindShort(const ValueCell& cell, int16_t value, int32_t start);
int32_t ArrayFindReal(const ValueCell& cell, double value, int32_t start);

// Text and fixed-string arrays -------------------------------------------------------------------
// Texts are copied, and cut to what the element holds. A null handle is an empty text.

constexpr bool IsTextArrayType(ValueType type) {
    return type == ValueType::TextArray || type == ValueType::FixedStringArray;
}

// Good until the array changes.
std::string_view ArrayGetText(const ValueCell& cell, int32_t index);
// An element of a text array is cut to 80 characters.
PString255 ArrayGetPString(const ValueCell& cell, int32_t index);
// Fixed-string arrays only.
PString255 ArrayGetFixedString(const ValueCell& cell, int32_t index);
// Resizes `text` and fills it; leaves it empty when it cannot.
void ArrayGetTextHandle(const ValueCell& cell, int32_t index, Handle text);

bool ArraySetPString(ValueCell& cell, int32_t index, std::string_view text);
bool ArraySetTextHandle(ValueCell& cell, int32_t index, Handle text);

bool ArrayAppendPString(ValueCell& cell, std::string_view text);
bool ArrayAppendTextHandle(ValueCell& cell, Handle text);
// Fixed-string arrays only.
bool ArrayAppendFixedString(ValueCell& cell, PStringView text);

// Other kinds ------------------------------------------------------------------------------------

Date ArrayGetDate(const ValueCell& cell, int32_t index);
bool ArrayAppendDate(ValueCell& cell, Date date);

// The array keeps a copy. The picture may be null.
bool ArraySetPicture(ValueCell& cell, int32_t index, Handle picture);
bool ArrayAppendPicture(ValueCell& cell, Handle picture);

// Appends a text, number, time, date or boolean by the function above for its type.
bool ArrayAppendValueCell(ValueCell& cell, const ValueCell& value);

}  // namespace kz
