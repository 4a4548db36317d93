// How a DesktopWindow looks: shadow, border, round corners and title bar.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/desktop/desktop_window.h"
#include "platform/desktop/paint.h"
#include "platform/desktop/theme.h"

namespace kz {
namespace {

using theme::kBorderWidth;

// A blur of 0 means no shadow. PaintOnto() must test for it, because ShadowProfile() divides by
// the blur.
struct Shadow {
    int blur = 0;  // how far it reaches either side of the edge that casts it
    int drop = 0;
    float darkness = 0;
};

constexpr Shadow kLargeShadow{14, 5, 0.30f};
constexpr Shadow kSmallShadow{7, 2, 0.20f};
constexpr Color kShadowColor = 0x101828;

Shadow ShadowOf(FrameKind kind, bool active) {
    if (kind == FrameKind::Bare || kind == FrameKind::Line) return {};
    return active && kind != FrameKind::Palette ? kLargeShadow : kSmallShadow;
}

// The large shadow, with blur 14 and drop 5, reaches 14 to the left and right of the outline, 9
// above it and 19 below.
Rect ReachOf(const Shadow& shadow, const Rect& outline) {
    return outline.Moved(0, shadow.drop).Inset(-shadow.blur, -shadow.blur);
}

// The share of the shadow at a position across a caster that runs from `start` to `end`.
float ShadowProfile(int position, int start, int end, int blur) {
    // The distance from the pixel's middle to the nearer edge, positive inside the caster. On the
    // edge the share is 0.5; it reaches 1 at `blur` inside and 0 at `blur` outside, and the
    // polynomial flattens the curve at both ends.
    const float depth = std::min(position + 0.5f - start, end - position - 0.5f);
    const float t = std::clamp((depth + blur) / (2.0f * blur), 0.0f, 1.0f);
    return t * t * t * (t * (6 * t - 15) + 10);
}

void PaintShadow(const Surface& scene, const Region& area, const Shadow& shadow,
                 const Rect& outline) {
    const Rect caster = outline.Moved(0, shadow.drop);
    // The shadow is the product of a horizontal and a vertical profile, so the horizontal one is
    // computed once for each rectangle and reused for all its rows.
    std::vector<float> across;
    for (const Rect& rect : area.Rects()) {
        across.clear();
        for (int h = rect.left; h < rect.right; ++h) {
            across.push_back(ShadowProfile(h, caster.left, caster.right, shadow.blur));
        }
        for (int v = rect.top; v < rect.bottom; ++v) {
            const float strength =
                255 * shadow.darkness * ShadowProfile(v, caster.top, caster.bottom, shadow.blur);
            Color* pixel = PixelAt(scene, rect.left, v);
            for (const float share : across) {
                *pixel = BlendColors(*pixel, kShadowColor, static_cast<uint32_t>(strength * share));
                ++pixel;
            }
        }
    }
}

// `topLeft` is where the source's (0, 0) lands in the scene. Only `clip` limits the writes, so it
// must lie within the scene. Without an overlap the rectangle is all zeros and nothing is copied.
void CopyPixels(const Surface& source, Point topLeft, const Surface& scene, const Rect& clip) {
    const Rect rect = source.bounds.Moved(topLeft.h, topLeft.v).Intersection(clip);
    for (int v = rect.top; v < rect.bottom; ++v) {
        std::memcpy(PixelAt(scene, rect.left, v),
                    PixelAt(source, rect.left - topLeft.h, v - topLeft.v),
                    rect.Width() * sizeof(Color));
    }
}

struct SavedPixel {
    Point at;
    Color color;
};

std::vector<SavedPixel> SavePixels(const Surface& scene, const Region& area) {
    std::vector<SavedPixel> saved;
    for (const Rect& rect : area.Rects()) {
        for (int v = rect.top; v < rect.bottom; ++v) {
            for (int h = rect.left; h < rect.right; ++h) {
                saved.push_back({{v, h}, *PixelAt(scene, h, v)});
            }
        }
    }
    return saved;
}

void DrawBox(const Painter& painter, HitArea box, const Rect& rect, bool hot, Color ink) {
    if (rect.IsEmpty()) return;
    const bool closes = box == HitArea::CloseBox;
    const Point middle = rect.Center();
    if (hot) {
        // For a box 22 high this is 9, which gives a square of 18 with 2 left free above and
        // below.
        const int reach = rect.Height() / 2 - 2;
        painter.FillRounded(Rect(middle.v, middle.h, middle.v, middle.h).Inset(-reach, -reach), 4,
                            closes ? theme::kHotCloseBox : theme::kHotBox);
        ink = closes ? kWhitePixel : theme::kText;
    }
    constexpr float r = 3.5f;
    if (closes) {
        painter.Stroke(middle, {{-r, -r}, {r, r}}, 1.3f, ink);
        painter.Stroke(middle, {{-r, r}, {r, -r}}, 1.3f, ink);
    } else {
        painter.Stroke(middle, {{-r, -r}, {r, -r}, {r, r}, {-r, r}, {-r, -r}}, 1, ink);
    }
}

}  // namespace

Rect DesktopWindow::Extent() const {
    // Always that of the active look, so that a change of look damages all it touches.
    return Outline().Union(ReachOf(ShadowOf(style_.kind, true), Outline()));
}

int DesktopWindow::CornerRadius() const {
    // Depends on the order of FrameKind: Rounded and the kinds declared after it get round
    // corners.
    return style_.kind >= FrameKind::Rounded ? theme::kCornerRadius : 0;
}

Color DesktopWindow::BorderColor() const {
    return active_ && level_ == StackLevel::Document ? theme::kActiveBorder
                                                     : theme::kInactiveBorder;
}

// The strips at top and bottom that hold the round corners are left out, because what lies behind
// shows through there. With radius 6, a window 100 high hides only what falls within its rows 6 to
// 93.
bool DesktopWindow::Hides(const Rect& rect) const {
    return visible_ && Outline().Inset(0, CornerRadius()).Intersection(rect) == rect;
}

void DesktopWindow::DrawTitleBar() {
    constexpr int kTitleMargin = 8;
    const Rect onScreen = TitleBar();
    // The title bar is drawn in an image whose origin is its own top left corner, so screen
    // rectangles are shifted to match.
    const auto local = [&](const Rect& rect) { return rect.Moved(-onScreen.left, -onScreen.top); };
    const Rect bar = local(onScreen);
    titleBar_ = Image::Create(bar, 32);
    if (!titleBar_) return;

    const Painter painter(*titleBar_);
    painter.Fill(bar, active_ ? theme::kActiveTitleBar : theme::kInactiveTitleBar);
    painter.Fill({bar.bottom - 1, bar.left, bar.bottom, bar.right}, theme::kDivider);

    Rect room = bar.Inset(kTitleMargin, 0);
    for (const HitArea box : {HitArea::CloseBox, HitArea::ZoomBox}) {
        const Rect rect = local(BoxRect(box));
        // Each box takes its width from the right end of the title's room, so a long title is cut
        // before it reaches them.
        room.right -= rect.Width();
        DrawBox(painter, box, rect, hotBox_ == box,
                active_ ? theme::kSecondaryText : theme::kDisabledText);
    }
    painter.Text(title_, room, Painter::Align::Left, active_ ? theme::kText : theme::kSecondaryText,
                 style_.kind == FrameKind::Titled ? kBoldFace : kPlainFace);
}

void DesktopWindow::PaintBody(const Surface& scene, const Rect& clip) {
    const Rect shown = rolledUp_ ? Rect{} : content_.Intersection(clip);
    // Fills the whole outline except the visible content. The title bar is copied over this
    // afterwards, and what neither covers remains as the border. A rolled-up window has no visible
    // content.
    Painter(scene, Region(clip) - shown).Fill(Outline(), BorderColor());
    CopyPixels(pixels_, content_.TopLeft(), scene, shown);

    if (TitleBar().Intersection(clip).IsEmpty()) return;
    // The image is drawn when first needed and reused while it exists. If it could not be created,
    // the border colour stays in its place and the next painting tries again.
    if (!titleBar_) DrawTitleBar();
    if (titleBar_) CopyPixels(*titleBar_, TitleBar().TopLeft(), scene, clip);
}

void DesktopWindow::PaintOnto(const Surface& scene, const Rect& clip) {
    if (!visible_ || Extent().Intersection(clip).IsEmpty()) return;
    const Rect outline = Outline();
    const int radius = CornerRadius();

    // A titled window stays square below, where scroll bars and the grow box reach the corner.
    Rect shape = outline;
    if (style_.TitleBarHeight() != 0) shape.bottom += radius;
    // Taking an upright and a flat band out of the outline leaves the corner squares: four of 6 by
    // 6, or only the upper two under a title bar, where the lengthened shape makes the flat band
    // reach the bottom. A radius of 0 leaves none.
    const Region corners =
        (Region(outline) - shape.Inset(radius, 0) - shape.Inset(0, radius)) & clip;

    const Shadow shadow = ShadowOf(style_.kind, active_);
    if (shadow.blur != 0) {
        // The shadow is painted around the outline and in the corners, where it shows through, but
        // not where the body will cover it.
        const Region around = Region(ReachOf(shadow, outline).Intersection(clip)) - outline;
        PaintShadow(scene, around | corners, shadow, outline);
    }

    // Must come after the shadow and before the body: the corners are blended over these pixels,
    // which PaintBody() overwrites.
    const std::vector<SavedPixel> behindCorners = SavePixels(scene, corners);
    PaintBody(scene, clip);
    const Rect inside = shape.Inset(kBorderWidth, kBorderWidth);
    for (const auto& [at, behind] : behindCorners) {
        Color& pixel = *PixelAt(scene, at.h, at.v);
        // The first blend puts the window's pixel over the border colour by the inner shape, the
        // second puts that over the saved scene by the outer one. With radius 6, the pixel one in
        // and one down from the corner has inner coverage 0 and outer 34, so it becomes about 13%
        // border colour over what was behind.
        const Color framed = BlendColors(
            BorderColor(), pixel, RoundedCoverage(inside, radius - kBorderWidth, at.h, at.v));
        pixel = BlendColors(behind, framed, RoundedCoverage(shape, radius, at.h, at.v));
    }
}

}  // namespace kz
