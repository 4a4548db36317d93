// Puts pixels on a surface, through a clip. It holds no pen or colours, so ports and device
// contexts can share it, and it is cheap enough to make for one operation.
#pragma once

#include "platform/graphics/drawing_state.h"
#include "platform/graphics/font.h"

namespace kz {

struct Ink {
    TransferMode mode = TransferMode::SourceCopy;
    Color fore = kBlackPixel;
    Color back = kWhitePixel;

    // For a source that is only set and clear bits, being transparent is leaving the clear ones.
    Ink ForBits() const {
        return {mode == TransferMode::Transparent ? TransferMode::SourceOr : mode, fore, back};
    }
};

enum class Shrinking : uint8_t {
    DropPixels,
    Average,  // of colour sources in plain copies; better for photographs
};

class Canvas final : public DrawingTarget {
public:
    explicit Canvas(const Surface& surface, const Region& clip = kEverywhere);

    void SetShrinking(Shrinking shrinking) { shrinking_ = shrinking; }

    void Fill(const Region& area, Color color);
    // Patterns are anchored at the origin of the surface's coordinates.
    void Fill(const Region& area, const Pattern& pattern, const Ink& ink);

    // The source may be this surface, and the rectangles may overlap.
    void Copy(const BitsTransfer& transfer, Color fore = kBlackPixel, Color back = kWhitePixel);

    // Moves the pixels inside `area` and the clip. Returns the part that nothing moved into.
    Region Scroll(const Rect& area, int dh, int dv);

    // Edges are smooth on 32-bit surfaces, except in the modes that invert. The copy modes
    // first paint the background from ascent to descent. Returns the width.
    int DrawCharacters(Font& font, std::u32string_view text, Point baseline, const Ink& ink,
                       int spaceExtra = 0);

    // These also obey the state's clip.
    void DrawFigure(const DrawingState& state, DrawingVerb verb, const Figure& figure) override;
    void DrawLine(const DrawingState& state, Point to) override;
    void DrawText(const DrawingState& state, std::string_view text) override;
    void DrawBits(const DrawingState& state, const BitsTransfer& transfer) override;
    void AddComment(int16_t, ByteSpan) override {}

private:
    Canvas Within(const Region& clip) const;
    void NoteChange(const Region& area) const;

    Surface surface_;
    Region clip_;  // never reaches outside the surface
    Shrinking shrinking_ = Shrinking::DropPixels;
};

}  // namespace kz
