// The port's primitives: rectangles, ovals, lines, polygons and regions in its pen, fill and back
// attributes, pixels, colour icons and copies between ports.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "foundation/classlib/system/system_services.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/device_context.h"
#include "platform/graphics/drawing_objects.h"
#include "platform/graphics/enhanced_metafile.h"
#include "platform/graphics/metafile_player.h"
#include "platform/graphics/picture/picture.h"
#include "platform/graphics/shapes.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/windows.h"
#include "ui/classlib/drawing/cached_font.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/drawing/port_colors.h"
#include "ui/classlib/looks/control_look.h"
#include "ui/classlib/panes/pane.h"
#include "ui/classlib/pictures/picture_shape.h"
#include "ui/classlib/pictures/picture_value.h"
#include "ui/classlib/shapes/figures.h"
#include "ui/classlib/shapes/shape.h"

namespace kz {

namespace {

constexpr int16_t kIconBackRole = color_role::kWhite;
constexpr int16_t kIconDimRole = color_role::kShadow;
constexpr int16_t kGrowBoxRole = color_role::kButtonFace;
constexpr int32_t kGrowBoxSize = 16;
constexpr int16_t kHalftoneBackRole = color_role::kWhite;
constexpr int16_t kHalftoneFillRole = 2;
// Its two halves differ, so it matches neither a stock grey nor a hatch, and MakeBrush makes a
// pattern brush of it at whatever scale.
constexpr PortPattern kHalftone{0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F};

// The outline of `area`, `width` pixels wide, inside it.
Region FrameOf(const Rect& area, int width) {
    // A pen width of 0, which a small scale can produce, still frames one pixel.
    const int inset = std::max(1, width);
    return Region(area) - Region(area.Inset(inset, inset));
}

// What is left of `region` after taking `width` pixels off every edge.
Region Eroded(const Region& region, int width) {
    // A pixel stays if the pixels up to `width` away from it to the left, right, top and bottom
    // are in the region too: a 5 by 5 square eroded by 1 keeps its middle 3 by 3. The shifted
    // copies are taken from `region`, not from the shrinking result, so the steps do not add up.
    Region inner = region;
    for (int step = 1; step <= std::max(1, width); ++step) {
        inner &= region.Moved(step, 0);
        inner &= region.Moved(-step, 0);
        inner &= region.Moved(0, step);
        inner &= region.Moved(0, -step);
    }
    return inner;
}

// `region`, laid out in `from`, stretched to lie in `to` as the pixels of a copy would.
Region StretchedRegion(const Region& region, const Rect& from, const Rect& to) {
    if (from.Width() == to.Width() && from.Height() == to.Height()) {
        return region.Moved(to.left - from.left, to.top - from.top);
    }
    // Beyond this point the source width and height are divisors and must not be zero.
    if (from.IsEmpty() || to.IsEmpty()) return Region();
    const auto mapH = [&](int h) {
        // Edges are mapped, not sizes, so rectangles that touch in the source still touch in the
        // result. From width 32 to width 48, edge 5 goes to 240 / 32 = 7 and edge 6 to 288 / 32 =
        // 9. The product is taken in 64 bits so that it cannot overflow.
        return to.left + static_cast<int>(int64_t{h - from.left} * to.Width() / from.Width());
    };
    const auto mapV = [&](int v) {
        return to.top + static_cast<int>(int64_t{v - from.top} * to.Height() / from.Height());
    };
    std::vector<Rect> rects;
    for (const Rect& rect : region.Rects()) {
        rects.emplace_back(mapV(rect.top), mapH(rect.left), mapV(rect.bottom), mapH(rect.right));
    }
    return Region::UnionOf(rects);
}

// The pixels of a flood: those joined to `start` by sides, of the colour at `start`, within
// `reach`.
Region FloodFrom(const Surface& surface, const Region& reach, Point start) {
    const Rect bounds = reach.Bounds();
    if (!reach.Contains(start)) return Region();
    const Color target = surface.ColorAt(start);
    const int width = bounds.Width();
    // One mark for each pixel of the bounding rectangle, row by row, counted from its top left
    // corner.
    std::vector<uint8_t> seen(static_cast<size_t>(width) * bounds.Height());
    std::vector<Point> pending{start};
    std::vector<Rect> pixels;
    // A list of pending points takes the place of recursion, so a large area does not use up the
    // call stack.
    while (!pending.empty()) {
        const Point point = pending.back();
        pending.pop_back();
        // Neighbours are pushed unchecked, so this test has to come before the index into `seen`
        // is formed.
        if (!bounds.Contains(point)) continue;
        uint8_t& mark =
            seen[static_cast<size_t>(point.v - bounds.top) * width + point.h - bounds.left];
        if (mark != 0) continue;
        // Marked before the colour is compared, so a rejected pixel is not looked at again from
        // its other neighbours.
        mark = 1;
        if (!reach.Contains(point) || surface.ColorAt(point) != target) continue;
        pixels.emplace_back(point.v, point.h, point.v + 1, point.h + 1);
        pending.push_back(Point(point.v, point.h + 1));
        pending.push_back(Point(point.v, point.h - 1));
        pending.push_back(Point(point.v + 1, point.h));
        pending.push_back(Point(point.v - 1, point.h));
    }
    return Region::UnionOf(pixels);
}

}  // namespace

// --- Mapping

namespace {

// The way from port coordinates to device pixels, in doubles so that fractions are cut once, at
// the finished edge.
struct Mapping {
    double originX;
    double originY;
    double scaleX;
    double scaleY;

