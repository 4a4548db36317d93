/*
 * Draws a line of text one glyph at a time and returns how far the pen moves. The width is
 * measured first, because the background and the underline both span it and the caller gets it
 * even when nothing is visible. Copy modes paint the background band before the glyphs, which then
 * go on top in a mode that leaves the band showing around them. Glyph changes are reported once,
 * as one area.
 */
#include "platform/graphics/canvas.h"
#include "platform/graphics/row_painter.h"

namespace kz {
namespace {

// No glyph reaches further than this many ems from its pen position.
constexpr int kGlyphReach = 3;
constexpr int kEmsPerUnderlinePixel = 16;

int64_t AdvanceOf(Font& font, char32_t character, int spaceExtra) {
    return font.Advance(character) + (character == U' ' ? spaceExtra : 0);
}

// How the glyphs are drawn once a copy mode has painted their background.
Ink GlyphInk(const Ink& ink) {
    const Blend blend(ink.mode);
    if (blend.kind == Blend::Kind::Xor) return {TransferMode::SourceXor};
    // These modes show the letters in the background colour. For an inverted copy the band has
    // already been painted in the foreground colour, so the two are swapped.
    const bool inBackground = blend.kind == Blend::Kind::Clear ||
                              (blend.kind == Blend::Kind::Copy && blend.invertsSource);
    return {TransferMode::SourceOr, inBackground ? ink.back : ink.fore};
}

// Returns the bounds of the glyph.
Rect PaintGlyph(RowPainter& painter, const Region& clip, const Glyph& glyph, int64_t h, int v) {
    const int64_t left = h + glyph.left;
    const int top = v + glyph.top;
    const Rect bounds = ClampedRect(top, left, top + glyph.height, left + glyph.width);
    for (const Rect& rect : clip.Rects()) {
        const Rect part = rect.Intersection(bounds);
        for (int row = part.top; row < part.bottom; ++row) {
            // Counted from the glyph's true corner, not the clipped one. In a glyph 8 wide, the
            // third row with 3 columns clipped off starts at 2 * 8 + 3 = 19.
            const size_t start = (row - top) * glyph.width + (part.left - left);
            painter.PaintCoverage(row, part.left, {&glyph.coverage[start], size_t(part.Width())});
        }
    }
    return bounds;
}

}  // namespace

int Canvas::DrawCharacters(Font& font, std::u32string_view text, Point baseline, const Ink& ink,
                           int spaceExtra) {
    // Summed in 64 bits, so long text can run past the coordinate range; ClampedRect brings the
    // edges back.
    int64_t end = baseline.h;
    for (const char32_t character : text) end += AdvanceOf(font, character, spaceExtra);
    const int width = static_cast<int>(end - baseline.h);
    const auto band = [&](int top, int bottom) {
        return ClampedRect(baseline.v + top, baseline.h, baseline.v + bottom, end);
    };

    const Blend blend(ink.mode);
    const int reach = kGlyphReach * std::max(font.Spec().width, font.Spec().height);
    const Rect& visible = clip_.Bounds();
    if (blend.kind == Blend::Kind::None || clip_.IsEmpty() || baseline.v + reach < visible.top ||
        baseline.v - reach > visible.bottom) {
        return width;
    }
    if (blend.kind == Blend::Kind::Copy) {
        // The white pattern is all clear bits, so this paints the background colour, or the
        // foreground in an inverted copy.
        Fill(band(-font.Info().ascent, font.Info().descent), kWhitePattern, ink);
    }

    const bool canBlend = surface_.depth == 32 && blend.kind != Blend::Kind::Xor;
    const GlyphEdges edges = canBlend ? GlyphEdges::Smooth : GlyphEdges::Sharp;
    RowPainter painter(surface_, GlyphInk(ink));
    Rect inked;
    int64_t h = baseline.h;
    for (const char32_t character : text) {
        // Glyphs too far to either side are skipped without being fetched, but the pen still
        // advances past them.
        if (h + reach > visible.left && h - reach < visible.right) {
            const Glyph& glyph = font.GlyphFor(character, edges);
            inked = inked.Union(PaintGlyph(painter, clip_, glyph, h, baseline.v));
        }
        h += AdvanceOf(font, character, spaceExtra);
    }
    NoteChange(clip_ & inked);

    if (font.Spec().face & kUnderlineFace) {
        // A height of 12 gives 0, raised to 1 pixel; a height of 48 gives 3, drawn from 3 to 6
        // pixels below the baseline.
        const int thickness = std::max(1, font.Spec().height / kEmsPerUnderlinePixel);
        Fill(band(thickness, 2 * thickness), kBlackPattern, GlyphInk(ink));
    }
    return width;
}

}  // namespace kz
