// What the package reads at its start: its defaults ('DPRF'), the text style of the in-area menu
// bar ('MSTL', measured with the system's interface font), the characters of its character list
// ('CHR#') and its off-screen drawing port. None of these yields.
#pragma once

#include <cstdint>

#include "chart/document/chart_globals.h"

namespace kz::chart {

// The package's resources.
constexpr int16_t kChartDefaultsId = 14500;
constexpr int16_t kMenuStyleId = 14500;
constexpr int16_t kChartCharsList = 14510;
// The characters of that list that the package keeps, in the order of `localChars`.
constexpr int16_t kKeptChars[] = {4, 5, 6, 7, 3, 1};
// The character that ends a cut text.
constexpr int16_t kEllipsisChar = 2;

// The 20-byte defaults: option flags, the window title suffix (at most 15 characters) and the
// auto-save mode of new documents. Without the resource the options are 0 and the suffix "(CT)".
void LoadChartDefaults(ChartGlobals& globals);
// The menu bar's font is the system's interface font, at the size that its height calls for;
// spacing, baseline and bar height are measured with it.
void LoadMenuStyle(ChartGlobals& globals);
// The text size of the menu bar for an interface font of that height in pixels.
int16_t MenuTextSize(int fontHeight);
void LoadLocalChars(ChartGlobals& globals);
// Character `position` (from 1) of the list; 0 when the list or the position is missing.
char CharFromList(int16_t list, int16_t position);

// The port that drawing which belongs to no document goes to, at the depth of the deepest screen.
void OpenOffscreenPort(ChartGlobals& globals);
void CloseOffscreenPort(ChartGlobals& globals);

// The clip of the current port: its whole port rectangle, or the document's drawing rectangle.
void ClipToPortRect();
void ClipToDrawRect(const ChartDocument& document);

}  // namespace kz::chart
