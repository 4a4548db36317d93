// Shapes in the current port. Frame, Paint, Erase, Invert and Fill are explained at DrawingVerb.
#pragma once

#include "platform/graphics/drawing_state.h"
#include "platform/toolbox/traps.h"

namespace kz {

void TbFrameRect(const Rect& rect);
void TbPaintRect(const Rect& rect);
void TbEraseRect(const Rect& rect);
void TbInvertRect(const Rect& rect);
void TbFillRect(const Rect& rect, const Pattern& pattern);
extern Trap<void(const Rect&)> EraseRectTrap;

void TbFrameRoundRect(const Rect& rect, int ovalWidth, int ovalHeight);
void TbPaintRoundRect(const Rect& rect, int ovalWidth, int ovalHeight);
void TbEraseRoundRect(const Rect& rect, int ovalWidth, int ovalHeight);
void TbInvertRoundRect(const Rect& rect, int ovalWidth, int ovalHeight);
void TbFillRoundRect(const Rect& rect, int ovalWidth, int ovalHeight, const Pattern& pattern);

void TbFrameOval(const Rect& rect);
void TbPaintOval(const Rect& rect);
void TbFillOval(const Rect& rect, const Pattern& pattern);

// Degrees clockwise from the top. A frame is the curve alone; the others are wedges.
void TbFrameArc(const Rect& rect, int startAngle, int arcAngle);
void TbPaintArc(const Rect& rect, int startAngle, int arcAngle);
void TbFillArc(const Rect& rect, int startAngle, int arcAngle, const Pattern& pattern);

// Until TbClosePoly, lines add their ends to the polygon instead of being drawn.
[[nodiscard]] Polygon* TbOpenPoly();
void TbClosePoly();
void TbKillPoly(Polygon* polygon);
void TbFramePoly(const Polygon& polygon);
void TbPaintPoly(const Polygon& polygon);
void TbFillPoly(const Polygon& polygon, const Pattern& pattern);

// Until TbCloseRgn, lines and framed shapes are not drawn but outline a region.
void TbOpenRgn();
[[nodiscard]] Region TbCloseRgn();
void TbFrameRgn(const Region& region);
void TbPaintRgn(const Region& region);
void TbEraseRgn(const Region& region);
void TbInvertRgn(const Region& region);
void TbFillRgn(const Region& region, const Pattern& pattern);

}  // namespace kz
