// Texts that stand for an item of a string list: ':', the list, ',' and the item. Each of the two
// may be a number or the name of an interprocess variable.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/pstring.h"

namespace kz {

// Replaces a reference by that item when both numbers are not 0, or by the empty text when the
// list or the item does not exist; leaves any other text alone. The caller has checked that the
// text begins with ':'.
void ResolveIndexedStringRef(PStringRef text);

// One part of a reference: a decimal number, or an interprocess variable's name after one of the
// prefixes, whose value is taken (a real rounded; 0 for other types or no variable).
int16_t ParseRefNumber(PStringView part);

// The list and the item of a text that is exactly ':', a number, ',' and a number, as the form
// editor keeps its titles; none for any other text, names of variables included.
struct TextReference {
    int16_t list = 0;
    int16_t item = 0;
};
std::optional<TextReference> ParseTextReference(PStringView text);

}  // namespace kz
