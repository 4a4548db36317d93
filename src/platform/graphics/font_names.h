// Font numbers and names. Files store the numbers, so a name has the same one on every machine.
// Names are Mac Roman and compare ignoring case.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kz {

constexpr int16_t kSystemFont = 0;
constexpr int16_t kApplicationFont = 1;
constexpr int16_t kSystemFontSize = 12;

std::optional<int16_t> FontNumberOf(std::string_view name);

// Empty for a number that no font has. Such a font draws like the system font.
std::string FontNameOf(int16_t number);

// What a font menu offers, in alphabetical order.
std::vector<std::string> FontFamilyNames();

// The installed family that draws a font of this name.
std::string InstalledFamilyFor(std::string_view name);

}  // namespace kz
