// Between the engine's strings and those of the Win32 calls.
#pragma once

#include <cstdint>
#include <string>

#include "platform/pstring.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/resources.h"

namespace kz {

inline std::string PStrToWinCStr(PStringView text) {
    return MacToWindowsText(text);
}

inline PString255 WinCStrToPStr(std::string_view text) {
    return WindowsToMacText(text);
}

// An item of a 'STR#' list.
inline std::string GetIndCString(int16_t list, int index) {
    return PStrToWinCStr(toolbox::GetIndexedString(list, index));
}

}  // namespace kz
