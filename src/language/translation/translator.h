// From tokens to a routine.
#pragma once

#include <memory>
#include <span>

#include "language/translation/routine.h"

namespace kz {

// Never fails: a line that makes no sense becomes an instruction that raises its error, and blocks
// that do not nest make the routine fail at once. The value of an expression ends up in $0.
std::shared_ptr<Routine> Translate(std::span<const MethodCode> lines, RoutineKind kind);

// The error that an Unreadable token stands for.
SyntaxError SyntaxErrorOf(const Token& unreadable);

}  // namespace kz