    // Right and bottom come from the scaled far edge rather than from a scaled size, so areas that
    // share an edge in the port share it on the device. With origin 10, left 3, width 5 and scale
    // 1.5 the edges are 14.5, cut to 14, and 22. `extra` moves right and bottom outwards by device
    // pixels, after scaling.
    Rect Edges(int32_t left, int32_t top, int32_t width, int32_t height, double extra) const {
        return ClampedRect(static_cast<int64_t>(originY + top * scaleY),
                           static_cast<int64_t>(originX + left * scaleX),
                           static_cast<int64_t>(originY + (top + height) * scaleY + extra),
                           static_cast<int64_t>(originX + (left + width) * scaleX + extra));
    }
};

Mapping MappingOf(const GdiPort& port) {
    return {static_cast<double>(port.GetDeviceOriginX()),
            static_cast<double>(port.GetDeviceOriginY()), port.IsScaled() ? port.GetScaleX() : 1.0,
            port.IsScaled() ? port.GetScaleY() : 1.0};
}

}  // namespace

// Draws with whatever pen and brush the context holds, so a Use method has to come first. The
// outline is laid out inside the area and the interior is what remains.
void GdiPort::DrawDeviceFigure(const Rect& area, DeviceFigure figure) {
    if (drawingDc_ == nullptr || !drawingDc_->HasPixels()) return;
    DeviceContext& context = *drawingDc_;
    const GdiPen& pen = context.GetPen();
    const bool hollowPen = pen.brush.kind == GdiBrush::Kind::Hollow;
    // Without a pen the right and bottom edges stay out, as the pen's own would.
    const Rect inner =
        hollowPen ? Rect(area.top, area.left, area.bottom - 1, area.right - 1) : area;
    Region interior =
        figure == DeviceFigure::Oval ? FigureInterior(OvalFigure{inner}) : Region(inner);
    Region outline;
    if (!hollowPen) {
        const int width = std::max(1, pen.width);
        outline = figure == DeviceFigure::Oval
                      ? FigureOutline(OvalFigure{area}, Point(width, width))
                      : FrameOf(area, width);
        // The outline is taken out of the interior so that no pixel is painted twice; under the
        // exclusive or mode a second painting would act on the result of the first.
        interior -= outline;
    }
    PaintWithBrush(context, interior, context.GetBrush());
    if (!hollowPen) PaintWithBrush(context, outline, pen.brush);
}

// --- Rectangles and ovals

void GdiPort::FrameArea(int32_t left, int32_t top, int32_t width, int32_t height) {
    const Mapping mapping = MappingOf(*this);
    // The hollow brush keeps the inside untouched; RestoreObject below brings back the brush it
    // displaced.
    UsePen(PenInside::Hollow);
    DrawDeviceFigure(mapping.Edges(left, top, width, height, 0), DeviceFigure::Rectangle);
    RestoreObject();
}

void GdiPort::FillArea(int32_t left, int32_t top, int32_t width, int32_t height) {
    const Mapping mapping = MappingOf(*this);
    UseFill(FillOutline::Hollow);
    // The extra pixel makes up for the one DrawDeviceFigure takes off right and bottom without a
    // pen: a width of 5 becomes 6 and ends as 5 filled pixels.
    DrawDeviceFigure(mapping.Edges(left, top, width, height, 1), DeviceFigure::Rectangle);
    RestoreObject();
}

// Fill and pen both stay selected and nothing is displaced, so there is nothing to restore. UsePen
// comes last, which leaves the context's text colour set to the pen's.
void GdiPort::DrawFilledArea(int32_t left, int32_t top, int32_t width, int32_t height) {
    const Mapping mapping = MappingOf(*this);
    UseFill(FillOutline::Drawn);
    UsePen(PenInside::Filled);
    DrawDeviceFigure(mapping.Edges(left, top, width, height, 0), DeviceFigure::Rectangle);
}

void GdiPort::EraseArea(int32_t left, int32_t top, int32_t width, int32_t height) {
    const Mapping mapping = MappingOf(*this);
    UseBack();
    DrawDeviceFigure(mapping.Edges(left, top, width, height, 1), DeviceFigure::Rectangle);
    // UseBack displaced a pen and a brush, hence two entries to take back.
    RestoreObjects();
}

void GdiPort::InvertArea(int32_t left, int32_t top, int32_t width, int32_t height) {
    if (drawingDc_ == nullptr || !drawingDc_->HasPixels()) return;
    // Moved by the port's origin only; the scale is not applied, and neither pen nor brush is
    // used.
    InvertWithContext(*drawingDc_, ToRect(originX_ + left, originY_ + top, width, height));
}

void GdiPort::FillOvalArea(int32_t left, int32_t top, int32_t width, int32_t height) {
    const Mapping mapping = MappingOf(*this);
    UseFill(FillOutline::Hollow);
    // No extra pixel is passed, so the oval is laid out one pixel short of the right and bottom
    // edges.
    DrawDeviceFigure(mapping.Edges(left, top, width, height, 0), DeviceFigure::Oval);
    RestoreObject();
}

void GdiPort::FrameOvalArea(int32_t left, int32_t top, int32_t width, int32_t height) {
    const Mapping mapping = MappingOf(*this);
    UsePen(PenInside::Hollow);
    DrawDeviceFigure(mapping.Edges(left, top, width, height, 0), DeviceFigure::Oval);
    RestoreObject();
}

void GdiPort::FrameRect(const RectShape& rect) {
    FrameArea(rect.GetLeft(), rect.GetTop(), rect.GetWidth(), rect.GetHeight());
}
void GdiPort::FillRect(const RectShape& rect) {
    FillArea(rect.GetLeft(), rect.GetTop(), rect.GetWidth(), rect.GetHeight());
}
void GdiPort::DrawFilledRect(const RectShape& rect) {
    DrawFilledArea(rect.GetLeft(), rect.GetTop(), rect.GetWidth(), rect.GetHeight());
}
void GdiPort::EraseRect(const RectShape& rect) {
    EraseArea(rect.GetLeft(), rect.GetTop(), rect.GetWidth(), rect.GetHeight());
}

void GdiPort::DrawFilledOval(const RectShape& rect) {
    const Mapping mapping = MappingOf(*this);
    UseFill(FillOutline::Drawn);
    UsePen(PenInside::Filled);
    DrawDeviceFigure(
        mapping.Edges(rect.GetLeft(), rect.GetTop(), rect.GetWidth(), rect.GetHeight(), 0),
        DeviceFigure::Oval);
}

// --- Lines

void GdiPort::DrawSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (drawingDc_ == nullptr || !drawingDc_->HasPixels()) return;
    DeviceContext& context = *drawingDc_;
    // A line leaves out its end point. For wide pens and on the Windows 95 family the end is moved
    // one further out first, so a line from 0 to 10 runs towards 11 and pixel 10 is drawn.
    if (penWidth_ > 1 || IsWindows95Family()) {
        const int32_t dx = std::abs(x2 - x1);
        const int32_t dy = std::abs(y2 - y1);
        const auto away = [](int32_t from, int32_t to) { return to >= from ? to + 1 : to - 1; };
        // This also takes the case of equal end points, which become a downward line one unit
        // long.
        if (x1 == x2) {
            y2 = away(y1, y2);
        } else if (y1 == y2) {
            x2 = away(x1, x2);
        } else {
            // A slanted line is lengthened along an axis when its extent there is at least half of
            // the other one. For dx 10 and dy 3 only x moves, since 3 is less than 5; for dx 10
            // and dy 6 both move.
            if (dx >= dy / 2) x2 = away(x1, x2);
            if (dy >= dx / 2) y2 = away(y1, y2);
        }
    }
    // Points hold 16-bit coordinates, vertical first, so the values are limited before the cast,
    // which would otherwise change far ones beyond recognition.
    const Point from(static_cast<int16_t>(std::clamp(y1, -32767, 32767)),
                     static_cast<int16_t>(std::clamp(x1, -32767, 32767)));
    const Point to(static_cast<int16_t>(std::clamp(y2, -32767, 32767)),
                   static_cast<int16_t>(std::clamp(x2, -32767, 32767)));
    const Rect limit = context.DrawableArea().Bounds();
    // The dotted pen of systems outside the NT family, one pixel wide whatever the pen width. The
    // line is split into dots the pattern sets and dots it leaves clear.
    if (penByDots_) {
        // The last pixel stays out, as it does for a line drawn with the pen.
        const Region line =
            LinePixels(from, to, Point(1, 1), limit) - Region(Rect(to.v, to.h, to.v + 1, to.h + 1));
        std::vector<Rect> set;
        std::vector<Rect> clear;
        for (const Rect& rect : line.Rects()) {
            for (int v = rect.top; v < rect.bottom; ++v) {
                for (int h = rect.left; h < rect.right; ++h) {
                    // The pattern is tied to device coordinates and not to the start of the line,
                    // so neighbouring lines match up. Row v & 7 is used, with the lowest bit for
                    // column 0; h = 9 reads bit 1.
                    const bool bit = (penPattern_[v & 7] >> (h & 7) & 1) != 0;
                    (bit ? set : clear).emplace_back(v, h, v + 1, h + 1);
                }
            }
        }
        // Clear dots get the back colour only when copying; in the other modes they keep what is
        // there. A mode outside these four paints nothing.
        const bool copies = transferMode_ == port_mode::kCopy;
        const bool paintsSet = copies || transferMode_ == port_mode::kOr ||
                               transferMode_ == port_mode::kXor ||
                               transferMode_ == port_mode::kOrToo;
        Canvas canvas(context.GetSurface(), context.DrawableArea());
        if (paintsSet) canvas.Fill(Region::UnionOf(set), ToPixel(penColor_));
        if (copies) canvas.Fill(Region::UnionOf(clear), ToPixel(backColor_));
        // The canvas paints the surface directly, so the context is told of the pixels separately.
        RecordDrawnPixels(context, line);
        return;
    }
    const GdiPen& pen = context.GetPen();
    const int width = std::max(1, pen.width);
    // Puts the pen's square around the point: width 3 moves it back by 1, width 4 also by 1, and
    // width 1 not at all.
    const int centre = (width - 1) / 2;
    const Point size(width, width);
    // The square the pen would cover at the end point is taken off again, which is how the end
    // stays out at widths above one pixel too.
    const Region line = LinePixels(from, to, size, kEverywhere) - LinePixels(to, to, size);
    PaintWithBrush(context, line.Moved(-centre, -centre), pen.brush);
}

