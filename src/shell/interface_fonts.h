// The fonts of the engine's own windows.
#pragma once

#include <cstdint>

namespace kz {

// Start-up takes them from the 'INTK' settings, and a structure's 'xfon' resource may replace them.
struct InterfaceFontSettings {
    int16_t mainFont = 1;
    int16_t mainSmallSize = 12;
    int16_t mainLargeSize = 16;
    int16_t listFont = 1;
    int16_t listSize = 12;
};

inline InterfaceFontSettings InterfaceFonts;

}  // namespace kz
