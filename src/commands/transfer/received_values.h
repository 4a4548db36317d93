// Storing a value that came from a document or a peer into a variable parameter.
#pragma once

#include "language/command_frame.h"

namespace kz {

// Interpreted methods and array elements take the value as it comes. A whole variable of compiled
// code keeps its type: a real takes numbers and times, a text fixed strings, a longint or a time
// numbers and times, a fixed string texts cut to its capacity, and any other only its own type.
// Anything else is syntax error 54, and the variable keeps its value. False when an error was
// raised.
bool StoreReceivedValue(const CommandFrame& frame, int index, OwnedValue value);

}  // namespace kz
