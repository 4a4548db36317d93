// Mouse trackers: a modal drag that follows the mouse across the screen while the button is held,
// draws feedback in exclusive-or mode in the source pane's coordinates, scrolls a scroll pane when
// the mouse leaves it, and tracks the pane under the mouse in the source's window.
//
//   RectTracker tracker(view, h, v, true, true);    // made on the stack of a mouse handler
//   tracker.RunLoop();                               // until the button is released
//   int32_t h, v; tracker.GetEndPoint(h, v, TrackerCoordinates::Screen);
//
// The loop polls the mouse itself and fetches no events: no other pane gets messages, timers or
// repaints until the button goes up. The polling calls of the layer take the input, present the
// screen and pace the loop; nothing here yields. The feedback is erased by drawing it again.
// Destroying a tracker gives the cursor back: the target's own, or the one that was current when
// the tracker was made.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/classlib/base_object.h"
#include "platform/geometry.h"
#include "ui/classlib/shapes/shape.h"

namespace kz {

class GdiPort;
class Pane;
class ScrollPane;
class ScrollViewPane;

// The area the feedback is clipped to.
enum class TrackerLimit : uint8_t { SourcePane, SourceWindow, MainClientArea, Desktop };
// The coordinates GetStartPoint and GetEndPoint answer in: the pane's own, its window's client,
// the top-level window's client area plus a caption height, or the screen.
enum class TrackerCoordinates : uint8_t { Pane, Window, MainClientArea, Screen };
enum class Feedback : uint8_t { Show, Hide };

class MouseTracker : public BaseObject {
public:
    // The grab point is where the drag starts, in the source's coordinates.
    MouseTracker(Pane* source, int32_t grabH, int32_t grabV);
    ~MouseTracker() override;
    MouseTracker(const MouseTracker&) = delete;
    MouseTracker& operator=(const MouseTracker&) = delete;

    void SetLimitMode(TrackerLimit mode) { limitMode_ = mode; }
    TrackerLimit GetLimitMode() const { return limitMode_; }
    void SetScrollPane(ScrollPane* pane) { scrollPane_ = pane; }

    // Follows the mouse until no button is down.
    void RunLoop();

    // The pane under the mouse at the end, or null, and the point in its coordinates.
    Pane* GetTarget(int32_t& h, int32_t& v) const;
    Pane* GetStartScreenPoint(int32_t& h, int32_t& v) const;
    void GetStartPoint(int32_t& h, int32_t& v, TrackerCoordinates coordinates) const;
    void GetEndPoint(int32_t& h, int32_t& v, TrackerCoordinates coordinates) const;

    // The scroll steps for a mouse at that screen point: a line within 32 pixels of the scroll
    // pane's edge, a page further out, none where the content ends. Zero without a scroll pane.
    void AutoScrollSteps(Point mouse, int32_t& dh, int32_t& dv) const;

    virtual void Begin(GdiPort&) {}
    // The target changed or the mouse moved by (dh, dv).
    virtual void TrackTo(GdiPort&, Pane* oldTarget, Pane* newTarget, int32_t dh, int32_t dv);
    virtual void End(GdiPort&, Pane* target);
    virtual void DrawFeedback(GdiPort&, Feedback) {}
    // Asks the scroll pane's scroller to scroll by the steps, with the feedback hidden meanwhile.
    virtual void AutoScroll(GdiPort& port, int32_t dh, int32_t dv);

    // One pass of the loop with the mouse at that screen point; RunLoop makes these.
    void Follow(GdiPort& port, Point mouse);

protected:
    Pane* Source() const { return source_; }
    void SetTarget(Pane* target, int32_t h, int32_t v) {
        target_ = target;
        targetH_ = h;
        targetV_ = v;
    }

private:
    // The part of the screen the feedback may reach.
    Rect LimitRect() const;
    void FindTarget(Point mouse);

    Pane* source_;
    Pane* root_;
    Pane* target_ = nullptr;
    Pane* targetRoot_ = nullptr;
    ScrollPane* scrollPane_ = nullptr;
    int32_t grabH_;
    int32_t grabV_;
    int32_t targetH_ = -1;
    int32_t targetV_ = -1;
    int32_t startH_ = kUnset;
    int32_t startV_ = kUnset;
    int32_t mouseH_ = kUnset;
    int32_t mouseV_ = kUnset;
    Point last_;
    int32_t savedCursor_ = 0;
    TrackerLimit limitMode_ = TrackerLimit::SourcePane;

    static constexpr int32_t kUnset = -32000;
};

// Drags the frame of a pane, such as a tool-bar row, between zones: over a zone wider than high
// the frame takes the horizontal size, over another zone the vertical size, elsewhere the
// floating size. Zones are in the source's coordinates and counted from 1.
class DragTracker : public MouseTracker {
public:
    DragTracker(Pane* source, int32_t grabH, int32_t grabV, const Pane& dragged);

    RectShape& GetFloatSize() { return floatSize_; }
    RectShape& GetHorizontalSize() { return horizontalSize_; }
    RectShape& GetVerticalSize() { return verticalSize_; }
    // Not owned; it must outlive the tracker.
    void AddZone(const Shape* zone) { zones_.push_back(zone); }
    int32_t GetZone() const { return zone_; }
    void SetZone(int32_t zone) { zone_ = zone; }
    const RectShape& GetFeedback() const { return feedback_; }

    void Begin(GdiPort& port) override;
    void TrackTo(GdiPort& port, Pane* oldTarget, Pane* newTarget, int32_t dh, int32_t dv) override;
    void End(GdiPort& port, Pane* target) override;
    void DrawFeedback(GdiPort& port, Feedback feedback) override;

private:
    int32_t ZoneAt(const PanePoint& point) const;

    RectShape feedback_;
    RectShape floatSize_;
    RectShape horizontalSize_;
    RectShape verticalSize_;
    std::vector<const Shape*> zones_;
    int32_t zone_ = 0;
};

// Drags the bar of a splitter along its view: a vertical bar moves left and right. The bar stays
// between 0 and the limit, and sticks at an end until the mouse comes back past where it stuck.
class RectTracker : public MouseTracker {
public:
    // With `splitter` the bar starts at the view's splitter, otherwise at its split box.
    RectTracker(ScrollViewPane& view, int32_t grabH, int32_t grabV, bool vertical, bool splitter);

    int32_t GetPosition() const { return position_; }
    int32_t GetLimit() const { return limit_; }
    const RectShape& GetBar() const { return bar_; }

    void Begin(GdiPort& port) override;
    void TrackTo(GdiPort& port, Pane* oldTarget, Pane* newTarget, int32_t dh, int32_t dv) override;
    void End(GdiPort& port, Pane* target) override;
    void DrawFeedback(GdiPort& port, Feedback feedback) override;

private:
    bool vertical_;
    int32_t start_ = 0;
    int32_t raw_ = 0;
    int32_t position_ = 0;
    int32_t limit_ = 0;
    RectShape bar_;
};

}  // namespace kz
