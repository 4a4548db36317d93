/*
 * Lists the outline fonts Fontconfig knows, picks the file closest to a requested family, weight
 * and slant, and has FreeType turn its characters into coverage bitmaps. The list is read once, on
 * first use, and serves both the family names and the choice of file, so fonts installed later
 * stay unseen while the program runs. ScaledFace::Open settles the file, size, hinting and
 * imitated styles; Load then fills the face's one glyph slot, from which Advance and Render take
 * their results before the next Load overwrites it.
 */
#include "platform/host/font_files.h"

#include <fontconfig/fontconfig.h>
#include <freetype/freetype.h>
#include <freetype/ftdriver.h>
#include <freetype/ftmodapi.h>
#include <freetype/ftsynth.h>

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace kz::host {
namespace {

// Below this, full hinting makes bold stems one pixel wide, like plain ones.
constexpr int kSmallestFullyHintedBold = 11;

struct FontFile {
    std::string family;
    std::string path;
    int index = 0;
    int weight = FC_WEIGHT_REGULAR;
    int width = FC_WIDTH_NORMAL;
    int slant = FC_SLANT_ROMAN;

    bool IsItalic() const { return slant != FC_SLANT_ROMAN; }
};

// Takes the first value only, so a font with several family names is listed under one. The text
// belongs to the pattern and is copied out.
std::string TextProperty(const FcPattern* pattern, const char* name) {
    FcChar8* text = nullptr;
    if (FcPatternGetString(pattern, name, 0, &text) != FcResultMatch) return {};
    return reinterpret_cast<const char*>(text);
}

// A failed FcPatternGetInteger leaves its target alone, so a missing property keeps the default
// from FontFile.
FontFile Describe(const FcPattern* pattern) {
    FontFile file{TextProperty(pattern, FC_FAMILY), TextProperty(pattern, FC_FILE)};
    FcPatternGetInteger(pattern, FC_INDEX, 0, &file.index);
    FcPatternGetInteger(pattern, FC_WEIGHT, 0, &file.weight);
    FcPatternGetInteger(pattern, FC_WIDTH, 0, &file.width);
    FcPatternGetInteger(pattern, FC_SLANT, 0, &file.slant);
    return file;
}

std::vector<FontFile> ListFontFiles() {
    std::vector<FontFile> files;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return files;
    if (const FcFontSet* fonts = FcConfigGetFonts(config, FcSetSystem)) {
        for (const FcPattern* pattern : std::span(fonts->fonts, fonts->nfont)) {
            FcBool isOutline = FcFalse;
            FcPatternGetBool(pattern, FC_OUTLINE, 0, &isOutline);
            if (isOutline) files.push_back(Describe(pattern));
        }
    }
    // The strings in `files` are copies, so they outlive the configuration.
    FcConfigDestroy(config);
    std::erase_if(files, [](const FontFile& file) { return file.family.empty(); });
    // ClosestFile's binary search and the removal of repeats in InstalledFontFamilies both need
    // the families in order.
    std::ranges::sort(files, {}, [](const FontFile& f) { return std::tie(f.family, f.path); });
    return files;
}

const std::vector<FontFile>& FontFiles() {
    static const std::vector<FontFile> files = ListFontFiles();
    return files;
}

// The tuple ranks width first, then slant, then weight. Asked for bold upright where a family has
// only regular upright and bold italic, it takes the regular, and ChooseFontFile has the boldness
// imitated. The pointer stays valid, as the list is never changed.
const FontFile* ClosestFile(const std::string& family, int weight, bool italic) {
    const auto candidates = std::ranges::equal_range(FontFiles(), family, {}, &FontFile::family);
    if (candidates.empty()) return nullptr;
    return &*std::ranges::min_element(candidates, {}, [&](const FontFile& file) {
        return std::tuple(std::abs(file.width - FC_WIDTH_NORMAL), file.IsItalic() != italic,
                          std::abs(file.weight - weight));
    });
}

FT_Library Library() {
    static const FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) return FT_Library{};
        // Later interpreters ignore horizontal hints. Glyphs are placed on whole pixels here, and
        // without those hints their stems blur and their spacing turns uneven.
        const FT_UInt version = TT_INTERPRETER_VERSION_35;
        FT_Property_Set(made, "truetype", "interpreter-version", &version);
        return made;
    }();
    return library;
}

// From FreeType's 26.6 fixed point.
int16_t WholePixels(FT_Pos distance) {
    // Adding half a pixel rounds to the nearest, halves upwards: 100 is 1.56 pixels and gives 132
    // >> 6 = 2.
    return static_cast<int16_t>((distance + 32) >> 6);
}

