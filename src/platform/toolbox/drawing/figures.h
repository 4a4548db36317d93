// Shapes in the current port. Frame, Paint, Erase, Invert and Fill are explained at DrawingVerb.
#pragma once

#include "platform/graphics/drawing_state.h"
#include "platform/toolbox/traps.h"

namespace kz {

// Shapes are passed to the current drawing procedures, so a port with procedures of its own can
// take over any of these calls.
void TbFrameRect(const Rect& rect);
void TbPaintRect(const Rect& rect);
// Goes through EraseRectTrap, so a patch there sees this call as well. The other erasing calls do
// not pass through it.
void TbEraseRect(const Rect& rect);
void TbInvertRect(const Rect& rect);
// Leaves the pattern behind as the port's fill pattern, as the other Fill calls do. Use
// ScopedDrawingState if the old one matters.
void TbFillRect(const Rect& rect, const Pattern& pattern);
extern Trap<void(const Rect&)> EraseRectTrap;

// The oval's measures come width first here, unlike a Point, which starts with the vertical part.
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
// Either angle may be negative. A sweep beyond 360 either way is cut to one full turn.
void TbPaintArc(const Rect& rect, int startAngle, int arcAngle);
void TbFillArc(const Rect& rect, int startAngle, int arcAngle, const Pattern& pattern);

// Until TbClosePoly, lines add their ends to the polygon instead of being drawn.
[[nodiscard]] Polygon* TbOpenPoly();
// Shows the pen again, but only if an outline was open in the current port, so an extra call does
// no harm. The polygon remains the caller's, to draw and then to kill.
void TbClosePoly();
// Null is allowed. A polygon still being recorded in the current port is closed first, or the
// recording would go on writing to freed memory. Only the current port is looked at, so close a
// polygon before changing ports.
void TbKillPoly(Polygon* polygon);
void TbFramePoly(const Polygon& polygon);
void TbPaintPoly(const Polygon& polygon);
void TbFillPoly(const Polygon& polygon, const Pattern& pattern);

// Until TbCloseRgn, lines and framed shapes are not drawn but outline a region.
void TbOpenRgn();
// Empty when nothing was open. Shapes combine by exclusive or: two framed rectangles that overlap
// leave a hole where they do. Framed arcs add nothing.
[[nodiscard]] Region TbCloseRgn();
void TbFrameRgn(const Region& region);
void TbPaintRgn(const Region& region);
void TbEraseRgn(const Region& region);
void TbInvertRgn(const Region& region);
void TbFillRgn(const Region& region, const Pattern& pattern);

// The routines above under whole-word names, which the folders above the platform layer call.
namespace toolbox {

inline void FrameRect(const Rect& rect) {
    TbFrameRect(rect);
}
inline void PaintRect(const Rect& rect) {
    TbPaintRect(rect);
}
// Reaches the same trap as TbEraseRect, so patches hold under both names.
inline void EraseRect(const Rect& rect) {
    TbEraseRect(rect);
}
inline void InvertRect(const Rect& rect) {
    TbInvertRect(rect);
}
inline void FillRect(const Rect& rect, const Pattern& pattern) {
    TbFillRect(rect, pattern);
}
inline void FrameRoundRect(const Rect& rect, int ovalWidth, int ovalHeight) {
    TbFrameRoundRect(rect, ovalWidth, ovalHeight);
}
inline void PaintRoundRect(const Rect& rect, int ovalWidth, int ovalHeight) {
    TbPaintRoundRect(rect, ovalWidth, ovalHeight);
}
inline void EraseRoundRect(const Rect& rect, int ovalWidth, int ovalHeight) {
    TbEraseRoundRect(rect, ovalWidth, ovalHeight);
}
inline void InvertRoundRect(const Rect& rect, int ovalWidth, int ovalHeight) {
    TbInvertRoundRect(rect, ovalWidth, ovalHeight);
}
inline void FillRoundRect(const Rect& rect, int ovalWidth, int ovalHeight, const Pattern& pattern) {
    TbFillRoundRect(rect, ovalWidth, ovalHeight, pattern);
}
inline void FrameOval(const Rect& rect) {
    TbFrameOval(rect);
}
inline void PaintOval(const Rect& rect) {
    TbPaintOval(rect);
}
inline void FillOval(const Rect& rect, const Pattern& pattern) {
    TbFillOval(rect, pattern);
}
inline void FrameArc(const Rect& rect, int startAngle, int arcAngle) {
    TbFrameArc(rect, startAngle, arcAngle);
}
inline void PaintArc(const Rect& rect, int startAngle, int arcAngle) {
    TbPaintArc(rect, startAngle, arcAngle);
}
inline void FillArc(const Rect& rect, int startAngle, int arcAngle, const Pattern& pattern) {
    TbFillArc(rect, startAngle, arcAngle, pattern);
}
// The caller owns the polygon and gives it back with KillPolygon. Call ClosePolygon in the same
// port, since the recording belongs to the port.
[[nodiscard]] inline Polygon* OpenPolygon() {
    return TbOpenPoly();
}
inline void ClosePolygon() {
    TbClosePoly();
}
inline void KillPolygon(Polygon* polygon) {
    TbKillPoly(polygon);
}
inline void FramePolygon(const Polygon& polygon) {
    TbFramePoly(polygon);
}
inline void PaintPolygon(const Polygon& polygon) {
    TbPaintPoly(polygon);
}
inline void FillPolygon(const Polygon& polygon, const Pattern& pattern) {
    TbFillPoly(polygon, pattern);
}
// Hides the port's pen until CloseRegion, so each call needs its partner.
inline void OpenRegion() {
    TbOpenRgn();
}
// The recording ends here and the result is its only copy, so dropping it loses the outline.
[[nodiscard]] inline Region CloseRegion() {
    return TbCloseRgn();
}
// Framing and inverting a region have no whole-word name here.
inline void PaintRegion(const Region& region) {
    TbPaintRgn(region);
}
inline void EraseRegion(const Region& region) {
    TbEraseRgn(region);
}
inline void FillRegion(const Region& region, const Pattern& pattern) {
    TbFillRgn(region, pattern);
}

}  // namespace toolbox

}  // namespace kz
