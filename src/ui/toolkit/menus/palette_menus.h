// Menus that show pictures instead of rows of text: a palette of colours, a palette in two
// sections for the foreground and the background colour, a grid of patterns and a column of line
// widths. Each is a menu definition for toolbox::SetMenuDefinition; the menu itself has no items.
// They draw into the current port in global coordinates and do not yield.
#pragma once

#include <array>
#include <cstdint>

#include "platform/toolbox/drawing/palettes.h"
#include "platform/toolbox/menus.h"

namespace kz {

// The colours that the colour menus offer: 16 or 256 entries of the palette, from entry 0. Cells
// beyond the palette's last entry are black; any other count leaves the menus empty.
inline Palette MenuPalette;
inline int MenuPaletteColors = 256;

// In the two-section menu, the cells of the foreground are items 1 to the number of colours and
// those of the background 257 on. The title row of each section is an item too.
constexpr int16_t kBackgroundColorItemBase = 256;
constexpr int16_t kForegroundTitleItem = 1000;
constexpr int16_t kBackgroundTitleItem = 1001;

// What the owner of the menus sets before showing them. A section's current choice is the number
// of its colour (from 1), or its title item; the current line width is 1 to 5.
inline std::array<int16_t, 2> CurrentSectionColors{1, 1};
inline int16_t CurrentLineWidth = 1;

// The pattern menu's first cell is a text, its others are the patterns of 'PAT#' 256 from the
// first on.
constexpr int16_t kMenuPatternList = 256;
constexpr int kPatternMenuCells = 36;

void ColorPaletteMenu(MenuMessage message, MenuHandle menu, Rect& menuRect, Point hit,
                      int16_t& item);
void ForeBackColorMenu(MenuMessage message, MenuHandle menu, Rect& menuRect, Point hit,
                       int16_t& item);
void PatternMenu(MenuMessage message, MenuHandle menu, Rect& menuRect, Point hit, int16_t& item);
void LineWidthMenu(MenuMessage message, MenuHandle menu, Rect& menuRect, Point hit, int16_t& item);

}  // namespace kz
