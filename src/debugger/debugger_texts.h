// The string lists that hold the debugger's own texts.
#pragma once

#include <cstdint>

namespace kz {

// Names, separators, type names and the other small texts of the debugger's windows.
constexpr int16_t kDebuggerTextsListId = 852;
// What a user who asks for the runtime explorer is told while the engine has none, and the name of
// the process that tells it.
constexpr int16_t kExplorerNotAvailableItem = 100;
constexpr int16_t kExplorerProcessItem = 101;
// Why a process stopped: items 1, 2, 4 and 5, in the order of the stop reasons.
constexpr int16_t kStopReasonsListId = 870;

}  // namespace kz
