/*
 * Turns drawing calls into a PDF held in memory, using cairo. BeginPage hands out a page that
 * takes the calls until the next BeginPage, EndPage or Finish. The page first draws each figure,
 * line, text or image into a shadow image through Canvas, then adds it to the PDF: as paths and
 * glyphs where PDF can express it, otherwise as pixels copied from the shadow. That order matters,
 * because the copied pixels must already show the new drawing over what was there. Cairo streams
 * its output into the document's byte vector, which Finish gives away once, and after that the
 * document takes no more pages.
 */
#include "platform/host/pdf_document.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <tuple>

#include "platform/graphics/canvas.h"
#include "platform/graphics/row_painter.h"
#include "platform/host/font_files.h"
#include "platform/toolbox/character_sets.h"

namespace kz::host {
namespace {

// Cairo measures PDF pages in points.
constexpr double kPointsPerInch = 72;
// Underlines are one pixel thick for every this many pixels of the em, as on the screen.
constexpr int kEmsPerUnderlinePixel = 16;
// No glyph reaches further than this many ems from its pen position.
constexpr int kGlyphReach = 3;

// Cairo calls this whenever it has output ready, even in the middle of a page. `closure` is the
// document's byte vector, which must stay at its address for as long as the surface can write.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto& bytes = *static_cast<ByteVector*>(closure);
    bytes.insert(bytes.end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// Dividing by 65535 rather than 65536 makes a full channel exactly 1.0.
double Channel(uint16_t value) {
    return value / 65535.0;
}

void SetColor(cairo_t* cairo, const RGBColor& color) {
    cairo_set_source_rgb(cairo, Channel(color.red), Channel(color.green), Channel(color.blue));
}

// Adds to the current path without painting. Under the even-odd rule, an overlap between two
// rectangles would come out empty, so this relies on the region's rectangles being disjoint.
void AddRegion(cairo_t* cairo, const Region& region) {
    for (const Rect& rect : region.Rects()) {
        cairo_rectangle(cairo, rect.left, rect.top, rect.Width(), rect.Height());
    }
}

// Adds a unit circle stretched to the bounds: for h 10 to 30 and v 0 to 10, the centre is (20, 5)
// and the scale 10 by 5. Points are transformed as they are added, so restoring the matrix leaves
// the path as it is. Empty bounds must return early, since a scale of zero puts the context into a
// lasting error state.
void AddOval(cairo_t* cairo, const Rect& bounds) {
    if (bounds.IsEmpty()) return;
    cairo_save(cairo);
    cairo_translate(cairo, (bounds.left + bounds.right) / 2.0, (bounds.top + bounds.bottom) / 2.0);
    cairo_scale(cairo, bounds.Width() / 2.0, bounds.Height() / 2.0);
    // Without this, cairo would join the arc to the end of an earlier shape in the same path.
    cairo_new_sub_path(cairo);
    cairo_arc(cairo, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_close_path(cairo);
    cairo_restore(cairo);
}

// `corner` holds the full width and height of the corner ovals, so the radii are half of it, and
// at most half of each side. A rectangle 100 wide and 20 high with corners of 30 by 30 gets radii
// of 15 and 10. Negative corners, which a thick frame can produce, become zero and give a plain
// rectangle.
void AddRoundRect(cairo_t* cairo, const Rect& bounds, Point corner) {
    if (bounds.IsEmpty()) return;
    const double rh = std::clamp(corner.h / 2.0, 0.0, bounds.Width() / 2.0);
    const double rv = std::clamp(corner.v / 2.0, 0.0, bounds.Height() / 2.0);
    if (rh <= 0 || rv <= 0)
        return cairo_rectangle(cairo, bounds.left, bounds.top, bounds.Width(), bounds.Height());
    // A quarter of an oval around (h, v). Cairo draws a line from the current point to the start
    // of an arc, so calling this clockwise from the top right also makes the four straight sides.
    const auto quarter = [&](double h, double v, double from) {
        cairo_save(cairo);
        cairo_translate(cairo, h, v);
        cairo_scale(cairo, rh, rv);
        cairo_arc(cairo, 0, 0, 1, from, from + std::numbers::pi / 2);
        cairo_restore(cairo);
    };
    cairo_new_sub_path(cairo);
    quarter(bounds.right - rh, bounds.top + rv, -std::numbers::pi / 2);
    quarter(bounds.right - rh, bounds.bottom - rv, 0);
    quarter(bounds.left + rh, bounds.bottom - rv, std::numbers::pi / 2);
    quarter(bounds.left + rh, bounds.top + rv, std::numbers::pi);
    cairo_close_path(cairo);
}

// The area that a pen of `size` covers along a line, hanging below and to the right of each
// point: the convex hull of the pen's rectangle at both ends.
std::vector<Point> PenHull(Point from, Point to, Point size) {
    // The corners are sorted by h, then v, and walked once in each direction; each walk yields one
    // side of the hull. A pen of 1 by 1 from (0, 0) to h 10, v 5 has eight corners, of which six
    // remain, as (h, v): (0, 0), (1, 0), (11, 5), (11, 6), (10, 6) and (0, 1).
    std::vector<Point> corners;
    for (const Point end : {from, to}) {
        corners.insert(corners.end(), {end,
                                       {end.v, end.h + size.h},
                                       {end.v + size.v, end.h},
                                       {end.v + size.v, end.h + size.h}});
    }
    std::ranges::sort(corners, {}, [](Point p) { return std::tuple(p.h, p.v); });
    // True when b does not lie strictly outside the line from a to c. Zero counts too, which drops
    // repeated points and points in the middle of an edge.
    const auto turnsLeft = [](Point a, Point b, Point c) {
        return (b.h - a.h) * (c.v - a.v) - (b.v - a.v) * (c.h - a.h) <= 0;
    };
    // A turn is judged on the hull's last two points and the next corner.
    constexpr size_t kTurnPoints = 2;
    std::vector<Point> hull;
    for (int pass = 0; pass < 2; ++pass) {
        // The second walk must not remove points that the first has settled, so it looks back no
        // further than this.
        const size_t start = hull.size();
        for (const Point p : corners) {
            while (hull.size() >= start + kTurnPoints &&
                   turnsLeft(hull[hull.size() - kTurnPoints], hull.back(), p)) {
                hull.pop_back();
            }
            hull.push_back(p);
        }
        // The last point of one walk is the first of the other and would otherwise appear twice.
        hull.pop_back();
        std::ranges::reverse(corners);
    }
    return hull;
}

// How an area comes out on paper: first `under` all over it, then `over` where the pattern's bits
// are set. Drawing that PDF cannot express is taken from the raster instead.
struct Ink {
    // Nothing leaves the page as it is, Vector paints the two colours below, and Raster copies
    // pixels from the shadow.
    enum class Kind : uint8_t { Nothing, Vector, Raster };
    Kind kind = Kind::Nothing;
    Pattern bits = kBlackPattern;
    std::optional<RGBColor> under;
    std::optional<RGBColor> over;
};

// Inverting modes flip the pattern first, so what follows deals only with the bits as they will
// appear. A white pattern in an inverting copy mode, for example, becomes black: no `under`, and
// `over` in the foreground colour. A colour that would not show at all is left out.
Ink InkOf(const DrawingState& state, TransferMode mode, const Pattern& pattern) {
    if (mode == TransferMode::Invisible) return {};
    const Blend blend(mode);
    Pattern bits = pattern;
    if (blend.invertsSource) {
        for (uint8_t& row : bits.rows) row = static_cast<uint8_t>(~row);
    }
    const bool anySet = bits != kWhitePattern;
    switch (blend.kind) {
        case Blend::Kind::None: return {};
        // The result depends on the colours already there, which only the shadow knows.
        case Blend::Kind::Xor: return {Ink::Kind::Raster};
        case Blend::Kind::Copy:
            return {Ink::Kind::Vector, bits,
                    bits == kBlackPattern ? std::nullopt : std::optional(state.backColor),
                    anySet ? std::optional(state.foreColor) : std::nullopt};
        // Paints the background colour where bits are set and leaves the rest of the area
        // untouched.
        case Blend::Kind::Clear:
            return {Ink::Kind::Vector, bits, std::nullopt,
                    anySet ? std::optional(state.backColor) : std::nullopt};
        case Blend::Kind::Or:
        case Blend::Kind::Transparent:
            return {Ink::Kind::Vector, bits, std::nullopt,
                    anySet ? std::optional(state.foreColor) : std::nullopt};
    }
    return {};
}

// Frame and Paint follow the pen's mode and pattern. Erase and Fill copy a pattern of their own,
// but an invisible pen stops Fill and not Erase.
Ink InkOf(const DrawingState& state, DrawingVerb verb) {
    switch (verb) {
        case DrawingVerb::Frame:
        case DrawingVerb::Paint: return InkOf(state, state.pen.mode, state.pen.pattern);
        case DrawingVerb::Erase: return InkOf(state, TransferMode::PatternCopy, state.backPattern);
        case DrawingVerb::Invert: return {Ink::Kind::Raster};
        case DrawingVerb::Fill:
            if (state.pen.mode == TransferMode::Invisible) return {};
            return InkOf(state, TransferMode::PatternCopy, state.fillPattern);
    }
    return {};
}

// An 8 x 8 tile with the colour where the bits are set and nothing elsewhere, repeated from the
// origin of the page's units.
cairo_pattern_t* PatternSource(const Pattern& bits, const RGBColor& color) {
    // The caller owns the returned pattern. Because it repeats from a fixed origin and not from
    // the figure, neighbouring figures filled with the same pattern join without a seam.
    cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    const int stride = cairo_image_surface_get_stride(tile);
    uint8_t* pixels = cairo_image_surface_get_data(tile);
    const uint32_t opaque = 0xFF000000 | color.Packed();
    for (int v = 0; v < 8; ++v) {
        auto* row = reinterpret_cast<uint32_t*>(pixels + v * stride);
        // The highest bit is the leftmost pixel: 0xAA sets pixels 0, 2, 4 and 6. A zero word is
        // fully transparent, so what lies beneath shows through.
        for (int h = 0; h < 8; ++h) row[h] = bits.rows[v] & (0x80 >> h) ? opaque : 0;
    }
    // Cairo has to be told that the pixels were written behind its back.
    cairo_surface_mark_dirty(tile);
    cairo_pattern_t* source = cairo_pattern_create_for_surface(tile);
    // The pattern holds its own reference, so the tile lives on until the pattern goes.
    cairo_surface_destroy(tile);
    cairo_pattern_set_extend(source, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(source, CAIRO_FILTER_NEAREST);
    return source;
}

}  // namespace

// Owns the cairo surface of the whole document; pages only draw on it.
struct PdfDocument::Surface {
    cairo_surface_t* pdf = nullptr;
    ~Surface() { cairo_surface_destroy(pdf); }
};

// One page, from construction to destruction. Its coordinates are the caller's pixels, which the
// matrix turns into points, so the drawing code below can use pixel units throughout.
class PdfDocument::Page final : public DrawingTarget {
public:
    Page(cairo_surface_t* pdf, const PaperGeometry& geometry, Image shadow)
        : cairo_(cairo_create(pdf)), paper_(geometry.paper), shadow_(std::move(shadow)) {
        // The translation comes second and is therefore in pixels: it brings the paper's top left
        // corner to the page's origin. At 144 pixels per inch with paper.left at -36, h = 0 lies
        // 36 pixels in, which is 18 points.
        cairo_scale(cairo_, kPointsPerInch / geometry.resolution.h,
                    kPointsPerInch / geometry.resolution.v);
        cairo_translate(cairo_, -paper_.left, -paper_.top);
        // Frames depend on this rule: the inner shape in the same path becomes a hole.
        cairo_set_fill_rule(cairo_, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_font_options_t* options = cairo_font_options_create();
        // Hinting fits outlines to a pixel grid, which a page of vectors does not have.
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_set_font_options(cairo_, options);
        cairo_font_options_destroy(options);
    }
    // Showing the page completes it in the PDF, so a page must be destroyed while the document's
    // surface still exists and before the next one begins.
    ~Page() override {
        cairo_show_page(cairo_);
        cairo_destroy(cairo_);
        for (const auto& [key, face] : faces_) cairo_font_face_destroy(face);
    }
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    void DrawFigure(const DrawingState& state, DrawingVerb verb, const Figure& figure) override;
    void DrawLine(const DrawingState& state, Point to) override;
    void DrawText(const DrawingState& state, std::string_view text) override;
    void DrawBits(const DrawingState& state, const BitsTransfer& transfer) override;
    void AddComment(int16_t, ByteSpan) override {}

private:
    // Runs `draw` with the page clipped to `clip`, unless nothing of the page is left.
    template <typename Drawing>
    void Clipped(const Region& clip, Drawing draw);
    // Fills what `addPath` adds, with the even-odd rule.
    template <typename PathMaker>
    void FillPath(const Ink& ink, PathMaker addPath);
    // Places the raster's pixels in the area.
    void PlaceRaster(const Region& area);
    // Needs one advance for each character; the loop indexes both by the same number.
    void ShowGlyphs(const Font& font, std::u32string_view characters, Point baseline,
                    std::span<const int> advances, const RGBColor& color);
    cairo_font_face_t* FaceFor(const FontSpec& spec);

    cairo_t* cairo_;
    Rect paper_;
    Image shadow_;  // what the page shows so far, for the drawing that needs the pixels beneath
    // Holds one reference to each face until the page ends. Size is not part of the key, so one
    // face serves a font at several sizes.
    std::map<std::tuple<std::string, int, bool, bool>, cairo_font_face_t*> faces_;
};

// Saving and restoring confines the clip, and whatever colour or font `draw` sets, to this call.
// `draw` does not run when the clip misses the paper.
template <typename Drawing>
void PdfDocument::Page::Clipped(const Region& clip, Drawing draw) {
    const Region visible = clip & paper_;
    if (visible.IsEmpty()) return;
    cairo_save(cairo_);
    // A clip that is the whole paper would cut nothing off and is left out of the PDF.
    if (!visible.IsRect() || visible.Bounds() != paper_) {
        AddRegion(cairo_, visible);
        cairo_clip(cairo_);
    }
    draw();
    cairo_restore(cairo_);
}

// cairo_fill uses up the path, so `addPath` runs once for each colour and must add the same shape
// both times.
template <typename PathMaker>
void PdfDocument::Page::FillPath(const Ink& ink, PathMaker addPath) {
    if (ink.under) {
        SetColor(cairo_, *ink.under);
        addPath();
        cairo_fill(cairo_);
    }
    if (!ink.over) return;
    if (ink.bits == kBlackPattern) {
        SetColor(cairo_, *ink.over);
    } else {
        cairo_pattern_t* source = PatternSource(ink.bits, *ink.over);
        cairo_set_source(cairo_, source);
        // The context keeps its own reference to the pattern, so ours can go before the fill.
        cairo_pattern_destroy(source);
    }
    addPath();
    cairo_fill(cairo_);
}

// Copies the shadow as it is now, so Canvas must have drawn first. The patch covers the bounds of
// the area, and the clip then cuts it to the area's exact shape.
void PdfDocument::Page::PlaceRaster(const Region& area) {
    // Limiting the area to the paper also keeps the copy within the shadow, which has the paper's
    // bounds.
    const Region placed = area & paper_;
    if (placed.IsEmpty()) return;
    const Rect bounds = placed.Bounds();
    cairo_surface_t* patch =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, bounds.Width(), bounds.Height());
    const int stride = cairo_image_surface_get_stride(patch);
    uint8_t* pixels = cairo_image_surface_get_data(patch);
    for (int v = bounds.top; v < bounds.bottom; ++v) {
        std::copy_n(DirectPixels(shadow_, v, bounds.left), bounds.Width(),
                    reinterpret_cast<uint32_t*>(pixels + (v - bounds.top) * stride));
    }
    cairo_surface_mark_dirty(patch);
    Clipped(placed, [&] {
        cairo_set_source_surface(cairo_, patch, bounds.left, bounds.top);
        // Keeps the pixels sharp-edged when the page is enlarged.
        cairo_pattern_set_filter(cairo_get_source(cairo_), CAIRO_FILTER_NEAREST);
        cairo_paint(cairo_);
    });
    cairo_surface_destroy(patch);
}

void PdfDocument::Page::DrawFigure(const DrawingState& state, DrawingVerb verb,
                                   const Figure& figure) {
    Canvas(shadow_).DrawFigure(state, verb, figure);
    const Ink ink = InkOf(state, verb);
    const bool isFrame = verb == DrawingVerb::Frame;
    // The pixels that the figure touches. They decide whether there is anything to draw and serve
    // as the shape for Raster ink and for figures without curves.
    const Region exact = state.clip & (isFrame ? FigureOutline(figure, state.pen.size, paper_)
                                               : FigureInterior(figure, paper_));
    if (ink.kind == Ink::Kind::Nothing || exact.IsEmpty()) return;
    if (ink.kind == Ink::Kind::Raster) return PlaceRaster(exact);

    // Curves stay curves; the other shapes are drawn as the pixels that the screen shows.
    const Point pen = state.pen.size;
    const auto addPath = [&] {
        if (const auto* oval = std::get_if<OvalFigure>(&figure)) {
            AddOval(cairo_, oval->bounds);
            // The second oval, inset by the pen, turns the first into a ring. Once the pen is so
            // thick that the inset is empty, nothing is added and the oval comes out solid.
            if (isFrame) AddOval(cairo_, oval->bounds.Inset(pen.h, pen.v));
        } else if (const auto* round = std::get_if<RoundRectFigure>(&figure)) {
            AddRoundRect(cairo_, round->bounds, round->corner);
            if (isFrame) {
                // The inner corner loses the pen's width on both sides: an outer corner of 16 with
                // a pen of 2 leaves 12, so the radius goes from 8 to 6 and the frame keeps its
                // thickness.
                const Point inner(round->corner.v - 2 * pen.v, round->corner.h - 2 * pen.h);
                AddRoundRect(cairo_, round->bounds.Inset(pen.h, pen.v), inner);
            }
        } else {
            AddRegion(cairo_, exact);
        }
    };
    // Ovals and round rectangles are added whole, so the clip has to be applied here.
    Clipped(state.clip, [&] { FillPath(ink, addPath); });
}

void PdfDocument::Page::DrawLine(const DrawingState& state, Point to) {
    Canvas(shadow_).DrawLine(state, to);
    const Point from = state.pen.location;
    const Region exact = state.clip & LinePixels(from, to, state.pen.size, paper_);
    const Ink ink = InkOf(state, state.pen.mode, state.pen.pattern);
    if (ink.kind == Ink::Kind::Nothing || exact.IsEmpty()) return;
    if (ink.kind == Ink::Kind::Raster) return PlaceRaster(exact);
    // A horizontal or vertical line covers a plain rectangle, so its exact pixels serve as they
    // are. A slanted one would show steps on paper and is drawn as a smooth hull instead.
    const bool isStraight = from.h == to.h || from.v == to.v;
    Clipped(state.clip, [&] {
        FillPath(ink, [&] {
            if (isStraight) return AddRegion(cairo_, exact);
            const std::vector<Point> hull = PenHull(from, to, state.pen.size);
            cairo_move_to(cairo_, hull[0].h, hull[0].v);
            for (const Point p : hull) cairo_line_to(cairo_, p.h, p.v);
            cairo_close_path(cairo_);
        });
    });
}

// Places characters by the font's whole-pixel advances, so lines come out as wide as on the
// screen. Unusual modes and styles are taken from the shadow; otherwise the background, the glyphs
// and the underline are drawn in that order, so that later parts lie on top.
void PdfDocument::Page::DrawText(const DrawingState& state, std::string_view text) {
    Canvas(shadow_).DrawText(state, text);
    Font& font = *Font::Get(state.text);
    const std::u32string characters = CharactersOf(text);
    std::vector<int> advances;
    int width = 0;
    for (const char32_t character : characters) {
        advances.push_back(font.Advance(character) +
                           (character == U' ' ? state.text.SpaceExtraPixels() : 0));
        width += advances.back();
    }
    const Point baseline = state.pen.location;
    const FontInfo& info = font.Info();
    // A strip as wide as the text, with `top` and `bottom` counted downwards from the baseline.
    const auto band = [&](int top, int bottom) {
        return ClampedRect(baseline.v + top, baseline.h, baseline.v + bottom, baseline.h + width);
    };
    const Blend blend(state.text.mode);
    if (blend.kind == Blend::Kind::None || characters.empty()) return;
    // Outlined and shadowed letters are not in the font file, so they are copied as pixels. The
    // copied area is generous because glyphs can reach past their advances: at a size of 12 by 12
    // it goes 36 pixels beyond the text on each side. The 64-bit sums cannot overflow before
    // ClampedRect limits them.
    if (blend.kind == Blend::Kind::Xor || (font.Spec().face & (kOutlineFace | kShadowFace))) {
        const int reach = kGlyphReach * std::max(font.Spec().width, font.Spec().height);
        const Rect inked = ClampedRect(baseline.v - reach, int64_t{baseline.h} - reach,
                                       baseline.v + reach, int64_t{baseline.h} + width + reach);
        return PlaceRaster(state.clip & inked);
    }
    // An inverted copy swaps the two colours: background-coloured letters on a strip of the
    // foreground colour.
    const bool inBackground = blend.kind == Blend::Kind::Clear ||
                              (blend.kind == Blend::Kind::Copy && blend.invertsSource);
    const RGBColor& color = inBackground ? state.backColor : state.foreColor;
    Clipped(state.clip, [&] {
        if (blend.kind == Blend::Kind::Copy) {
            SetColor(cairo_, blend.invertsSource ? state.foreColor : state.backColor);
            AddRegion(cairo_, band(-info.ascent, info.descent));
            cairo_fill(cairo_);
        }
        ShowGlyphs(font, characters, baseline, advances, color);
        if (font.Spec().face & kUnderlineFace) {
            // The underline lies one thickness below the baseline. At height 12 it is 1 pixel
            // thick; at 48 it is 3 and covers 3 to 6 pixels below.
            const int thickness = std::max(1, font.Spec().height / kEmsPerUnderlinePixel);
            SetColor(cairo_, color);
            AddRegion(cairo_, band(thickness, 2 * thickness));
            cairo_fill(cairo_);
        }
    });
}

// Uses the same choice of file as ScaledFace::Open, so the outlines match the screen's font. The
// result belongs to `faces_` and must not be destroyed by the caller; null means that the family
// is not installed.
cairo_font_face_t* PdfDocument::Page::FaceFor(const FontSpec& spec) {
    const std::optional<FontFileChoice> file = ChooseFontFile(spec);
    if (!file) return nullptr;
    const auto key = std::tuple(file->path, file->index, file->imitateBold, file->imitateItalic);
    if (const auto found = faces_.find(key); found != faces_.end()) return found->second;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(file->path.c_str()));
    FcPatternAddInteger(pattern, FC_INDEX, file->index);
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(pattern);
    FcPatternDestroy(pattern);
    // The imitated styles are a setting of the face itself, which is why they are part of the key.
    cairo_ft_font_face_set_synthesize(face,
                                      (file->imitateBold ? CAIRO_FT_SYNTHESIZE_BOLD : 0) |
                                          (file->imitateItalic ? CAIRO_FT_SYNTHESIZE_OBLIQUE : 0));
    return faces_[key] = face;
}

// The glyphs go where the screen puts them, on whole-pixel advances, and each carries its
// character, so that the text can be searched and copied.
void PdfDocument::Page::ShowGlyphs(const Font& font, std::u32string_view characters, Point baseline,
                                   std::span<const int> advances, const RGBColor& color) {
    cairo_font_face_t* face = FaceFor(font.Spec());
    if (face == nullptr) return;
    cairo_set_font_face(cairo_, face);
    cairo_matrix_t size;
    // Width and height are scaled separately, so a font can be stretched in one direction.
    cairo_matrix_init_scale(&size, font.Spec().width, font.Spec().height);
    cairo_set_font_matrix(cairo_, &size);
    cairo_scaled_font_t* scaled = cairo_get_scaled_font(cairo_);
    // Cairo shares the FreeType face and wants it locked during direct use. It must be unlocked
    // again before cairo draws with it below.
    FT_Face freeType = cairo_ft_scaled_font_lock_face(scaled);
    if (freeType == nullptr) return;

    std::string utf8;
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
    double h = baseline.h;
    for (size_t i = 0; i < characters.size(); ++i) {
        const size_t before = utf8.size();
        AppendUtf8(utf8, characters[i]);
        // A character that the font lacks gets index 0, which is the font's sign for a missing
        // glyph.
        glyphs.push_back({FT_Get_Char_Index(freeType, characters[i]), h, double(baseline.v)});
        // Ties the bytes of one character to its one glyph: "é" takes two bytes of UTF-8 and gives
        // {2, 1}. The clusters must add up to exactly the bytes and glyphs passed on, or cairo
        // reports an error.
        clusters.push_back({static_cast<int>(utf8.size() - before), 1});
        h += advances[i];
    }
    cairo_ft_scaled_font_unlock_face(scaled);
    SetColor(cairo_, color);
    cairo_show_text_glyphs(cairo_, utf8.data(), static_cast<int>(utf8.size()), glyphs.data(),
                           static_cast<int>(glyphs.size()), clusters.data(),
                           static_cast<int>(clusters.size()), cairo_text_cluster_flags_t{});
}

// Canvas has already done the scaling, the transfer mode and the colours in the shadow, so only
// the affected pixels are copied over.
void PdfDocument::Page::DrawBits(const DrawingState& state, const BitsTransfer& transfer) {
    Canvas(shadow_).DrawBits(state, transfer);
    Region area = state.clip & transfer.destinationRect;
    if (transfer.mask != nullptr) area &= *transfer.mask;
    PlaceRaster(area);
}

PdfDocument::PdfDocument() = default;

// Ending the page still draws on the surface, so it must go first.
PdfDocument::~PdfDocument() {
    page_.reset();
}

// Ends the page before, so the pointer returned for that one is no longer valid. Returns null for
// empty paper, a resolution that is not positive, or a document that has failed or is finished.
DrawingTarget* PdfDocument::BeginPage(const PaperGeometry& geometry) {
    EndPage();
    const Rect& paper = geometry.paper;
    if (failed_ || paper.IsEmpty() || geometry.resolution.h <= 0 || geometry.resolution.v <= 0) {
        return nullptr;
    }
    std::optional<Image> shadow = Image::Create(paper, 32);
    if (!shadow) return nullptr;
    // Pixels to points: 1224 pixels at 144 per inch are 612 points.
    const double width = paper.Width() * kPointsPerInch / geometry.resolution.h;
    const double height = paper.Height() * kPointsPerInch / geometry.resolution.v;
    // The surface is made with the first page because it needs a size. For later pages the size
    // must change before anything is drawn on them, and EndPage has already closed the previous
    // one.
    if (!surface_) {
        surface_ = std::make_unique<Surface>();
        surface_->pdf = cairo_pdf_surface_create_for_stream(AppendBytes, &bytes_, width, height);
    } else {
        cairo_pdf_surface_set_size(surface_->pdf, width, height);
    }
    // A cairo surface does not recover from an error, so the whole document is given up.
    if (cairo_surface_status(surface_->pdf) != CAIRO_STATUS_SUCCESS) {
        failed_ = true;
        return nullptr;
    }
    page_ = std::make_unique<Page>(surface_->pdf, geometry, std::move(*shadow));
    ++pageCount_;
    return page_.get();
}

void PdfDocument::EndPage() {
    page_.reset();
}

// Gives the bytes away once; a document without pages, or one that failed, gives none.
ByteVector PdfDocument::Finish() {
    EndPage();
    if (!surface_ || failed_) return {};
    // Writes the end of the PDF through AppendBytes, so success can be judged only after this, and
    // before the surface is let go.
    cairo_surface_finish(surface_->pdf);
    const bool isWhole = cairo_surface_status(surface_->pdf) == CAIRO_STATUS_SUCCESS;
    surface_.reset();
    // Marks the document as used up: BeginPage now returns null, and another Finish returns
    // nothing.
    failed_ = true;
    return isWhole ? std::move(bytes_) : ByteVector{};
}

}  // namespace kz::host
