// What the main routine finds out about the program as it starts.
#pragma once

#include <cstdint>

#include "platform/four_char_code.h"

namespace kz {

// The creator code of the files that the program makes. A structure may bring its own.
inline FourCharCode ApplicationSignature = "KZ06"_code;

// The engine's version, as packages, the version command and the web server's replies give it:
// major in bits 8 to 15, minor in 4 to 7 and its second digit in 0 to 3; 0xB in bits 28 to 31
// marks a beta, whose number is in bits 16 to 19.
constexpr uint32_t kEngineVersionCode = 0xF0010658;

}  // namespace kz