void GdiPort::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const double sx = scaleActive_ ? scaleX_ : 1.0;
    const double sy = scaleActive_ ? scaleY_ : 1.0;
    // Has to come before DrawSegment, which reads both the selected pen and penByDots_, and these
    // may be stale until the pen is made.
    UsePen(PenInside::Filled);
    DrawSegment(originX_ + static_cast<int32_t>(x1 * sx), originY_ + static_cast<int32_t>(y1 * sy),
                originX_ + static_cast<int32_t>(x2 * sx), originY_ + static_cast<int32_t>(y2 * sy));
}

// The distance is scaled on its own and added to the start already cut to whole pixels, so the end
// can differ from DrawLine's: at scale 1.5 from 1 by 1 it is 1 + 1 = 2, while DrawLine to 2 ends
// at 3.
void GdiPort::DrawLineBy(int32_t x, int32_t y, int32_t dx, int32_t dy) {
    const double sx = scaleActive_ ? scaleX_ : 1.0;
    const double sy = scaleActive_ ? scaleY_ : 1.0;
    const int32_t fromX = originX_ + static_cast<int32_t>(x * sx);
    const int32_t fromY = originY_ + static_cast<int32_t>(y * sy);
    UsePen(PenInside::Filled);
    DrawSegment(fromX, fromY, fromX + static_cast<int32_t>(dx * sx),
                fromY + static_cast<int32_t>(dy * sy));
}

