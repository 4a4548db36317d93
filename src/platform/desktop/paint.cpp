/*
 * Draws shapes and system text on a 32-bit surface. Soft-edged shapes are expressed as a function
 * giving each pixel's coverage from 0 to 255; one shared loop walks the clipped area, blends by
 * that coverage and reports the changed bounds. Plain fills and text go through a Canvas instead.
 * The clip is cut to the surface's bounds when a Painter is made, which keeps the loop's direct
 * pixel writes inside the surface.
 */
#include "platform/desktop/paint.h"

#include <algorithm>
#include <cmath>

#include "platform/desktop/theme.h"
#include "platform/graphics/canvas.h"

namespace kz {
namespace {

constexpr char kEllipsis = '\xC9';

// The depth runs from the shape's edge to the pixel's middle: half a pixel inside gives 255, on
// the edge 127, half a pixel outside 0.
uint32_t CoverageAtDepth(float depthInside) {
    return static_cast<uint32_t>(std::clamp(depthInside + 0.5f, 0.0f, 1.0f) * 255);
}

float DistanceToSegment(Spot spot, Spot from, Spot to) {
    const float dh = to.h - from.h;
    const float dv = to.v - from.v;
    // The lower limit avoids dividing by zero when both ends coincide; the result is then the
    // distance to that one spot.
    const float along =
        ((spot.h - from.h) * dh + (spot.v - from.v) * dv) / std::max(dh * dh + dv * dv, 1e-6f);
    const float share = std::clamp(along, 0.0f, 1.0f);
    return std::hypot(spot.h - from.h - share * dh, spot.v - from.v - share * dv);
}

TextState SystemText(TextFace face) {
    return {.size = theme::kFontSize, .face = face};
}

std::string CutToWidth(std::string_view text, int width, TextFace face) {
    const TextMeasurer measurer(SystemText(face));
    if (measurer.Width(text) <= width) return std::string(text);
    std::string cut;
    // The ellipsis gets its place first. If it alone is too wide, the loop stops at the first
    // character and only the ellipsis is returned.
    int room = width - measurer.Width(kEllipsis);
    for (const char character : text) {
        room -= measurer.Width(character);
        if (room < 0) break;
        cut += character;
    }
    return cut + kEllipsis;
}

}  // namespace

uint32_t RoundedCoverage(const Rect& rect, int radius, int h, int v) {
    if (!rect.Contains({v, h})) return 0;
    // These tell how far the pixel's middle lies beyond the centre of the nearest corner's arc;
    // unless both are positive, the pixel is in no corner. With radius 6, the pixel one in and one
    // down from the corner gets 4.5 and 4.5, a distance of 6.36 and a coverage of 34.
    const float dh = std::max(rect.left + radius - h - 0.5f, h + 0.5f - (rect.right - radius));
    const float dv = std::max(rect.top + radius - v - 0.5f, v + 0.5f - (rect.bottom - radius));
    return dh <= 0 || dv <= 0 ? 255 : CoverageAtDepth(radius - std::hypot(dh, dv));
}

template <typename Coverage>
void Painter::Cover(const Rect& bounds, Color color, Coverage coverage) const {
    const Region area = clip_ & bounds;
    for (const Rect& rect : area.Rects()) {
        for (int v = rect.top; v < rect.bottom; ++v) {
            Color* pixel = PixelAt(surface_, rect.left, v);
            for (int h = rect.left; h < rect.right; ++h, ++pixel) {
                *pixel = BlendColors(*pixel, color, coverage(h, v));
            }
        }
    }
    if (surface_.changes != nullptr && !area.IsEmpty()) {
        // Changes are recorded relative to the surface's own top left corner.
        surface_.changes->Add(area.Bounds().Moved(-surface_.bounds.left, -surface_.bounds.top));
    }
}

void Painter::Fill(const Rect& rect, Color color) const {
    Canvas(surface_, clip_).Fill(rect, color);
}

void Painter::FillRounded(const Rect& rect, int radius, Color color) const {
    Cover(rect, color, [&](int h, int v) { return RoundedCoverage(rect, radius, h, v); });
}

void Painter::Stroke(Point origin, std::initializer_list<Spot> spots, float width,
                     Color color) const {
    const int margin = static_cast<int>(width) + 1;
    Rect bounds;
    for (const Spot& spot : spots) {
        const Point at = origin + Point(static_cast<int>(spot.v), static_cast<int>(spot.h));
        bounds = bounds.Union(Rect(at.v, at.h, at.v + 1, at.h + 1).Inset(-margin, -margin));
    }
    Cover(bounds, color, [&](int h, int v) {
        const Spot middle{h - origin.h + 0.5f, v - origin.v + 0.5f};
        // Starts far enough away to give no coverage, so fewer than two spots draw nothing. Taking
        // the nearest segment before blending keeps joints from being painted twice.
        float nearest = width + 1;
        for (const Spot* to = spots.begin() + 1; to < spots.end(); ++to) {
            nearest = std::min(nearest, DistanceToSegment(middle, to[-1], *to));
        }
        return CoverageAtDepth(width / 2 - nearest);
    });
}

void Painter::Text(std::string_view text, const Rect& box, Align align, Color color,
                   TextFace face) const {
    if (box.IsEmpty()) return;
    const std::string shown = CutToWidth(text, box.Width(), face);
    const int spare = box.Width() - SystemTextWidth(shown, face);
    const int indent = align == Align::Left ? 0 : align == Align::Center ? spare / 2 : spare;

    DrawingState state{.text = SystemText(face), .foreColor = RGBColor::From(color)};
    const FontInfo info = Font::Get(state.text)->Info();
    // Places the baseline: with a height of 22, an ascent of 12 and a descent of 3 it lies (22 +
    // 12 - 3) / 2 = 15 below the top.
    state.pen.location = {box.top + (box.Height() + info.ascent - info.descent) / 2,
                          box.left + indent};
    Canvas(surface_, clip_).DrawText(state, shown);
}

int SystemTextWidth(std::string_view text, TextFace face) {
    return TextMeasurer(SystemText(face)).Width(text);
}

}  // namespace kz
