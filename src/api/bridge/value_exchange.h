// Values between the class library and the engine: the class library's value objects on one
// side, the engine's value cells on the other, and the array operations that the class library
// performs on cells in place.
//
// An array cell holds elements 0 to its count; the class library numbers them from 1 and uses 0
// as a scratch element. Every index from 0 to the count is an element, and no other is: reading
// outside gives zero or the empty text, writing outside changes nothing. Nothing here yields.
#pragma once

#include <cstdint>
#include <memory>

#include "language/values/value_cell.h"

namespace kz {

class ObjectArray;
class String;
class ValueBase;

// Fills the cell from the value, overwriting whatever the cell held without freeing it. A kind that
// no cell type stands for (null, flag lists, arrays, pictures, handles) makes the cell undefined,
// so that a cell never goes out holding what was there before.
void ValueToValueCell(const ValueBase& value, ValueCell& cell);

// A new value of the cell's contents, owned by the caller; null for a type that the class library
// has no value for, or when memory runs out. Arrays arrive with elements 1 to count.
std::unique_ptr<ValueBase> ValueCellToValue(const ValueCell& cell);

// Makes the array `count` elements long. Elements that remain keep their values, new ones are
// empty (zero, the empty text, no picture) and the handles of dropped ones are freed. A cell that
// has no element block yet gets one. False, and no change, for a cell that is no array, a negative
// count or without memory.
[[nodiscard]] bool ArrayCellResize(ValueCell& cell, int32_t count);

// Numbers go into real, integer and longint arrays, converted; texts into text and fixed-string
// arrays, cut to what an element holds. False for an index outside 0 to count or an array of
// another kind.
bool ArrayCellSetReal(ValueCell& cell, int32_t index, double number);
bool ArrayCellSetLong(ValueCell& cell, int32_t index, int32_t number);
bool ArrayCellSetShort(ValueCell& cell, int32_t index, int16_t number);
bool ArrayCellSetText(ValueCell& cell, int32_t index, const String& text);

// Zero, or the empty text, outside 0 to count and for arrays of another kind.
double ArrayCellGetReal(const ValueCell& cell, int32_t index);
int32_t ArrayCellGetLong(const ValueCell& cell, int32_t index);
int16_t ArrayCellGetShort(const ValueCell& cell, int32_t index);
void ArrayCellGetText(const ValueCell& cell, int32_t index, String& text);

// One element more, set to the value. False, and no change, when either step fails.
bool ArrayCellAppendReal(ValueCell& cell, double number);
bool ArrayCellAppendLong(ValueCell& cell, int32_t number);
bool ArrayCellAppendShort(ValueCell& cell, int16_t number);
bool ArrayCellAppendText(ValueCell& cell, const String& text);

// Removes `count` elements from `start` on, cut to those that exist, of an array of any kind; the
// later ones move down and the handles of the removed ones are freed. Nothing for a start outside
// 1 to count.
void ArrayCellDelete(ValueCell& cell, int32_t start, int32_t count);

// 0 for a cell that is no array.
int32_t ArrayCellGetCount(const ValueCell& cell);
int16_t ArrayCellGetCurrent(const ValueCell& cell);
// Nothing for an index outside 0 to count.
void ArrayCellSetCurrent(ValueCell& cell, int32_t index);

// The texts of the array into a text or fixed-string array cell, elements 0 to its count, with its
// current element; an undefined cell becomes a text array first. The cell's old texts are freed.
// False, with the cell as far as it got, when memory runs out or the cell holds another kind.
bool CopyObjectArrayToValueCell(const ObjectArray& texts, ValueCell& cell);

// A new handle of the caller's with the text's characters, cut to what a text element holds; null
// when memory runs out.
Handle NewTextHandleFromString(const String& text);

// The value takes the text of a text element: its length's bytes of its handle. An absent element,
// or one without a handle, clears the value.
void ArrayCellSetTextFromHandle(ValueBase& value, const TextData* element);

}  // namespace kz
