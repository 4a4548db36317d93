// A rectangle of pixels with a frame around it, stacked with others on the desktop. Document
// windows, the menu bar, menus and balloons are all of this class.
#pragma once

#include <string>

#include "platform/desktop/hit_area.h"
#include "platform/graphics/surface.h"

namespace kz {

enum class FrameKind {
    Bare,
    Line,      // a border
    Shadowed,  // a border and a small shadow
    Rounded,   // round corners and a shadow, as on menus and dialog boxes
    Titled,
    Palette,  // a lower title bar
};

struct FrameStyle {
    FrameKind kind = FrameKind::Bare;
    bool closeBox = false;
    bool zoomBox = false;
    bool sizable = false;

    // 0 without one. It includes the top border.
    int TitleBarHeight() const;
    Rect OutlineAround(const Rect& content) const;
    Rect ContentWithin(const Rect& outline) const;
};

// A window never leaves its level, and a higher level lies in front.
enum class StackLevel { Document, MenuBar, Overlay };

// Coordinates are the screen's.
class DesktopWindow {
public:
    // Hidden, white, and in front of its level.
    DesktopWindow(FrameStyle style, const Rect& content, StackLevel level);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    const FrameStyle& Style() const { return style_; }
    StackLevel Level() const { return level_; }
    const Rect& Content() const { return content_; }
    Rect Outline() const;
    // The outline with its shadow.
    Rect Extent() const;
    bool IsVisible() const { return visible_; }
    bool IsActive() const { return active_; }

    // The content, with its first pixel at (0, 0). What is drawn there reaches the screen at the
    // next refresh. A resize replaces it, keeping what still fits.
    const Surface& Pixels() const { return pixels_; }

    void SetContent(const Rect& content);
    void SetVisible(bool visible);
    void SetActive(bool active);
    // Mac Roman.
    void SetTitle(std::string_view title);
    // Lights up the close or the zoom box; any other area lights neither.
    void SetHotBox(HitArea area);
    // Only the title bar shows.
    void SetRolledUp(bool rolledUp);
    // Draws the grow box, and from now on that corner of the content sizes the window.
    void ShowGrowBox();

    HitArea HitTest(Point point) const;

    // For the compositor.
    Region TakeChanges();
    void PaintOnto(const Surface& scene, const Rect& clip);
    // Whether nothing behind the window shows anywhere in the rectangle.
    bool Hides(const Rect& rect) const;

private:
    Rect TitleBar() const;
    Rect BoxRect(HitArea box) const;
    Rect GrowBox() const;
    HitArea SizingAreaAt(Point point) const;
    int CornerRadius() const;
    Color BorderColor() const;
    void AllocatePixels();
    void TitleBarChanged();
    void DrawTitleBar();
    void PaintBody(const Surface& scene, const Rect& clip);

    FrameStyle style_;
    StackLevel level_;
    Rect content_;
    std::string title_;
    bool visible_ = false;
    bool active_ = false;
    bool rolledUp_ = false;
    bool showsGrowBox_ = false;
    HitArea hotBox_ = HitArea::Nowhere;
    ChangeTracker changes_;
    Image pixels_;
    std::optional<Image> titleBar_;  // drawn when it is next needed
};

}  // namespace kz