void GdiPort::DrawTwoLines(int32_t x, int32_t y, int32_t dx1, int32_t dy1, int32_t dx2,
                           int32_t dy2) {
    const double sx = scaleActive_ ? scaleX_ : 1.0;
    const double sy = scaleActive_ ? scaleY_ : 1.0;
    const int32_t fromX = originX_ + static_cast<int32_t>(x * sx);
    const int32_t fromY = originY_ + static_cast<int32_t>(y * sy);
    // The middle is worked out once and used by both segments, so rounding cannot pull them apart.
    const int32_t middleX = fromX + static_cast<int32_t>(dx1 * sx);
    const int32_t middleY = fromY + static_cast<int32_t>(dy1 * sy);
    UsePen(PenInside::Filled);
    DrawSegment(fromX, fromY, middleX, middleY);
    DrawSegment(middleX, middleY, middleX + static_cast<int32_t>(dx2 * sx),
                middleY + static_cast<int32_t>(dy2 * sy));
}

// --- Polygons and regions

namespace {

// The polygon's points on the device: moved by the origin, or under a scale stretched about the
// polygon's corner.
Polygon DevicePolygon(const PolygonShape& polygon, int32_t originX, int32_t originY, bool scaled,
                      double sx, double sy) {
    Polygon device;
    for (const PolygonPoint& point : polygon.GetPoints()) {
        int64_t h = int64_t{point.h} + originX;
        int64_t v = int64_t{point.v} + originY;
        if (scaled) {
            const double left = polygon.GetLeft();
            const double top = polygon.GetTop();
            // Stretched about the left edge: with left 20 and scale 2, 30 becomes 40. The limit is
            // applied while the value is still a double, because converting one that does not fit
            // an integer is undefined.
            h = static_cast<int64_t>(std::clamp((point.h - left) * sx + left, -1e9, 1e9));
            v = static_cast<int64_t>(std::clamp((point.v - top) * sy + top, -1e9, 1e9));
        }
        device.points.emplace_back(static_cast<int16_t>(std::clamp<int64_t>(v, -32767, 32767)),
                                   static_cast<int16_t>(std::clamp<int64_t>(h, -32767, 32767)));
    }
    return device;
}

}  // namespace

