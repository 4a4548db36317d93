// A container whose content, its own drawing and its children, is larger than the pane and is
// seen through it at a scroll position. Children are placed in content coordinates: a point
// (h, v) of the pane is (h + scrollH, v + scrollV) of the content. Mouse routing, hit tests,
// drawing and invalidation convert between the two.
//
// A scroll pane owns no scroll bars and never clamps. It is the content of a ScrollerPane, which
// clamps every request, moves the pixels and keeps its bars in step. The pane asks its parent to
// scroll with kScrollV and kScrollH, tells it of a new content size with kContentSizeChanged, and
// calls ScrollerPane::UpdateLayout directly from ScrollTo (when it tells the scroller) and the lock
// setters: a scroll pane whose parent is no scroller tells nothing and leaves its locks alone.
//
// A locked axis makes the content follow the pane's extent on that axis, so nothing scrolls on it.
// Nothing here yields.
#pragma once

#include <cstdint>

#include "ui/classlib/panes/container_pane.h"

namespace kz {

// Whether a scroll or a new content size is told to the scroller around the pane, which then lays
// out again, redrawing only with AndRedraw.
enum class TellScroller : uint8_t { No, Yes, AndRedraw };

// Which way a scroll step goes: toward the start (up or left) or toward the end.
enum class StepToward : uint8_t { End, Start };

class ScrollPane : public ContainerPane {
public:
    static constexpr int32_t kLineStep = 20;
    // A page leaves this much of the last one in view.
    static constexpr int32_t kPageOverlap = 10;
    // Asks SetContentSize for the pane's own extent on that axis, which also locks it.
    static constexpr int32_t kFollowPane = -1;

    // Content 0 by 0 at (0, 0), neither axis locked.
    explicit ScrollPane(ContainerPane* parent);

    // --- Replaced pane operations

    // A locked axis follows the new size, and the scroller lays out again.
    void ResizeTo(int32_t width, int32_t height) override;
    // The visible rectangle.
    void InvalidateAll(Redraw when) override;
    // The area is in content coordinates.
    void InvalidateArea(int32_t x, int32_t y, int32_t width, int32_t height, Redraw when) override;
    void TrackMouseOver(const PanePoint& point, bool entered) override;
    Pane* FindPaneAt(const PanePoint& point) override;
    // Draws the pane and its children in content coordinates.
    void Render(GdiPort& port) override;
    // The point given on is in content coordinates.
    void MouseEvent(PanePoint& point, MouseButton button, MouseTransition transition) override;
    Pane* Clone(ContainerPane* parent, GdiPort* port) override;
    void CopyFrom(ContainerPane* parent, const Pane& source, GdiPort* port) override;
    void MouseDraggedAt(const PanePoint& point) override;
    // The window's port with its origin at the content's corner.
    GdiPort* GetPort() override;
    // `update` is in content coordinates.
    void ScrollContent(int32_t dh, int32_t dv, RegionShape& update) override;
    bool IsScrollable() const override { return true; }
    void GetScrollPosition(int32_t& h, int32_t& v) const override;

    // --- Scrolling

    // Home, End, Page Up, Page Down and the arrows become a scroll request to the parent. False
    // for any other key, and without a parent.
    virtual bool HandleScrollKey(const KeyEvent& key);
    // The steps, toward the start for up and left, so that a subclass can land on a row boundary.
    virtual int32_t GetVLineStep(StepToward toward);
    virtual int32_t GetHLineStep(StepToward toward);
    virtual int32_t GetHPageStep(StepToward toward);
    virtual int32_t GetVPageStep(StepToward toward);
    virtual void ScrollToH(int32_t h, TellScroller tell);
    virtual void ScrollToV(int32_t v, TellScroller tell);
    // Stores the position unclamped and places the children again.
    virtual void ScrollTo(int32_t h, int32_t v, TellScroller tell);
    virtual void SetHScrollLocked(bool locked);
    virtual void SetVScrollLocked(bool locked);
    virtual void SetContentHeight(int32_t height, TellScroller tell);
    virtual void SetContentWidth(int32_t width, TellScroller tell);
    // kFollowPane on an axis locks it when the scroller is told. Untold it follows the pane only
    // on an axis that is locked already; elsewhere it is stored as it stands.
    virtual void SetContentSize(int32_t width, int32_t height, TellScroller tell);
    // A subclass may round a scroll delta, for instance to whole rows.
    virtual int32_t AdjustVScrollDelta(int32_t dv) { return dv; }
    virtual int32_t AdjustHScrollDelta(int32_t dh) { return dh; }
    // The port's origin is at the content's old position, so a subclass can move its own pixels.
    virtual void OffsetScrollInPort(GdiPort& port, int32_t dh, int32_t dv);
    // Moves the position and re-places the children; no clamping, no drawing.
    virtual void OffsetScroll(int32_t dh, int32_t dv);
    // The point is in content coordinates.
    virtual int32_t PopUpMenuAt(ResourceFile& file, int16_t menuId, int32_t h, int32_t v,
                                int16_t fontRole);

    int32_t GetScrollH() const { return scrollH_; }
    int32_t GetScrollV() const { return scrollV_; }
    int32_t GetContentWidth() const { return contentWidth_; }
    int32_t GetContentHeight() const { return contentHeight_; }
    bool IsHScrollLocked() const { return hScrollLocked_; }
    bool IsVScrollLocked() const { return vScrollLocked_; }

private:
    // The scroller that owns this pane lays out again.
    void NotifyScroller(Redraw when);
    // Re-places every child at the present scroll position.
    void PlaceChildren() { MoveTo(GetH(), GetV()); }

    int32_t scrollH_ = 0;
    int32_t scrollV_ = 0;
    int32_t contentWidth_ = 0;
    int32_t contentHeight_ = 0;
    bool hScrollLocked_ = false;
    bool vScrollLocked_ = false;
};

}  // namespace kz
