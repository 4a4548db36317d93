// Device contexts: the second holder of drawing state over the surfaces that ports draw on. A
// device context names pixels in device coordinates, whose (0, 0) is the first pixel of what it
// covers (a window's client area, a memory bitmap, a page being recorded), and carries its own
// clip. It draws through the same canvas, regions and fonts as the Toolbox ports, so the two can
// take turns on one window and leave the same pixels.
//
// "No clip" and "an empty clip" differ: without a clip region everything the context covers is
// drawn; an empty clip region hides everything. Saving and restoring a clip must keep the two
// apart.
//
// The objects that a context selects (pens, brushes, fonts, bitmaps, palettes) and the metafiles
// that a recording context produces are owned by whoever made them; a context only points at
// what is selected in it.
#pragma once

#include <optional>

#include "platform/graphics/drawing_objects.h"
#include "platform/graphics/region.h"
#include "platform/graphics/surface.h"

namespace kz {

struct GdiPen;
struct GdiBrush;
struct GdiFont;
struct GdiBitmap;
struct GdiPalette;
struct EnhancedMetafile;
class MetafileRecorder;

class DeviceContext {
public:
    DeviceContext() = default;
    // Over `surface`, whose bounds give its pixels their device coordinates.
    explicit DeviceContext(const Surface& surface) { Bind(surface); }
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    // Points the context at other pixels; the clip and the selected objects stay.
    void Bind(const Surface& surface);
    // In device coordinates.
    const Surface& GetSurface() const { return surface_; }
    bool HasPixels() const { return surface_.IsUsable(); }

    // What the owner lets the context reach, such as the visible part of a window; device
    // coordinates. The whole surface unless set.
    void SetLimit(const Region& limit) { limit_ = limit; }
    const std::optional<Region>& GetLimit() const { return limit_; }

    // Null when the context has no clip region.
    const std::optional<Region>& GetClip() const { return clip_; }
    void SelectClip(std::optional<Region> clip) { clip_ = std::move(clip); }
    // Narrows the clip; without one, the clip becomes `area` itself.
    void IntersectClip(const Region& area);
    // Takes `area` out of the clip; without one, out of everything the context covers.
    void ExcludeClip(const Region& area);

    // The pixels that drawing reaches now: the surface, the limit and the clip together.
    Region DrawableArea() const;

    // What is selected: each Select answers what it displaced. A new context holds the hollow pen
    // and the white brush, black text on an opaque white background, and copies its pen.
    const GdiPen* SelectPen(const GdiPen* pen);
    const GdiBrush* SelectBrush(const GdiBrush* brush);
    const GdiPen& GetPen() const { return *pen_; }
    const GdiBrush& GetBrush() const { return *brush_; }
    Color SetTextColor(Color color);
    Color GetTextColor() const { return textColor_; }
    Color SetBackColor(Color color);
    Color GetBackColor() const { return backColor_; }
    bool SetOpaqueBack(bool opaque);
    bool IsOpaqueBack() const { return opaqueBack_; }
    RasterOp SetRasterOp(RasterOp op);
    RasterOp GetRasterOp() const { return rasterOp_; }

    // How many of its pixels make an inch, which fonts given in points are sized by: the
    // screen's unless the owner says otherwise, as a printer's page does.
    static constexpr int kScreenDotsPerInch = 96;
    int GetDotsPerInch() const { return dotsPerInch_; }
    void SetDotsPerInch(int dots) { dotsPerInch_ = dots > 0 ? dots : kScreenDotsPerInch; }

    // While a recorder is set, everything drawn through the functions of drawing_objects.h is
    // recorded as well as drawn. The recorder belongs to the caller.
    void SetRecorder(MetafileRecorder* recorder) { recorder_ = recorder; }
    MetafileRecorder* GetRecorder() const { return recorder_; }

private:
    Surface surface_;
    std::optional<Region> limit_;
    std::optional<Region> clip_;
    const GdiPen* pen_ = &HollowPen();
    const GdiBrush* brush_ = &WhiteBrush();
    Color textColor_ = kBlackPixel;
    Color backColor_ = kWhitePixel;
    bool opaqueBack_ = true;
    RasterOp rasterOp_ = RasterOp::CopyPen;
    MetafileRecorder* recorder_ = nullptr;
    int dotsPerInch_ = kScreenDotsPerInch;
};

}  // namespace kz
