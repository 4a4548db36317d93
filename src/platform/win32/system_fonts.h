// The fonts of the system's own menus, messages and icon titles, as logical fonts.
#pragma once

#include <optional>
#include <string>

namespace kz::win32 {

enum class SystemFontKind { Menu, Message, IconTitle };

struct SystemFont {
    std::string faceName;  // in the Windows code page
    int height = 0;        // pixels; negative for the height of the characters alone
    int weight = 400;
    bool italic = false;
    int pixelsPerInch = 96;  // of the screen, to turn the height into points
};

// Nothing when the system cannot say.
std::optional<SystemFont> GetSystemFont(SystemFontKind kind);

}  // namespace kz::win32
