// Values as the debugger and the runtime explorer show them, and read back from what the user
// typed. An element index picks a part of a value: for an array -1 is the whole (its count), -2
// its current element number and 0 to the count an element; for a picture or a BLOB 0 on is a
// byte. Nothing here yields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "language/values/value_cell.h"

namespace kz {

enum ValueTextFlags : uint16_t {
    kQuoteTexts = 1,
    kHexadecimal = 2,
    kWithTypeName = 4,
    kWithCurrentElement = 8,
};

constexpr int32_t kWholeValue = -1;
constexpr int32_t kCurrentElementNumber = -2;

// Cut to `maximum` - 1 characters.
std::string ValueToText(const ValueCell& value, int32_t element, size_t maximum, uint16_t flags);
// Changes the value, or its part, to what the text says; a part that does not exist, or a text
// that does not suit it, changes nothing.
void TextToValue(std::string_view text, ValueCell& value, int32_t element);

// After "0x" or "0X" hexadecimal digits; otherwise the decimal digits.
int32_t ParseNumberText(std::string_view text);

// The name of a value type, with the length of a string in parentheses.
std::string ValueTypeName(ValueType type, int32_t length);
// The type, and in `length` the declared length of a fixed string or the capacity of the strings
// of an array.
ValueType ValueLength(const ValueCell& value, int32_t& length);

// "[Table]Field.Subfield" for a field; the variable's name with its prefix, and its element.
std::string PointerText(const ValueCell& pointer);
// The size of a picture or a BLOB, in bytes below 10240 and in kilobytes from there on.
std::string FormatByteSize(int32_t bytes);

}  // namespace kz
