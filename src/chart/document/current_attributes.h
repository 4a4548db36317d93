// The current format: what the format menus show as checked and what new objects take. With a
// selection it is what the selected objects have in common (groups descended), or the mixed value
// where they differ or none of them has the attribute; without one, the document's defaults. A
// text being edited gives its format at the insertion point first. None of these calls yields or
// draws.
#pragma once

#include <cstdint>

#include "chart/document/chart_document.h"
#include "chart/document/chart_settings.h"

namespace kz::chart {

// What several objects do not share: a number (a pen width, a font, a corner radius, a line end),
// a face, a justification; the colour is kColourDiffers and a paint has kind kPaintDiffers.
constexpr int32_t kMixedValue = -1;
constexpr int16_t kMixedFace = -32768;
constexpr int16_t kMixedJustification = -128;
constexpr TextFormat kMixedTextFormat{kMixedValue, kMixedValue, kMixedFace, kColourDiffers};

TextFormat GetCurrentTextFormat(ChartDocument& document);
int16_t GetCurrentFont(ChartDocument& document);
int16_t GetCurrentSize(ChartDocument& document);
int16_t GetCurrentStyle(ChartDocument& document);
int32_t GetCurrentTextColor(ChartDocument& document);
// 0 left, 1 centre, -1 right.
int16_t GetCurrentJustification(const ChartDocument& document);
ChartPaint GetCurrentFill(const ChartDocument& document);
int32_t GetCurrentFillColor(const ChartDocument& document);
ChartPen GetCurrentPen(const ChartDocument& document);
int32_t GetCurrentPenColor(const ChartDocument& document);
int32_t GetCurrentPenWidth(const ChartDocument& document);
// The arrows of the selected lines (the second line-end setting).
int32_t GetCurrentLineEnd(const ChartDocument& document);
DocumentUnit GetCurrentCornerRadius(const ChartDocument& document);

}  // namespace kz::chart
