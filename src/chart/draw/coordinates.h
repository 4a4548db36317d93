// Conversions between document units (1024 to a pixel at 100 %, vertical axis up, 32 bits) and
// window pixels (16 bits, vertical axis down) under the document's view: its origin in units, the
// pixel that origin falls on, and its zoom. None of these calls draws or yields.
//
// Rounding: at a zoom of exactly 1.0 a distance is shifted, and three quarters of a pixel or more
// count as a whole one; at any other zoom half a pixel or more does. Methods and stored documents
// see the results, so the rounding is part of the contract.
#pragma once

#include "chart/document/chart_document.h"

namespace kz::chart {

// Distances.
int LengthToPixels(const ChartDocument& document, DocumentUnit length);
DocumentUnit PixelsToLength(const ChartDocument& document, int pixels);
// For values beyond 16 bits: computed in floating point and truncated.
int32_t LengthToPixelsWide(const ChartDocument& document, DocumentUnit length);
DocumentUnit PixelsToLengthWide(const ChartDocument& document, int32_t pixels);

// Positions, without the drawing transform.
int UnitsToPixelH(const ChartDocument& document, DocumentUnit x);
int UnitsToPixelV(const ChartDocument& document, DocumentUnit y);
DocumentUnit PixelToUnitsH(const ChartDocument& document, int h);
DocumentUnit PixelToUnitsV(const ChartDocument& document, int v);
// Through the drawing transform unless it is the identity.
Point PointToPixel(const ChartDocument& document, DocumentPoint point);
Rect RectToPixels(const ChartDocument& document, const DocumentRect& rect);
DocumentRect PixelsToRect(const ChartDocument& document, const Rect& rect);
// The same as if the zoom were 1.0.
Rect RectToPixelsAt100(ChartDocument& document, const DocumentRect& rect);
DocumentRect PixelsToRectAt100(ChartDocument& document, const Rect& rect);

// 16.16 pixels, for drawing that keeps the fraction.
Fixed1616 UnitsToFixedPixelH(const ChartDocument& document, DocumentUnit x);
Fixed1616 UnitsToFixedPixelV(const ChartDocument& document, DocumentUnit y);
DocumentUnit FixedPixelToUnitsH(const ChartDocument& document, Fixed1616 h);
DocumentUnit FixedPixelToUnitsV(const ChartDocument& document, Fixed1616 v);

// The zoom and the scales that follow it (zoom x 64).
void SetZoomValue(ChartDocument& document, Fixed1616 zoom);
void MultiplyZoom(ChartDocument& document, Fixed1616 ratio);

DocumentPoint GetViewOrigin(const ChartDocument& document);
void SetViewOrigin(ChartDocument& document, DocumentPoint origin);
Point GetOriginPixel(const ChartDocument& document);
void SetOriginPixel(ChartDocument& document, Point pixel);

// Sets the zoom to 1.0 while it lives and puts the old one back.
class [[nodiscard]] ScopedZoomAt100 {
public:
    explicit ScopedZoomAt100(ChartDocument& document);
    ~ScopedZoomAt100();
    ScopedZoomAt100(const ScopedZoomAt100&) = delete;
    ScopedZoomAt100& operator=(const ScopedZoomAt100&) = delete;

private:
    ChartDocument& document_;
    Fixed1616 zoom_, scaleH_, scaleV_;
};

}  // namespace kz::chart