void GdiPort::FillPolygon(PolygonShape& polygon) {
    // The tests come before UseFill, so an early return leaves no entry on the object stack.
    if (polygon.GetPointCount() < kFewestPolygonPoints || drawingDc_ == nullptr ||
        !drawingDc_->HasPixels())
        return;
    UseFill(FillOutline::Hollow);
    const Polygon device =
        DevicePolygon(polygon, originX_, originY_, scaleActive_, scaleX_, scaleY_);
    PaintWithBrush(*drawingDc_, FigureInterior(device), drawingDc_->GetBrush());
    RestoreObject();
}

void GdiPort::FramePolygon(PolygonShape& polygon) {
    if (polygon.GetPointCount() < kFewestPolygonPoints || drawingDc_ == nullptr ||
        !drawingDc_->HasPixels())
        return;
    UsePen(PenInside::Hollow);
    Polygon device = DevicePolygon(polygon, originX_, originY_, scaleActive_, scaleX_, scaleY_);
    // Repeating the first point closes the outline; without it the side from the last point to the
    // first would be missing.
    device.points.push_back(device.points.front());
    const GdiPen& pen = drawingDc_->GetPen();
    const int width = std::max(1, pen.width);
    PaintWithBrush(*drawingDc_, FigureOutline(device, Point(width, width)), pen.brush);
    RestoreObject();
}

void GdiPort::EraseRegion(RegionShape& region) {
    if (drawingDc_ == nullptr) return;
    UseBack();
    // The brush read here is the back brush UseBack has just selected, so it must be used before
    // RestoreObjects.
    PaintWithBrush(*drawingDc_, region.GetRegion().Moved(originX_, originY_),
                   drawingDc_->GetBrush());
    RestoreObjects();
}

// Draws nothing on a scaled port. The frame is painted as a region with a brush of the pen's
// pattern and colour, handed over directly without being selected, so the object stack is not
// involved.
void GdiPort::FrameRegion(RegionShape& region) {
    if (scaleActive_ || drawingDc_ == nullptr) return;
    // The pattern and colour the brush was made from are kept beside it, and it is made again when
    // the pen differs from them.
    if (regionFrameBrush_ == nullptr || regionFramePattern_ != penPattern_ ||
        regionFrameColor_ != penColor_) {
        delete regionFrameBrush_;
        regionFrameBrush_ = MakeBrush(penPattern_, penColor_);
        regionFramePattern_ = penPattern_;
        regionFrameColor_ = penColor_;
    }
    const Region moved = region.GetRegion().Moved(originX_, originY_);
    // The frame is what erosion takes away, so it lies inside the region; a region too thin to
    // survive erosion is painted whole.
    PaintWithBrush(*drawingDc_, moved - Eroded(moved, penWidth_), *regionFrameBrush_);
}

// --- Pixels

WindowsColor GdiPort::GetPixel(int32_t x, int32_t y) const {
    if (drawingDc_ == nullptr || !drawingDc_->HasPixels()) return kNoColor;
    const Rect pixel = ToRect(originX_ + x, originY_ + y, 1, 1);
    // A pixel outside the drawable area gives kNoColor, the same answer as a port without pixels.
    if (!drawingDc_->DrawableArea().Intersects(pixel)) return kNoColor;
    return ToWindowsColor(drawingDc_->GetSurface().ColorAt(pixel.TopLeft()));
}

void GdiPort::FloodFill(int32_t x, int32_t y, WindowsColor color) {
    if (drawingDc_ == nullptr || !drawingDc_->HasPixels()) return;
    // The port's fill colour is borrowed for the flood and put back at the end. The fill pattern
    // is left as it is, so the flood is painted in that pattern.
    const WindowsColor saved = fillColor_;
    SetFillRGB(color);
    UseFill(FillOutline::Hollow);
    const Rect start = ToRect(originX_ + x, originY_ + y, 1, 1);
    // The whole flood is found before anything is painted, since painting changes the colours the
    // search compares.
    const Region flood =
        FloodFrom(drawingDc_->GetSurface(), drawingDc_->DrawableArea(), start.TopLeft());
    PaintWithBrush(*drawingDc_, flood, drawingDc_->GetBrush());
    RestoreObject();
    SetFillRGB(saved);
}

void GdiPort::ScrollBits(GdiPort*, int32_t, int32_t) {}

void GdiPort::FillRectHalftone(const RectShape& rect) {
    // The three attributes are read before the calls below replace them. They come back as plain
    // colours and pattern bits, not as roles.
    const WindowsColor back = backColor_;
    const WindowsColor fill = fillColor_;
    const PortPattern pattern = fillPattern_;
    SetBackRole(kHalftoneBackRole);
    SetFillRole(kHalftoneFillRole);
    SetFillPatternBits(kHalftone);
    FillRect(rect);
    SetBackRGB(back);
    SetFillRGB(fill);
    SetFillPatternBits(pattern);
}

