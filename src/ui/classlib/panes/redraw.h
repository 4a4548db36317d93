// When a change shows: at once, or at the window's next update.
#pragma once

#include <cstdint>

namespace kz {

// Now draws into the window inside the call; Later adds the area to the window's update region.
enum class Redraw : uint8_t { Later = 0, Now = 1 };

}  // namespace kz
