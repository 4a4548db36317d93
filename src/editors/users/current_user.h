// Who is logged in.
#pragma once

#include <cstdint>

namespace kz {

// 1 is the designer, 2 the administrator, and 0 nobody.
inline int16_t CurrentUserNumber = 0;

}  // namespace kz
