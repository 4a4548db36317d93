// What the main routine finds out about the program as it starts.
#pragma once

#include "platform/four_char_code.h"

namespace kz {

// The creator code of the files that the program makes. A structure may bring its own.
inline FourCharCode ApplicationSignature = "KZ06"_code;

}  // namespace kz
