/*
 * Runs a modal drag on the desktop port: RunLoop turns the grab point into a screen point, lets
 * Begin set up the pen and passes polled cursor positions to Follow until the button goes up.
 * Follow scrolls first, then finds the pane under the mouse and hands the movement to the virtual
 * TrackTo, where the derived trackers move a zone frame or a splitter bar. Their feedback is
 * exclusive-or, so a Hide must draw exactly what the last Show drew.
 */
#include "ui/classlib/events/mouse_tracker.h"

#include <algorithm>

#include "foundation/classlib/system/system_services.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/windows.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/windows.h"
#include "ui/classlib/commands/command_target.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/events/cursor_manager.h"
#include "ui/classlib/events/interface_services.h"
#include "ui/classlib/looks/control_look.h"
#include "ui/classlib/panes/pane.h"
#include "ui/classlib/scroll/scroll_pane.h"
#include "ui/classlib/scroll/scroll_view_pane.h"

namespace kz {

namespace {

// Within this distance of a scroll pane's edge the mouse scrolls by lines, beyond it by pages.
constexpr int32_t kLineScrollBand = 32;
constexpr int32_t kDragCursor = 9001;
constexpr int32_t kArrowCursor = 0;
constexpr int16_t kFeedbackRole = color_role::kBlack;
constexpr int16_t kPenInZone = 1;
constexpr int16_t kPenFloating = 4;

// One axis of the auto-scroll: negative before the pane, positive after it, 0 inside or where
// the content ends.
int32_t ScrollStep(int32_t mouse, int32_t low, int32_t high, int32_t lineBack, int32_t pageBack,
                   int32_t lineOn, int32_t pageOn, int32_t position, int32_t extent,
                   int32_t content) {
    // With a pane from 100 to 300, a mouse at 68 to 99 steps back a line and at 67 a page; 301 to
    // 332 steps on a line and 333 a page. Both edges count as inside.
    int32_t step = 0;
    if (mouse < low - kLineScrollBand) {
        step = -pageBack;
    } else if (mouse < low) {
        step = -lineBack;
    } else if (mouse > high + kLineScrollBand) {
        step = pageOn;
    } else if (mouse > high) {
        step = lineOn;
    }
    // No step once the content is at that end: position 150 with extent 100 of content 250 answers
    // 0 going on.
    if (step < 0 && position <= 0) return 0;
    if (step > 0 && position + extent >= content) return 0;
    return step;
}

// Both halves of a scroll message's data.
MessageData PackSteps(int32_t dh, int32_t dv) {
    // The horizontal step goes in the high word, the vertical one in the low word. Casting to 16
    // bits first keeps a negative vertical step from spilling its sign into the high word: steps
    // of 2 and -16 pack to 0x0002FFF0.
    return static_cast<MessageData>(static_cast<uint32_t>(static_cast<uint16_t>(dh)) << 16 |
                                    static_cast<uint16_t>(dv));
}

Rect FrameOnScreen(const Pane& pane) {
    int32_t h = 0;
    int32_t v = 0;
    pane.GetScreenOrigin(h, v);
    return Rect(v, h, v + pane.GetHeight(), h + pane.GetWidth());
}

}  // namespace

// --- The drag loop

MouseTracker::MouseTracker(Pane* source, int32_t grabH, int32_t grabV)
    : source_(source),
      root_(source != nullptr ? source->GetRootWindow() : nullptr),
      grabH_(grabH),
      grabV_(grabV),
      savedCursor_(TheCursorManager != nullptr ? TheCursorManager->GetCursorId() : 0) {}

// The target is called here, so the pane the drag ended on must still exist when the tracker is
// destroyed. The saved cursor is put back only when there is no target.
MouseTracker::~MouseTracker() {
    if (target_ != nullptr) {
        target_->TrackMouseOver(PanePoint(targetH_, targetV_), true);
    } else if (TheCursorManager != nullptr) {
        TheCursorManager->SetCursor(savedCursor_);
    }
}

Rect MouseTracker::LimitRect() const {
    switch (limitMode_) {
        case TrackerLimit::SourcePane: return FrameOnScreen(*source_);
        case TrackerLimit::SourceWindow: return FrameOnScreen(root_ != nullptr ? *root_ : *source_);
        case TrackerLimit::MainClientArea: return SystemServices::GetMainClientArea();
        case TrackerLimit::Desktop: return toolbox::GetDesktopPort()->portRect;
    }
    return {};
}

void MouseTracker::RunLoop() {
    if (source_ == nullptr) return;
    const ScopedPort desktop(toolbox::GetDesktopPort());
    GdiPort port(toolbox::GetCurrentDeviceContext());
    int32_t sourceH = 0;
    int32_t sourceV = 0;
    source_->GetScreenOrigin(sourceH, sourceV);
    startH_ = sourceH + grabH_;
    startV_ = sourceV + grabV_;
    mouseH_ = startH_;
    mouseV_ = startV_;
    SetTarget(source_, grabH_, grabV_);
    // The limit is a screen rectangle, so it becomes the clip before the origin moves to the
    // source. It is worked out once, not again during the drag.
    const Rect limit = LimitRect();
    port.ClipToRect(RectShape(limit.left, limit.top, limit.Width(), limit.Height()),
                    ClipMode::Replace);
    port.PushOrigin(sourceH, sourceV);
    Begin(port);
    DrawFeedback(port, Feedback::Show);
    // Movement is measured from the grab point rather than from the first polled position, so what
    // the mouse travelled before the loop is part of the first TrackTo.
    last_ = Point(static_cast<int16_t>(startV_), static_cast<int16_t>(startH_));
    while (SystemServices::IsMouseButtonDown()) Follow(port, win32::GetCursorPos());
    // Hide must run before End, where the derived trackers put the copy mode back; drawn in that
    // mode the feedback would stay on the screen.
    DrawFeedback(port, Feedback::Hide);
    End(port, target_);
    port.PopOrigin();
    toolbox::ReleaseCurrentDeviceContext();
}

void MouseTracker::Follow(GdiPort& port, Point mouse) {
    mouseH_ = mouse.h;
    mouseV_ = mouse.v;
    int32_t dh = 0;
    int32_t dv = 0;
    // Scrolling comes before the test for movement, so a mouse held still outside the scroll pane
    // keeps scrolling on each pass.
    AutoScrollSteps(mouse, dh, dv);
    if (dh != 0 || dv != 0) AutoScroll(port, dh, dv);
    if (mouse == last_) return;
    Pane* previous = target_;
    FindTarget(mouse);
    TrackTo(port, previous, target_, mouse.h - last_.h, mouse.v - last_.v);
    last_ = mouse;
}

void MouseTracker::FindTarget(Point mouse) {
    // Clearing first means that every early return below leaves no target and the point -1, -1.
    SetTarget(nullptr, -1, -1);
    targetRoot_ = nullptr;
    WindowRecord* window = source_->GetNativeWindow();
    if (window == nullptr || toolbox::FindWindow(mouse).window != window || root_ == nullptr)
        return;
    targetRoot_ = root_;
    Point local;
    {
        // GlobalToLocal converts for the current port, so the source's window has to be current
        // for this call.
        const ScopedPort inWindow(window);
        local = toolbox::GlobalToLocal(mouse);
    }
    Pane* found = root_->FindPaneAt(PanePoint(local.h, local.v));
    if (found == nullptr) return;
    // The point is in window coordinates. A pane that is itself a native window takes it
    // unchanged; for another, its offset in the window comes off, so h 120 over a pane at 50
    // becomes 70.
    if (found->IsNativeWindow()) {
        SetTarget(found, local.h, local.v);
    } else {
        SetTarget(found, local.h - found->GetWindowH(), local.v - found->GetWindowV());
    }
}

void MouseTracker::AutoScrollSteps(Point mouse, int32_t& dh, int32_t& dv) const {
    dh = 0;
    dv = 0;
    if (scrollPane_ == nullptr) return;
    ScrollPane& pane = *scrollPane_;
    const Rect frame = FrameOnScreen(pane);
    dh = ScrollStep(mouse.h, frame.left, frame.right, pane.GetHLineStep(StepToward::Start),
                    pane.GetHPageStep(StepToward::Start), pane.GetHLineStep(StepToward::End),
                    pane.GetHPageStep(StepToward::End), pane.GetScrollH(), pane.GetWidth(),
                    pane.GetContentWidth());
    dv = ScrollStep(mouse.v, frame.top, frame.bottom, pane.GetVLineStep(StepToward::Start),
                    pane.GetVPageStep(StepToward::Start), pane.GetVLineStep(StepToward::End),
                    pane.GetVPageStep(StepToward::End), pane.GetScrollV(), pane.GetHeight(),
                    pane.GetContentHeight());
}

void MouseTracker::AutoScroll(GdiPort& port, int32_t dh, int32_t dv) {
    if (scrollPane_ == nullptr) return;
    // Scrolling moves the picture under the feedback, so the feedback is erased before and drawn
    // again after; a second exclusive-or over moved pixels would not cancel the first. Without a
    // parent nothing scrolls.
    DrawFeedback(port, Feedback::Hide);
    if (ContainerPane* scroller = scrollPane_->GetParent())
        scroller->HandleMessage(scrollPane_, message::kScrollBoth, PackSteps(dh, dv));
    DrawFeedback(port, Feedback::Show);
}

void MouseTracker::TrackTo(GdiPort&, Pane*, Pane*, int32_t, int32_t) {}

void MouseTracker::End(GdiPort&, Pane*) {}

// --- Reading the result

Pane* MouseTracker::GetTarget(int32_t& h, int32_t& v) const {
    h = targetH_;
    v = targetV_;
    return target_;
}

Pane* MouseTracker::GetStartScreenPoint(int32_t& h, int32_t& v) const {
    h = startH_;
    v = startV_;
    return source_;
}

namespace {

// The corner of a pane in the coordinates asked for.
void CornerIn(const Pane& pane, TrackerCoordinates coordinates, int32_t& h, int32_t& v) {
    h = 0;
    v = 0;
    switch (coordinates) {
        case TrackerCoordinates::Pane: break;
        case TrackerCoordinates::Window: pane.GetAbsoluteOrigin(h, v); break;
        case TrackerCoordinates::MainClientArea: pane.GetScreenPosition(h, v); break;
        case TrackerCoordinates::Screen: pane.GetScreenOrigin(h, v); break;
    }
}

}  // namespace

// The corner is asked for at the time of the call, so the answer follows a source that moved
// during the drag, while GetStartScreenPoint keeps the values RunLoop stored.
void MouseTracker::GetStartPoint(int32_t& h, int32_t& v, TrackerCoordinates coordinates) const {
    CornerIn(*source_, coordinates, h, v);
    h += grabH_;
    v += grabV_;
}

void MouseTracker::GetEndPoint(int32_t& h, int32_t& v, TrackerCoordinates coordinates) const {
    if (target_ != nullptr) {
        CornerIn(*target_, coordinates, h, v);
        h += targetH_;
        v += targetV_;
        return;
    }
    h = mouseH_;
    v = mouseV_;
    if (coordinates == TrackerCoordinates::Screen) return;
    // Without a target, every other mode answers the mouse in the client area of the
    // top-level window that holds the source, plus one caption height.
    win32::Window* top = source_->GetHwnd();
    while (win32::Window* above = win32::GetParent(top)) top = above;
    const Point client = win32::ClientToScreen(top, Point(0, 0));
    h -= client.h;
    v = v - client.v + win32::GetSystemMetrics(win32::SystemMetric::CaptionHeight);
}

// --- Dragging a frame between zones

DragTracker::DragTracker(Pane* source, int32_t grabH, int32_t grabV, const Pane& dragged)
    : MouseTracker(source, grabH, grabV),
      feedback_(dragged.GetH(), dragged.GetV(), dragged.GetWidth(), dragged.GetHeight()),
      floatSize_(0, 0, 0, 0),
      horizontalSize_(0, 0, 0, 0),
      verticalSize_(0, 0, 0, 0) {
    SetLimitMode(TrackerLimit::MainClientArea);
}

void DragTracker::Begin(GdiPort& port) {
    if (TheCursorManager != nullptr) TheCursorManager->SetCursor(kDragCursor);
    port.SetTransferMode(port_mode::kXor);
    port.SetPenRole(kFeedbackRole);
    port.SetPenPattern(port_pattern::kHalfGrey);
}

void DragTracker::End(GdiPort& port, Pane*) {
    port.SetTransferMode(port_mode::kCopy);
    port.SetPenPattern(port_pattern::kSolid);
    if (TheCursorManager != nullptr) TheCursorManager->SetCursor(kArrowCursor);
}

// Drawing the frame a second time in exclusive-or takes it away again.
void DragTracker::DrawFeedback(GdiPort& port, Feedback) {
    // The pen width depends on zone_, so a Hide has to come before zone_ changes: a frame drawn 4
    // wide is not erased by one drawn 1 wide.
    port.SetPenWidth(zone_ != 0 ? kPenInZone : kPenFloating);
    port.FrameRect(feedback_);
}

// The zone the frame is already in wins where zones overlap: in zone 2, a point inside both 1 and
// 2 stays in 2. The range test is needed because SetZone takes any number.
int32_t DragTracker::ZoneAt(const PanePoint& point) const {
    if (zone_ >= 1 && zone_ <= static_cast<int32_t>(zones_.size()) &&
        zones_[zone_ - 1]->ContainsPoint(point))
        return zone_;
    for (size_t index = 0; index < zones_.size(); ++index) {
        if (zones_[index]->ContainsPoint(point)) return static_cast<int32_t>(index) + 1;
    }
    return 0;
}

void DragTracker::TrackTo(GdiPort& port, Pane*, Pane* newTarget, int32_t dh, int32_t dv) {
    DrawFeedback(port, Feedback::Hide);
    int32_t zone = 0;
    Pane* source = Source();
    if (newTarget != nullptr && (newTarget == source || source->IsAncestorOf(newTarget, false))) {
        int32_t h = 0;
        int32_t v = 0;
        GetTarget(h, v);
        // Adds up the offsets from the pane under the mouse to the source: a point at 5 in a pane
        // at 30 within a pane at 100 becomes 135. The ancestor test above is what makes the walk
        // end at the source.
        for (const Pane* pane = newTarget; pane != source; pane = pane->GetParent()) {
            h += pane->GetH();
            v += pane->GetV();
        }
        SetTarget(source, h, v);
        zone = ZoneAt(PanePoint(h, v));
    } else {
        SetTarget(nullptr, -1, -1);
    }
    feedback_.OffsetBy(dh, dv);
    // The size changes only with the zone, so the frame keeps the dragged pane's own size until
    // the first change; the caller must have filled the three sizes by then.
    if (zone != zone_) {
        zone_ = zone;
        const RectShape& size = zone == 0 ? floatSize_
                                : zones_[zone - 1]->GetWidth() > zones_[zone - 1]->GetHeight()
                                    ? horizontalSize_
                                    : verticalSize_;
        feedback_.SetSize(size.GetWidth(), size.GetHeight());
    }
    DrawFeedback(port, Feedback::Show);
}

// --- Dragging a splitter

RectTracker::RectTracker(ScrollViewPane& view, int32_t grabH, int32_t grabV, bool vertical,
                         bool splitter)
    : MouseTracker(&view, grabH, grabV), vertical_(vertical), bar_(0, 0, 0, 0) {
    constexpr int32_t kThickness = ScrollViewPane::kSplitterThickness;
    const Pane* from = splitter   ? static_cast<const Pane*>(view.GetSplitter())
                       : vertical ? static_cast<const Pane*>(view.GetHSplitBox())
                                  : static_cast<const Pane*>(view.GetVSplitBox());
    const ScrollPane* content = view.GetContent(WhichContent::Shown);
    if (vertical) {
        start_ = from != nullptr ? from->GetH() : 0;
        // A splitter may travel the whole view; a bar from a split box stops at the far edge of
        // the shown content. Content at 10 and 300 wide gives 310 less the thickness.
        limit_ = splitter || content == nullptr
                     ? view.GetWidth() - kThickness
                     : content->GetH() + content->GetWidth() - kThickness;
        bar_ = RectShape(start_, 0, kThickness, view.GetHeight());
    } else {
        start_ = from != nullptr ? from->GetV() : 0;
        limit_ = splitter || content == nullptr
                     ? view.GetHeight() - kThickness
                     : content->GetV() + content->GetHeight() - kThickness;
        bar_ = RectShape(0, start_, view.GetWidth(), kThickness);
    }
    raw_ = start_;
    position_ = start_;
}

void RectTracker::Begin(GdiPort& port) {
    port.SetFillRole(kFeedbackRole);
    port.SetFillPattern(port_pattern::kHalfGrey);
    port.SetTransferMode(port_mode::kXor);
}

void RectTracker::End(GdiPort& port, Pane*) {
    port.SetFillPattern(port_pattern::kSolid);
    port.SetTransferMode(port_mode::kCopy);
}

void RectTracker::DrawFeedback(GdiPort& port, Feedback) {
    port.FillRect(bar_);
}

void RectTracker::TrackTo(GdiPort& port, Pane*, Pane*, int32_t dh, int32_t dv) {
    const int32_t along = vertical_ ? dh : dv;
    // raw_ takes the movement even while the bar is stuck. With a limit of 300, moving 250 from
    // 100 makes raw_ 350 and the bar stops at 300; 30 back gives 320 and it stays, 40 more gives
    // 280 and it moves.
    raw_ += along;
    if ((position_ <= 0 && along < 0) || (position_ >= limit_ && along > 0)) return;
    // std::clamp needs an upper bound that is not below the lower one, so a negative limit, from a
    // view narrower than the bar, counts as 0.
    const int32_t clamped = std::clamp(raw_, 0, std::max(limit_, 0));
    if (clamped == position_) return;
    DrawFeedback(port, Feedback::Hide);
    position_ = clamped;
    if (vertical_) {
        bar_.MoveTo(position_, 0);
    } else {
        bar_.MoveTo(0, position_);
    }
    DrawFeedback(port, Feedback::Show);
}

}  // namespace kz
