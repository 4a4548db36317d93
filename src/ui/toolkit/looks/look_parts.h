// Inside the looks: the part drawers and trackers of the four looks. Looks 1 to 3 share one set,
// which takes the look index (0-2); look 4 has its own. Coordinates are those of the message's
// rectangle; each routine leaves the port as the look's rules say.
#pragma once

#include "ui/toolkit/looks/look_message.h"

namespace kz::looks {

constexpr int kFlatLookIndex = 0;
constexpr int kRoundedLookIndex = 1;
constexpr int kReliefLookIndex = 2;
constexpr int kGreyLookIndex = 3;
// The value kind of a field frame drawn around a hierarchical list, which shows the focus.
constexpr uint8_t kFramedValueKind = 23;
// The value kinds, read as signed bytes, whose field frame in look 3 is a well: the display types
// of enterable and non-enterable objects and of scrollable areas, and a frame of no type.
constexpr int8_t kEnterableValueKind = 0;
constexpr int8_t kNonEnterableValueKind = 1;
constexpr int8_t kScrollableAreaValueKind = 6;
constexpr int8_t kUntypedValueKind = -1;

void DrawClassicPart(LookMessage& message, int lookIndex);
void DrawGreyPart(LookMessage& message);
void TrackClassicPart(LookMessage& message, int lookIndex);
void TrackGreyPart(LookMessage& message);

// Scales, dials and cell grids, for any look index 0-3.
void DrawThermometer(LookMessage& message, int lookIndex);
void DrawRuler(LookMessage& message, int lookIndex);
void DrawDial(LookMessage& message, int lookIndex);
void DrawCellGrid(LookMessage& message, int lookIndex);

// The edges of relief in looks 1-3. The system's highlight is the ground of looks 1 and 2, where
// it would leave half of every raised or sunken shape undrawn, so there the light edge takes the
// shadow colour and the dark edge the button text.
struct ReliefEdges {
    RGBColor light;
    RGBColor shadow;
    RGBColor dark;
};
ReliefEdges ReliefEdgesOf(int lookIndex);

// Looks 1-3 draw a rounded rectangle; look 4 borrows it with its own index.
void DrawClassicRoundedRectangle(LookMessage& message, int lookIndex);

// The two labels of a radio pair, split at the first semicolon; nothing without one. An empty
// title takes the program's default labels.
struct RadioPairLabels {
    PString63 first;
    PString63 second;
};
std::optional<RadioPairLabels> SplitRadioPairTitle(PStringView title);

// The rectangle reduced to one pixel across its shorter side, as oriented lines are.
Rect OrientLine(const Rect& rect, int16_t variant);

// Variants 1 and 2 of a line, in the current pen, widened by it across a straight line.
void DrawPlainLine(const LookMessage& message);

// Shifts the pixels of the area one pixel right and down as it is pressed, or back as it is
// released.
void ShiftPressed(const Rect& area, Press press);

// Plain lines between two points, in the current pen.
void DrawLine(int h1, int v1, int h2, int v2);
void DrawPoint(int h, int v);

// The baseline that centres the port's font vertically in the rectangle.
int CentredBaseline(const Rect& rect);

}  // namespace kz::looks

namespace kz::looks {

void SetBlackOnWhiteColours();
// The text cut to the width with an ellipsis of the program's character set.
PString255 FitWithEllipsis(PStringView text, int width);

}  // namespace kz::looks
