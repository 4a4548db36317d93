// Named blocks of memory shared between programs.
#pragma once

#include <string_view>

#include "platform/handle.h"

namespace kz {

// A new handle with the block's contents; null when there is no such block or no memory.
[[nodiscard]] Handle CopySharedBlock(std::string_view name);

}  // namespace kz
