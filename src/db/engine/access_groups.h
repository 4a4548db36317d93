// Whether the user of the running process belongs to an access group, as tables, forms, methods
// and settings store them: k for group k of the first group table, -k for group k of the second,
// and 0 for no restriction. The users' editor keeps the groups and answers.
#pragma once

#include <cstdint>

namespace kz {

// Always true for group 0, while passwords are off, and for a user with full access. A current
// user 0 becomes the designer when the structure has more than one user. Does not yield.
bool CurrentUserInGroup(int32_t group);

}  // namespace kz