uint8_t CoverageAt(const FT_Bitmap& bitmap, int row, int column) {
    const uint8_t* bytes = bitmap.buffer + ptrdiff_t{row} * bitmap.pitch;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return bytes[column];
    // One bit a pixel, the leftmost highest: column 10 is mask 0x20 of byte 1.
    return bytes[column / 8] & (0x80 >> column % 8) ? 255 : 0;
}

}  // namespace

const std::vector<std::string>& InstalledFontFamilies() {
    static const std::vector<std::string> families = [] {
        std::vector<std::string> names;
        for (const FontFile& file : FontFiles()) {
            if (names.empty() || names.back() != file.family) names.push_back(file.family);
        }
        return names;
    }();
    return families;
}

std::optional<FontFileChoice> ChooseFontFile(const FontSpec& spec) {
    const bool bold = spec.face & kBoldFace;
    const bool italic = spec.face & kItalicFace;
    const FontFile* file =
        ClosestFile(spec.family, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR, italic);
    if (!file) return std::nullopt;
    // A semibold file passes for bold, and an oblique one for italic, without imitation.
    return FontFileChoice{file->path, file->index, bold && file->weight < FC_WEIGHT_DEMIBOLD,
                          italic && !file->IsItalic()};
}

std::unique_ptr<ScaledFace> ScaledFace::Open(const FontSpec& spec) {
    const std::optional<FontFileChoice> file = ChooseFontFile(spec);
    FT_Face face = nullptr;
    if (!file || FT_New_Face(Library(), file->path.c_str(), file->index, &face) != 0)
        return nullptr;

    // Owned from here on, so a failure to set the size also closes the face.
    std::unique_ptr<ScaledFace> scaled(new ScaledFace(face));
    if (FT_Set_Pixel_Sizes(face, spec.width, spec.height) != 0) return nullptr;
    scaled->hintLightly_ = (spec.face & kBoldFace) && spec.height < kSmallestFullyHintedBold;
    scaled->imitateBold_ = file->imitateBold;
    scaled->imitateItalic_ = file->imitateItalic;
    return scaled;
}

ScaledFace::~ScaledFace() {
    FT_Done_Face(face_);
}

FontInfo ScaledFace::Metrics() const {
    const FT_Size_Metrics& metrics = face_->size->metrics;
    const int16_t ascent = WholePixels(metrics.ascender);
    const int16_t descent = WholePixels(-metrics.descender);
    // The parts are rounded separately and may exceed the height: 12 less 11 and 3 would be -2.
    const int leading = std::max(0, WholePixels(metrics.height) - ascent - descent);
    return {ascent, descent, WholePixels(metrics.max_advance), static_cast<int16_t>(leading)};
}

// A character the font lacks loads its missing-glyph shape and still succeeds. Bitmaps are refused
// because the imitations reshape outlines; emboldening also widens the advance, so Advance must
// load the same way as Render.
bool ScaledFace::Load(char32_t character) {
    const FT_Int32 hinting = hintLightly_ ? FT_LOAD_TARGET_LIGHT : FT_LOAD_TARGET_NORMAL;
    if (FT_Load_Char(face_, character, FT_LOAD_NO_BITMAP | hinting) != 0) return false;
    if (imitateBold_) FT_GlyphSlot_Embolden(face_->glyph);
    if (imitateItalic_) FT_GlyphSlot_Oblique(face_->glyph);
    return true;
}

int ScaledFace::Advance(char32_t character) {
    return Load(character) ? WholePixels(face_->glyph->advance.x) : 0;
}

Glyph ScaledFace::Render(char32_t character, GlyphEdges edges) {
    const auto mode = edges == GlyphEdges::Sharp ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL;
    if (!Load(character) || FT_Render_Glyph(face_->glyph, mode) != 0) return {};
    const FT_Bitmap& bitmap = face_->glyph->bitmap;
    // FreeType measures the top upwards from the baseline; negated, it counts downwards like the
    // rows.
    Glyph glyph{face_->glyph->bitmap_left, -face_->glyph->bitmap_top,
                static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows)};
    // Rows are packed without the bitmap's padding, so a pixel is at row * width + column. A blank
    // such as a space has no coverage.
    glyph.coverage.reserve(size_t{bitmap.width} * bitmap.rows);
    for (int row = 0; row < glyph.height; ++row) {
        for (int column = 0; column < glyph.width; ++column) {
            glyph.coverage.push_back(CoverageAt(bitmap, row, column));
        }
    }
    return glyph;
}

}  // namespace kz::host
