/*
 * Turns colour codes, roles and indexes into RGB values and sets them as the foreground and
 * background used for drawing. A code is either a literal colour or one of a few negative values
 * that depend on the look, so most paths get a look index from the drawer, one less than its look
 * number, and resolve the code against it. When a pair contains a negative code, the pair is sent
 * to the drawer as a look message; ApplyLookColours resolves the colours held in such a message.
 * The HSL conversions serve the shades that keep a colour's hue while taking their lightness from
 * a grey level. Numbered colours follow a separate path, through a classic table and a palette.
 */
#include "ui/toolkit/looks/look_colours.h"

#include <algorithm>
#include <cmath>

#include "foundation/window/drawing.h"
#include "platform/toolbox/drawing/palettes.h"
#include "platform/toolbox/drawing/pen.h"
#include "ui/classlib/looks/control_looks.h"
#include "ui/toolkit/drawing/system_colors.h"
#include "ui/toolkit/looks/look_parts.h"

namespace kz {
namespace {

// The roles past the table are grey levels of the accent's middle colour.
constexpr int kShadedAccentRole = 8;
// Indexed directly by role, so the order of the rows matters. Neighbouring roles may share a
// colour: 5, 6 and 7 are the same.
constexpr std::array<RGBColor, 13> kRoleColours = {{
    {0x0000, 0x0000, 0x0000},
    {0xFFFF, 0xFFFF, 0xFFFF},
    {0xEFEF, 0xEFEF, 0xEFEF},
    {0xCECE, 0xCECE, 0xFFFF},
    {0xCECE, 0xCECE, 0xFFFF},
    {0x9C9C, 0x9C9C, 0xFFFF},
    {0x9C9C, 0x9C9C, 0xFFFF},
    {0x9C9C, 0x9C9C, 0xFFFF},
    {0x6363, 0x6363, 0xCECE},
    {0x6363, 0x6363, 0xCECE},
    {0x3131, 0x3131, 0x9C9C},
    {0x3131, 0x3131, 0x9C9C},
    {0x0000, 0x0000, 0x8C8C},
}};

RGBColor LookRoleColour(int role, LookDrawer drawer) {
    return LookObjectColour(GetLookNumber(drawer) - 1, role);
}

// Gives one channel of an HSL colour, where p is the lowest channel value, q the highest and t the
// hue shifted for that channel. The shift is at most a third either way, so t lies between -1/3
// and 4/3 and a single wrap brings it into 0 to 1.
double HueToChannel(double p, double q, double t) {
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    // The channel rises over the first sixth of the hue, stays full to its half, and falls back
    // by two thirds.
    constexpr double kRisingEnd = 1.0 / 6;
    constexpr double kFullEnd = 1.0 / 2;
    constexpr double kFallingEnd = 2.0 / 3;
    if (t < kRisingEnd) return p + (q - p) * 6 * t;
    if (t < kFullEnd) return q;
    // Falls from q to p without a jump at either end. At t = 7/12 the remaining 1/12 times 6 is
    // one half, so the result lies midway between p and q.
    if (t < kFallingEnd) return p + (q - p) * (kFallingEnd - t) * 6;
    return p;
}

// Clamping first keeps small floating-point overshoots from wrapping round in 16 bits. The cast
// truncates, so 0.5 gives 32767.
uint16_t ToChannel(double fraction) {
    return static_cast<uint16_t>(std::clamp(fraction, 0.0, 1.0) * 65535);
}

// The codes of a look's own colours run from -1 down to this one.
constexpr int32_t kLastLookShade = -6;

// A look's own colours, for the codes from -1 down to kLastLookShade.
using LookShades = std::array<RGBColor, -kLastLookShade>;

// The position in each of these lists is the code's: the first entry answers code -1 and the last
// one -6. Reordering a list changes what stored codes mean.
LookShades FlatLookShades(const InterfaceColourSet& c) {
    return {c.TextColour, c.White,   AverageColour(c.TextColour, c.White),
            c.White,      c.MidGrey, c.White};
}

// The rounded look has white where the relief look has the button's face and highlight.
LookShades ButtonLookShades(const InterfaceColourSet& c, int lookIndex) {
    const bool relief = lookIndex == looks::kReliefLookIndex;
    return {c.ButtonText,   relief ? c.ButtonFace : c.White,
            c.ButtonShadow, c.HighlightText,
            c.MidGrey,      relief ? c.ButtonHighlight : c.HighlightText};
}

// The levels come out as black, 0xDDDD, 0x8888, white, 0xDDDD and 0xEEEE.
LookShades GreyLookShades() {
    constexpr int kLevels[] = {0, 3, 8, 1, 3, 2};
    LookShades shades;
    std::ranges::transform(kLevels, shades.begin(), GetGreyLevel);
    return shades;
}

// The look's own colour for a code of those, by look index.
RGBColor ShadeOfLook(int32_t code, int lookIndex) {
    // Code -1 becomes index 0 and -6 becomes index 5. The array access is unchecked, so callers
    // must pass only codes in that range.
    const auto index = static_cast<size_t>(-code - 1);
    switch (lookIndex) {
        case looks::kFlatLookIndex: return FlatLookShades(InterfaceColours)[index];
        case looks::kRoundedLookIndex:
        case looks::kReliefLookIndex: return ButtonLookShades(InterfaceColours, lookIndex)[index];
        default: return GreyLookShades()[index];
    }
}

// The object kinds and value kinds whose automatic background is the window's rather than the
// button face.
bool HasWindowBackground(const LookMessage& message) {
    if (message.Part() != LookPart::FieldFrame) return false;
    // Narrowing to a signed byte makes a stored 255 compare equal to -1.
    const auto kind = static_cast<int8_t>(message.valueKind);
    return kind == -1 || kind == 0 || kind == 6 || kind == 23 || kind == 25;
}

}  // namespace

RGBColor LookObjectColour(int lookIndex, int role) {
    RGBColor rgb;
    static_cast<void>(PackedToRgb(GetLookObjectColor(lookIndex, role), rgb));
    return rgb;
}

// The scale does not run evenly from dark to light: 0 and below is black, 1 is white, and from 2
// on the greys darken. Level 2 is 0xEEEE and level 15 is 0x1111, where all higher levels stay.
RGBColor GetGreyLevel(int level) {
    if (level <= 0) return kBlackColor;
    if (level == 1) return kWhiteColor;
    const auto channel = static_cast<uint16_t>(0x1111 * (16 - std::min(level, 15)));
    return {channel, channel, channel};
}

// Negative roles take the first entry. Role 13, the first past the table, keeps the hue of entry 8
// but gets lightness 0x3333, from 0x1111 * (16 - 13).
RGBColor GetRoleColour(int role) {
    constexpr int kLastTableRole = static_cast<int>(kRoleColours.size()) - 1;
    if (role > kLastTableRole) return ShadeAtGreyLevel(role, kRoleColours[kShadedAccentRole]);
    return kRoleColours[static_cast<size_t>(std::clamp(role, 0, kLastTableRole))];
}

RGBColor ShadeAtGreyLevel(int level, const RGBColor& colour) {
    if (level == 0 || level == 1) return GetGreyLevel(level);
    HslColour hsl = RgbToHsl(colour);
    // All three channels of a grey are equal, so any one of them can serve as the lightness.
    hsl.lightness = GetGreyLevel(level).blue;
    return HslToRgb(hsl);
}

HslColour RgbToHsl(const RGBColor& colour) {
    const double r = colour.red / 65535.0, g = colour.green / 65535.0, b = colour.blue / 65535.0;
    const double max = std::max({r, g, b}), min = std::min({r, g, b});
    const double lightness = (max + min) / 2;
    // Greys have no hue, and returning here also avoids dividing by a zero d below.
    if (max == min) return {0, 0, ToChannel(lightness)};
    const double d = max - min;
    const double saturation = lightness <= 0.5 ? d / (max + min) : d / (2 - max - min);
    // The hue is counted in sixths of the circle from the strongest channel. Pure blue gives 4, or
    // 240 degrees.
    double sixths = 0;
    if (b == max) {
        sixths = 4 + (r - g) / d;
    } else if (g == max) {
        sixths = 2 + (b - r) / d;
    } else {
        sixths = (g - b) / d;
    }
    double degrees = sixths * 60;
    // Only the red case can go negative, when blue exceeds green: red 1, green 0, blue 0.5 gives
    // -30, which becomes 330.
    if (degrees < 0) degrees += 360;
    return {ToChannel(degrees / 360), ToChannel(saturation), ToChannel(lightness)};
}

RGBColor HslToRgb(const HslColour& colour) {
    const double h = colour.hue / 65535.0, s = colour.saturation / 65535.0,
                 l = colour.lightness / 65535.0;
    if (colour.saturation == 0) {
        const uint16_t grey = ToChannel(l);
        return {grey, grey, grey};
    }
    // q is the highest channel and p the lowest, with the lightness halfway between. Lightness
    // 0.25 and saturation 0.5 give q = 0.375 and p = 0.125.
    const double q = l <= 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    return {ToChannel(HueToChannel(p, q, h + 1.0 / 3)), ToChannel(HueToChannel(p, q, h)),
            ToChannel(HueToChannel(p, q, h - 1.0 / 3))};
}

// The sums are computed as int, so two full channels do not overflow before the halving. Odd sums
// round down: black and white give 0x7FFF.
RGBColor AverageColour(const RGBColor& a, const RGBColor& b) {
    return {static_cast<uint16_t>((a.red + b.red) / 2),
            static_cast<uint16_t>((a.green + b.green) / 2),
            static_cast<uint16_t>((a.blue + b.blue) / 2)};
}

void SetForeColorAverage(const RGBColor& a, const RGBColor& b) {
    toolbox::SetForegroundColor(AverageColour(a, b));
}

RGBColor LiteralColour(int32_t code) {
    // The mask keeps the low 24 bits, so a negative code below the look's range also yields a
    // colour: -7 becomes 0xFFFFF9.
    return RGBColor::From(static_cast<Color>(code) & 0xFFFFFF);
}

// Returns nothing only when a look-dependent code meets an invalid look; callers then leave the
// current colour as it is.
std::optional<RGBColor> ColourForCode(int32_t code, int lookIndex) {
    // Tested before the look is examined, so this code gives white on a printing port whatever the
    // look index.
    if (code == kAutomaticBackground && IsPrintingPort()) return InterfaceColours.White;
    if (code >= 0 || code < kLastLookShade) return LiteralColour(code);
    if (!IsLookNumber(lookIndex + 1)) return std::nullopt;
    return ShadeOfLook(code, lookIndex);
}

// The two automatic codes are answered by the look's object colours, chosen by part and value
// kind, and not by its list of shades. Foreground and background are resolved independently, so
// one can change while the other stays.
void ApplyLookColours(const LookMessage& message, int lookIndex) {
    if (message.foreColour == kAutomaticForeground) {
        const bool button =
            message.Part() == LookPart::Background || message.Part() == LookPart::PushButton;
        toolbox::SetForegroundColor(LookObjectColour(lookIndex, button ? 26 : 25));
    } else if (const auto colour = ColourForCode(message.foreColour, lookIndex)) {
        toolbox::SetForegroundColor(*colour);
    }
    if (message.backColour == kAutomaticBackground) {
        toolbox::SetBackgroundColor(
            LookObjectColour(lookIndex, HasWindowBackground(message) ? 27 : 17));
    } else if (const auto colour = ColourForCode(message.backColour, lookIndex)) {
        toolbox::SetBackgroundColor(*colour);
    }
}

RGBColor GetLookBackgroundColor() {
    // Goes straight to the look's shades, so printing has no influence here, and a look index
    // without a case of its own gets the grey shades.
    return ShadeOfLook(kAutomaticBackground, GetLookNumber(CurrentLookDrawer) - 1);
}

void SetColorsThroughLook(int32_t foreground, int32_t background, LookDrawer drawer) {
    // Two literal colours need no look, so the drawer is not consulted. If just one code is
    // negative, both travel in the message.
    if (foreground >= 0 && background >= 0) {
        toolbox::SetForegroundColor(LiteralColour(foreground));
        toolbox::SetBackgroundColor(LiteralColour(background));
        return;
    }
    LookMessage message;
    message.message = static_cast<int16_t>(LookMessageCode::SetColours);
    message.part = static_cast<int16_t>(LookPart::Background);
    message.foreColour = foreground;
    message.backColour = background;
    SendLookMessage(message, drawer);
}

// Differs from SetColorsThroughLook in deriving the part from the value kind and sending the kind
// along, which HasWindowBackground needs to pick the automatic background. With two literal
// colours the kind has no effect.
void SetColorsForValueType(int32_t foreground, int32_t background, uint8_t valueKind,
                           LookDrawer drawer) {
    if (foreground >= 0 && background >= 0)
        return SetColorsThroughLook(foreground, background, drawer);
    LookMessage message;
    message.message = static_cast<int16_t>(LookMessageCode::SetColours);
    message.part = static_cast<int16_t>(PartForKind(valueKind));
    message.valueKind = valueKind;
    message.foreColour = foreground;
    message.backColour = background;
    SendLookMessage(message, drawer);
}

void SetForeColorFromCode(int32_t code, LookDrawer drawer) {
    if (const auto colour = ColourForCode(code, GetLookNumber(drawer) - 1))
        toolbox::SetForegroundColor(*colour);
}

void SetLookRoleForeColor(int role, LookDrawer drawer) {
    toolbox::SetForegroundColor(LookRoleColour(role, drawer));
}

void SetLookRoleBackColor(int role, LookDrawer drawer) {
    toolbox::SetBackgroundColor(LookRoleColour(role, drawer));
}

namespace {

constexpr int32_t kPaletteStart = 256;
constexpr int32_t kLastPaletteIndex = 511;

// Palette indexes start at 256, so index 300 reads entry 44.
int32_t PaletteColourValue(int32_t index) {
    return static_cast<int32_t>(PaletteEntryColor(index - kPaletteStart));
}

// The position is the colour index. Black and white must stay at 0 and 1, because backgrounds swap
// those two by subtracting from 1.
constexpr std::array<ClassicColor, 8> kClassicConstants = {
    ClassicColor::Black, ClassicColor::White, ClassicColor::Red,     ClassicColor::Green,
    ClassicColor::Blue,  ClassicColor::Cyan,  ClassicColor::Magenta, ClassicColor::Yellow};

}  // namespace

ObjectColourValues GetObjectColorValues(int32_t foreground, int32_t background) {
    ObjectColourValues values;
    if (IsClassicIndex(foreground)) {
        values.foreground = static_cast<int32_t>(kClassicColours[static_cast<size_t>(foreground)]);
    } else if (foreground == kAutomaticForegroundIndex) {
        values.foreground = kAutomaticForeground;
    } else {
        values.foreground = PaletteColourValue(foreground);
    }
    // Backgrounds count the first two colours the other way round, 0 being white and 1 black, so
    // that index 0 for both gives black on white. This test must precede the general classic one,
    // which does not swap.
    if (background == 0 || background == 1) {
        values.background =
            static_cast<int32_t>(kClassicColours[static_cast<size_t>(1 - background)]);
    } else if (IsClassicIndex(background)) {
        values.background = static_cast<int32_t>(kClassicColours[static_cast<size_t>(background)]);
    } else if (background == kAutomaticBackgroundIndex) {
        values.background = kAutomaticBackground;
    } else {
        values.background = PaletteColourValue(background);
    }
    return values;
}

// Sets the colours directly where GetObjectColorValues returns values, and resolves the automatic
// indexes at once from the interface colours. The order of the tests matters: small numbers that
// are not classic indexes are passed on as classic colour constants, and only what remains is
// taken as a palette index.
void SetIndexedColors(int32_t foreground, int32_t background) {
    if (IsClassicIndex(foreground)) {
        toolbox::SetClassicForegroundColor(kClassicConstants[static_cast<size_t>(foreground)]);
    } else if (foreground <= kLastClassicNumber) {
        toolbox::SetClassicForegroundColor(static_cast<ClassicColor>(foreground));
    } else if (foreground == kAutomaticForegroundIndex) {
        toolbox::SetForegroundColor(UsesSystemButtonLook() ? InterfaceColours.ButtonText
                                                           : InterfaceColours.TextColour);
    } else {
        // Indexes above the palette use its last entry: 600 is limited to 511 and selects entry
        // 255.
        toolbox::SetForegroundFromPalette(std::min(foreground, kLastPaletteIndex) - kPaletteStart);
    }
    if (background == 0 || background == 1) {
        toolbox::SetClassicBackgroundColor(kClassicConstants[static_cast<size_t>(1 - background)]);
    } else if (IsClassicIndex(background)) {
        toolbox::SetClassicBackgroundColor(kClassicConstants[static_cast<size_t>(background)]);
    } else if (background <= kLastClassicNumber) {
        toolbox::SetClassicBackgroundColor(static_cast<ClassicColor>(background));
    } else if (background == kAutomaticBackgroundIndex) {
        toolbox::SetBackgroundColor(UsesSystemButtonLook() ? InterfaceColours.ButtonFace
                                                           : InterfaceColours.White);
    } else {
        toolbox::SetBackgroundFromPalette(std::min(background, kLastPaletteIndex) - kPaletteStart);
    }
}

// Saves both colours for the length of a scope, and the destructor puts them back on every way
// out. No port is named in either place, so the port current at construction must be current again
// at destruction.
SavedForeBackColours::SavedForeBackColours()
    : fore_(toolbox::GetForegroundColor()), back_(toolbox::GetBackgroundColor()) {}

SavedForeBackColours::~SavedForeBackColours() {
    toolbox::SetForegroundColor(fore_);
    toolbox::SetBackgroundColor(back_);
}

}  // namespace kz
