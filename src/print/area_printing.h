// What the printing of records asks of the plug-in areas in a form's detail. An area that asks to
// grow prints at the height of its content: printing asks it for the height it still has to
// print, gives it as much of the page as fits in whole rows, and goes on at the next page until
// it answers 0. The rectangles are in the page's coordinates, and the current port is the page.
// Every call routes an event to the area's package, which can yield and move memory.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "platform/handle.h"

namespace kz {

// A growing area prints in rows of this height, the last one as high as what is left.
constexpr int kAreaPrintRowHeight = 16;

// Asks the area, once its form is loaded for printing, whether it grows.
bool AreaGrowsWhenPrinted(Handle area);
// The height that the area still has to print for the record, with `room` the space left on the
// page in its columns; 0 when it has printed everything.
int PluginAreaHeightLeft(Handle area, const Rect& room);
// Has the area print the next part of its content into `slice`.
void PrintPluginAreaSlice(Handle area, const Rect& slice);

}  // namespace kz
