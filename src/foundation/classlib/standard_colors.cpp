/*
 * Answers a numbered colour from the installed look or, without one, from a fixed table, and
 * splits packed colours into their parts.
 */
#include "foundation/classlib/standard_colors.h"

#include <iterator>

namespace kz {
namespace {

constexpr WindowsColor Rgb(uint32_t red, uint32_t green, uint32_t blue) {
    // Rgb(255, 15, 255) gives 0xFF0FFF. Parts above 255 would spill into the next byte.
    return red | green << 8 | blue << 16;
}
constexpr WindowsColor Grey(uint32_t level) {
    return Rgb(level, level, level);
}

constexpr WindowsColor kBuiltInColors[] = {
    Grey(255),
    Grey(230),
    Grey(204),
    Grey(179),
    Grey(153),
    Grey(128),
    Grey(104),
    Grey(77),
    Grey(52),
    Grey(26),
    Grey(0),
    Rgb(255, 0, 0),
    Rgb(0, 255, 0),
    Rgb(0, 0, 255),
    Rgb(255, 255, 0),
    // Magenta has always been drawn with a touch of green.
    Rgb(255, 15, 255),
    Rgb(0, 255, 255),
};

}  // namespace

int32_t StandardColor(int16_t index) {
    // A look receives the index unchecked; the range test below guards only the table.
    if (CurrentControlLook != nullptr)
        return static_cast<int32_t>(CurrentControlLook->Color(index));
    if (index < 0 || index >= static_cast<int16_t>(std::size(kBuiltInColors))) return -1;
    return static_cast<int32_t>(kBuiltInColors[index]);
}

void SplitColor(WindowsColor color, uint8_t& red, uint8_t& green, uint8_t& blue) {
    red = color & 0xFF;
    green = (color >> 8) & 0xFF;
    blue = (color >> 16) & 0xFF;
}

void StandardColorParts(int16_t index, uint8_t& red, uint8_t& green, uint8_t& blue) {
    // An answer of -1 has all bits set and so splits into 255, 255, 255, the same as white.
    SplitColor(static_cast<WindowsColor>(StandardColor(index)), red, green, blue);
}

void DrawWithLook(int32_t request, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
    if (CurrentControlLook != nullptr) CurrentControlLook->Draw(request, a, b, c, d, e);
}

}  // namespace kz
