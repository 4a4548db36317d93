// Filling an array that a command was given as a parameter, in one store. A text array stays a
// text array and a fixed-string array keeps its length; a number array stays real, integer or
// longint. Anything else becomes a text or a real array.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "language/command_frame.h"

namespace kz {

// False with an error raised: the parameter is no variable, or memory ran out (runtime error 62).
bool StoreTextArrayParam(const CommandFrame& frame, int index, std::span<const std::string> texts);
bool StoreNumberArrayParam(const CommandFrame& frame, int index, std::span<const int32_t> numbers);

}  // namespace kz
