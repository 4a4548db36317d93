// Recording polygons and regions. A port has at most one of the two open.
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/port_internals.h"

namespace kz {
namespace {

void OpenOutline(Polygon* polygon) {
    Port& port = CurrentPort();
    if (!port.outline) TbHidePen();
    port.outline = std::make_shared<OutlineRecording>(OutlineRecording{polygon});
}

// What lies between a line and the left border of the plane. Over the lines of closed loops, in
// any order, these cancel out to the loops' insides.
Region ShadowOf(Point from, Point to) {
    const int border = kEverywhere.left;
    return FigureInterior(Polygon{{from, to, {to.v, border}, {from.v, border}}});
}

}  // namespace

void RecordOutlineLine(Point from, Point to) {
    OutlineRecording* outline = CurrentPort().outline.get();
    if (!outline) return;
    if (!outline->polygon) {
        outline->region ^= ShadowOf(from, to);
        return;
    }
    std::vector<Point>& points = outline->polygon->points;
    if (points.empty() || points.back() != from) points.push_back(from);
    points.push_back(to);
}

void RecordOutlineFigure(const Figure& figure) {
    OutlineRecording* outline = CurrentPort().outline.get();
    if (!outline || outline->polygon || std::holds_alternative<ArcFigure>(figure)) return;
    outline->region ^= FigureInterior(figure);
}

Polygon* TbOpenPoly() {
    auto* polygon = new Polygon;
    OpenOutline(polygon);
    return polygon;
}

void TbClosePoly() {
    if (std::exchange(CurrentPort().outline, nullptr)) TbShowPen();
}

void TbKillPoly(Polygon* polygon) {
    const OutlineRecording* outline = CurrentPort().outline.get();
    if (polygon && outline && outline->polygon == polygon) TbClosePoly();
    delete polygon;
}

void TbOpenRgn() {
    OpenOutline(nullptr);
}

Region TbCloseRgn() {
    const std::shared_ptr<OutlineRecording> outline = std::exchange(CurrentPort().outline, nullptr);
    if (!outline) return {};
    TbShowPen();
    return outline->region;
}

}  // namespace kz
