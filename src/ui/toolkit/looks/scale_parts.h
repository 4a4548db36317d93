// What the files that draw scales share: the colours and pens of the looks, the ticks and labels
// along a scale, and each kind's drawing in looks 1 to 3 and in look 4. The drawing goes to the
// current port and does not yield.
#pragma once

#include "platform/geometry.h"
#include "platform/graphics/color.h"
#include "ui/toolkit/looks/look_message.h"

namespace kz::looks {

struct ScaleGeometry;

namespace scale_parts {

// The automatic colours of look 1's patterns.
constexpr RGBColor kLightBlue{0xC0C0, 0xCACA, 0xFFFF};
constexpr RGBColor kDarkBlue{0x0000, 0x1B1B, 0xB0B0};

void Fore(const RGBColor& colour);
// Grey level n of look 4.
void Grey(int level);
// The fill of looks 3's scales: a literal background, or the class library's scale colour.
RGBColor ScaleFillColour(const LookMessage& message);
// Role n of look 4, or with a colour of the caller's the shade of it at level n.
RGBColor ScaleRole(const LookMessage& message, int role, int level);
bool IsAutomatic(const LookMessage& message);
void ApplyMessageColours(const LookMessage& message, int lookIndex);

// Look 1's 3-pixel ticks at every step, inward from both long edges of the area.
void DrawInwardTicks(const ScaleGeometry& scale, const Rect& area);
// The marks and numbers of the steps beside the bar, as the scale's options ask.
void DrawLabels(const LookMessage& message, const ScaleGeometry& scale, int lookIndex);

// Looks 1 to 3, and look 4, of each kind.
void DrawClassicThermometer(LookMessage& message, int lookIndex, const ScaleGeometry& scale);
void DrawGreyThermometer(const LookMessage& message, const ScaleGeometry& scale);
void DrawClassicRuler(int lookIndex, const ScaleGeometry& scale);
void DrawGreyRuler(const LookMessage& message, const ScaleGeometry& scale);
void DrawClassicDial(const LookMessage& message, int lookIndex, const ScaleGeometry& scale);
void DrawGreyDial(const LookMessage& message, const ScaleGeometry& scale);

}  // namespace scale_parts
}  // namespace kz::looks
