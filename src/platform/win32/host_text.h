// Between the text of Win32 calls and the host's. It goes by way of Mac Roman, as the engine's text
// came, so a name means the same file to the Win32 and the Toolbox calls.
#pragma once

#include <string>
#include <string_view>

#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/paths.h"
#include "platform/toolbox/text_utilities.h"

namespace kz::win32 {

inline std::string ToHostText(std::string_view text) {
    return MacRomanToUtf8(WindowsToMacText(text));
}

inline std::string FromHostText(std::string_view text) {
    return MacToWindowsText(Utf8ToMacRoman(text));
}

inline ResultOr<std::string> ToHostPath(std::string_view path) {
    if (path.empty()) return Failure{kBadFileName};
    return HostPathOf(WindowsToMacText(path));
}

inline std::string FromHostPath(std::string_view hostPath) {
    return MacToWindowsText(EnginePathOf(hostPath));
}

// Names of sections, keys, values and resources ignore case.
inline bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && TbEqualString(WindowsToMacText(a), WindowsToMacText(b),
                                                 LetterCase::Ignore, Diacritics::Respect);
}

inline bool HasFolder(std::string_view path) {
    return path.find_first_of("\\/:") != std::string_view::npos;
}

}  // namespace kz::win32
