/*
 * Carries a drag from the mouse-down to a drop noted in the receiving form window. TrackObjectDrag
 * waits until the mouse has moved far enough, fills the process's drag record and hands over to
 * FollowDrag, which at each mouse move looks for a target with FindDropTarget and moves the marks
 * with HiliteDropTarget. All marks are drawn in XOR, so each must be drawn a second time with the
 * same rectangle to vanish; the loop carries those rectangles from one pass to the next. Looking
 * for a target can run object methods, so a target kept from an earlier pass is checked again
 * before it is touched.
 */
#include "forms/runtime/events/dragging.h"

#include <algorithm>
#include <cstdlib>

#include "db/engine/records/record_buffer.h"
#include "db/files/structure.h"
#include "debugger/call_chain.h"
#include "forms/dialogs/dialog_context.h"
#include "forms/dialogs/form_dialogs.h"
#include "forms/drawing/active_objects.h"
#include "forms/form_process_state.h"
#include "forms/runtime/drawing/redraw.h"
#include "forms/runtime/events/method_state.h"
#include "forms/runtime/events/running_events.h"
#include "forms/runtime/lists/scroll_areas.h"
#include "forms/runtime/objects/active_objects.h"
#include "forms/runtime/objects/object_tests.h"
#include "forms/runtime/windows/form_window.h"
#include "language/runtime/methods.h"
#include "language/values/pointer_record.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_number.h"
#include "shell/processes/windows/window_registry.h"
#include "ui/toolkit/hier/hier_list_drawing.h"

