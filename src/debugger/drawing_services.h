// Drawing that the debugger's windows and the editors share. Everything draws in the current port.
#pragma once

#include <string>

#include "platform/geometry.h"
#include "platform/graphics/color.h"
#include "platform/graphics/drawing_state.h"
#include "platform/pstring.h"

namespace kz {

struct Surface;

// Draws the 'PICT' resource into the rectangle; nothing when there is none. The resource stays
// loaded for the next call.
void DrawCachedPicture(const Rect& rect, int pictureId);

// The name between the table-name brackets.
std::string BracketedTableName(std::string_view name);

// `text` becomes the name between the table-name brackets, followed by the suffix. When that is
// wider than `maximumWidth`, the port's face turns condensed and loses bold; when it is still too
// wide, the name loses characters from its end in favour of three periods, until it fits or only
// the periods are left. Answers with the face now in force.
TextFace FitBracketedName(std::string& text, PStringView name, PStringView suffix,
                          int maximumWidth);

// The ground that the current interface look gives the port. The port's colours are as they were.
RGBColor GetLookBackColor();

// Whether the bit map, placed with its bounds moved by `offset`, has its bit under the point set.
// False for a surface that is not a bit map.
bool PointHitsBitMap(Point point, const Surface& bitMap, Point offset);

}  // namespace kz
