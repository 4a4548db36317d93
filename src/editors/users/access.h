// What the user of the running process may do.
#pragma once

#include <cstdint>

namespace kz {

// Always true for group 0, and while passwords are off.
bool CurrentUserInGroup(int32_t group);

}  // namespace kz
