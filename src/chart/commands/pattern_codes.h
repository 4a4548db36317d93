// How methods name paints, colours and pen widths: a pattern code, a colour in the language's
// byte order, a width in points. The codes are 1 no paint, 2 an empty shade, 3 a solid shade, and
// 4 to 36 the document's patterns 0 to 32 (its pen patterns for pens, its fill patterns for
// fills). None of these yields.
#pragma once

#include <cstdint>
#include <optional>

#include "chart/document/chart_settings.h"
#include "chart/objects/chart_paint.h"

namespace kz::chart {

constexpr int16_t kNoPaintCode = 1;
constexpr int16_t kEmptyShadeCode = 2;
constexpr int16_t kSolidShadeCode = 3;
constexpr int16_t kFirstPatternCode = 4;
constexpr int16_t kLastPatternCode = 36;
// The widest pen a command sets, in points.
constexpr double kWidestPen = 16;

bool IsPatternCode(int16_t code);
bool IsShadeCode(int16_t code);
// The paint of a code (IsPatternCode); its colour is 0.
ChartPaint PaintFromPatternCode(int16_t code, const PatternTable& patterns);
// The code of a paint: a pattern that none of the document's patterns is answers -32000.
int16_t PaintToPatternCode(const ChartPaint& paint, const PatternTable& patterns);

// A colour at the language, whose bytes run the other way, and back.
int32_t ColourFromLanguage(int32_t colour);
int32_t ColourToLanguage(int32_t colour);

// A width in points within 0 to 16, in document units; none for any other.
std::optional<int16_t> PenWidthFromPoints(double points);

}  // namespace kz::chart
