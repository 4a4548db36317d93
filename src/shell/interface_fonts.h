// The fonts of the engine's own windows.
#pragma once

#include <cstdint>
#include <span>

#include "platform/result_code.h"

namespace kz {

// Start-up takes them from the 'INTK' settings, and a structure's 'xfon' resource may replace them.
struct InterfaceFontSettings {
    int16_t mainFont = 1;
    int16_t mainSmallSize = 12;
    int16_t mainLargeSize = 16;
    int16_t listFont = 1;
    int16_t listSize = 12;

    friend bool operator==(const InterfaceFontSettings&, const InterfaceFontSettings&) = default;
};

inline InterfaceFontSettings InterfaceFonts;

// How the stored sizes are meant.
enum class FontSizeUnit { Points, Pixels };

// Maps fonts that this system lacks to the usual one, and turns sizes in points into pixels.
InterfaceFontSettings NormaliseFontSettings(InterfaceFontSettings fonts, FontSizeUnit unit);

// From the words 0 to 4 of the 'INTK' settings: the main font, its large and small sizes, the
// list font and its size, all in points.
InterfaceFontSettings FontSettingsFromIntk(std::span<const uint8_t> settings);

// The open structure's 'xfon' 0, when it has one, replaces InterfaceFonts. Does not yield.
void LoadFontSettings();
// Stores InterfaceFonts as the structure's 'xfon' 0, in pixels.
[[nodiscard]] ResultCode SaveFontSettings();

}  // namespace kz
