// The toolkit's services on values of the language: the number a value stands for, and the texts
// of text and string arrays, as the objects that show them need. Nothing here yields.
#pragma once

#include <cstdint>

#include "language/values/value_cell.h"
#include "platform/pstring.h"
#include "platform/result_code.h"

namespace kz {

// The number that a value stands for where an object shows a number: a real truncated toward zero
// (beyond the 32-bit range, the nearest end of it; not a number, 0), an integer or longint as it
// is, an eight-byte value by its low word (which is the number itself whenever it fits), an array
// by its current element number; 0 for any other value.
int32_t GetValueNumber(const ValueCell& value);

// The first element, from 1, of a text or string array that equals the text by the operator = of
// the language (the text may hold the wildcard); 0 when none does, or for any other value. An
// empty element matches only an empty text, and a text element without characters never does.
int32_t FindArrayElementByText(PStringView text, const ValueCell& array);

// Element 0 of a text or string array holds a text that is none of the elements, as a combo box's
// typed entry: it becomes `text` (cut to a string array's length) and the array's selected element
// becomes 0. Other values are left alone. Fails with kMemoryFull, leaving the array as it was.
[[nodiscard]] ResultCode SetArrayFreeText(PStringView text, ValueCell& array);

}  // namespace kz