// --- Icons

bool GdiPort::DrawColorIcon(IconShape& icon, IconMode mode) {
    // False means the icon itself could not be used, for lack of data or bitmaps. A port with
    // nothing to draw on still gives true.
    if (!icon.HasData()) return false;
    if (drawingDc_ == nullptr || !drawingDc_->HasPixels()) return true;
    if (!icon.PrepareBitmaps(*this)) return false;
    const IconBitmaps& bitmaps = *icon.GetBitmaps();
    const Mapping mapping = MappingOf(*this);
    const Rect& bounds = bitmaps.colors->image.bounds;
    // The size is scaled and cut apart from the position, so an icon has the same size on the
    // device wherever it is placed.
    const auto destination = [&](int32_t x, int32_t y) {
        const auto left = static_cast<int64_t>(mapping.originX + x * mapping.scaleX);
        const auto top = static_cast<int64_t>(mapping.originY + y * mapping.scaleY);
        return ClampedRect(top, left, top + static_cast<int64_t>(bounds.Height() * mapping.scaleY),
                           left + static_cast<int64_t>(bounds.Width() * mapping.scaleX));
    };
    const Rect place = destination(icon.GetLeft(), icon.GetTop());
    DeviceContext& context = *drawingDc_;
    const std::optional<Region> savedClip = context.GetClip();
    // SetRasterOp hands back the operation it replaces, which is restored at the end together with
    // the clip.
    const RasterOp savedOp = context.SetRasterOp(RasterOp::CopyPen);
    const auto solid = [](Color color) {
        return GdiBrush{GdiBrush::Kind::Solid, color, kBlackPattern};
    };
    if (mode == IconMode::Normal) {
        // The inverted mask is clear where the icon is opaque.
        const Region opaque = Region(bounds) - InkRegion(bitmaps.mask->image);
        // The copy covers the whole rectangle, and narrowing the clip to the opaque pixels is what
        // leaves the transparent ones alone.
        context.IntersectClip(StretchedRegion(opaque, bounds, place));
        BlitWithRop(context, bitmaps.colors->image, bounds, place, SourceRop::Copy, kBlackPixel,
                    kWhitePixel);
    } else {
        const Region ink = Region(bounds) - InkRegion(bitmaps.image->image);
        const Color white = ToPixel(RoleColor(kIconBackRole));
        // The white copy lies one port unit right and down, two pixels at scale 2, and is painted
        // first so that the shadow colour covers it where they overlap.
        if (mode == IconMode::DimmedEngraved) {
            PaintWithBrush(
                context,
                StretchedRegion(ink, bounds, destination(icon.GetLeft() + 1, icon.GetTop() + 1)),
                solid(white));
        }
        PaintWithBrush(
            context, StretchedRegion(ink, bounds, place),
            solid(mode == IconMode::ShapeOnly ? white : ToPixel(RoleColor(kIconDimRole))));
    }
    context.SelectClip(savedClip);
    context.SetRasterOp(savedOp);
    // In the NT family the icon keeps its prepared bitmaps for the next drawing; elsewhere they
    // are given up after each one.
    if (!IsNtFamily()) icon.ReleaseBitmaps();
    return true;
}

namespace {

// Tried once for the process; systems without the icon draw the plain box.
std::unique_ptr<IconShape> growIcon;
// Needed beside growIcon, whose null alone could not tell an icon not yet looked for from one that
// was not found.
bool tried = false;

}  // namespace

void GdiPort::ReleaseSharedObjects() {
    growIcon.reset();
    // Clearing the mark with the icon lets a later DrawGrowBox load it again.
    tried = false;
    ForgetCachedFonts();
}

void GdiPort::DrawGrowBox(int32_t x, int32_t y) {
    if (!tried) {
        tried = true;
        // Without a system object the kind counts as kNt5, so the icon is tried.
        const int32_t kind = TheSystem != nullptr ? TheSystem->GetOsKind() : os_kind::kNt5;
        if (kind != os_kind::kWin32s && kind != os_kind::kNt3) {
            growIcon = std::make_unique<IconShape>("GrowWin95");
            if (!growIcon->HasData()) growIcon.reset();
        }
    }
    // The face is filled first, as the ground for the icon or as the whole box when there is none.
    // The former fill colour is not put back here.
    SetFillRole(kGrowBoxRole);
    FillArea(x, y, kGrowBoxSize, kGrowBoxSize);
    if (growIcon) {
        growIcon->MoveTo(x, y);
        DrawColorIcon(*growIcon, IconMode::Normal);
    }
}

// --- Pictures

