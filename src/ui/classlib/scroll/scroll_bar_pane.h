// The class library's own scroll bar: a plain pane that draws its arrows, page areas, thumb and
// frame through the control look and runs its own tracking loop. It keeps no link to what it
// scrolls. Its owner, a ScrollerPane, sets the range, the page size and the value at each layout;
// the bar answers a press by sending scroll messages to the owner (kBeginLiveDrawing, then
// kScrollH or kScrollV steps, then kEndLiveDrawing), with the line and page steps of the owner's
// content.
//
// Geometry, with t the thickness and L the length along the bar: the arrows are the t by t
// squares at either end; the thumb travels L - 2t + 2 pixels less its own length, starting at
// t - 1. Without a range (maximum 0) or without travel the thumb rests at the start.
//
// States: idle, or tracking inside Click, which keeps the thread until the button is released.
// The tracking loop polls the mouse through the layer without fetching events; each poll takes the
// input, presents the screen and paces the loop.
#pragma once

#include <cstdint>

#include "ui/classlib/panes/pane.h"

namespace kz {

class ScrollerPane;

enum class ScrollBarPart : uint8_t {
    None = 0,
    BackArrow = 1,
    ForwardArrow = 2,
    PageBack = 3,
    PageForward = 4,
    Thumb = 5,
    Frame = 6,  // drawing only
};

enum class ScrollBarOrientation : uint8_t { Vertical, Horizontal };

// A span of the bar in its own coordinates.
struct BarSpan {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

class ScrollBarPane : public Pane {
public:
    // The thickness of a bar whose look gives none.
    static constexpr int32_t kDefaultThickness = 16;
    // A press on an arrow or a page area steps once, then waits this long before repeating.
    static constexpr uint32_t kRepeatDelayTicks = 10;
    // Dragged further than this across the bar, the thumb stops following.
    static constexpr int32_t kThumbSlack = 32;

    // Off the window at (-1000, -1000) until the owner lays it out, 100 pixels long, disabled.
    ScrollBarPane(ContainerPane* parent, ScrollBarOrientation orientation);

    // Keeps the length; the thickness is the look's.
    void ResizeTo(int32_t width, int32_t height) override;
    // With enabled: the page areas; then the thumb, the arrows and the frame.
    void Draw(GdiPort& port) override;
    // Tracks the press until the button goes up.
    void Click(const PanePoint& point) override;
    void SetHighlighted(bool) override {}
    // Applies the look, and the look's thickness with it.
    void SetLook(int16_t look) override;

    virtual void SetEnabled(bool enabled, Redraw when);

    void SetValue(int32_t value, bool redraw);
    // A negative maximum is 0.
    void SetMaximum(int32_t maximum);
    void SetPageSize(int32_t pageSize);
    void UpdateThumb();
    ScrollBarPart HitTest(const PanePoint& point) const;
    BarSpan GetThumbSpan() const;
    void DrawPart(GdiPort& port, ScrollBarPart part);

    int32_t GetValue() const { return value_; }
    int32_t GetMaximum() const { return maximum_; }
    int32_t GetPageSize() const { return pageSize_; }
    int32_t GetThumbLength() const { return thumbLength_; }
    int32_t GetThumbTravel() const { return thumbTravel_; }
    ScrollBarPart GetPressedPart() const { return pressedPart_; }
    bool IsHorizontal() const { return orientation_ == ScrollBarOrientation::Horizontal; }
    // There is something to scroll; only then are presses taken.
    bool HasRange() const { return enabled_; }

private:
    int32_t Thickness() const { return IsHorizontal() ? GetHeight() : GetWidth(); }
    int32_t Length() const { return IsHorizontal() ? GetWidth() : GetHeight(); }
    int32_t LookMetric(int16_t metric, int32_t fallback) const;
    ScrollerPane* Owner() const;
    // The step of a held arrow or page area, or 0 when the pointer has left it.
    int32_t StepOfHeldPart(ScrollBarPart held, const PanePoint& mouse);
    // The step that follows the thumb to the pointer, or 0.
    int32_t StepOfThumb(const PanePoint& mouse);
    void SetPressedPart(ScrollBarPart part);
    void SendStep(int32_t step);

    int32_t maximum_ = 0;
    int32_t value_ = 0;
    int32_t pageSize_ = 0;
    int32_t thumbLength_ = 0;
    int32_t thumbTravel_ = 0;
    ScrollBarPart pressedPart_ = ScrollBarPart::None;
    ScrollBarOrientation orientation_;
    bool enabled_ = false;

    // The thumb drag in progress.
    struct ThumbDrag {
        int32_t startAlong = 0;
        int32_t startValue = 0;
        bool moved = false;
        int32_t lastAlong = 0;
    } drag_;
};

}  // namespace kz
