// The one way into the built-in commands, which implement it.
#pragma once

#include <span>

#include "language/command_frame.h"

namespace kz {

// Runs command CurrentCommandNumber, whose parameters fit its signature, with CommandResultCell as
// its result. Yields where the command does and, unless CurrentCommandYield forbids it, when it
// ends and the process's time is up.
void CommandDispatcher(std::span<CommandParameter> parameters);

}  // namespace kz
