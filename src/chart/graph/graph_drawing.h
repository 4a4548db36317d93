// The drawing calls of graphs, in pixels of the current port: the pen kept centred on its
// coordinates (`ChartDocument::penOffsetH` and `penOffsetV` are half of 1 - the pen size, rounded
// down), pens and paints from their records, text styles, clipping, the hit test of a line,
// letters stacked one below the other and text turned a quarter turn. While the document draws a
// graph into a picture (`ChartDocument::graphDrawFlag`), pens record their line width; while it
// draws for a hit test (`hitDrawing`) everything is solid black; `wideHitLines` makes every pen at
// least 3 points wide. None of these yields.
#pragma once

#include <string_view>

#include "chart/document/chart_document.h"
#include "chart/graph/graph_record.h"
#include "platform/graphics/region.h"
#include "platform/toolbox/drawing/pen.h"

namespace kz::chart {

// 1024 width units make a pixel.
constexpr int32_t kWidthUnitsPerPixel = 1024;
// Pens drawn for a hit test are at least this wide.
constexpr int16_t kWideHitWidth = 3072;

// (|width| + 256) div 1024 pixels with the width's sign.
int PenPixels(int32_t width);

struct SavedChartPen {
    PenState pen;
    RGBColor foreground;
};
SavedChartPen ChartSavePen();
void ChartRestorePen(ChartDocument& document, const SavedChartPen& saved);
// Restores the pen and foreground colour when it goes.
class ScopedChartPen {
public:
    explicit ScopedChartPen(ChartDocument& document)
        : document_(document), saved_(ChartSavePen()) {}
    ~ScopedChartPen() { ChartRestorePen(document_, saved_); }
    ScopedChartPen(const ScopedChartPen&) = delete;
    ScopedChartPen& operator=(const ScopedChartPen&) = delete;

private:
    ChartDocument& document_;
    SavedChartPen saved_;
};

void ChartPenSize(ChartDocument& document, int width, int height);
void ChartMoveTo(const ChartDocument& document, int h, int v);
void ChartLineTo(const ChartDocument& document, int h, int v);
// The four sides, each line centred on the rectangle's edge pixels.
void ChartTraceRect(const ChartDocument& document, const Rect& rect);

// The pen's pattern, colour and size; answers its width in pixels.
int ChartSetPen(ChartDocument& document, const ChartPen& pen);
// The paint's pattern and colour with a 1 x 1 pen; nothing (false) for paint kind 0.
bool ChartSetFillPattern(ChartDocument& document, const ChartPaint& paint, kz::Pattern& pattern);
// The pattern a paint fills with: all ones for a shade other than 0, else all zeros, or its bytes.
kz::Pattern PaintPattern(const ChartPaint& paint);
void ChartFillRect(ChartDocument& document, const Rect& rect, const ChartPaint& paint);
// Nothing for kind 0. The frame's lines lie on the rectangle's outer pixels.
void ChartFrameRect(ChartDocument& document, const Rect& rect, const ChartPen& pen);
// The same with the width kept to 4 pixels.
void ChartFrameRectMax(ChartDocument& document, const Rect& rect, const ChartPen& pen);
// After a thick line into a picture: the 1:1 width comment, and a 1 x 1 pen again.
void EndPictureLines(ChartDocument& document);

void ChartSetTextStyle(const TextAttr& style);

// The clip becomes the rectangle within `saved`; the caller keeps `saved` to put it back.
void ClipToRect(const Rect& rect, const Region& saved);
// Puts the clip back when it goes.
class ScopedClip {
public:
    ScopedClip();
    ~ScopedClip();
    ScopedClip(const ScopedClip&) = delete;
    ScopedClip& operator=(const ScopedClip&) = delete;
    const Region& Saved() const { return saved_; }

private:
    Region saved_;
};

// Within 3 pixels of the segment from a to b.
bool HitSegment(Point point, Point a, Point b);

// The characters one below the other, each centred on `centreH` (16.16), the first on the
// baseline top + ascent; answers the height used (lines x line height).
int DrawStackedText(int top, Fixed1616 centreH, int ascent, int lineHeight, std::string_view text);
enum class TurnDirection : uint8_t { Upward = 0, Downward = 1 };
// The text turned a quarter turn and centred on (centreH, centreV), drawn through an off-screen
// bitmap; `width` is the text's width and `height` its line height. Answers the height drawn.
int DrawTurnedText(ChartDocument& document, TurnDirection direction, int centreH, int centreV,
                   int ascent, int width, int height, std::string_view text);

}  // namespace kz::chart
