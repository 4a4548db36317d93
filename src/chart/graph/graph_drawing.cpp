/*
 * Draws lines, frames, fills and text for graphs through the toolbox, and tests points against
 * lines. Pen sizes go through ChartPenSize, which also stores in the document the offsets that
 * ChartMoveTo and ChartLineTo add; a size set directly on the toolbox would leave those offsets
 * stale. A framed rectangle runs in a fixed order: set the pen, trace the sides, then end the
 * picture lines. The hit-test and picture flags are only read here, so the caller has to set them
 * before drawing.
 */
#include "chart/graph/graph_drawing.h"

#include <algorithm>
#include <cstdlib>

#include "chart/draw/pen.h"
#include "platform/graphics/color.h"
#include "platform/toolbox/drawing/coordinates.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/offscreen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/drawing/text.h"

namespace kz::chart {

namespace {

constexpr int kHitTolerance = 3;
constexpr int32_t kHalfPixelUnits = 256;
constexpr int16_t kFramePenLimit = 4096;

// The toolbox pen hangs right and down from its coordinate, so the start is shifted back. Width 3
// gives -1 and covers 9 to 11 around 10; width 4 gives -2 and covers 8 to 11. The shift floors
// negative values, where a division would truncate.
void SetPenOffsets(ChartDocument& document, int width, int height) {
    document.penOffsetH = static_cast<int16_t>((1 - width) >> 1);
    document.penOffsetV = static_cast<int16_t>((1 - height) >> 1);
}

// A picture records the width the next lines are drawn with.
void RecordLineWidth(ChartDocument& document, int32_t width) {
    if (document.graphDrawFlag == 0 || !document.recordingPicture) return;
    // The pen state is kept around the comment, so that whatever emitting it does to the pen
    // cannot reach the lines that follow.
    const PenState pen = toolbox::GetPenState();
    EmitLineWidthComment(document, width);
    toolbox::SetPenState(pen);
}

void FrameWithPen(ChartDocument& document, const Rect& rect, ChartPen pen) {
    // Leaves before the pen is set, so an invisible frame neither records a width nor disturbs the
    // current pen.
    if (pen.paint.paintKind == PaintKind::None) return;
    ChartSetPen(document, pen);
    ChartTraceRect(document, rect);
    EndPictureLines(document);
}

}  // namespace

int PenPixels(int32_t width) {
    // Rounding works on the magnitude, so both signs behave alike: 1791 gives 1, 1792 gives 2 and
    // -1792 gives -2. Widths below 768 give 0.
    const int pixels = (std::abs(width) + kHalfPixelUnits) / kWidthUnitsPerPixel;
    return width < 0 ? -pixels : pixels;
}

SavedChartPen ChartSavePen() {
    return {toolbox::GetPenState(), toolbox::GetForegroundColor()};
}

void ChartRestorePen(ChartDocument& document, const SavedChartPen& saved) {
    toolbox::SetPenState(saved.pen);
    toolbox::SetForegroundColor(saved.foreground);
    // The offsets are not part of the toolbox pen state, so they are worked out again from the
    // restored size.
    SetPenOffsets(document, saved.pen.size.h, saved.pen.size.v);
}

void ChartPenSize(ChartDocument& document, int width, int height) {
    toolbox::SetPenSize(width, height);
    SetPenOffsets(document, width, height);
}

void ChartMoveTo(const ChartDocument& document, int h, int v) {
    toolbox::MoveTo(h + document.penOffsetH, v + document.penOffsetV);
}

void ChartLineTo(const ChartDocument& document, int h, int v) {
    toolbox::LineTo(h + document.penOffsetH, v + document.penOffsetV);
}

void ChartTraceRect(const ChartDocument& document, const Rect& rect) {
    // Right and bottom lie just outside the rectangle: one from 0 to 10 is traced from 0 to 9. The
    // last line returns to the start to close the outline.
    const int right = rect.right - 1;
    const int bottom = rect.bottom - 1;
    ChartMoveTo(document, rect.left, rect.top);
    ChartLineTo(document, right, rect.top);
    ChartLineTo(document, right, bottom);
    ChartLineTo(document, rect.left, bottom);
    ChartLineTo(document, rect.left, rect.top);
}

kz::Pattern PaintPattern(const ChartPaint& paint) {
    if (paint.paintKind == PaintKind::Pattern) return kz::Pattern{paint.pattern};
    return SolidPattern(paint.Shade());
}

int ChartSetPen(ChartDocument& document, const ChartPen& pen) {
    // Records the pen's own width, before any widening for a hit test.
    RecordLineWidth(document, pen.penWidth);
    if (document.hitDrawing) {
        toolbox::SetPenPattern(kBlackPattern);
        toolbox::SetForegroundColor(kBlackColor);
    } else {
        toolbox::SetPenPattern(PaintPattern(pen.paint));
        SetChartForeColour(pen.paint.colour);
    }
    int32_t width = pen.penWidth;
    if (document.wideHitLines && width < kWideHitWidth) width = kWideHitWidth;
    // Even a width that rounds to 0 draws one pixel.
    const int pixels = std::max(1, PenPixels(width));
    ChartPenSize(document, pixels, pixels);
    return pixels;
}

// On false the pattern is left unset, so callers must not fill with it. On true the pen carries
// the pattern as well, for shapes painted with the pen.
bool ChartSetFillPattern(ChartDocument& document, const ChartPaint& paint, kz::Pattern& pattern) {
    if (paint.paintKind == PaintKind::None) return false;
    ChartPenSize(document, 1, 1);
    if (document.hitDrawing) {
        pattern = kBlackPattern;
        toolbox::SetForegroundColor(kBlackColor);
    } else {
        pattern = PaintPattern(paint);
        SetChartForeColour(paint.colour);
    }
    toolbox::SetPenPattern(pattern);
    return true;
}

void ChartFillRect(ChartDocument& document, const Rect& rect, const ChartPaint& paint) {
    kz::Pattern pattern;
    if (ChartSetFillPattern(document, paint, pattern)) toolbox::FillRect(rect, pattern);
}

void ChartFrameRect(ChartDocument& document, const Rect& rect, const ChartPen& pen) {
    FrameWithPen(document, rect, pen);
}

void ChartFrameRectMax(ChartDocument& document, const Rect& rect, const ChartPen& pen) {
    ChartPen limited = pen;
    limited.penWidth = std::min(pen.penWidth, kFramePenLimit);
    FrameWithPen(document, rect, limited);
}

void EndPictureLines(ChartDocument& document) {
    if (document.graphDrawFlag == 0) return;
    // Puts the recorded width back to one pixel, so later thin lines in the picture do not inherit
    // the thick one. Outside picture drawing the pen stays as it was.
    RecordLineWidth(document, kWidthUnitsPerPixel);
    ChartPenSize(document, 1, 1);
}

void ChartSetTextStyle(const TextAttr& style) {
    toolbox::SetTextFont(style.font);
    toolbox::SetTextSize(style.size);
    toolbox::SetTextFace(static_cast<TextFace>(style.style));
    SetChartForeColour(style.colour);
}

void ClipToRect(const Rect& rect, const Region& saved) {
    // Starts from the saved region and not the current clip, so repeated calls with the same
    // region do not narrow each other.
    toolbox::SetClip(Region(rect) & saved);
}

ScopedClip::ScopedClip() : saved_(toolbox::GetClip()) {}

ScopedClip::~ScopedClip() {
    toolbox::SetClip(saved_);
}

bool HitSegment(Point point, Point a, Point b) {
    const int h = point.h;
    const int v = point.v;
    if ((h < a.h - kHitTolerance && h < b.h - kHitTolerance) ||
        (h > a.h + kHitTolerance && h > b.h + kHitTolerance) ||
        (v < a.v - kHitTolerance && v < b.v - kHitTolerance) ||
        (v > a.v + kHitTolerance && v > b.v + kHitTolerance)) {
        return false;
    }
    // The test above already settles level and upright segments, and leaving here keeps the
    // division below from a zero divisor.
    if (a.h == b.h || a.v == b.v) return true;
    // The line's height at the point's h: from (0, 0) to h 100, v 50, a point at h 40 meets the
    // line at v 20, so v from 17 to 23 hits.
    const int onLine = a.v + (b.v - a.v) * (h - a.h) / (b.h - a.h);
    return v >= onLine - kHitTolerance && v <= onLine + kHitTolerance;
}

int DrawStackedText(int top, Fixed1616 centreH, int ascent, int lineHeight, std::string_view text) {
    int baseline = top + ascent;
    int lines = 0;
    for (const char character : text) {
        const int width = toolbox::CharacterWidth(character);
        // Half the width is taken in 16.16 and 0x8000 rounds to the nearest pixel: centre 100 and
        // width 7 give 96.5, which becomes 97.
        const int left = (centreH - (width << 16) / 2 + 0x8000) >> 16;
        toolbox::MoveTo(left, baseline);
        toolbox::DrawText(std::string_view(&character, 1));
        baseline += lineHeight;
        ++lines;
    }
    return lines * lineHeight;
}

int DrawTurnedText(ChartDocument&, TurnDirection direction, int centreH, int centreV, int ascent,
                   int width, int height, std::string_view text) {
    // The text is drawn flat into a bitmap of its own, then each set pixel is put turned.
    const int flatWidth = width + 2;
    std::unique_ptr<GraphicsWorld> flat(toolbox::NewGraphicsWorld(1, {0, 0, height, flatWidth}));
    if (flat == nullptr) return 0;
    Port* const port = toolbox::GetPort();
    const TextState textState = port->text;
    const RGBColor foreground = toolbox::GetForegroundColor();
    toolbox::SetPort(flat.get());
    // The bitmap's port takes over the caller's text settings, so the letters match the width and
    // height passed in.
    flat->text = textState;
    toolbox::MoveTo(1, ascent);
    toolbox::DrawText(text);
    toolbox::SetPort(port);
    toolbox::SetForegroundColor(foreground);
    const ScopedPen pen;
    toolbox::ResetPen();
    const int left = centreH - height / 2;
    const int top = centreV - flatWidth / 2;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < flatWidth; ++column) {
            if (flat->surface.ColorAt({row, column}) == kWhitePixel) continue;
            // Upward text puts its first column at the bottom, downward text its top row at the
            // right. With flatWidth 12 and height 10, the pixel at row 2, column 0 goes to v 11, h
            // 2 upward and to v 0, h 7 downward.
            const int v = direction == TurnDirection::Upward ? flatWidth - 1 - column : column;
            const int h = direction == TurnDirection::Upward ? row : height - 1 - row;
            toolbox::PaintRect({top + v, left + h, top + v + 1, left + h + 1});
        }
    }
    return flatWidth;
}

}  // namespace kz::chart
