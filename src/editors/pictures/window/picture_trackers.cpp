/*
 * Carries a mouse drag on the canvas into the picture's bitmap, step by step. Both trackers start
 * from the pane point of the press, add the movements to it and convert the sum to a picture point
 * anew, so rounding at a zoom does not pile up. Painting hands the points to a stroke, made in
 * Begin and kept after End for the caller. The selection drag fixes a grab point in Begin, from
 * which Step works out the box. The canvas must have a document when a drag begins.
 */
#include "editors/pictures/window/picture_trackers.h"

#include <algorithm>
#include <cstdlib>

#include "editors/pictures/window/picture_canvas.h"
#include "platform/toolbox/events.h"
#include "ui/classlib/events/cursor_manager.h"
#include "ui/classlib/events/interface_services.h"

namespace kz {
namespace {

void ShowCursor(int32_t cursor) {
    if (TheCursorManager != nullptr) TheCursorManager->SetCursor(cursor);
}

// The tools that drag from a corner to the other show the size of what they span.
bool SpansBand(PaintTool tool) {
    // The range relies on the order of PaintTool: a tool added between Line and TextBox counts as
    // a spanning one.
    return (tool >= PaintTool::Line && tool <= PaintTool::TextBox) ||
           tool == PaintTool::RectangleMarquee || tool == PaintTool::OvalMarquee;
}

}  // namespace

// Read from the keyboard and not from an event, so a key pressed or let go during a drag counts
// from the next movement on.
HeldKeys KeysHeldNow() {
    const KeyMap keys = toolbox::GetKeys();
    return {.shift = keys.IsDown(kShiftKeyCode),
            .alt = keys.IsDown(kOptionKeyCode),
            .control = keys.IsDown(kCommandKeyCode)};
}

// --- Painting

PaintTracker::PaintTracker(PictureCanvas& canvas, PaintTool tool, int32_t paneH, int32_t paneV)
    : MouseTracker(&canvas, paneH, paneV),
      canvas_(canvas),
      tool_(tool),
      paneH_(paneH),
      paneV_(paneV) {}

void PaintTracker::Begin(GdiPort&) {
    stroke_ = std::make_unique<PaintStroke>(*canvas_.GetDocument(), tool_, canvas_.Settings(),
                                            canvas_.PaneToPicture(paneH_, paneV_), KeysHeldNow());
    canvas_.RefreshPicture(stroke_->Touched());
}

void PaintTracker::TrackTo(GdiPort&, Pane*, Pane*, int32_t dh, int32_t dv) {
    if (stroke_ == nullptr || (dh == 0 && dv == 0)) return;
    paneH_ += dh;
    paneV_ += dv;
    const PicturePoint point = canvas_.PaneToPicture(paneH_, paneV_);
    stroke_->StepTo(point, KeysHeldNow());
    canvas_.RefreshPicture(stroke_->Touched());
    std::optional<PicturePoint> band;
    if (SpansBand(tool_))
        band = PicturePoint{stroke_->Band().GetWidth(), stroke_->Band().GetHeight()};
    canvas_.SetStatus(point, band);
}

void PaintTracker::End(GdiPort&, Pane*) {
    if (stroke_ != nullptr) stroke_->Finish();
}

// --- The floating selection

SelectionTracker::SelectionTracker(PictureCanvas& canvas, PictureTool& selection, int32_t paneH,
                                   int32_t paneV)
    : MouseTracker(&canvas, paneH, paneV),
      canvas_(canvas),
      selection_(selection),
      paneH_(paneH),
      paneV_(paneV) {}

void SelectionTracker::Begin(GdiPort&) {
    const PicturePoint press = canvas_.PaneToPicture(paneH_, paneV_);
    hit_ = selection_.HitTestHandles(press.h, press.v);
    const RectShape& bounds = selection_.GetBounds();
    switch (hit_) {
        case SelectionHit::TopLeft: grab_ = {bounds.GetRight(), bounds.GetBottom()}; break;
        case SelectionHit::TopRight: grab_ = {bounds.GetLeft(), bounds.GetBottom()}; break;
        case SelectionHit::BottomRight: grab_ = {bounds.GetLeft(), bounds.GetTop()}; break;
        case SelectionHit::BottomLeft: grab_ = {bounds.GetRight(), bounds.GetTop()}; break;
        default: grab_ = {press.h - bounds.GetLeft(), press.v - bounds.GetTop()}; break;
    }
    const bool diagonal = hit_ == SelectionHit::TopLeft || hit_ == SelectionHit::BottomRight;
    const bool handle = hit_ != SelectionHit::Inside && hit_ != SelectionHit::Outside;
    ShowCursor(
        handle ? (diagonal ? picture_cursor::kDiagonalHandle : picture_cursor::kAntiDiagonalHandle)
               : picture_cursor::kMovingSelection);
    selection_.BeginMove();
    Step();
}

void SelectionTracker::TrackTo(GdiPort&, Pane*, Pane*, int32_t dh, int32_t dv) {
    if (dh == 0 && dv == 0) return;
    const HeldKeys keys = KeysHeldNow();
    // Shift alone leaves the vertical movement, Alt alone the horizontal, and both together leave
    // both. What is dropped never enters paneH_ or paneV_, so the box does not jump to the mouse
    // when the key is let go.
    if (keys.shift && !keys.alt) dh = 0;
    if (keys.alt && !keys.shift) dv = 0;
    paneH_ += dh;
    paneV_ += dv;
    Step();
}

// A resize keeps the corner opposite the handle; a point beyond it turns the box over.
void SelectionTracker::Step() {
    PictureEditDocument& document = *canvas_.GetDocument();
    RectShape touched = selection_.GetBounds();
    const PicturePoint point = canvas_.PaneToPicture(paneH_, paneV_);
    RectShape bounds = selection_.GetBounds();
    if (hit_ == SelectionHit::Inside) {
        bounds.MoveTo(point.h - grab_.h, point.v - grab_.v);
    } else {
        const bool leftOf = point.h < grab_.h;
        const bool above = point.v < grab_.v;
        // To the left, the extra 1 takes the fixed column into the box: with grab_.h at 50 and the
        // point at 40, the width is 11 and the box starts at 50 - 11 + 1 = 40. To the right, with
        // the point at 70, it starts at 50 and is 20 wide.
        int32_t width = std::max(std::abs(point.h - grab_.h), 1) + (leftOf ? 1 : 0);
        int32_t height = std::abs(point.v - grab_.v) + (above ? 1 : 0);
        bounds = RectShape(leftOf ? grab_.h - width + 1 : grab_.h,
                           above ? grab_.v - height + 1 : grab_.v, width, height);
    }
    selection_.SetBounds(bounds);
    touched.Union(bounds);
    touched.Inset(-4, -4);
    // The old and the new place are restored together before the selection is drawn; the other way
    // round, the restore would wipe out what was just drawn. The margin of 4 reaches past the
    // box's edges.
    document.RestoreArea(touched);
    if (document.GetWorkPort() != nullptr) selection_.Draw(*document.GetWorkPort());
    canvas_.RefreshPicture(touched);
}

void SelectionTracker::End(GdiPort&, Pane*) {
    ShowCursor(picture_cursor::kOverSelection);
}

}  // namespace kz
