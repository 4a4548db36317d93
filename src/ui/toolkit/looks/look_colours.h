// The colours of the looks: colour codes, the interface colours of the system scheme, look 4's
// grey ramp and accent colours, and the colours of form objects by index.
#pragma once

#include <array>
#include <cstdint>

#include "platform/graphics/color.h"
#include "platform/handle.h"
#include "ui/toolkit/looks/look_message.h"

namespace kz {

// Filled from the system colour scheme at start-up and whenever it changes.
struct InterfaceColourSet {
    RGBColor White{0xFFFF, 0xFFFF, 0xFFFF};
    RGBColor ButtonShadow{0x4000, 0x4000, 0x4000};
    RGBColor ButtonFace{0xC000, 0xC000, 0xC000};
    RGBColor ButtonHighlight{0xFFFF, 0xFFFF, 0xFFFF};
    RGBColor HighlightText{0xFFFF, 0xFFFF, 0xFFFF};
    RGBColor MidGrey{0xAAAA, 0xAAAA, 0xAAAA};
    RGBColor TextColour{0, 0, 0};
    RGBColor ButtonText{0, 0, 0};
    RGBColor SelectionColour{0, 0, 0x8080};
};
inline InterfaceColourSet InterfaceColours;

// Three fractions of 65535: a full turn of hue, full saturation, white.
struct HslColour {
    uint16_t hue = 0;
    uint16_t saturation = 0;
    uint16_t lightness = 0;

    friend bool operator==(const HslColour&, const HslColour&) = default;
};

// Level 0 black, 1 white, then 0xEEEE down to 0x1111.
RGBColor GetGreyLevel(int level);
// Look 4's accent colours, roles 0 to 15.
RGBColor GetRoleColour(int role);
// Levels 0 and 1 are black and white; any other keeps the hue and saturation of `colour` with the
// lightness of that grey level.
RGBColor ShadeAtGreyLevel(int level, const RGBColor& colour);
HslColour RgbToHsl(const RGBColor& colour);
RGBColor HslToRgb(const HslColour& colour);
RGBColor AverageColour(const RGBColor& a, const RGBColor& b);
void SetForeColorAverage(const RGBColor& a, const RGBColor& b);

// The colour of a code in a look (index 0-3); nullopt for a look index outside that.
std::optional<RGBColor> ColourForCode(int32_t code, int lookIndex);
// A literal 0x00RRGGBB colour.
RGBColor LiteralColour(int32_t code);

// What message 5 does in the look of that index.
void ApplyLookColours(const LookMessage& message, int lookIndex);

void SetColorsThroughLook(int32_t foreground, int32_t background, LookDrawer drawer);
// The ground that the current look paints under a window's items.
RGBColor GetLookBackgroundColor();
void SetColorsForValueType(int32_t foreground, int32_t background, uint8_t valueKind,
                           LookDrawer drawer);
void SetForeColorFromCode(int32_t code, LookDrawer drawer);
// The colour that the class library's control look of that index gives for a role.
RGBColor LookObjectColour(int lookIndex, int role);
// From the class library's look object of the drawer's look.
void SetLookRoleForeColor(int role, LookDrawer drawer);
void SetLookRoleBackColor(int role, LookDrawer drawer);

// A form object's colour indices for the look's automatic colours.
constexpr int32_t kAutomaticForegroundIndex = 1000;
constexpr int32_t kAutomaticBackgroundIndex = 1001;

// The colour codes of a form object (0-7 classic colours, 1000 and 1001 automatic, 256 and up the
// program's palette) as 0x00RRGGBB values, automatic ones as -1 and -2.
struct ObjectColourValues {
    int32_t foreground = 0;
    int32_t background = 0;
};
ObjectColourValues GetObjectColorValues(int32_t foreground, int32_t background);
// Sets the port's colours from a form object's colour codes.
void SetIndexedColors(int32_t foreground, int32_t background);

// The classic colours, by the indices 0 to 7 of a form object's colour codes; indices up to
// kLastClassicNumber are the classic colour numbers themselves.
constexpr int32_t kLastClassicNumber = 255;
constexpr std::array<Color, 8> kClassicColours = {0x000000, 0xFFFFFF, 0xDD0806, 0x008011,
                                                  0x0000D4, 0x02ABEA, 0xF20884, 0xFCF305};
constexpr bool IsClassicIndex(int32_t index) {
    return index >= 0 && index < static_cast<int32_t>(kClassicColours.size());
}

// Every look-4 drawing brackets its work with these, so that the port's colours stay as they were.
class [[nodiscard]] SavedForeBackColours {
public:
    SavedForeBackColours();
    ~SavedForeBackColours();
    SavedForeBackColours(const SavedForeBackColours&) = delete;
    SavedForeBackColours& operator=(const SavedForeBackColours&) = delete;

private:
    RGBColor fore_;
    RGBColor back_;
};

}  // namespace kz
