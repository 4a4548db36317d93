// The host's scalable fonts, found with fontconfig and rendered with FreeType. Names are UTF-8.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/font.h"

struct FT_FaceRec_;

namespace kz::host {

// In alphabetical order. The host is asked once.
const std::vector<std::string>& InstalledFontFamilies();

// The file that ScaledFace::Open takes for a spec, and the styles it imitates because the family
// lacks them. Null when the family is not installed.
struct FontFileChoice {
    std::string path;
    int index = 0;
    bool imitateBold = false;
    bool imitateItalic = false;
};
std::optional<FontFileChoice> ChooseFontFile(const FontSpec& spec);

// One font file at one size, hinted.
class ScaledFace {
public:
    // The family's closest face; bold and italic are imitated where it has none. Null if the
    // family is not installed or cannot be read.
    static std::unique_ptr<ScaledFace> Open(const FontSpec& spec);
    ~ScaledFace();
    ScaledFace(const ScaledFace&) = delete;
    ScaledFace& operator=(const ScaledFace&) = delete;

    FontInfo Metrics() const;
    int Advance(char32_t character);
    Glyph Render(char32_t character, GlyphEdges edges);

private:
    explicit ScaledFace(FT_FaceRec_* face) : face_(face) {}
    bool Load(char32_t character);

    FT_FaceRec_* face_;
    bool hintLightly_ = false;
    bool imitateBold_ = false;
    bool imitateItalic_ = false;
};

}  // namespace kz::host
