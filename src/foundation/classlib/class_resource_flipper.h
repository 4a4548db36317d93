// The byte order of the class library's own resource types and of the character tables.
#pragma once

#include <cstdint>

#include "platform/byte_swapper.h"
#include "platform/four_char_code.h"

namespace kz {

// In place, as far as the data goes. Other types are left alone. Serves as a ResourceFileProc.
void FlipClassResource(SwapDirection direction, FourCharCode type, int32_t length, uint8_t* data);

}  // namespace kz
