// What the picture editor's painting tools do to the picture. A press of the mouse in the canvas,
// while no selection floats, becomes one tool action: the document commits (the undo point), then
// a stroke follows the mouse in picture coordinates, drawing into the work bitmap at every step,
// and a drag with a selection tool ends in a floating selection made from its band.
//
//   PaintStroke stroke(document, PaintTool::Rectangle, settings, {50, 50}, keys);
//   stroke.StepTo({60, 55}, keys);       // once for each movement of the mouse
//   stroke.Finish();
//   MakeSelectionFromBand(document, PaintTool::RectangleMarquee, stroke);
//
// The stroke knows nothing of the mouse or the screen: the canvas's tracker feeds it points and
// refreshes the union of Touched() after each step. Nothing here yields.
#pragma once

#include <cstdint>
#include <optional>

#include "editors/pictures/picture_edit_document.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/shapes/figures.h"
#include "ui/classlib/shapes/shape.h"

namespace kz {

enum class PaintTool : int16_t {
    None = 0,
    Brush = 1,
    Line = 2,
    Rectangle = 3,
    FilledRectangle = 4,
    Oval = 5,
    FilledRoundRect = 6,
    TextBox = 7,
    Eraser = 8,
    Eyedropper = 9,
    PaintBucket = 10,
    RectangleMarquee = 11,
    OvalMarquee = 12,
    Lasso = 13,
    Zoom = 14,
    BackgroundEyedropper = 50
};

bool IsMarquee(PaintTool tool);
// The tools whose drag ends in a floating selection.
bool MakesSelection(PaintTool tool);

struct PicturePoint {
    int32_t h = 0;
    int32_t v = 0;
    friend bool operator==(const PicturePoint&, const PicturePoint&) = default;
};

// The keys held during a step. Shift constrains, Control centres on the start, Alt picks colours
// and draws thin lines.
struct HeldKeys {
    bool shift = false;
    bool alt = false;
    bool control = false;
};

// The canvas's current colours (port colours, see picture_pixels.h), pattern and pen.
struct PaintSettings {
    WindowsColor foreground = 0x000000;
    WindowsColor background = 0xFFFFFF;
    PortPattern pattern{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    int16_t penSize = 1;
};

// Paints squares of side `size` in the port's fill colour along the line, both ends included:
// the square's top-left corner is the point less half the size.
void PaintBrushLine(GdiPort& port, int32_t size, PicturePoint from, PicturePoint to);

// The rectangle that a drag of a rectangle kind from `start` to `point` draws.
RectShape DraggedRectangle(PicturePoint start, PicturePoint point, const HeldKeys& keys);
// With Shift, a line keeps its larger movement and becomes horizontal, vertical or diagonal.
PicturePoint ConstrainedLineEnd(PicturePoint start, PicturePoint point);

class PaintStroke {
public:
    // Prepares the work bitmap for the tool and runs the first step at once, so that a click
    // without movement paints one square or picks one colour.
    PaintStroke(PictureEditDocument& document, PaintTool tool, PaintSettings& settings,
                PicturePoint start, const HeldKeys& keys);

    void StepTo(PicturePoint point, const HeldKeys& keys);
    // The lasso closes its polygon, whose bounds become the band.
    void Finish();

    // What the last step drew (later the shape's bounds), in picture coordinates.
    const RectShape& Band() const { return band_; }
    // The union of the previous and the new band: what the screen must show again.
    const RectShape& Touched() const { return touched_; }
    const PolygonShape& LassoPath() const { return lasso_; }
    PaintTool GetTool() const { return tool_; }
    // The colour an eyedropper took, if any.
    std::optional<WindowsColor> PickedColor() const { return picked_; }

private:
    void Prepare();
    // Answers the point with the locked axis kept, which becomes the last point.
    PicturePoint StepBrush(PicturePoint point, const HeldKeys& keys, WindowsColor color);
    void StepLine(PicturePoint point, const HeldKeys& keys);
    void StepRectangle(PicturePoint point, const HeldKeys& keys);
    void StepLasso(PicturePoint point);
    void Pick(PicturePoint point);
    void RestoreBand();
    RectShape Grown(const RectShape& rect) const;

    PictureEditDocument& document_;
    GdiPort& port_;
    PaintTool tool_;
    PaintSettings& settings_;
    PicturePoint start_;
    PicturePoint last_;
    RectShape band_;
    RectShape touched_;
    PolygonShape lasso_;
    enum class Axis : int16_t { Free = 0, Vertical = 1, Horizontal = 2 };
    Axis axis_ = Axis::Free;
    std::optional<WindowsColor> picked_;
};

// Alt makes the bucket and the eyedropper pick the background colour, and any other tool pick
// the foreground colour, for this one click.
PaintTool ToolUnderAlt(PaintTool tool);

// Fills the connected area of the clicked pixel's colour with the background colour; it never
// leaves the picture. False outside the picture.
bool FillAt(PictureEditDocument& document, PicturePoint point, WindowsColor background);

// After the drag of a selection tool: the band becomes a floating selection lifted out of the
// picture. Nothing for a band without width or height, or another tool.
void MakeSelectionFromBand(PictureEditDocument& document, const PaintStroke& stroke);

}  // namespace kz
