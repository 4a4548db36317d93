// What the user of the running process may do.
#pragma once

#include <cstdint>

namespace kz {

// Always true for group 0, and while passwords are off.
bool CurrentUserInGroup(int32_t group);

// Whether the current user may quit the user environment: no group guards it, or the user is in
// that group.
bool MayLeaveUserEnvironment();

// Tells the user that a group keeps them from what they chose.
void ShowAccessDeniedAlert();

}  // namespace kz
