// The one way into the built-in commands, which implement it.
#pragma once

#include <span>

#include "language/command_frame.h"

namespace kz {

// Runs the frame's command, whose parameters fit its signature, into the frame's result. Yields
// where the command does and, unless CurrentCommandYield forbids it, when it ends and the
// process's time is up.
void CommandDispatcher(const CommandFrame& frame);

}  // namespace kz
