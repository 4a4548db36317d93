// Passwords as typed live only as long as it takes to encode or compare them.
#pragma once

#include <cstddef>

#include "platform/pstring.h"

namespace kz {

// Overwrites the characters before forgetting them, so that no clear password lingers in memory.
template <size_t Capacity>
void WipeClearText(PString<Capacity>& text) {
    volatile char* characters = text.data();
    for (size_t i = 0; i < Capacity; ++i) characters[i] = 0;
    text.Clear();
}

}  // namespace kz
