// The class library's numbered colours, which a control look may replace. Colours are Windows
// values: red in the low byte, then green, then blue.
#pragma once

#include <cstdint>

namespace kz {

using WindowsColor = uint32_t;

// What the foundation asks of the current control look. The user-interface classes install one
// over their look object while a look is current.
class InstalledLook {
public:
    virtual ~InstalledLook() = default;
    virtual WindowsColor Color(int16_t index) = 0;
    virtual void Draw(int32_t request, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) = 0;
};

// Not owned; null while no look is installed.
inline InstalledLook* CurrentControlLook = nullptr;

// 0 white, 1 to 9 ever darker greys, 10 black, then red, green, blue, yellow, magenta and cyan.
// -1 for any other index.
int32_t StandardColor(int16_t index);
void SplitColor(WindowsColor color, uint8_t& red, uint8_t& green, uint8_t& blue);
void StandardColorParts(int16_t index, uint8_t& red, uint8_t& green, uint8_t& blue);

// Hands the request to the current look; without one it does nothing.
void DrawWithLook(int32_t request, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);

}  // namespace kz
