// The font of text that has none of its own: a preference, else what the 'INTK' settings say.
#pragma once

#include <cstdint>

#include "platform/result_code.h"

namespace kz {

struct DefaultFont {
    int16_t font = 0;
    int16_t size = 0;
};

// Read once, and again after it has been set.
DefaultFont GetDefaultFont();
[[nodiscard]] ResultCode SetDefaultFont(DefaultFont chosen);

// Gives it, in plain style, to the current port.
void UseDefaultFont();

}  // namespace kz
