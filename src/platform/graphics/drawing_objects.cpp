/*
 * Draws through a device context: bit copies, brush fills, inversion and text. The drawing calls
 * first cut the request to the context's drawable area and pass it to the recorder, if one is set.
 * Copies and fills then combine colours pixel by pixel on true-colour surfaces, and use a canvas
 * with the nearest transfer mode at other depths. The direct loops must report their changes
 * themselves, while the canvas does so on its own.
 */
#include "platform/graphics/drawing_objects.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/device_context.h"
#include "platform/graphics/metafile_recorder.h"
#include "platform/graphics/pixel_depths.h"
#include "platform/graphics/row_painter.h"

namespace kz {

namespace {

Color Combine(RasterOp op, Color destination, Color pen) {
    switch (op) {
        case RasterOp::CopyPen: return pen;
        case RasterOp::MaskPen: return destination & pen;
        // A black pen inverts the destination and a white one leaves it alone. The mask clears the
        // top byte, which the complement would otherwise set.
        case RasterOp::NotXorPen: return ~(destination ^ pen) & kWhitePixel;
    }
    return pen;
}

TransferMode NearestMode(RasterOp op, bool opaque) {
    // Tested first, so this operation stays an exclusive or even when clear bits are to be left
    // alone.
    if (op == RasterOp::NotXorPen) return TransferMode::PatternXor;
    if (op == RasterOp::MaskPen || !opaque) return TransferMode::PatternOr;
    return TransferMode::PatternCopy;
}

// Takes the source first and the destination second, the reverse of the pen version above. Each
// complement is masked to 24 bits: NotCopy turns 0xFF0000 into 0x00FFFF, not 0xFF00FFFF.
Color Combine(SourceRop rop, Color source, Color destination) {
    switch (rop) {
        case SourceRop::Copy: return source;
        case SourceRop::Paint: return source | destination;
        case SourceRop::Invert: return source ^ destination;
        case SourceRop::Erase: return source & ~destination & kWhitePixel;
        case SourceRop::NotCopy: return ~source & kWhitePixel;
        case SourceRop::MergePaint: return (~source | destination) & kWhitePixel;
        case SourceRop::NotErase: return ~(source | destination) & kWhitePixel;
        case SourceRop::And: return source & destination;
    }
    return source;
}

}  // namespace

// Several operations share one mode, so surfaces of other depths show an approximation: Paint and
// And both become SourceOr.
TransferMode NearestTransferMode(SourceRop rop) {
    switch (rop) {
        case SourceRop::Paint:
        case SourceRop::And: return TransferMode::SourceOr;
        case SourceRop::Invert: return TransferMode::SourceXor;
        case SourceRop::NotCopy: return TransferMode::NotSourceCopy;
        case SourceRop::Erase:
        case SourceRop::NotErase: return TransferMode::SourceClear;
        case SourceRop::MergePaint: return TransferMode::NotSourceOr;
        default: return TransferMode::SourceCopy;
    }
}

void BlitWithRop(DeviceContext& destination, const Surface& source, const Rect& from,
                 const Rect& to, SourceRop rop, Color fore, Color back) {
    if (!destination.HasPixels() || !source.IsUsable() || from.IsEmpty() || to.IsEmpty()) return;
    const Region drawn = destination.DrawableArea() & to;
    if (drawn.IsEmpty()) return;
    // Recorded before anything is drawn, because the source may be the destination itself and the
    // drawing would change its pixels.
    if (MetafileRecorder* recorder = destination.GetRecorder()) {
        recorder->StretchBits(source, from, to, rop, fore, back, drawn);
    }
    const Surface& target = destination.GetSurface();
    if (target.depth != kTrueColourDepth) {
        // The drawn region becomes the canvas's clip, so the copy needs no mask.
        Canvas canvas(target, drawn);
        canvas.Copy(BitsTransfer{source, from, to, NearestTransferMode(rop), nullptr}, fore, back);
        return;
    }
    // The source is read whole first, so that a copy within one surface sees no pixel it wrote.
    const int width = from.Width();
    std::vector<Color> pixels(static_cast<size_t>(width) * from.Height());
    for (int v = 0; v < from.Height(); ++v) {
        for (int h = 0; h < width; ++h) {
            const Point point(from.top + v, from.left + h);
            Color color = source.ColorAt(point);
            // The pixels of a bitmap only choose between the two colours: black takes `fore` and
            // anything else `back`.
            if (source.IsBitMap()) color = color == kBlackPixel ? fore : back;
            // Points beyond the source count as background and are still combined with the
            // destination, whereas Canvas::Copy leaves such pixels undrawn.
            if (!source.bounds.Contains(point)) color = back;
            pixels[static_cast<size_t>(v) * width + h] = color & kWhitePixel;
        }
    }
    for (const Rect& rect : drawn.Rects()) {
        for (int v = rect.top; v < rect.bottom; ++v) {
            // Multiplied in 64 bits and rounded down. Stretching 4 rows to 10, destination row 7
            // reads source row 7 * 4 / 10 = 2. The drawn area lies inside `to`, so the index stays
            // within the pixels read.
            const auto row = static_cast<int>(int64_t{v - to.top} * from.Height() / to.Height());
            Color* pixel = DirectPixels(target, v, rect.left);
            for (int h = rect.left; h < rect.right; ++h, ++pixel) {
                const auto column = static_cast<int>(int64_t{h - to.left} * width / to.Width());
                *pixel = Combine(rop, pixels[static_cast<size_t>(row) * width + column],
                                 *pixel & kWhitePixel);
            }
        }
        if (target.changes != nullptr) {
            target.changes->Add(rect.Moved(-target.bounds.left, -target.bounds.top));
        }
    }
}

const GdiBrush& HollowBrush() {
    // Contexts keep a pointer to this brush, so it must last as long as the program and not be
    // built anew for each call.
    static const GdiBrush brush;
    return brush;
}

const GdiBrush& WhiteBrush() {
    static const GdiBrush brush{GdiBrush::Kind::Solid, kWhitePixel, kBlackPattern};
    return brush;
}

const GdiPen& HollowPen() {
    static const GdiPen pen;
    return pen;
}

void PaintWithBrush(DeviceContext& context, const Region& area, const GdiBrush& brush) {
    if (brush.kind == GdiBrush::Kind::Hollow || !context.HasPixels()) return;
    const Region drawn = area & context.DrawableArea();
    if (drawn.IsEmpty()) return;
    if (MetafileRecorder* recorder = context.GetRecorder()) {
        // The colours, background setting and raster operation go with the brush, since its look
        // depends on them as well.
        recorder->FillRegion(drawn, brush,
                             FillColors{context.GetTextColor(), context.GetBackColor(),
                                        context.IsOpaqueBack(), context.GetRasterOp()});
    }
    // A solid brush keeps these values: with all bits set, the background colour is never used.
    Pattern pattern = kBlackPattern;
    Color fore = brush.color;
    Color back = context.GetBackColor();
    // Where clear pattern bits leave the destination alone.
    bool leavesClearBits = false;
    // A pattern brush takes its colours from the context. A hatch keeps its own colour for the
    // lines and lets the destination show between them unless the background is opaque.
    switch (brush.kind) {
        case GdiBrush::Kind::Pattern:
            pattern = brush.pattern;
            fore = context.GetTextColor();
            break;
        case GdiBrush::Kind::Hatch:
            pattern = brush.pattern;
            leavesClearBits = !context.IsOpaqueBack();
            break;
        default: break;
    }
    const Surface& surface = context.GetSurface();
    if (surface.depth != kTrueColourDepth) {
        Canvas canvas(surface, drawn);
        const TransferMode mode = NearestMode(context.GetRasterOp(), !leavesClearBits);
        canvas.Fill(drawn, pattern, Ink{mode, fore, back});
        return;
    }
    for (const Rect& rect : drawn.Rects()) {
        for (int v = rect.top; v < rect.bottom; ++v) {
            // Patterns start at the context's (0, 0), not at the area's corner, so neighbouring
            // fills join without a seam.
            const uint8_t bits = pattern.rows[v & 7];
            Color* pixel = DirectPixels(surface, v, rect.left);
            for (int h = rect.left; h < rect.right; ++h, ++pixel) {
                const bool set = (bits & (0x80 >> (h & 7))) != 0;
                // The loop still advances both `h` and `pixel`, which must stay in step.
                if (!set && leavesClearBits) continue;
                *pixel = Combine(context.GetRasterOp(), *pixel & kWhitePixel, set ? fore : back);
            }
        }
    }
    if (surface.changes != nullptr) {
        for (const Rect& rect : drawn.Rects()) {
            surface.changes->Add(rect.Moved(-surface.bounds.left, -surface.bounds.top));
        }
    }
}

void InvertWithContext(DeviceContext& context, const Region& area) {
    if (!context.HasPixels()) return;
    const Region drawn = area & context.DrawableArea();
    if (drawn.IsEmpty()) return;
    if (MetafileRecorder* recorder = context.GetRecorder()) recorder->InvertRegion(drawn);
    Canvas canvas(context.GetSurface(), drawn);
    // Goes through the canvas at every depth, so the change is reported there.
    canvas.Fill(drawn, kBlackPattern, Ink{TransferMode::PatternXor});
}

int DrawTextWithContext(DeviceContext& context, Font& font, std::string_view face,
                        std::u32string_view text, Point baseline, const Region* clip) {
    // Without pixels or text the result is 0. An area that is merely hidden doesn't return here,
    // because the caller still needs the width.
    if (!context.HasPixels() || text.empty()) return 0;
    Region reach = context.DrawableArea();
    if (clip != nullptr) reach &= *clip;
    const bool opaque = context.IsOpaqueBack();
    if (MetafileRecorder* recorder = context.GetRecorder()) {
        std::vector<int> advances;
        advances.reserve(text.size());
        // Plain advances match what is drawn, as DrawCharacters is given no extra space for blanks
        // below.
        for (const char32_t character : text) advances.push_back(font.Advance(character));
        const FontSpec& spec = font.Spec();
        recorder->Text(MetafileFont{std::string(face), spec.height, spec.width, spec.face}, text,
                       advances, baseline, opaque, context.GetTextColor(), context.GetBackColor(),
                       reach);
    }
    Canvas canvas(context.GetSurface(), reach);
    // An opaque background needs a copy mode, which paints the band behind the text first.
    // SourceOr draws the letters alone.
    const TransferMode mode = opaque ? TransferMode::SourceCopy : TransferMode::SourceOr;
    return canvas.DrawCharacters(font, text, baseline,
                                 Ink{mode, context.GetTextColor(), context.GetBackColor()});
}

// For pixels that reached the surface without passing through the recorder. Call it after drawing,
// because it records what the surface holds at that moment.
void RecordDrawnPixels(DeviceContext& context, const Region& area) {
    MetafileRecorder* recorder = context.GetRecorder();
    if (recorder == nullptr || !context.HasPixels()) return;
    const Region drawn = area & context.DrawableArea();
    if (drawn.IsEmpty()) return;
    const Rect& bounds = drawn.Bounds();
    // The same rectangle serves as source and destination, so the pixels are recorded in place and
    // unscaled. Black and white let a bitmap's pixels keep their own colours.
    recorder->StretchBits(context.GetSurface(), bounds, bounds, SourceRop::Copy, kBlackPixel,
                          kWhitePixel, drawn);
}

}  // namespace kz
