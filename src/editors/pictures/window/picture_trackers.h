// The drags of the picture canvas: a painting tool's stroke, and the move or resize of a floating
// selection. Each follows the mouse in the tracker's own loop (no events are fetched meanwhile, and
// nothing yields), converts pane points to picture points at the canvas's zoom, draws into the
// work bitmap and refreshes what changed on the screen at every step.
#pragma once

#include <memory>

#include "editors/pictures/paint_tools.h"
#include "ui/classlib/events/mouse_tracker.h"

namespace kz {

class PictureCanvas;

// The keys held now: Shift, Alt (the Option key) and Control (the Command key).
HeldKeys KeysHeldNow();

class PaintTracker final : public MouseTracker {
public:
    PaintTracker(PictureCanvas& canvas, PaintTool tool, int32_t paneH, int32_t paneV);

    void Begin(GdiPort& port) override;
    void TrackTo(GdiPort& port, Pane* oldTarget, Pane* newTarget, int32_t dh, int32_t dv) override;
    void End(GdiPort& port, Pane* target) override;

    // After the loop: the stroke, whose band makes a selection.
    const PaintStroke* Stroke() const { return stroke_.get(); }

private:
    PictureCanvas& canvas_;
    PaintTool tool_;
    int32_t paneH_;
    int32_t paneV_;
    std::unique_ptr<PaintStroke> stroke_;
};

class SelectionTracker final : public MouseTracker {
public:
    SelectionTracker(PictureCanvas& canvas, PictureTool& selection, int32_t paneH, int32_t paneV);

    void Begin(GdiPort& port) override;
    void TrackTo(GdiPort& port, Pane* oldTarget, Pane* newTarget, int32_t dh, int32_t dv) override;
    void End(GdiPort& port, Pane* target) override;

private:
    void Step();

    PictureCanvas& canvas_;
    PictureTool& selection_;
    SelectionHit hit_ = SelectionHit::Outside;
    int32_t paneH_;
    int32_t paneV_;
    // The grab offset from the selection's corner when moving, the fixed corner when resizing.
    PicturePoint grab_;
};

}  // namespace kz
