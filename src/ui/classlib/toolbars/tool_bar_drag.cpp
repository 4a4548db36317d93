// Dragging a row by its grip to another edge of its tool bar, or out of it into a window.
#include <algorithm>
#include <array>

#include "ui/classlib/events/mouse_tracker.h"
#include "ui/classlib/shapes/shape.h"
#include "ui/classlib/toolbars/tool_bar.h"
#include "ui/classlib/toolbars/tool_bar_row.h"

namespace kz {

namespace {

// The title strip of a floating window, which the feedback shows above the row.
constexpr int32_t kFloatingTitleHeight = 14;

// Horizontal thickness is the height of the row docked at the top or bottom, vertical thickness
// its width docked at the left or right. Zones and feedback sizes both come from this one set of
// values.
struct RowMeasures {
    int32_t floatWidth = 0;
    int32_t floatHeight = 0;
    int32_t lineLength = 0;
    int32_t columnLength = 0;
    int32_t horizontalThickness = 0;
    int32_t verticalThickness = 0;
};

RowMeasures MeasureRow(ToolBarRow& row) {
    RowMeasures measures;
    row.GetBestFloatingSize(measures.floatWidth, measures.floatHeight);
    measures.lineLength = row.GetLineLength();
    measures.columnLength = row.GetColumnLength();
    measures.horizontalThickness = row.GetHorizontalThickness();
    measures.verticalThickness = row.GetVerticalThickness();
    return measures;
}

}  // namespace

// Zone n of the tracker is side n; outside every zone the row floats.
bool ToolBar::DragRow(ToolBarRow* row) {
    int32_t mouseH = 0;
    int32_t mouseV = 0;
    GetLocalMouse(mouseH, mouseV);
    const RowMeasures measures = MeasureRow(*row);
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    const int32_t middleHeight = height - bottomHeight_ - topHeight_;
    // The elements must keep the order left, top, right, bottom, because the zone index is cast to
    // DockSide below. Each zone covers the band already given to that edge plus the thickness of
    // the dragged row, so an edge without rows can still be hit: with topHeight_ 0 and a thickness
    // of 26, the top zone is 26 high.
    const std::array<RectShape, 4> zones = {
        RectShape(0, topHeight_, measures.verticalThickness + leftWidth_, middleHeight),
        RectShape(0, 0, width, measures.horizontalThickness + topHeight_),
        RectShape(width - measures.verticalThickness - rightWidth_, topHeight_,
                  measures.verticalThickness + rightWidth_, middleHeight),
        RectShape(0, height - measures.horizontalThickness - bottomHeight_, width,
                  bottomHeight_ + measures.horizontalThickness),
    };

    UpdateContentsAll(1);
    DragTracker tracker(this, mouseH, mouseV, *row);
    tracker.GetFloatSize().SetSize(measures.floatWidth,
                                   measures.floatHeight + kFloatingTitleHeight);
    // The feedback shows no more than the tool bar can hold: a row 500 long in a bar with 400 free
    // between its side bands is outlined 400 wide.
    tracker.GetHorizontalSize().SetSize(
        std::min(measures.lineLength, width - leftWidth_ - rightWidth_),
        measures.horizontalThickness);
    tracker.GetVerticalSize().SetSize(measures.verticalThickness,
                                      std::min(measures.columnLength, middleHeight));
    for (const RectShape& zone : zones) tracker.AddZone(&zone);
    tracker.SetZone(static_cast<int32_t>(row->GetSide()));
    tracker.RunLoop();
    const int32_t zone = tracker.GetZone();

    int32_t startH = 0;
    int32_t startV = 0;
    tracker.GetStartPoint(startH, startV, TrackerCoordinates::Pane);
    // Where inside the row the drag began. With the row at (100, 0), a start at (106, 10) and an
    // end at (206, 12), the grab is (6, 10) and the row goes to (200, 2).
    const int32_t grabH = startH - row->GetH();
    const int32_t grabV = startV - row->GetV();
    const bool docked = zone >= static_cast<int32_t>(DockSide::Left) &&
                        zone <= static_cast<int32_t>(DockSide::Bottom);
    const DockSide side = docked ? static_cast<DockSide>(zone) : DockSide::Floating;
    int32_t endH = 0;
    int32_t endV = 0;
    tracker.GetEndPoint(endH, endV,
                        docked ? TrackerCoordinates::Pane : TrackerCoordinates::MainClientArea);
    const int32_t x = endH - grabH;
    // A floating row's own area begins below the title strip that was added to the feedback
    // height, so its top moves down by that much.
    const int32_t y = endV - grabV + (docked ? 0 : kFloatingTitleHeight);
    // Only a docked drop can be a no-op, as a floating end point is in other coordinates than the
    // row's place.
    if (docked && x == row->GetH() && y == row->GetV()) return false;
    // When the side changes, the old side is laid out at once without the row; on the same side
    // the DockRow that follows does the layout.
    UndockRow(row, side != row->GetSide() ? Layout::Now : Layout::Later);
    DockRow(row, side, x, y, Layout::Now);
    return true;
}

}  // namespace kz
