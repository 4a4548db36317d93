/*
 * Turns a drawing request into a region, cuts it to the canvas's clip, writes the pixels and then
 * reports the changed area to the surface. Figures, lines and flat colours all end in the pattern
 * form of Fill, which writes one colour straight into true-colour pixels and leaves the rest to a
 * row painter. Text and bits go through a canvas narrowed to the state's clip, because the
 * functions that draw them know only the canvas's own. The direct writes check no bounds, so they
 * rely on the clip staying inside the surface.
 */
#include "platform/graphics/canvas.h"

#include <cwchar>

#include "platform/graphics/pixel_depths.h"
#include "platform/graphics/row_painter.h"

namespace kz {
namespace {

// A region of more rectangles than this is reported by its bounds.
constexpr size_t kMaxChangesAtOnce = 16;

Ink InkOf(const DrawingState& state, TransferMode mode) {
    return {mode, state.foreColor.Packed(), state.backColor.Packed()};
}

// The one colour that the pattern gives every pixel, if there is one.
std::optional<Color> SolidColor(const Pattern& pattern, const Ink& ink) {
    const Blend blend(ink.mode);
    if (pattern != kBlackPattern && pattern != kWhitePattern) return std::nullopt;
    // An inverting mode swaps the two inks, so a black pattern then counts as background. In an Or
    // mode the clear bits leave pixels as they are, which is no single colour, so the caller must
    // take the slower path.
    const bool isInk = (pattern == kBlackPattern) != blend.invertsSource;
    if (blend.kind == Blend::Kind::Copy) return isInk ? ink.fore : ink.back;
    if (blend.kind == Blend::Kind::Or && isInk) return ink.fore;
    return std::nullopt;
}

// The C library's fill is vectorised, which a plain loop of unknown length is not.
void FillPixels(Color* pixels, Color color, int count) {
    // Stops the build where wchar_t is two bytes wide, since wmemset would then fill half of each
    // pixel.
    static_assert(sizeof(wchar_t) == sizeof(Color));
    std::wmemset(reinterpret_cast<wchar_t*>(pixels), static_cast<wchar_t>(color), count);
}

void FillRect(const Surface& surface, const Rect& rect, Color color) {
    for (int v = rect.top; v < rect.bottom; ++v) {
        FillPixels(DirectPixels(surface, v, rect.left), color, rect.Width());
    }
}

void PatternRect(RowPainter& painter, const Rect& rect, const Pattern& pattern,
                 std::vector<Color>& row) {
    row.resize(rect.Width());
    for (int first = rect.top; first < std::min(rect.top + 8, int{rect.bottom}); ++first) {
        // Masking with 7 keeps the pattern fixed to coordinate 0 wherever the rectangle starts,
        // and works for negative lines too: -1 picks row 7.
        const unsigned bits = pattern.rows[first & 7];
        int h = rect.left;
        for (Color& color : row) color = bits & (0x80 >> (h++ & 7)) ? kBlackPixel : kWhitePixel;
        for (int v = first; v < rect.bottom; v += 8) painter.Paint(v, rect.left, row);
    }
}

}  // namespace

// An unusable surface gets an empty clip, so the drawing calls find nothing to draw and need no
// check of their own.
Canvas::Canvas(const Surface& surface, const Region& clip)
    : surface_(surface), clip_(surface.IsUsable() ? clip & surface.bounds : Region()) {}

Canvas Canvas::Within(const Region& clip) const {
    Canvas narrowed(surface_, clip_ & clip);
    // The constructor resets this to its default, so without the copy DrawBits would forget a
    // request to average.
    narrowed.shrinking_ = shrinking_;
    return narrowed;
}

void Canvas::NoteChange(const Region& area) const {
    if (!surface_.changes) return;
    // Changes are reported from the surface's top left corner, not in its own coordinates: with
    // bounds.left at -10, a rectangle at 0 is reported at 10.
    const bool isIntricate = area.Rects().size() > kMaxChangesAtOnce;
    for (const Rect& rect : isIntricate ? std::span(&area.Bounds(), 1) : area.Rects()) {
        surface_.changes->Add(rect.Moved(-surface_.bounds.left, -surface_.bounds.top));
    }
}

void Canvas::Fill(const Region& area, Color color) {
    Fill(area, kBlackPattern, {.fore = color});
}

void Canvas::Fill(const Region& area, const Pattern& pattern, const Ink& ink) {
    const Region drawn = area & clip_;
    if (drawn.IsEmpty() || ink.mode == TransferMode::Invisible) return;
    // The solid colour test and the row painter must both see the converted mode, or a transparent
    // fill would differ between them.
    const Ink patternInk = ink.ForBits();
    if (const auto color = SolidColor(pattern, patternInk);
        color && surface_.depth == kTrueColourDepth) {
        for (const Rect& rect : drawn.Rects()) FillRect(surface_, rect, *color);
    } else {
        RowPainter painter(surface_, patternInk);
        std::vector<Color> row;
        for (const Rect& rect : drawn.Rects()) PatternRect(painter, rect, pattern, row);
    }
    NoteChange(drawn);
}

void Canvas::DrawFigure(const DrawingState& state, DrawingVerb verb, const Figure& figure) {
    // Just the bounds of the two clips limit the figure's shape. Their exact outlines are applied
    // afterwards, the state's clip here and the canvas's own in Fill.
    const Rect limit = clip_.Bounds().Intersection(state.clip.Bounds());
    const Region area =
        state.clip & (verb == DrawingVerb::Frame ? FigureOutline(figure, state.pen.size, limit)
                                                 : FigureInterior(figure, limit));
    switch (verb) {
        case DrawingVerb::Frame:
        case DrawingVerb::Paint: return Fill(area, state.pen.pattern, InkOf(state, state.pen.mode));
        case DrawingVerb::Erase:
            return Fill(area, state.backPattern, InkOf(state, TransferMode::PatternCopy));
        case DrawingVerb::Invert: return Fill(area, kBlackPattern, {TransferMode::PatternXor});
        case DrawingVerb::Fill:
            // A fill obeys no pen mode but this one, which hides a shape meant only for printers.
            if (state.pen.mode == TransferMode::Invisible) return;
            return Fill(area, state.fillPattern, InkOf(state, TransferMode::PatternCopy));
    }
}

void Canvas::DrawLine(const DrawingState& state, Point to) {
    const Region line = LinePixels(state.pen.location, to, state.pen.size, clip_.Bounds());
    Fill(line & state.clip, state.pen.pattern, InkOf(state, state.pen.mode));
}

void Canvas::DrawText(const DrawingState& state, std::string_view text) {
    Canvas canvas = Within(state.clip);
    // Returns before the font is looked up when nothing could show.
    if (canvas.clip_.IsEmpty()) return;
    canvas.DrawCharacters(*Font::Get(state.text), CharactersOf(text), state.pen.location,
                          InkOf(state, state.text.mode), state.text.SpaceExtraPixels());
}

void Canvas::DrawBits(const DrawingState& state, const BitsTransfer& transfer) {
    Within(state.clip).Copy(transfer, state.foreColor.Packed(), state.backColor.Packed());
}

}  // namespace kz
