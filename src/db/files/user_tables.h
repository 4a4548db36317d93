// Reading and writing the open structure's users and groups, which editors/users keeps.
#pragma once

#include "platform/result_code.h"

namespace kz {

// Replaces both UserTables. Damage is kResFileDamaged and leaves them as they were: a structure
// whose users cannot be read must not open as one without passwords.
[[nodiscard]] ResultCode LoadUsersAndGroups();

// False after showing the error, which can yield.
bool SaveUsersAndGroups();

}  // namespace kz
