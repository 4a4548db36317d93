// Texts that stand for an item of a string list: ':', the list, ',' and the item. Each of the two
// may be a number or the name of an interprocess variable.
#pragma once

#include <cstdint>

#include "platform/pstring.h"

namespace kz {

// Replaces a reference by that item when both numbers are not 0, or by the empty text when the
// list or the item does not exist; leaves any other text alone. The caller has checked that the
// text begins with ':'.
void ResolveIndexedStringRef(PStringRef text);

// One part of a reference: a decimal number, or an interprocess variable's name after one of the
// prefixes, whose value is taken (a real rounded; 0 for other types or no variable).
int16_t ParseRefNumber(PStringView part);

}  // namespace kz
