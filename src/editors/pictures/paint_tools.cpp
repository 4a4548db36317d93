/*
 * Turns dragged points into painted pixels, picked colours or selections. A PaintStroke prepares
 * the document's work port and takes its first step on construction; each later StepTo handles one
 * point according to the tool. Line and shape tools restore the area of their last band and draw
 * again from the start point, while brush, eraser and lasso add a segment from the last point.
 * Finish resets the port and closes a lasso, after which MakeSelectionFromBand can build a
 * selection from the band. FillAt needs no stroke.
 */
#include "editors/pictures/paint_tools.h"

#include <algorithm>
#include <cstdlib>

#include "editors/pictures/picture_pixels.h"

namespace kz {
namespace {

// The port's own numbered patterns that the tools use.
constexpr int16_t kSolidPattern = port_pattern::kSolid;
// The corners of a filled rounded rectangle.
constexpr int32_t kCornerDiameter = 16;

// Both end points are pixels inside the bounds, hence the added 1: from (2,5) to (6,5) is 5 wide
// and 1 high.
RectShape SegmentBounds(PicturePoint a, PicturePoint b) {
    return RectShape(std::min(a.h, b.h), std::min(a.v, b.v), std::abs(a.h - b.h) + 1,
                     std::abs(a.v - b.v) + 1);
}

void UnionInto(RectShape& into, const RectShape& other) {
    if (into.GetWidth() == 0 && into.GetHeight() == 0) {
        into = other;
        return;
    }
    into.Union(other);
}

// The rounded rectangle as a region, painted in the fill colour and framed in the pen colour.
void DrawFilledRoundRect(GdiPort& port, const RectShape& rect, const PaintSettings& settings) {
    // The corners never exceed the shorter side: a rectangle of 10 by 40 gets corners of 10.
    const int32_t corner = std::min({kCornerDiameter, rect.GetWidth(), rect.GetHeight()});
    RegionShape shape(RectShapeB(rect.GetLeft(), rect.GetTop(), rect.GetWidth(), rect.GetHeight(),
                                 corner, corner));
    // The clip takes a copy moved by the device origin, while the unmoved shape is kept for
    // FrameRegion below.
    RegionShape placed(shape);
    placed.MoveTo(rect.GetLeft() + port.GetDeviceOriginX(),
                  rect.GetTop() + port.GetDeviceOriginY());
    port.SaveClip(ClipSuppression::None);
    port.SetClipRegion(placed, ClipMode::Intersect);
    port.SetFillRGB(settings.background);
    port.SetFillPatternBits(settings.pattern);
    port.FillRect(rect);
    // The clip must go before the frame is drawn, or it would also apply to the outline.
    port.RestoreClip();
    port.SetPenRGB(settings.foreground);
    port.FrameRegion(shape);
}

}  // namespace

bool IsMarquee(PaintTool tool) {
    return tool == PaintTool::RectangleMarquee || tool == PaintTool::OvalMarquee ||
           tool == PaintTool::Lasso;
}

bool MakesSelection(PaintTool tool) {
    return tool == PaintTool::TextBox || IsMarquee(tool);
}

// Alt turns the foreground eyedropper and the bucket into the background eyedropper. Every other
// tool, the background eyedropper included, becomes the foreground one.
PaintTool ToolUnderAlt(PaintTool tool) {
    if (tool == PaintTool::Eyedropper || tool == PaintTool::PaintBucket) {
        return PaintTool::BackgroundEyedropper;
    }
    return PaintTool::Eyedropper;
}

// Stamps a square at every pixel step along the longer axis, and `error` decides when the shorter
// axis moves too. From (0,0) to (4,2), major is 4, minor 2 and error starts at 2, so the squares
// fall on (0,0), (1,0), (2,1), (3,1) and (4,2).
void PaintBrushLine(GdiPort& port, int32_t size, PicturePoint from, PicturePoint to) {
    const auto square = [&](int32_t h, int32_t v) {
        // The halving rounds down, so an even size reaches one pixel further to the left and top:
        // at h = 10, size 4 starts at 8 and size 3 at 9.
        port.FillArea(h - size / 2, v - size / 2, size, size);
    };
    square(from.h, from.v);
    if (from == to) return;
    const int32_t dx = std::abs(to.h - from.h);
    const int32_t dy = std::abs(to.v - from.v);
    const int32_t stepH = to.h > from.h ? 1 : -1;
    const int32_t stepV = to.v > from.v ? 1 : -1;
    const bool alongH = dx >= dy;
    const int32_t major = alongH ? dx : dy;
    const int32_t minor = alongH ? dy : dx;
    int32_t error = major / 2;
    int32_t h = from.h;
    int32_t v = from.v;
    for (int32_t step = 0; step < major; ++step) {
        error -= minor;
        if (error < 0) {
            error += major;
            if (alongH) {
                v += stepV;
            } else {
                h += stepH;
            }
        }
        if (alongH) {
            h += stepH;
        } else {
            v += stepV;
        }
        square(h, v);
    }
}

// Shift takes the shorter side for both, and control makes the start point the centre: from
// (10,10) to (14,12) with control gives left 6, top 8, width 8 and height 4. The width is at least
// 1 before shift applies, but the height may be 0.
RectShape DraggedRectangle(PicturePoint start, PicturePoint point, const HeldKeys& keys) {
    int32_t width = std::max(std::abs(point.h - start.h), 1);
    int32_t height = std::abs(point.v - start.v);
    if (keys.shift) width = height = std::min(width, height);
    if (keys.control) return RectShape(start.h - width, start.v - height, 2 * width, 2 * height);
    int32_t left = start.h;
    int32_t top = start.v;
    if (point.h < start.h) {
        left = start.h - width;
        // A drag to the left or upwards takes one pixel more so that the start pixel stays inside:
        // from h = 10 to 6, left is 6 and the width 5, covering 6 to 10.
        ++width;
    }
    if (point.v < start.v) {
        top = start.v - height;
        ++height;
    }
    return RectShape(left, top, width, height);
}

// Snaps to a diagonal when the smaller distance is more than half the larger, otherwise to the
// nearer axis. An offset of (10,6) becomes (6,6), and (10,4) becomes (10,0); exactly half, as in
// (10,5), goes to the axis.
PicturePoint ConstrainedLineEnd(PicturePoint start, PicturePoint point) {
    const int32_t dx = point.h - start.h;
    const int32_t dy = point.v - start.v;
    const int32_t larger = std::max(std::abs(dx), std::abs(dy));
    const int32_t smaller = std::min(std::abs(dx), std::abs(dy));
    if (smaller * 2 > larger) {
        const int32_t h = dx < 0 ? -smaller : smaller;
        const int32_t v = dy < 0 ? -smaller : smaller;
        return {start.h + h, start.v + v};
    }
    if (std::abs(dx) >= std::abs(dy)) return {point.h, start.v};
    return {start.h, point.v};
}

// --- The stroke

PaintStroke::PaintStroke(PictureEditDocument& document, PaintTool tool, PaintSettings& settings,
                         PicturePoint start, const HeldKeys& keys)
    : document_(document),
      port_(*document.GetWorkPort()),
      tool_(tool),
      settings_(settings),
      start_(start),
      last_(start) {
    // The document must have a work port by now, since the initialiser dereferences it. The step
    // after Prepare lets a click without a drag paint or pick.
    Prepare();
    StepTo(start, keys);
}

void PaintStroke::Prepare() {
    // Common defaults come first, because the cases below set only what their tool needs to
    // differ.
    port_.SetPenWidth(1);
    port_.SetFillPattern(kSolidPattern);
    port_.SetPenPattern(kSolidPattern);
    switch (tool_) {
        case PaintTool::Brush: port_.SetFillRGB(settings_.foreground); break;
        case PaintTool::Eraser: port_.SetFillRGB(settings_.background); break;
        case PaintTool::Line:
        case PaintTool::Rectangle:
        case PaintTool::Oval:
            // The line tool paints with filled squares, so it needs the fill colour; the outline
            // tools use the pen.
            port_.SetFillRGB(settings_.foreground);
            port_.SetPenRGB(settings_.foreground);
            port_.SetPenWidth(settings_.penSize);
            break;
        case PaintTool::FilledRectangle:
        case PaintTool::FilledRoundRect:
            port_.SetPenRGB(settings_.foreground);
            port_.SetFillRGB(settings_.background);
            port_.SetFillPatternBits(settings_.pattern);
            port_.SetPenWidth(settings_.penSize);
            break;
        case PaintTool::TextBox:
        case PaintTool::RectangleMarquee:
        case PaintTool::OvalMarquee:
            port_.SetPenRGB(kPortBlack);
            port_.SetBackRGB(kPortWhite);
            port_.SetPenPattern(port_pattern::kHalfGrey);
            break;
        case PaintTool::Lasso:
            port_.SetFillRGB(kPortBlack);
            // The path's first point is added here, since StepLasso skips a point equal to the
            // last one.
            lasso_.AddPoint(start_.h, start_.v);
            break;
        default: break;
    }
}

// Widens a rectangle by the pen size on all sides, so that restoring it also covers what a thick
// pen paints around the edge.
RectShape PaintStroke::Grown(const RectShape& rect) const {
    RectShape grown = rect;
    grown.Inset(-settings_.penSize, -settings_.penSize);
    return grown;
}

void PaintStroke::RestoreBand() {
    if (band_.GetWidth() > 0 || band_.GetHeight() > 0) document_.RestoreArea(Grown(band_));
}

void PaintStroke::StepTo(PicturePoint point, const HeldKeys& keys) {
    // Taken before the step replaces band_, so that touched_ can cover both the old band and the
    // new one.
    const RectShape previous = Grown(band_);
    switch (tool_) {
        case PaintTool::Brush: point = StepBrush(point, keys, settings_.foreground); break;
        case PaintTool::Eraser: point = StepBrush(point, keys, settings_.background); break;
        case PaintTool::Line: StepLine(point, keys); break;
        case PaintTool::Rectangle:
        case PaintTool::FilledRectangle:
        case PaintTool::Oval:
        case PaintTool::FilledRoundRect:
        case PaintTool::TextBox:
        case PaintTool::RectangleMarquee:
        case PaintTool::OvalMarquee: StepRectangle(point, keys); break;
        case PaintTool::Eyedropper:
        case PaintTool::BackgroundEyedropper: Pick(last_); break;
        case PaintTool::Lasso: StepLasso(point); break;
        default: break;
    }
    touched_ = previous;
    UnionInto(touched_, band_);
    last_ = point;
}

// With shift, the first step whose two distances differ locks the stroke to the longer direction,
// and later steps keep the lock even without shift. From (10,10) to (14,11) it becomes horizontal
// and paints to (14,10). The constrained point is returned because StepTo stores it as last_, from
// which the next segment starts.
PicturePoint PaintStroke::StepBrush(PicturePoint point, const HeldKeys& keys, WindowsColor color) {
    const int32_t dx = std::abs(point.h - last_.h);
    const int32_t dy = std::abs(point.v - last_.v);
    if (axis_ == Axis::Free && keys.shift && dx != dy) {
        axis_ = dx < dy ? Axis::Vertical : Axis::Horizontal;
    }
    if (axis_ == Axis::Vertical) point.h = last_.h;
    if (axis_ == Axis::Horizontal) point.v = last_.v;
    port_.SetFillRGB(color);
    PaintBrushLine(port_, settings_.penSize, last_, point);
    band_ = Grown(SegmentBounds(last_, point));
    return point;
}

void PaintStroke::StepLine(PicturePoint point, const HeldKeys& keys) {
    RestoreBand();
    if (keys.shift) point = ConstrainedLineEnd(start_, point);
    // Only the right and bottom are limited, and only after the shift constraint has been applied.
    point.h = std::min(point.h, static_cast<int32_t>(document_.GetWidth()));
    point.v = std::min(point.v, static_cast<int32_t>(document_.GetHeight()));
    port_.SetFillRGB(settings_.foreground);
    // Alt draws the line one pixel thick whatever the pen size is.
    PaintBrushLine(port_, keys.alt ? 1 : settings_.penSize, start_, point);
    band_ = Grown(SegmentBounds(start_, point));
}

void PaintStroke::StepRectangle(PicturePoint point, const HeldKeys& keys) {
    // The old band must be restored while band_ still describes it; drawing first would let the
    // restore wipe out part of the new shape.
    RestoreBand();
    const RectShape rect = DraggedRectangle(start_, point, keys);
    switch (tool_) {
        case PaintTool::FilledRectangle:
            // Filled on its own, then framed: a pattern's dots take the fill colour and its gaps
            // the back colour, whether the port draws the pattern bit by bit or as a hatch.
            port_.FillRect(rect);
            port_.FrameRect(rect);
            break;
        case PaintTool::Oval:
        case PaintTool::OvalMarquee:
            port_.FrameOvalArea(rect.GetLeft(), rect.GetTop(), rect.GetWidth(), rect.GetHeight());
            break;
        case PaintTool::FilledRoundRect: DrawFilledRoundRect(port_, rect, settings_); break;
        default: port_.FrameRect(rect); break;
    }
    band_ = rect;
}

// Nothing is restored between steps, so the trail stays visible, and band_ covers just the latest
// segment until Finish.
void PaintStroke::StepLasso(PicturePoint point) {
    PaintBrushLine(port_, 1, last_, point);
    if (point != last_) lasso_.AddPoint(point.h, point.v);
    band_ = SegmentBounds(last_, point);
}

void PaintStroke::Pick(PicturePoint point) {
    const WindowsColor color = port_.GetPixel(point.h, point.v);
    // A point without a colour changes neither the settings nor an earlier pick.
    if (color == kNoColor) return;
    picked_ = color & 0xFFFFFF;
    if (tool_ == PaintTool::Eyedropper) {
        settings_.foreground = *picked_;
    } else {
        settings_.background = *picked_;
    }
}

// Puts the pen and patterns back to plain values for whatever draws on the port next. For a lasso,
// the band then grows from the last segment to the bounds of the whole closed path, which
// MakeSelectionFromBand needs for its size check.
void PaintStroke::Finish() {
    port_.SetPenRGB(kPortBlack);
    port_.SetPenPattern(kSolidPattern);
    port_.SetFillPattern(kSolidPattern);
    port_.SetPenWidth(1);
    if (tool_ != PaintTool::Lasso) return;
    lasso_.Close();
    band_ = RectShape(lasso_.GetLeft(), lasso_.GetTop(), lasso_.GetWidth(), lasso_.GetHeight());
}

// --- The bucket and the selections

bool FillAt(PictureEditDocument& document, PicturePoint point, WindowsColor background) {
    GdiPort* port = document.GetWorkPort();
    if (port == nullptr || point.h < 0 || point.v < 0 || point.h >= document.GetWidth() ||
        point.v >= document.GetHeight()) {
        return false;
    }
    // A frame of another colour just outside the picture keeps the fill inside it, where the
    // bitmap is wider than the picture.
    const WindowsColor clicked = port->GetPixel(point.h, point.v) & 0xFFFFFF;
    port->SetPenWidth(1);
    port->SetPenPattern(kSolidPattern);
    // Black unless the clicked pixel is black itself, so the frame always differs from the colour
    // being filled.
    port->SetPenRGB(clicked == kPortBlack ? kPortWhite : kPortBlack);
    // For a picture 100 wide the frame's sides fall on columns -1 and 100, just outside columns 0
    // to 99.
    port->FrameArea(-1, -1, document.GetWidth() + 2, document.GetHeight() + 2);
    port->FloodFill(point.h, point.v, background);
    port->SetPenRGB(kPortBlack);
    return true;
}

void MakeSelectionFromBand(PictureEditDocument& document, const PaintStroke& stroke) {
    const RectShape& band = stroke.Band();
    GdiPort* work = document.GetWorkPort();
    if (!MakesSelection(stroke.GetTool()) || band.GetWidth() <= 0 || band.GetHeight() <= 0 ||
        work == nullptr) {
        return;
    }
    // The band was drawn into the document's work port, so the revert has to come before a region
    // tool is built on that port.
    document.Revert();
    if (stroke.GetTool() == PaintTool::TextBox) {
        return document.SetSelection(std::make_unique<TextTool>(band));
    }
    const RectShape picture(0, 0, document.GetWidth(), document.GetHeight());
    RectShape kept = band;
    kept.Intersect(picture);
    // A band wholly outside the picture ends here with no new selection, although the revert has
    // already happened.
    if (kept.GetWidth() <= 0 || kept.GetHeight() <= 0) return;
    RegionShape region;
    switch (stroke.GetTool()) {
        case PaintTool::RectangleMarquee: region.CopyRectShape(kept); break;
        case PaintTool::OvalMarquee: {
            OvalShape oval;
            // The oval takes the full band and is cut afterwards, which keeps its curve; built
            // from `kept`, it would be squeezed into the visible part.
            oval.SetBounds(band.GetLeft(), band.GetTop(), band.GetWidth(), band.GetHeight());
            region.CopyOval(oval);
            region.IntersectRectShape(picture);
            break;
        }
        // Only the lasso gets here, as the other selecting tools are handled above.
        default:
            region.CopyPolygon(stroke.LassoPath());
            region.IntersectRectShape(picture);
            break;
    }
    // The region can be empty even though the bounds overlap, for example when just an empty
    // corner of an oval's band lies over the picture.
    if (region.IsEmpty()) return;
    document.SetSelection(std::make_unique<RegionTool>(*work, region));
}

}  // namespace kz
