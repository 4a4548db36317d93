/*
 * Turns each drawing call into a verb and a figure and hands both to the current drawing
 * procedures. The small helpers at the top do this for one verb each, and the public calls only
 * build the right figure. Erasing a rectangle takes one more step, through a trap that a program
 * can patch.
 */
#include "platform/toolbox/drawing/figures.h"

#include "platform/toolbox/drawing/port_internals.h"

namespace kz {
namespace {

void Frame(const Figure& figure) {
    CurrentProcs().figure(DrawingVerb::Frame, figure);
}
void Paint(const Figure& figure) {
    CurrentProcs().figure(DrawingVerb::Paint, figure);
}
void Erase(const Figure& figure) {
    CurrentProcs().figure(DrawingVerb::Erase, figure);
}
void Invert(const Figure& figure) {
    CurrentProcs().figure(DrawingVerb::Invert, figure);
}

// The procedure receives no pattern of its own, so the pattern must be in the port before the
// call. It stays there afterwards.
void Fill(const Figure& figure, const Pattern& pattern) {
    CurrentPort().fillPattern = pattern;
    CurrentProcs().figure(DrawingVerb::Fill, figure);
}

// The oval's size is stored as a point, vertical part first, hence the swapped order.
RoundRectFigure Rounded(const Rect& rect, int ovalWidth, int ovalHeight) {
    return {rect, {ovalHeight, ovalWidth}};
}

// The remainder keeps its sign: a start of 450 becomes 90 and -450 becomes -90. A sweep of 400 is
// cut to 360, not wrapped to 40, so a full turn stays full.
ArcFigure Arc(const Rect& rect, int startAngle, int arcAngle) {
    return {rect, static_cast<int16_t>(startAngle % 360),
            static_cast<int16_t>(std::clamp(arcAngle, -360, 360))};
}

// The trap's built-in behaviour. It must not call TbEraseRect, which would come back here through
// the trap without end.
void EraseRectItself(const Rect& rect) {
    Erase(rect);
}

}  // namespace

// Initialised before any code runs, so that static initialisers elsewhere can already use it.
constinit Trap<void(const Rect&)> EraseRectTrap(EraseRectItself);

void TbFrameRect(const Rect& rect) {
    Frame(rect);
}
void TbPaintRect(const Rect& rect) {
    Paint(rect);
}
void TbEraseRect(const Rect& rect) {
    EraseRectTrap(rect);
}
void TbInvertRect(const Rect& rect) {
    Invert(rect);
}
void TbFillRect(const Rect& rect, const Pattern& pattern) {
    Fill(rect, pattern);
}

void TbFrameRoundRect(const Rect& rect, int ovalWidth, int ovalHeight) {
    Frame(Rounded(rect, ovalWidth, ovalHeight));
}
void TbPaintRoundRect(const Rect& rect, int ovalWidth, int ovalHeight) {
    Paint(Rounded(rect, ovalWidth, ovalHeight));
}
void TbEraseRoundRect(const Rect& rect, int ovalWidth, int ovalHeight) {
    Erase(Rounded(rect, ovalWidth, ovalHeight));
}
void TbInvertRoundRect(const Rect& rect, int ovalWidth, int ovalHeight) {
    Invert(Rounded(rect, ovalWidth, ovalHeight));
}
void TbFillRoundRect(const Rect& rect, int ovalWidth, int ovalHeight, const Pattern& pattern) {
    Fill(Rounded(rect, ovalWidth, ovalHeight), pattern);
}

// Without the wrapper a bare rectangle would be drawn as a rectangle.
void TbFrameOval(const Rect& rect) {
    Frame(OvalFigure{rect});
}
void TbPaintOval(const Rect& rect) {
    Paint(OvalFigure{rect});
}
void TbFillOval(const Rect& rect, const Pattern& pattern) {
    Fill(OvalFigure{rect}, pattern);
}

void TbFrameArc(const Rect& rect, int startAngle, int arcAngle) {
    Frame(Arc(rect, startAngle, arcAngle));
}
void TbPaintArc(const Rect& rect, int startAngle, int arcAngle) {
    Paint(Arc(rect, startAngle, arcAngle));
}
void TbFillArc(const Rect& rect, int startAngle, int arcAngle, const Pattern& pattern) {
    Fill(Arc(rect, startAngle, arcAngle), pattern);
}

void TbFramePoly(const Polygon& polygon) {
    Frame(polygon);
}
void TbPaintPoly(const Polygon& polygon) {
    Paint(polygon);
}
void TbFillPoly(const Polygon& polygon, const Pattern& pattern) {
    Fill(polygon, pattern);
}

void TbFrameRgn(const Region& region) {
    Frame(region);
}
void TbPaintRgn(const Region& region) {
    Paint(region);
}
void TbEraseRgn(const Region& region) {
    Erase(region);
}
void TbInvertRgn(const Region& region) {
    Invert(region);
}
void TbFillRgn(const Region& region, const Pattern& pattern) {
    Fill(region, pattern);
}

}  // namespace kz
