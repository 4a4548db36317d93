// Six of the editor's submenus are palettes the package draws itself: the fill and pen patterns
// (menus 19 and 21), the text, fill and pen colours (11, 20 and 22) and the line widths with a
// sample beside each (23). The menu manager calls each one's procedure to size, draw, track and
// place it; the choice, an item number, is handled like any menu choice. The item checked is the
// event document's choice (`paletteChoice`).
#pragma once

#include <cstdint>

#include "chart/document/chart_document.h"
#include "chart/document/chart_globals.h"
#include "chart/document/chart_settings.h"
#include "chart/objects/chart_paint.h"
#include "platform/geometry.h"

namespace kz::chart {

// The pattern palette: 6 x 6 swatches of 30 x 15 pixels, 34 apart across and 19 down.
constexpr int kPatternColumns = 6;
constexpr int kPatternRows = 6;
constexpr int16_t kPatternPaletteWidth = 212;
constexpr int16_t kPatternPaletteHeight = 122;

// The colour grid for a number of screen colours: 16 gives 2 x 8 cells of 30 x 15, 256 gives
// 16 x 16 of 8 x 8, any other none.
struct ColourGrid {
    int columns = 0;
    int rows = 0;
    int gapH = 0;
    int gapV = 0;
    int marginH = 0;
    int marginV = 0;
    int cellWidth = 0;
    int cellHeight = 0;
};
ColourGrid ColourGridFor(int screenColours);
struct PaletteSize {
    int16_t width = 0;
    int16_t height = 0;
};
PaletteSize ColourPaletteSize(const ColourGrid& grid);

// The item under a point of a palette drawn in `menu` (0 outside it).
int16_t PatternItemAt(const Rect& menu, Point point);
int16_t ColourItemAt(const ColourGrid& grid, int screenColours, const Rect& menu, Point point);

// Item 1 no paint, 2 white, 3 black, k from 4 on pattern k - 4 of the list.
ChartPaint PaintFromPaletteItem(int16_t item, const PatternTable& patterns);

// Gives the palette menus their procedures, as the screen's colours allow; called at the start
// and when a chart window opens or closes.
void InstallPaletteMenus(ChartGlobals& globals, HostKind host);

}  // namespace kz::chart
