// Smooth-edged drawing for frames, menus and controls, which nothing has to undo or hit-test.
// The surfaces are 32 bits deep.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/graphics/drawing_state.h"

namespace kz {

// `amount` runs from 0, all `under`, to 255, all `over`.
constexpr Color BlendColors(Color under, Color over, uint32_t amount) {
    const uint32_t weight = amount + (amount >> 7);
    const uint32_t redBlue = (under & 0xFF00FF) * (256 - weight) + (over & 0xFF00FF) * weight;
    const uint32_t green = (under & 0x00FF00) * (256 - weight) + (over & 0x00FF00) * weight;
    return (redBlue >> 8 & 0xFF00FF) | (green >> 8 & 0x00FF00);
}

inline Color* PixelAt(const Surface& surface, int h, int v) {
    return reinterpret_cast<Color*>(surface.Row(v)) + (h - surface.bounds.left);
}

// How much of the pixel, from 0 to 255, lies in a rectangle with rounded corners.
uint32_t RoundedCoverage(const Rect& rect, int radius, int h, int v);

// A place between pixels: (0.5, 0.5) is the middle of the first one.
struct Spot {
    float h = 0;
    float v = 0;
};

class Painter {
public:
    explicit Painter(const Surface& surface, const Region& clip = kEverywhere)
        : surface_(surface), clip_(clip & surface.bounds) {}

    void Fill(const Rect& rect, Color color) const;
    void FillRounded(const Rect& rect, int radius, Color color) const;
    // A line through the spots, which are relative to `origin`, with round ends.
    void Stroke(Point origin, std::initializer_list<Spot> spots, float width, Color color) const;

    // Mac Roman in the system font, centred on the height of `box` and cut with an ellipsis to its
    // width.
    enum class Align { Left, Center, Right };
    void Text(std::string_view text, const Rect& box, Align align, Color color,
              TextFace face = kPlainFace) const;

private:
    template <typename Coverage>
    void Cover(const Rect& bounds, Color color, Coverage coverage) const;

    Surface surface_;
    Region clip_;
};

int SystemTextWidth(std::string_view text, TextFace face = kPlainFace);

}  // namespace kz
