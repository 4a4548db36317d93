// Fonts at one size and style, with their glyphs cached. Advances are whole pixels and there is no
// kerning, so the width of a text is the sum of the widths of its parts.
#pragma once

#include <array>
#include <compare>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/graphics/drawing_state.h"

namespace kz {

namespace host {
class ScaledFace;
}

struct FontInfo {
    int16_t ascent = 0;
    int16_t descent = 0;
    int16_t maxWidth = 0;
    int16_t leading = 0;

    int LineHeight() const { return ascent + descent + leading; }
};

struct FontSpec {
    std::string family;  // one that is not installed gets a stand-in
    int height = 12;     // of the em, in pixels
    int width = 12;
    TextFace face = kPlainFace;

    static FontSpec Of(const TextState& text);
    friend auto operator<=>(const FontSpec&, const FontSpec&) = default;
};

enum class GlyphEdges : uint8_t { Smooth, Sharp };

struct Glyph {
    int left = 0;  // from the pen to the first column
    int top = 0;   // from the baseline to the first row; negative above it
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;  // row after row, 0 to 255
};

class Font {
public:
    // Never null: on a host without fonts, text has widths but no ink.
    static std::shared_ptr<Font> Get(const FontSpec& spec);
    static std::shared_ptr<Font> Get(const TextState& text);

    explicit Font(FontSpec spec);
    ~Font();

    const FontSpec& Spec() const { return spec_; }
    const FontInfo& Info() const { return info_; }
    int Advance(char32_t character);
    // Good until the next call.
    const Glyph& GlyphFor(char32_t character, GlyphEdges edges);

private:
    int MeasureAdvance(char32_t character);
    Glyph Render(char32_t character, GlyphEdges edges);

    FontSpec spec_;
    std::unique_ptr<host::ScaledFace> face_;
    FontInfo info_;
    std::array<std::optional<int16_t>, 256> latinAdvances_;
    std::unordered_map<char32_t, int> otherAdvances_;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    size_t glyphBytes_ = 0;
};

// From Mac Roman.
std::u32string CharactersOf(std::string_view text);

// Measures Mac Roman text as it is drawn in a text state.
class TextMeasurer {
public:
    explicit TextMeasurer(const TextState& text);

    Font& UsedFont() const { return *font_; }
    int Width(char character) const;
    int Width(std::string_view text) const;

private:
    std::shared_ptr<Font> font_;
    int spaceExtra_;
};

}  // namespace kz