namespace {

// Plays the stored picture into `area` of the context, within what drawing reaches.
void PlayInto(DeviceContext& context, ByteSpan picture, const Rect& area) {
    if (!context.DrawableArea().Intersects(area)) return;
    Canvas canvas(context.GetSurface(), context.DrawableArea());
    // The area is reported to the context only if the picture played, since the canvas draws on
    // the surface directly.
    if (PlayPicture(picture, area, canvas, context.DrawableArea())) {
        RecordDrawnPixels(context, area);
    }
}

// The bytes a picture plays from: a metafile's records, or the stored picture of its handle.
struct PlayableData {
    // A view of bytes the picture holds, so it must not be used after the picture or its data is
    // gone.
    ByteSpan bytes;
    bool metafile = false;
};

// None for a picture of another format or without its data.
std::optional<PlayableData> PlayableDataOf(PictureValue& picture) {
    if (picture.GetPictureFormat() == PictureFormat::EnhancedMetafile) {
        // The cast rests on the format: a picture value that reports EnhancedMetafile has to be an
        // EmfPictureValue.
        const EnhancedMetafile* metafile = static_cast<EmfPictureValue&>(picture).GetMetafile();
        if (metafile == nullptr) return std::nullopt;
        return PlayableData{metafile->bits, true};
    }
    if (picture.GetPictureFormat() == PictureFormat::Pict && picture.GetHandle() != nullptr) {
        const std::span<uint8_t> bytes = HandleBytes(picture.GetHandle());
        return PlayableData{ByteSpan(bytes.data(), bytes.size()), false};
    }
    return std::nullopt;
}

// The shape's rectangle on the device.
Rect PictureArea(const GdiPort& port, const PictureShape& shape) {
    const Mapping mapping = MappingOf(port);
    const auto left = static_cast<int64_t>(mapping.originX + shape.GetLeft() * mapping.scaleX);
    const auto top = static_cast<int64_t>(mapping.originY + shape.GetTop() * mapping.scaleY);
    // The scaled size is added to a corner already cut to whole pixels, unlike Mapping::Edges:
    // with left 1, width 1 and scale 1.5 the right edge is 1 + 1.5, cut to 2, where Edges gives 3.
    return ClampedRect(top, left, static_cast<int64_t>(top + shape.GetHeight() * mapping.scaleY),
                       static_cast<int64_t>(left + shape.GetWidth() * mapping.scaleX));
}

void PlayAt(DeviceContext& context, const PlayableData& data, const Rect& place) {
    if (data.metafile) {
        // A metafile plays into the context itself, a stored picture through a canvas on its
        // surface. Whether playing succeeded is not passed on.
        static_cast<void>(PlayMetafile(data.bytes, place, context));
    } else {
        PlayInto(context, data.bytes, place);
    }
}

// Tiles of the rectangle's own size from its corner on, as many as the shape's size reaches, up
// to the end of the plane; a rectangle without area has no tiles. A stored picture is played once
// into a tile that is copied to each place, a metafile is played at each place.
void DrawTiles(DeviceContext& context, const PlayableData& data, const Rect& area,
               const PictureShape& shape) {
    const int32_t tileWidth = area.Width();
    const int32_t tileHeight = area.Height();
    // The sizes are divisors below, so an empty rectangle has to leave here.
    if (tileWidth <= 0 || tileHeight <= 0) return;
    // One more than the whole tiles that fit: a width of 250 with tiles of 100 gives 3 columns,
    // and a width equal to the tile gives 2.
    const int32_t columns = shape.GetWidth() / tileWidth + 1;
    const int32_t rows = shape.GetHeight() / tileHeight + 1;
    std::optional<Image> tile;
    // If the image cannot be made, `tile` stays empty and the stored picture is played at each
    // place instead, as a metafile is.
    if (!data.metafile) tile = Image::Create(Rect(0, 0, tileHeight, tileWidth), 32);
    if (tile) {
        Canvas tileCanvas(*tile);
        static_cast<void>(PlayPicture(data.bytes, tile->bounds, tileCanvas));
    }
    constexpr int64_t kPlaneEnd = 32767;
    for (int32_t column = 0; column < columns; ++column) {
        // Later columns lie further right still, so the loop can end here. The 64-bit product
        // cannot overflow, and past this test the plain product below fits as well.
        if (area.left + int64_t{column} * tileWidth > kPlaneEnd) break;
        for (int32_t row = 0; row < rows; ++row) {
            if (area.top + int64_t{row} * tileHeight > kPlaneEnd) break;
            const Rect place = area.Moved(column * tileWidth, row * tileHeight);
            if (!context.DrawableArea().Intersects(place)) continue;
            if (tile) {
                BlitWithRop(context, *tile, tile->bounds, place, SourceRop::Copy, kBlackPixel,
                            kWhitePixel);
            } else {
                PlayAt(context, data, place);
            }
        }
    }
}

}  // namespace

