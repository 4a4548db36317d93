// Texts that stand for an item of a string list: ':', the list, ',' and the item. Each of the two
// may be a number or the name of an interprocess variable.
#pragma once

#include "platform/pstring.h"

namespace kz {

// Replaces a reference by that item when both numbers are not 0; leaves any other text alone.
void ResolveIndexedStringRef(PStringRef text);

}  // namespace kz
