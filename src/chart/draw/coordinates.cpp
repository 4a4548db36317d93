/*
 * Converts between document units and window pixels from three parts of the document's settings:
 * the scroll position in units, the pixel it falls on, and the zoom with its two scales. The
 * position calls convert the distance from one origin through PixelsAt or UnitsAt and add the
 * other origin; the vertical ones reverse the sign because the two axes point opposite ways. A
 * zoom of exactly 1.0 takes a shift path and any other goes through the 16.16 scales, so zoom and
 * scales have to change together, as they do in SetZoomValue.
 */
#include "chart/draw/coordinates.h"

#include <cmath>
#include <cstdlib>

#include "chart/draw/transform.h"
#include "platform/toolbox/numerics.h"

namespace kz::chart {

namespace {

// Three quarters of a pixel round up at 100 %: the rounding the stored layouts were made with.
constexpr int32_t kRoundingAt100 = 256;
constexpr int kUnitShift = 10;
constexpr int32_t kHalfPixelFixed = 0x8000;
// One unit at 100 % is 64 parts of a 16.16 pixel, since 1024 x 64 = 65536. The same shift
// therefore turns a zoom into its scale and a full-size distance into fixed pixels.
constexpr int kZoomScaleShift = 6;
constexpr int32_t kLargestExactPixels = 32767;

bool AtFullSize(const ChartDocument& document) {
    return document.settings.zoom == kFixedOne;
}

int32_t Sign(int32_t value) {
    return value < 0 ? -1 : 1;
}

// The magnitude is rounded and the sign put back afterwards, so distances on either side of the
// origin round alike: at 100 % 768 gives 1, -768 gives -1 and 767 gives 0. Shifting a negative
// value directly would round it downwards.
int PixelsAt(Fixed1616 scale, bool fullSize, DocumentUnit length) {
    if (fullSize) return Sign(length) * ((std::abs(length) + kRoundingAt100) >> kUnitShift);
    const Fixed1616 pixels = toolbox::MultiplyFixed(length, scale);
    return Sign(pixels) * ((std::abs(pixels) + kHalfPixelFixed) >> 16);
}

DocumentUnit UnitsAt(Fixed1616 scale, bool fullSize, int pixels) {
    if (fullSize) return Sign(pixels) * (std::abs(pixels) << kUnitShift);
    // Shifting more than 32767 pixels left by 16 would leave the 32-bit range, so larger distances
    // are divided in floating point.
    if (std::abs(pixels) > kLargestExactPixels) {
        return static_cast<DocumentUnit>(pixels * 65536.0 / (scale / 65536.0));
    }
    return toolbox::DivideFixed(pixels << 16, scale);
}

}  // namespace

int LengthToPixels(const ChartDocument& document, DocumentUnit length) {
    return PixelsAt(document.settings.scaleH, AtFullSize(document), length);
}

DocumentUnit PixelsToLength(const ChartDocument& document, int pixels) {
    return UnitsAt(document.settings.scaleH, AtFullSize(document), pixels);
}

int32_t LengthToPixelsWide(const ChartDocument& document, DocumentUnit length) {
    // Dividing by 2^32 removes the 16 fraction bits of the scale and the 16 of the pixels. Nothing
    // is rounded up: 1000 units at 100 % give 0 here but 1 from LengthToPixels.
    return static_cast<int32_t>(static_cast<double>(length) * document.settings.scaleH /
                                4294967296.0);
}

DocumentUnit PixelsToLengthWide(const ChartDocument& document, int32_t pixels) {
    if (std::abs(pixels) <= kLargestExactPixels) return PixelsToLength(document, pixels);
    return static_cast<DocumentUnit>(pixels * 65536.0 / (document.settings.scaleH / 65536.0));
}

int UnitsToPixelH(const ChartDocument& document, DocumentUnit x) {
    const ChartSettings& view = document.settings;
    return PixelsAt(view.scaleH, AtFullSize(document), x - view.scrollH) + view.originPixelH;
}

int UnitsToPixelV(const ChartDocument& document, DocumentUnit y) {
    const ChartSettings& view = document.settings;
    // With scrollV 0 and originPixelV 10, y = -2048 at 100 % lies 2048 units below the view origin
    // and gives 2 + 10 = 12.
    return PixelsAt(view.scaleV, AtFullSize(document), view.scrollV - y) + view.originPixelV;
}

DocumentUnit PixelToUnitsH(const ChartDocument& document, int h) {
    const ChartSettings& view = document.settings;
    return view.scrollH + UnitsAt(view.scaleH, AtFullSize(document), h - view.originPixelH);
}

DocumentUnit PixelToUnitsV(const ChartDocument& document, int v) {
    const ChartSettings& view = document.settings;
    return view.scrollV - UnitsAt(view.scaleV, AtFullSize(document), v - view.originPixelV);
}

Point PointToPixel(const ChartDocument& document, DocumentPoint point) {
    // The transform works in document units, so it has to come before scroll and zoom.
    // RectToPixels leaves it out, which is why turned corners are converted one by one through
    // here.
    if (!document.settings.identityTransform) {
        point = TransformPoint(document.settings.transform, point);
    }
    return {UnitsToPixelV(document, point.v), UnitsToPixelH(document, point.h)};
}

Rect RectToPixels(const ChartDocument& document, const DocumentRect& rect) {
    return {UnitsToPixelV(document, rect.top), UnitsToPixelH(document, rect.left),
            UnitsToPixelV(document, rect.bottom), UnitsToPixelH(document, rect.right)};
}

DocumentRect PixelsToRect(const ChartDocument& document, const Rect& rect) {
    return {PixelToUnitsV(document, rect.top), PixelToUnitsH(document, rect.left),
            PixelToUnitsV(document, rect.bottom), PixelToUnitsH(document, rect.right)};
}

Rect RectToPixelsAt100(ChartDocument& document, const DocumentRect& rect) {
    // Scroll position and origin pixel stay as they are; the result is computed before the guard
    // puts the zoom back.
    ScopedZoomAt100 fullSize(document);
    return RectToPixels(document, rect);
}

DocumentRect PixelsToRectAt100(ChartDocument& document, const Rect& rect) {
    ScopedZoomAt100 fullSize(document);
    return PixelsToRect(document, rect);
}

Fixed1616 UnitsToFixedPixelH(const ChartDocument& document, DocumentUnit x) {
    const ChartSettings& view = document.settings;
    const DocumentUnit d = x - view.scrollH;
    const Fixed1616 pixels =
        AtFullSize(document) ? d << kZoomScaleShift : toolbox::MultiplyFixed(d, view.scaleH);
    return pixels + (view.originPixelH << 16);
}

Fixed1616 UnitsToFixedPixelV(const ChartDocument& document, DocumentUnit y) {
    const ChartSettings& view = document.settings;
    const DocumentUnit d = view.scrollV - y;
    const Fixed1616 pixels =
        AtFullSize(document) ? d << kZoomScaleShift : toolbox::MultiplyFixed(d, view.scaleV);
    return pixels + (view.originPixelV << 16);
}

DocumentUnit FixedPixelToUnitsH(const ChartDocument& document, Fixed1616 h) {
    const ChartSettings& view = document.settings;
    const Fixed1616 d = h - (view.originPixelH << 16);
    return view.scrollH +
           (AtFullSize(document) ? d >> kZoomScaleShift : toolbox::DivideFixed(d, view.scaleH));
}

DocumentUnit FixedPixelToUnitsV(const ChartDocument& document, Fixed1616 v) {
    const ChartSettings& view = document.settings;
    const Fixed1616 d = v - (view.originPixelV << 16);
    return view.scrollV -
           (AtFullSize(document) ? d >> kZoomScaleShift : toolbox::DivideFixed(d, view.scaleV));
}

void SetZoomValue(ChartDocument& document, Fixed1616 zoom) {
    document.settings.zoom = zoom;
    document.settings.scaleH = zoom << kZoomScaleShift;
    document.settings.scaleV = zoom << kZoomScaleShift;
}

void MultiplyZoom(ChartDocument& document, Fixed1616 ratio) {
    SetZoomValue(document, toolbox::MultiplyFixed(document.settings.zoom, ratio));
}

DocumentPoint GetViewOrigin(const ChartDocument& document) {
    return {document.settings.scrollV, document.settings.scrollH};
}

void SetViewOrigin(ChartDocument& document, DocumentPoint origin) {
    document.settings.scrollV = origin.v;
    document.settings.scrollH = origin.h;
}

Point GetOriginPixel(const ChartDocument& document) {
    return {document.settings.originPixelV, document.settings.originPixelH};
}

void SetOriginPixel(ChartDocument& document, Point pixel) {
    document.settings.originPixelV = pixel.v;
    document.settings.originPixelH = pixel.h;
}

ScopedZoomAt100::ScopedZoomAt100(ChartDocument& document)
    : document_(document),
      zoom_(document.settings.zoom),
      scaleH_(document.settings.scaleH),
      scaleV_(document.settings.scaleV) {
    // The initialisers have already copied the old values when this overwrites them.
    SetZoomValue(document, kFixedOne);
}

ScopedZoomAt100::~ScopedZoomAt100() {
    // The scales come back from their own copies instead of being worked out from the zoom, so the
    // view returns exactly as it was found.
    document_.settings.zoom = zoom_;
    document_.settings.scaleH = scaleH_;
    document_.settings.scaleV = scaleV_;
}

}  // namespace kz::chart