void GdiPort::DrawPicture(PictureShape& shape) {
    PictureValue* picture = shape.GetPicture();
    if (picture == nullptr || drawingDc_ == nullptr || !drawingDc_->HasPixels()) return;
    const std::optional<PlayableData> data = PlayableDataOf(*picture);
    // A damaged metafile draws nothing.
    if (!data || (data->metafile && !IsSoundMetafile(data->bytes))) return;
    const Rect area = PictureArea(*this, shape);
    // Tiling repeats the picture from the shape's corner; other display modes play it once,
    // stretched to the area.
    if (shape.GetDisplayMode() == picture_mode::kTiled) {
        DrawTiles(*drawingDc_, *data, area, shape);
    } else {
        PlayAt(*drawingDc_, *data, area);
    }
}

// --- Copying

namespace {

// Copies the source into the destination with AND; CopyBitsToPane does not take it.
constexpr int16_t kAndCopyMode = 9;

// The source operations of the copy modes, by mode number: copy, or, exclusive or, clear, the
// same four with the source inverted (the inverted exclusive or has none), then kAndCopyMode.
constexpr std::optional<SourceRop> kRopOfCopyMode[] = {
    SourceRop::Copy,    SourceRop::Paint,      SourceRop::Invert, SourceRop::Erase,
    SourceRop::NotCopy, SourceRop::MergePaint, std::nullopt,      SourceRop::NotErase,
    std::nullopt,       SourceRop::And,
};
// Ties the table's length to the highest mode, so that kAndCopyMode indexes the last entry.
static_assert(std::size(kRopOfCopyMode) == kAndCopyMode + 1);

// None stands both for a number outside the table and for the two gaps in it, modes 6 and 8.
// Callers then copy nothing.
std::optional<SourceRop> RopOfMode(int16_t mode) {
    if (mode < 0 || mode >= std::ssize(kRopOfCopyMode)) return std::nullopt;
    return kRopOfCopyMode[mode];
}

}  // namespace

// This port is the source. Each rectangle is moved by the origin of its own port, and neither
// port's scale is applied.
void GdiPort::CopyBits(const RectShape& source, GdiPort& destination, const RectShape& target,
                       int16_t mode) {
    const std::optional<SourceRop> rop = RopOfMode(mode);
    if (!rop || drawingDc_ == nullptr || destination.drawingDc_ == nullptr) return;
    const Rect from = ToRect(source.GetLeft() + originX_, source.GetTop() + originY_,
                             source.GetWidth(), source.GetHeight());
    const Rect to =
        ToRect(target.GetLeft() + destination.originX_, target.GetTop() + destination.originY_,
               target.GetWidth(), target.GetHeight());
    // A bit map source takes the copy colours of this port.
    BlitWithRop(*destination.drawingDc_, drawingDc_->GetSurface(), from, to, *rop,
                ToPixel(copyForeColor_), ToPixel(copyBackColor_));
}

void GdiPort::CopyBitsToPane(const RectShape& source, Pane& pane, const RectShape& target,
                             int16_t mode) {
    const std::optional<SourceRop> rop = RopOfMode(mode);
    if (!rop || mode == kAndCopyMode || drawingDc_ == nullptr) return;
    RegionShape visible;
    pane.ClipToVisible(visible);
    // With nothing of the pane visible there is nothing to copy, and the window need not be
    // touched.
    if (visible.GetRegion().IsEmpty()) return;
    int32_t paneH = 0;
    int32_t paneV = 0;
    pane.GetAbsoluteOrigin(paneH, paneV);
    if (pane.IsScrollable()) {
        int32_t scrollH = 0;
        int32_t scrollV = 0;
        pane.GetScrollPosition(scrollH, scrollV);
        // Scrolling moves the content against the origin: with the origin at 50, a scroll of 20
        // and a target left of 30, the copy lands at 50 - 20 + 30 = 60.
        paneH -= scrollH;
        paneV -= scrollV;
    }
    const Rect from = ToRect(source.GetLeft() + originX_, source.GetTop() + originY_,
                             source.GetWidth(), source.GetHeight());
    const Rect to = ToRect(target.GetLeft() + paneH, target.GetTop() + paneV, target.GetWidth(),
                           target.GetHeight());
    WindowRecord* window = pane.GetNativeWindow();
    if (window == nullptr) return;
    // The window's port has to be current first, because GetCurrentDeviceContext is given no
    // window and answers for the current one.
    const ScopedPort inWindow(window);
    DeviceContext* context = toolbox::GetCurrentDeviceContext();
    if (context == nullptr) return;
    // The window's clip, or its having none, comes back as it was.
    std::optional<Region> saved = context->GetClip();
    // Keeps the copy within the visible part of the pane, since the context reaches beyond the
    // pane.
    context->SelectClip(visible.GetRegion());
    BlitWithRop(*context, drawingDc_->GetSurface(), from, to, *rop, ToPixel(copyForeColor_),
                ToPixel(copyBackColor_));
    // The clip goes back before the context is released, as the context must not be used after
    // that.
    context->SelectClip(std::move(saved));
    toolbox::ReleaseCurrentDeviceContext();
}

}  // namespace kz
