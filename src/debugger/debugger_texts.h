// Items of the program's texts (kProgramTextsList) that only the debugger reads.
#pragma once

#include <cstdint>

namespace kz {

// What a user who asks for the runtime explorer is told while the engine has none, and the name of
// the process that tells it.
constexpr int16_t kExplorerNotAvailableItem = 100;
constexpr int16_t kExplorerProcessItem = 101;

}  // namespace kz
