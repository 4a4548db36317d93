// The frame around a scrolled pane: a container of one content pane (a ScrollPane) and up to two
// scroll bars, the horizontal one along the bottom edge and the vertical one along the right. It
// lays the three out, keeps the bars' ranges and values in step with the content, clamps every
// scroll request to the content and moves the content on screen by rendering into a port.
//
//   auto* scroller = new ScrollerPane(parent, ScrollBars::Both);
//   auto* content = new ScrollPane(scroller);
//   scroller->SetContent(content);
//   content->SetContentSize(800, 2000, TellScroller::Yes);   // lays out through
//   kContentSizeChanged
//
// States: idle, or live between kBeginLiveDrawing and kEndLiveDrawing (a bar being dragged).
// While live the scroller holds one port: GetPort hands it out, ReleasePort keeps it, every
// scroll renders into it, and bars redraw through DrawBarPart. Disposing the scroller ends a live
// scroll. Without a parent the scroller ignores every message; without a content, layout and
// scrolling do nothing; without a port a scroll request changes nothing, not even the position.
//
// The content and the bars are children, owned. Nothing here yields.
#pragma once

#include <cstdint>

#include "ui/classlib/panes/container_pane.h"

namespace kz {

class ScrollBarPane;
class ScrollPane;
enum class ScrollBarOrientation : uint8_t;

enum class ScrollBars : uint8_t { None, Vertical, Horizontal, Both };
// Which content GetContent answers: the one shown (while split, the first half's) or the one that
// holds the focus.
enum class WhichContent : uint8_t { Shown, Focused };

class ScrollerPane : public ContainerPane {
public:
    ScrollerPane(ContainerPane* parent, ScrollBars bars);

    void ResizeTo(int32_t width, int32_t height) override;
    // The scroller's face; with a bar and the window's size box in the corner, asks its owners to
    // draw the box (kDrawSizeBox).
    void Draw(GdiPort& port) override;
    bool HandleMessage(Pane* sender, int32_t code, MessageData data) override;
    // Ends a live scroll first.
    void Dispose() override;
    GdiPort* GetPort() override;
    void ReleasePort() override;
    // Forgets the content or a bar that leaves.
    void RemoveChild(Pane* pane) override;

    // Disposes and destroys a different content present before; lays out.
    void SetContent(ScrollPane* content);
    virtual void SetHScrollBar(bool shown);
    virtual void SetVScrollBar(bool shown);
    // Clamps the request to the content and applies it.
    virtual void ScrollBy(int32_t dh, int32_t dv);
    // Three of the content's line steps a notch, up for notches away from the user. False
    // without a content.
    bool ScrollByWheel(int notchesAway);
    // `which` matters only to a split view.
    virtual ScrollPane* GetContent(WhichContent which);
    // Moves the content's position and renders the scroller into the window.
    virtual void ScrollContentBy(int32_t dh, int32_t dv);
    // Places content and bars and sets the bars' range, page and value.
    virtual void UpdateLayout(Redraw when);
    virtual void DrawScrolled(GdiPort& port, int32_t dh, int32_t dv);
    virtual void OffsetContent(int32_t dh, int32_t dv);

    // Redraws one bar at once, into the live port while there is one.
    void DrawBarPart(ScrollBarPane& bar);
    ScrollBarPane* GetHScrollBar() const { return hBar_; }
    ScrollBarPane* GetVScrollBar() const { return vBar_; }
    bool HasGrowBox() const { return hasGrowBox_; }
    bool IsLive() const { return livePort_ != nullptr; }

protected:
    // For a split view, which hands its parts to its halves and takes them back. The panes stay
    // children of whoever holds them; these move only the links.
    void TakePartsOf(ScrollerPane& other);
    ScrollPane* ContentPane() const { return content_; }
    void SetHasGrowBox(bool flag) { hasGrowBox_ = flag; }
    void LayOutBar(ScrollBarPane& bar, int32_t visible, int32_t position, int32_t extent);
    // Moves a side of the content within bounds, as the layout does.
    void KeepContentInRange(int32_t visibleWidth, int32_t visibleHeight);

private:
    // The clamped delta along one axis, which also moves that axis's bar.
    int32_t ClampScroll(int32_t delta, int32_t visible, int32_t position, int32_t extent,
                        ScrollBarPane* bar, bool horizontal);
    void ShowBar(ScrollBarPane*& bar, bool shown, ScrollBarOrientation orientation);
    void BeginLiveScroll();
    void EndLiveScroll();

    ScrollPane* content_ = nullptr;
    ScrollBarPane* hBar_ = nullptr;
    ScrollBarPane* vBar_ = nullptr;
    GdiPort* livePort_ = nullptr;
    int32_t liveOriginX_ = 0;  // the held port's origin at the scroller
    int32_t liveOriginY_ = 0;
    bool hasGrowBox_ = false;
};

}  // namespace kz
