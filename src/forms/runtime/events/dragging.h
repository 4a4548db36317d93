// Dragging the value of a field or active object onto another object that takes drops: in the same
// form window, in another process's form window, or onto a record list window. The drag draws its
// outline on the desktop, highlights the target and the row under the mouse, asks the target
// whether it takes the drop, and at release posts the drop into the target window, whose own idle
// work delivers it. The dragging process keeps a description of the source for the language.
//
// Tracking polls the mouse without yielding, but asking a target runs its method for the drag-over
// event, and a method can yield: CanDropOnObject, FindDropTarget and TrackObjectDrag can let other
// processes run, which may close windows or change their objects. After them a caller checks its
// form window with IsLiveFormWindow and looks up again the objects it holds.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "platform/handle.h"
#include "platform/toolbox/events.h"

namespace kz {

class Region;
struct FormDragRecord;
struct FormWindow;
struct Port;
struct WindowRecord;

// Whether hierarchical lists count: their own rows drag, not the object.
enum class HierListDrag { Include, Exclude };

// The object's draggable option; 0 for kinds other than fields and active objects.
uint8_t IsObjectDraggable(Handle object, HierListDrag lists);

// Fills the source's variable name and interprocess flag (an active object), or its field and
// table (a field object), from the record's source object.
void DescribeDragSource(FormDragRecord& drag);

// True when the object takes the drop: it is droppable, its method does not refuse the drag over
// it, and a plug-in area does not refuse it.
bool CanDropOnObject(Handle object, FormWindow& window);

// The row of a scrollable area or hierarchical list under the global point, or -1; the rectangle
// becomes that row's (or, below the last row, the free space under them). An object with a hit-test
// procedure answers through it and may give a region.
int32_t RowUnderPoint(Handle object, FormWindow& window, Point global, Rect& rect, Region* region);

enum class DropTargetKind : uint8_t { FormWindow = 0, RecordList = 1 };
struct DropTarget {
    WindowRecord* window = nullptr;
    FormWindow* formWindow = nullptr;  // for a form window
    Handle object = nullptr;           // null when nothing under the point takes the drop
    DropTargetKind kind = DropTargetKind::FormWindow;
};
// The object under the global point that takes the drop.
DropTarget FindDropTarget(Point global);

enum class DropHighlight { Remove = 0, Draw = 1, FollowRow = 2 };
// Draws or removes the target's highlight (XOR, so Draw and Remove undo each other) and follows the
// row under the point. The rectangle comes back in global coordinates.
void HiliteDropTarget(const DropTarget& target, Point global, DropHighlight mode, Rect& rect,
                      int32_t& row);

// A row that a package drags out of its area while the mouse is down in it: the row's outline in
// the window's coordinates, the row's number, and the point where the mouse went down (global).
struct RequestedRowDrag {
    Rect outline;
    int32_t row = -1;
    Point where;
};

// Runs the whole drag from the mouse-down; the port is current again at the end. Nothing happens
// when the mouse is released before it moves more than 4 pixels. The source row and its outline
// are the requested ones when `requested` is given, else the row under the point (the whole
// object when there is none).
void TrackObjectDrag(Port* restore, Handle object, FormWindow& window, const EventRecord& down,
                     const RequestedRowDrag* requested = nullptr);

// What a package asks for while its area handles a mouse-down of the current process's form
// window: the row is dragged out of the object that the click hit, as from the window's own rows.
// Nothing when no form window of the process is handling a mouse-down on an object.
void DragRequestedRow(const RequestedRowDrag& request);

}  // namespace kz
