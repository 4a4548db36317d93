/*
 * Makes fonts from a family, a size and a style, and measures and renders their characters on
 * demand. A text state becomes a FontSpec, which Get looks up among the shared fonts or opens
 * through the host. Each font then remembers the advances and glyphs it has worked out. Outline
 * and shadow are made here from the plain glyph, and the same rim widens the advances and deepens
 * the descent, so that measuring and drawing agree.
 */
#include "platform/graphics/font.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/graphics/font_names.h"
#include "platform/host/font_files.h"
#include "platform/toolbox/character_sets.h"

namespace kz {
namespace {

constexpr int kMaxEmPixels = 1000;
constexpr size_t kMaxCachedFonts = 64;
constexpr size_t kMaxCachedGlyphBytes = size_t{1} << 20;
constexpr char32_t kTallestLetter = U'É';

bool IsControl(char32_t character) {
    return character < U' ' || character == 0x7F;
}

// What outline and shadow add around a glyph, to its right and below it.
int RimOf(TextFace face) {
    // Shadow wins when both bits are set: the rim is then 2, not 3.
    return face & kShadowFace ? 2 : face & kOutlineFace ? 1 : 0;
}

// The glyph's surroundings, one pixel deep above and to the left and `rim` on the other sides.
Glyph Hollowed(const Glyph& solid, int rim) {
    // The top moves up with the added row, so the letter keeps its height above the baseline; the
    // left stays, so the letter itself lands one pixel further right.
    Glyph hollow{solid.left, solid.top - 1, solid.width + rim + 1, solid.height + rim + 1};
    const auto coverage = [&](int row, int column) -> int {
        const bool inside = row >= 0 && row < solid.height && column >= 0 && column < solid.width;
        return inside ? solid.coverage[row * solid.width + column] : 0;
    };
    for (int row = 0; row < hollow.height; ++row) {
        for (int column = 0; column < hollow.width; ++column) {
            // Takes the strongest coverage in a square that reaches rim + 1 pixels up and left. A
            // solid pixel thus spreads one pixel up and left of its own place and `rim` pixels
            // down and right.
            int spread = 0;
            for (int dv = 0; dv <= rim + 1; ++dv) {
                for (int dh = 0; dh <= rim + 1; ++dh) {
                    spread = std::max(spread, coverage(row - dv, column - dh));
                }
            }
            // Taking away the letter's own coverage leaves the rim: 255 - 255 = 0 inside, 255 - 0
            // just outside. It can't go below 0, because the square includes this very pixel.
            hollow.coverage.push_back(spread - coverage(row - 1, column - 1));
        }
    }
    return hollow;
}

FontInfo NominalMetrics(const FontSpec& spec) {
    return {static_cast<int16_t>(spec.height), static_cast<int16_t>(spec.height / 4),
            static_cast<int16_t>(spec.width)};
}

}  // namespace

FontSpec FontSpec::Of(const TextState& text) {
    const int height = text.EmSize();
    // Clamped before rounding, so that an extreme stretch still fits an int. An em of 12 stretched
    // by 1.5 is 18 wide.
    const float width = std::clamp<float>(height * text.stretch, 1, kMaxEmPixels);
    return {FontNameOf(text.font), height, static_cast<int>(std::lround(width)), text.face};
}

std::shared_ptr<Font> Font::Get(const FontSpec& spec) {
    static std::map<FontSpec, std::shared_ptr<Font>> fonts;
    if (const auto found = fonts.find(spec); found != fonts.end()) return found->second;
    if (fonts.size() >= kMaxCachedFonts) fonts.clear();
    return fonts[spec] = std::make_shared<Font>(spec);
}

// Remembers the last state, so a run of calls with the same one skips the name and cache lookups.
std::shared_ptr<Font> Font::Get(const TextState& text) {
    static TextState lastText;
    static std::shared_ptr<Font> lastFont;
    if (!lastFont || text != lastText) {
        lastFont = Get(FontSpec::Of(text));
        lastText = text;
    }
    return lastFont;
}

// The order matters: the family and sizes are settled before the face is opened with them, and
// Render and Advance need the face and its style.
Font::Font(FontSpec spec) : spec_(std::move(spec)) {
    spec_.family = InstalledFamilyFor(spec_.family);
    spec_.height = std::clamp(spec_.height, 1, kMaxEmPixels);
    spec_.width = std::clamp(spec_.width, 1, kMaxEmPixels);
    face_ = host::ScaledFace::Open(spec_);
    info_ = face_ ? face_->Metrics() : NominalMetrics(spec_);
    // Hinting lifts the accents of small capitals above the ascent that the font declares.
    const int accentTop = -Render(kTallestLetter, GlyphEdges::Sharp).top;
    // Rows above the baseline are negative, so a top of -13 asks for an ascent of at least 13.
    // Without a face the blank glyph gives 0 and changes nothing.
    info_.ascent = static_cast<int16_t>(std::max<int>(info_.ascent, accentTop));
    // Outline and shadow reach below the letters as well, and a line must hold all of their ink.
    info_.descent = static_cast<int16_t>(info_.descent + RimOf(spec_.face));
    // The width that it declares is that of some rare sign, and layouts are sized by this one.
    info_.maxWidth = static_cast<int16_t>(std::max(Advance(U'W'), Advance(U'@')));
}

Font::~Font() = default;

int Font::Advance(char32_t character) {
    if (character < latinAdvances_.size()) {
        // An empty entry means not yet measured, so a width of 0 is remembered too.
        std::optional<int16_t>& advance = latinAdvances_[character];
        if (!advance) advance = MeasureAdvance(character);
        return *advance;
    }
    const auto [entry, isNew] = otherAdvances_.try_emplace(character);
    if (isNew) entry->second = MeasureAdvance(character);
    return entry->second;
}

int Font::MeasureAdvance(char32_t character) {
    // Must come before the control test, which would give a tab no width.
    if (character == U'\t') return Advance(U' ');
    if (IsControl(character)) return 0;
    int advance = (face_ ? face_->Advance(character) : spec_.width / 2) + RimOf(spec_.face);
    if (spec_.face & kCondensedFace) --advance;
    if (spec_.face & kExtendedFace) ++advance;
    // Keeps a condensed character of no width from moving the pen back.
    return std::max(advance, 0);
}

const Glyph& Font::GlyphFor(char32_t character, GlyphEdges edges) {
    // The low bit tells the edges apart: U'A', 65, is 130 when smooth and 131 when sharp.
    const uint32_t key = character << 1 | (edges == GlyphEdges::Sharp);
    if (const auto found = glyphs_.find(key); found != glyphs_.end()) return found->second;
    // Tested before the new glyph goes in, so the reference returned below outlives the clearing.
    // The total may pass the limit by the last glyph added.
    if (glyphBytes_ > kMaxCachedGlyphBytes) {
        glyphs_.clear();
        glyphBytes_ = 0;
    }
    const Glyph& glyph = glyphs_[key] = Render(character, edges);
    glyphBytes_ += glyph.coverage.size();
    return glyph;
}

Glyph Font::Render(char32_t character, GlyphEdges edges) {
    if (!face_ || IsControl(character)) return {};
    Glyph glyph = face_->Render(character, edges);
    const int rim = RimOf(spec_.face);
    // A glyph without pixels, such as a blank, gets no rim.
    return rim == 0 || glyph.coverage.empty() ? glyph : Hollowed(glyph, rim);
}

std::u32string CharactersOf(std::string_view text) {
    // One character for each byte, so positions in the text and in the result match.
    std::u32string characters(text.size(), 0);
    std::ranges::transform(text, characters.begin(), MacRomanToUnicode);
    return characters;
}

TextMeasurer::TextMeasurer(const TextState& text)
    : font_(Font::Get(text)), spaceExtra_(text.SpaceExtraPixels()) {}

int TextMeasurer::Width(char character) const {
    return font_->Advance(MacRomanToUnicode(character)) + (character == ' ' ? spaceExtra_ : 0);
}

int TextMeasurer::Width(std::string_view text) const {
    int64_t width = 0;
    for (const char character : text) width += Width(character);
    return static_cast<int>(width);
}

}  // namespace kz
