// Pictures cut into a grid of equal cells: the format text that picture buttons and picture pop-up
// menus share, the geometry of the cells, and the drawing of one cell.
//
// The format is "columns;rows;picture" and then, for a button, ";flags;interval", for a pop-up
// menu ";horizontal margin;vertical margin;flags". The picture is ":n" for the 'PICT' resource n
// of any open resource file, "?n" for one of the structure's own, or the name of a picture
// variable. Cells are numbered from 1, row by row.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/geometry.h"
#include "platform/handle.h"
#include "platform/pstring.h"

namespace kz {

// The separator of the parts of a format text.
constexpr char kFormatFieldSeparator = ';';

namespace picture_flag {
constexpr uint8_t kKeepStepping = 0x01;  // a held button advances every 8 ticks
constexpr uint8_t kWrap = 0x02;
constexpr uint8_t kRollover = 0x10;    // the last frame is shown while the mouse is over it
constexpr uint8_t kSpringBack = 0x20;  // the button returns to its first frame when released
constexpr uint8_t kTransparent = 0x40;
constexpr uint8_t kDisabledFrame = 0x80;  // the last frame is shown while disabled
}  // namespace picture_flag

enum class PictureFormatForm : bool { Button, PopUpMenu };

struct PictureFormat {
    Handle picture = nullptr;  // borrowed from a resource file or a variable; null when none
    int columns = 0;
    int rows = 0;
    int horizontalMargin = 0;
    int verticalMargin = 0;
    uint32_t flags = 0;
    int32_t interval = 0;  // ticks between the frames of an animated button, 0 for none

    bool Has(uint8_t flag) const { return (flags & flag) != 0; }
    // No cells at all when either count is below 1.
    int CellCount() const {
        return columns > 0 && rows > 0
                   ? static_cast<int>(std::min<int64_t>(int64_t{columns} * rows, INT32_MAX))
                   : 0;
    }
    // The frames that stepping and animation go through: neither the disabled frame nor the
    // rollover frame counts. Never below 0.
    int SteppingFrames() const;
};

// Missing and empty parts are 0. Reads the picture variable of the running process or the
// interprocess table. Does not yield.
PictureFormat ParsePictureFormat(PStringView format, PictureFormatForm form);

// The cell of a picture whose frame is `picture`, numbered from 1. When the width leaves one pixel
// over after dividing it into columns, neighbouring cells share their border line; so do rows.
// False for a number outside 1 to columns x rows, or a grid without cells.
bool CellRect(const Rect& picture, int cell, int columns, int rows, Rect& result);

// The cell under the point, or `fallback` when the point lies outside the rectangle or the grid
// has no cells.
int CellAtPoint(const Rect& rect, int columns, int rows, int fallback, Point point);

enum class CellDimming : bool { None, Dimmed };

// Scales the picture so that the cell exactly covers the rectangle and draws it clipped there.
// Without a picture, a grey frame around the rectangle; for a cell that does not exist, nothing.
void DrawPictureCell(const PictureFormat& format, const Rect& rect, int cell, CellDimming dimming);

}  // namespace kz
