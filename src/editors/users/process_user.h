// Each process has a user of its own, at first that of its creator.
#pragma once

#include <cstdint>

namespace kz {

// 0 when there is no such process.
int16_t GetProcessUserNumber(int process);

// CurrentUserInGroup for that process's user; false when there is no such process.
bool ProcessUserInGroup(int32_t group, int process);

}  // namespace kz