namespace kz {
namespace {

// How far the mouse moves before a press becomes a drag.
constexpr int kDragThreshold = 4;
// The target's frame lies this many pixels outside the object: an object 100 wide gets a frame 106
// wide. The pen is 2 pixels thick and draws inside that frame, which leaves one clear pixel around
// the object.
constexpr int kTargetFrameGrowth = 3;

// Null belongs to no kind, so the helpers built on this accept a null handle.
bool IsKind(Handle object, FormObjectKind kind) {
    return object != nullptr && ObjectOf(object).kind == kind;
}

// Null means that the kind has no entry flags, which the callers take as neither draggable nor
// droppable. The pointer reaches into the object's own record, so it is read before any method
// runs.
const uint8_t* EntryFlagsOf(Handle object) {
    if (IsKind(object, FormObjectKind::Field)) return ObjectAs<FieldObject>(object).entryFlags;
    if (IsKind(object, FormObjectKind::Active)) return ObjectAs<ActiveObject>(object).entryFlags;
    return nullptr;
}

int16_t MethodOf(Handle object) {
    if (IsKind(object, FormObjectKind::Field)) return ObjectAs<FieldObject>(object).methodId;
    if (IsKind(object, FormObjectKind::Active)) return ObjectAs<ActiveObject>(object).methodId;
    return 0;
}

// The form window that shows in a Toolbox window: a dialog's, whose window the scheduler does not
// hold, or a process's, through the click procedure it installed.
FormWindow* FormWindowOf(WindowPtr window) {
    if (const DialogContext* dialog = DialogOfWindow(window)) return dialog->formWindow;
    SchedulerWindowEntry* entry = window != nullptr ? FindSchedulerWindow(window) : nullptr;
    // The click data is a form window only under this click procedure, so the procedure is
    // compared before the pointer is cast.
    if (entry == nullptr || entry->click.procedure != FormClickHook) return nullptr;
    void* data = entry->click.data;
    return IsLiveFormWindow(data) ? static_cast<FormWindow*>(data) : nullptr;
}

// A rectangle of the window's port in global coordinates.
Rect GlobalOf(const FormWindow& window, const Rect& local) {
    const ScopedPort port(window.window);
    const Point topLeft = toolbox::LocalToGlobal({local.top, local.left});
    // Only the corner is converted and the size is kept: a left edge at 10 that maps to 210 moves
    // the rectangle 200 to the right.
    return local.Moved(topLeft.h - local.left, topLeft.v - local.top);
}

// The object's rectangle in global coordinates, as the window shows it now.
Rect GlobalRect(const FormWindow& window, Handle object) {
    // Object rectangles are in page coordinates, so the scroll is taken off first: a left edge at
    // 300 in a page scrolled by 100 shows at 200 in the window.
    return GlobalOf(window, ObjectOf(object).rect.Moved(-window.scrollH, -window.scrollV));
}

// Runs the object's method for the drag-over event; true when its result refuses the drop.
bool MethodRefusesDrop(Handle object, FormWindow& window) {
    const int16_t method = MethodOf(object);
    if (method == 0 || method == -1) return false;
    if (!IsObjectEventEnabled(object, FormEvent::DragOver)) return false;
    PushObjectMethodFrame(window.tableFields, window.formNumber, ObjectOf(object).name, method);
    const PointerRecord savedObject = ExchangeCurrentObject(object, window.tableNumber);
    // The method runs with the target's window, record and table, not those of the drag's source,
    // and sees the target as the current object.
    const OwnedValue result =
        ExecuteStoredMethod(method, {.fields = window.tableFields,
                                     .record = window.record,
                                     .table = window.tableNumber,
                                     .event = FormEventNumber(FormEvent::DragOver),
                                     .formWindow = &window});
    // Undone in the reverse order of the setup, and before the answer is examined, because every
    // path below returns.
    RestoreCurrentObject(savedObject);
    PopCallFrame();
    const ValueCell& answer = *result;
    switch (answer.type) {
        case ValueType::Longint: return answer.longint != 0;
        // The fraction is cut off before the test, so 0.5 counts as 0 and accepts the drop, while
        // 1.5 refuses it.
        case ValueType::Real: return static_cast<int32_t>(answer.real) != 0;
        case ValueType::Boolean: return answer.boolean != 0;
        // A result of another type is no refusal, so a method that gives no number or boolean
        // accepts the drop.
        default: return false;
    }
}

void FrameTarget(const Rect& global) {
    const ScopedPen pen;
    toolbox::SetPenSize(2, 2);
    toolbox::SetPenMode(TransferMode::PatternXor);
    toolbox::FrameRect(global.Inset(-kTargetFrameGrowth, -kTargetFrameGrowth));
}

// The structure's choice of how a drop target's row shows: a frame, a fill, or both.
constexpr uint8_t kDropRowFramed = 1;
// The styles are bits: 3 draws the frame and the fill together.
constexpr uint8_t kDropRowFilled = 2;

uint8_t DropHighlightStyle() {
    const uint8_t style = StructureHeader.dropHighlightStyle;
    // Zero stands for no choice made and gives the frame, so a target's row is marked in every
    // case.
    return style != 0 ? style : kDropRowFramed;
}

// Marks the row under the mouse (or, without one, the whole object when the style fills), in XOR,
// so that marking again takes the mark away.
void MarkDropRow(const Rect& row, const Rect& object, uint8_t style) {
    const ScopedPen pen;
    toolbox::SetPenSize(1, 1);
    toolbox::SetPenMode(TransferMode::PatternXor);
    if (!row.IsEmpty() && (style & kDropRowFramed) != 0) toolbox::FrameRect(row);
    // Without a row the frame is left out and the fill covers the object, so style 1 draws nothing
    // here and styles 2 and 3 fill the whole object.
    const Rect filled = !row.IsEmpty() ? row : object;
    if ((style & kDropRowFilled) != 0) {
        toolbox::SetPenPattern(kGrayPattern);
        toolbox::PaintRect(filled);
    }
}

void FrameOutline(const Rect& global) {
    const ScopedPen pen;
    toolbox::SetPenSize(1, 1);
    toolbox::SetPenMode(TransferMode::PatternXor);
    toolbox::FrameRect(global);
}

}  // namespace

uint8_t IsObjectDraggable(Handle object, HierListDrag lists) {
    const uint8_t* flags = EntryFlagsOf(object);
    if (flags == nullptr) return 0;
    // With Exclude, a hierarchical list reports 0 even when its draggable option is set.
    if (lists == HierListDrag::Exclude && IsKind(object, FormObjectKind::Active) &&
        ObjectAs<ActiveObject>(object).objectType == active_type::kHierarchicalList) {
        return 0;
    }
    return flags[kEntryFlagDraggable];
}

void DescribeDragSource(FormDragRecord& drag) {
    // Everything is cleared first, so a variable source leaves no field or table behind and a
    // field source leaves no variable name. The source object must already be set in the record.
    drag.sourceVariable = {};
    drag.interprocess = false;
    drag.sourceField = 0;
    drag.sourceTable = 0;
    Handle source = drag.sourceObject;
    if (IsKind(source, FormObjectKind::Active)) {
        const ActiveObject& object = ObjectAs<ActiveObject>(source);
        drag.sourceVariable = object.variableName;
        drag.interprocess = object.interprocess != 0;
    } else if (IsKind(source, FormObjectKind::Field)) {
        const FieldObject& object = ObjectAs<FieldObject>(source);
        drag.sourceField = object.field;
        drag.sourceTable = object.table;
    }
}

bool CanDropOnObject(Handle object, FormWindow& window) {
    const uint8_t* flags = EntryFlagsOf(object);
    // The flag is tested before the method, so objects that are not droppable never have their
    // method run by a drag.
    if (flags == nullptr || flags[kEntryFlagDroppable] == 0) return false;
    return !MethodRefusesDrop(object, window);
}

int32_t RowUnderPoint(Handle object, FormWindow& window, Point global, Rect& rect, Region*) {
    // This return and the others before the end leave the caller's rectangle as it was, so callers
    // must not rely on it after -1 unless they emptied it first.
    if (!IsKind(object, FormObjectKind::Active) || window.window == nullptr) return -1;
    const ActiveObject& active = ObjectAs<ActiveObject>(object);
    const ScopedPort port(window.window);
    const Point local = toolbox::GlobalToLocal(global);
    int32_t row = -1;
    Rect found;
    if (active.objectType == active_type::kScrollableArea) {
        row = ScrollAreaRowAt(object, active.rect.Moved(-window.scrollH, -window.scrollV), local,
                              found);
    } else if (active.objectType == active_type::kHierarchicalList) {
        HierList* list = GetObjectHierList(object);
        if (list == nullptr) return -1;
        PlaceObjectHierList(object, window);
        row = HierListRowAtPoint(list, local, &found);
        // With topRow 4 and visibleRows 8, row 12 still counts and row 13 becomes -1, as does any
        // point outside the list's content.
        if (row > list->topRow + list->visibleRows || !list->content.Contains(local)) row = -1;
        if (row > 0) {
            // A row that is partly scrolled out is cut to its visible part, then drawn in by a
            // pixel so that its mark stays inside the row.
            found = found.Intersection(list->content).Inset(1, 1);
        } else {
            // Counts the rows on show, to find where the free space starts. With 10 rows, topRow 4
            // and visibleRows 8, 6 rows show; at a height of 16 the free space starts 96 below the
            // top of the content. With 20 rows the count stops at 8, and the top never passes the
            // bottom edge.
            const int listed =
                std::clamp(list->rowCount - list->topRow, 0, static_cast<int>(list->visibleRows));
            found = list->content;
            found.top = static_cast<int16_t>(
                std::min<int>(found.top + listed * list->rowHeight, found.bottom));
        }
    } else {
        return -1;
    }
    const Point topLeft = toolbox::LocalToGlobal({found.top, found.left});
    rect = found.Moved(topLeft.h - found.left, topLeft.v - found.top);
    return row;
}

DropTarget FindDropTarget(Point global) {
    DropTarget target;
    const WindowHit hit = toolbox::FindWindow(global);
    // Outside a window's content the result has neither window nor object, which also differs from
    // a window that has no target under the point.
    if (hit.part != WindowPart::Content) return target;
    target.window = hit.window;
    target.formWindow = FormWindowOf(hit.window);
    if (target.formWindow == nullptr) return target;
    for (Handle handle = target.formWindow->pageObjects; handle != nullptr;
         handle = ObjectOf(handle).next) {
        if (EntryFlagsOf(handle) == nullptr) continue;
        if (!GlobalRect(*target.formWindow, handle).Contains(global)) continue;
        // The walk goes on after a match, so the last accepting object in the chain wins, and each
        // droppable object under the point is asked. One that refuses does not hide an earlier one
        // that accepted.
        if (CanDropOnObject(handle, *target.formWindow)) target.object = handle;
        // The object's method may have closed the window.
        if (!IsLiveFormWindow(target.formWindow)) return {};
    }
    return target;
}

void HiliteDropTarget(const DropTarget& target, Point global, DropHighlight mode, Rect& rect,
                      int32_t& row) {
    // Without a target there is nothing to draw or remove. The row is reset so that none is left
    // over from an earlier target.
    if (target.formWindow == nullptr || target.object == nullptr) {
        row = -1;
        return;
    }
    const Rect object = GlobalRect(*target.formWindow, target.object);
    const uint8_t style = DropHighlightStyle();
    const auto rowUnder = [&](Rect& found) {
        // Emptied first, because RowUnderPoint leaves the rectangle alone for objects without
        // rows, and an empty one tells MarkDropRow that there is no row.
        found = {};
        return RowUnderPoint(target.object, *target.formWindow, global, found, nullptr);
    };
    switch (mode) {
        case DropHighlight::FollowRow: {
            Rect now;
            const int32_t found = rowUnder(now);
            // Redrawing an unchanged mark would only flicker. The rectangle is compared too, since
            // -1 can come with different rectangles.
            if (found == row && now == rect) return;
            // The old mark is taken away with the rectangle it was drawn with, so this must come
            // before that rectangle is replaced.
            MarkDropRow(rect, object, style);
            rect = now;
            row = found;
            MarkDropRow(rect, object, style);
            return;
        }
        case DropHighlight::Draw:
            row = rowUnder(rect);
            FrameTarget(object);
            MarkDropRow(rect, object, style);
            return;
        case DropHighlight::Remove:
            // Nothing is looked up again here: the caller must pass the rectangle from the last
            // Draw or FollowRow, or the XOR would leave traces. The row is left as it is.
            FrameTarget(object);
            MarkDropRow(rect, object, style);
            return;
    }
}

namespace {

// Whether the mouse, held down, moves further than the threshold from where it went down.
bool MouseLeavesStart(Point start) {
    // Each axis is measured by itself and the threshold must be passed: 4 across and 4 down is
    // still a click, 5 across is a drag. Letting the button go first gives false.
    while (toolbox::StillDown()) {
        const Point now = toolbox::GetGlobalMouse();
        if (std::abs(now.h - start.h) > kDragThreshold ||
            std::abs(now.v - start.v) > kDragThreshold) {
            return true;
        }
    }
    return false;
}

// Where the drag was when the mouse went up: the target found there, its row, and the outline
// dragged, in global coordinates.
struct DragEnd {
    DropTarget target;
    int32_t targetRow = -1;
    Rect outline;
    Point mouse;
};

// Whether the target's form window is still open and still shows the object. Asking a target runs
// its method, which can yield, so a window found earlier may have closed since.
bool IsTargetStillShown(const DropTarget& target) {
    if (target.formWindow == nullptr) return true;
    if (!IsLiveFormWindow(target.formWindow)) return false;
    // The chain is searched for the handle itself, so the stored object is not read before it is
    // known to be on the page still.
    for (Handle handle = target.formWindow->pageObjects; handle != nullptr;
         handle = ObjectOf(handle).next) {
        if (handle == target.object) return true;
    }
    return target.object == nullptr;
}

// Moves the outline with the mouse until it goes up, highlighting the drop target under it. A
// target whose window closed meanwhile is forgotten without unhighlighting: its window is gone.
DragEnd FollowDrag(Rect outline, Point start) {
    DragEnd end{.outline = outline, .mouse = start};
    FrameOutline(end.outline);
    Rect targetRect;
    const auto forgetVanishedTarget = [&end] {
        // Only the target and its row go back to their defaults; the outline and the mouse point
        // are kept, as the drag goes on.
        if (!IsTargetStillShown(end.target)) end = {.outline = end.outline, .mouse = end.mouse};
    };
    while (toolbox::StillDown()) {
        const Point now = toolbox::GetGlobalMouse();
        // Without a move nothing is redrawn and no target is asked, so a mouse held still does not
        // run methods over and over.
        if (now == end.mouse) continue;
        // The outline is taken off before the target's method can run and before the marks change,
        // and is drawn again at the end of the pass.
        FrameOutline(end.outline);
        end.outline = end.outline.Moved(now.h - end.mouse.h, now.v - end.mouse.v);
        end.mouse = now;
        const DropTarget found = FindDropTarget(now);
        // Must follow the search, whose methods may have closed the old target's window, and
        // precede the highlighting, which reads that target.
        forgetVanishedTarget();
        if (found.object != end.target.object || found.window != end.target.window) {
            // The old target loses its marks while its rectangle is still held; Draw then
            // overwrites the rectangle and the row for the new one.
            HiliteDropTarget(end.target, now, DropHighlight::Remove, targetRect, end.targetRow);
            end.target = found;
            HiliteDropTarget(end.target, now, DropHighlight::Draw, targetRect, end.targetRow);
        } else {
            HiliteDropTarget(end.target, now, DropHighlight::FollowRow, targetRect, end.targetRow);
        }
        FrameOutline(end.outline);
    }
    forgetVanishedTarget();
    // Remove does not change the row of a target, so the row under the mouse at release goes on to
    // the drop.
    HiliteDropTarget(end.target, end.mouse, DropHighlight::Remove, targetRect, end.targetRow);
    FrameOutline(end.outline);
    return end;
}

// The receiving window holds the drop until its event loop delivers it.
void LeaveDropPending(const DragEnd& end, Handle object, FormWindow& window,
                      const FormDragRecord& drag) {
    // The caller has made sure that there is a form window and a target object.
    FormWindow& receiver = *end.target.formWindow;
    receiver.dropPending = true;
    receiver.dropTarget = end.target.object;
    receiver.dropTargetRow = end.targetRow;
    receiver.dropTargetList = nullptr;
    receiver.dropSourceObject = object;
    receiver.dropSourceList = nullptr;
    receiver.dropSourceRow = drag.sourceRow;
    receiver.dropSourceProcess = drag.sourceProcess;
    // The outline's corner and the mouse point are both global, not in the receiver's coordinates.
    receiver.dropPoint = {end.outline.top, end.outline.left};
    receiver.dropMouse = end.mouse;
    receiver.dropSourceWindow = &window;
}

}  // namespace

void TrackObjectDrag(Port* restore, Handle object, FormWindow& window, const EventRecord& down,
                     const RequestedRowDrag* requested) {
    const ScopedPort port(restore != nullptr ? restore : toolbox::GetPort());
    const Point start = requested != nullptr ? requested->where : down.where;
    // Returns before the drag record is touched, so a plain click leaves the description of the
    // last drag in place.
    if (!MouseLeavesStart(start)) return;

    FormDragRecord& drag = CurrentFormState().drag;
    drag = {};
    drag.sourceObject = object;
    drag.sourceRow = -1;
    drag.sourceProcess = GetCurrentProcessNumber();
    drag.sourceWindow = &window;
    // Reads the source object from the record, so it comes after that is set.
    DescribeDragSource(drag);

    Rect outline;
    if (requested != nullptr) {
        drag.sourceRow = requested->row;
        outline = GlobalOf(window, requested->outline);
    } else {
        drag.sourceRow = RowUnderPoint(object, window, start, outline, nullptr);
        // RowUnderPoint may have given the free space below the rows, or nothing; without a row
        // the whole object is the outline.
        if (drag.sourceRow < 0) outline = GlobalRect(window, object);
    }
    const DragEnd end = FollowDrag(outline, start);
    // A drop on another row of the same object is a real one: row 2 dropped on row 5 goes through,
    // row 2 on row 2 does not. For an object without rows both are -1, so dropping it on itself
    // does nothing.
    const bool onItself = end.target.object == object && end.target.formWindow == &window &&
                          end.targetRow == drag.sourceRow;
    if (end.target.object == nullptr || end.target.formWindow == nullptr || onItself) return;
    LeaveDropPending(end, object, window, drag);
}

void DragRequestedRow(const RequestedRowDrag& request) {
    FormWindow* window = CurrentFormState().currentFormWindow;
    // The window is checked to be live before its event context is read.
    if (window == nullptr || !IsLiveFormWindow(window) || window->eventContext == nullptr) return;
    const FormEventContext& context = *window->eventContext;
    if (context.event.what != EventKind::MouseDown || context.hitObject == nullptr) return;
    TrackObjectDrag(nullptr, context.hitObject, *window, context.event, &request);
}

}  // namespace kz
