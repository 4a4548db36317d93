// The attributes that the selection has in common, which the attribute menus mark and new
// settings start from: without a selection, the document's defaults for new objects. Groups are
// descended. None of these calls yields or draws.
#pragma once

#include <cstdint>

#include "chart/document/chart_document.h"
#include "chart/document/chart_settings.h"

namespace kz::chart {

// In a query over several objects: their values differ.
constexpr int32_t kMixedValue = -1;

// The pen of the first selected object that has one (a text block's frame counts), else the
// default pen.
ChartPen CurrentPenSpec(const ChartDocument& document);
// The fill of the first selected shape, else the default fill.
ChartPaint CurrentFillSpec(const ChartDocument& document);
// The colours of those; kColourDiffers for a paint of kind None.
int32_t CurrentPenColor(const ChartDocument& document);
int32_t CurrentFillColor(const ChartDocument& document);
// The common width of the selected pens, kMixedValue when they differ.
int32_t CurrentPenWidth(const ChartDocument& document);
// The common arrows of the selected lines, kMixedValue when they differ.
int32_t CurrentArrows(const ChartDocument& document);

// The face that several texts do not share.
constexpr int16_t kMixedFace = -32768;
// The font, size and face the selected texts share (kMixedValue, kMixedFace where they differ)
// and the colour of the first; without selected text, the document's text format.
TextFormat CurrentTextStyle(const ChartDocument& document);
// The justification of the first selected text block (0 left, 1 centre, -1 right), else the
// document's.
int16_t CurrentJustification(const ChartDocument& document);

}  // namespace kz::chart
