/*
 * Does a form window's share of work between user events. RunFormWindowIdle serves a pending
 * outside call or, failing that, a redraw request, then a changed window size, then the timer, and
 * ends in PageIdleWork, which handles cursor, list marker, caret and plug-in areas. Outside calls,
 * timer ticks and drops all go through RunFormWindowEvent, so form methods may run in the middle
 * of a pass. The functions share the FormWindow reached from the context and process-wide state:
 * ProcessWindow, the draw offsets, the drawing rectangle and the mask of redraw requests.
 */
#include "forms/runtime/idle.h"

#include <cstdlib>

#include "api/plugin_areas.h"
#include "db/engine/process_state.h"
#include "db/engine/table_state.h"
#include "db/files/structure.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_process_state.h"
#include "forms/process_hooks.h"
#include "forms/runtime/changed_values.h"
#include "forms/runtime/display_levels.h"
#include "forms/runtime/entry_order.h"
#include "forms/runtime/form_window.h"
#include "forms/runtime/included_lists.h"
#include "forms/runtime/included_rows.h"
#include "forms/runtime/layout.h"
#include "forms/runtime/leaving.h"
#include "forms/runtime/object_clicks.h"
#include "forms/runtime/redraw.h"
#include "forms/runtime/refresh.h"
#include "forms/runtime/running_events.h"
#include "foundation/window/windows.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/cursors.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/text_edit.h"
#include "shell/processes/process_record.h"
#include "shell/processes/windows/window_activation.h"
#include "shell/processes/windows/window_registry.h"

namespace kz {

namespace {

// Ticks between two blinks of the marker beside the included list that holds the entry.
constexpr uint32_t kMarkerBlinkTicks = 30;

// The cursor shown over objects that cannot be entered in query mode.
constexpr int kQueryCursor = 306;

// The request mask has one bit per process number, 0 to 31. Both the test and the clearing check
// this range first, because shifting a 32-bit value by a negative count or by 32 or more is
// undefined.
constexpr int kRedrawMaskProcesses = 32;

// Process 3 is looked up as bit value 8. A number outside the mask counts as not requested.
bool RedrawRequestedFor(int number) {
    return number >= 0 && number < kRedrawMaskProcesses &&
           (RedrawAllRequestMask & (uint32_t{1} << number)) != 0;
}

// Gives -1 when no process is current, which the range checks on the mask turn away.
int RunningProcessNumber() {
    return CurrentProcess != nullptr ? CurrentProcess->number : -1;
}

// A period of 0 means no timer and -1 means due on each pass. Otherwise more ticks than the period
// must have gone by: with period 60 and last run at 1000, tick 1060 is still too early and 1061 is
// due. The difference is taken in 64 bits and made positive, so a tick counter that has wrapped
// past zero gives a huge distance and the timer is due at once.
bool TimerIsDue(const FormWindow& window, uint32_t now) {
    if (window.timerPeriod == 0) return false;
    if (window.timerPeriod == -1) return true;
    const int64_t elapsed = std::llabs(int64_t{now} - int64_t{window.timerLast});
    return static_cast<uint32_t>(elapsed) > static_cast<uint32_t>(window.timerPeriod);
}

// A form without a window never counts as resized, which lets the caller use window.window freely
// once this returns true.
bool SizeChanged(const FormWindow& window) {
    if (window.window == nullptr) return false;
    const Rect port = window.window->portRect;
    return static_cast<int16_t>(port.Width()) != static_cast<int16_t>(window.formSize.Width()) ||
           static_cast<int16_t>(port.Height()) != static_cast<int16_t>(window.formSize.Height());
}

// The cursor for what lies under the mouse: the I-beam over what can be entered, the query
// cursor in query mode, else the arrow.
const Cursor* CursorForObject(FormWindow& window, Handle object, Point where,
                              FormEventContext& context) {
    const Cursor* query = TbGetCursor(kQueryCursor);
    const Cursor* beam = TbGetCursor(kIBeamCursor);
    const Cursor* arrow = &ArrowCursor();
    // With nothing under the mouse, query mode still shows its own cursor; here and below, a
    // cursor that cannot be obtained falls back to the arrow.
    if (object == nullptr) return window.queryMode && query ? query : arrow;
    switch (ObjectOf(object).kind) {
        case FormObjectKind::Field:
            // For a field, being able to take the entry is tested before query mode, so an
            // enterable field shows the I-beam there too. Lists and active objects test query mode
            // first.
            if (CanTakeEntryFocus(window.tableFields, object, FocusBy::Click, context)) {
                return beam ? beam : arrow;
            }
            return window.queryMode && query ? query : arrow;
        case FormObjectKind::IncludedList: {
            if (window.queryMode) return query ? query : arrow;
            if ((ObjectAs<IncludedListObject>(object).listFlags & kListRowsEnterable) == 0) {
                return arrow;
            }
            // An enterable list gives the I-beam only where the mouse is on an object of a row;
            // its empty parts keep the arrow.
            RowHit hit;
            const Handle row =
                FindIncludedListRowObject(where, RowLookup::ObjectOnly, hit, context);
            return row != nullptr && beam ? beam : arrow;
        }
        case FormObjectKind::Active: {
            if (window.queryMode) return query ? query : arrow;
            const ActiveObject& active = ObjectAs<ActiveObject>(object);
            if (active.objectType == active_type::kEnterable) return beam ? beam : arrow;
            return arrow;
        }
        default: return window.queryMode && query ? query : arrow;
    }
}

void SetCursorForMouse(FormWindow& window, Point where, FormEventContext& context) {
    // Outside entry and list mode, and outside the form area, the cursor is left as it is.
    if (!window.entryMode && !window.listMode) return;
    if (!window.formArea.Contains(where)) return;
    const Handle object = FindClickableObjectAt(where, context);
    const Cursor* cursor = CursorForObject(window, object, where, context);
    if (cursor != nullptr) SetCursorUnlessCovered(*cursor, window.window);
}

void BlinkListMarker(FormWindow& window, FormEventContext& context) {
    if (window.entryList == nullptr) return;
    const uint32_t now = TbTickCount();
    // Unsigned subtraction keeps working when the tick counter wraps: from 4294967290 to 25 gives
    // 31, which is over the limit of 30.
    if (now - window.markerBlinkTime <= kMarkerBlinkTicks) return;
    window.markerBlinkTime = now;
    window.markerBlink = !window.markerBlink;
    if (window.window != nullptr) DrawListMarker(context);
}

// Every plug-in area of the page that asked for idle time gets its idle event, clipped to its
// part of the form area.
void SendAreaIdleEvents(FormWindow& window) {
    if (window.areaList == nullptr || window.areaCount <= 0) return;
    // The offsets turn form positions into scrolled ones while the areas run, and get their
    // earlier values back on return.
    const ScopedValue offsetH(DrawOffsetH, static_cast<int16_t>(-window.scrollH));
    const ScopedValue offsetV(DrawOffsetV, static_cast<int16_t>(-window.scrollV));
    CurrentFormState().drawRect = window.formArea;
    for (int index = 0; index < window.areaCount; ++index) {
        // The list block is looked up again for each area, so no pointer into it is held across a
        // dispatch.
        const Handle object = BlockAs<Handle>(window.areaList)[index];
        if (object == nullptr) continue;
        if (window.window != nullptr) {
            TbClipRect(GetFormObjectRect(object)
                           .Moved(-window.scrollH, -window.scrollV)
                           .Intersection(window.formArea));
        }
        // Reset for each area, so that nothing of an earlier event reaches the next one.
        CurrentAreaEvent = AreaEvent{};
        DispatchPluginAreaEvent(object, AreaEventKind::Current);
    }
    if (window.window != nullptr) TbClipRect(window.formArea);
}

void BlinkCaret(FormWindow& window) {
    if (window.entryText == nullptr || window.window == nullptr) return;
    // The caret blinks only in the active window; elsewhere the entry text gets no idle time.
    if (FindActiveWindow() != window.window) return;
    TbTEIdle(window.entryText);
}

}  // namespace

void RunFormWindowIdle(FormEventContext& context) {
    FormWindow& window = *context.window;
    WindowRecord* const savedDefault = ProcessWindow;
    ProcessWindow = window.window;
    const ScopedPort port(window.window);
    // The outside call goes first, and a redraw request waiting at the same moment is not looked
    // at in this pass.
    if (CurrentFormState().outsideCallRequested) {
        RunOutsideCallEvent(context);
    } else if (RedrawRequestedFor(RunningProcessNumber())) {
        RedrawMarkedWindow(context);
    }
    if (SizeChanged(window)) {
        RelayoutForm(context, ResizeEvent::RunNow);
        TbInvalRect(window.window->portRect);
    }
    AnimatePageObjects(context);
    const uint32_t now = TbTickCount();
    if (TimerIsDue(window, now)) {
        // Set before the methods run, so the next period counts from the start of this event,
        // however long it takes.
        window.timerLast = now;
        if (window.listMode) BuildUserSet(context);
        RunFormWindowEvent(window, 0, 0, 0, nullptr, form_event::kTimer, context);
    }
    PageIdleWork(context);
    ProcessWindow = savedDefault;
}

void PageIdleWork(FormEventContext& context) {
    FormWindow& window = *context.window;
    if (window.window != nullptr) {
        // The cursor follows the mouse only for the frontmost window that is not a tool window, or
        // for a tool window itself. Any other window forgets its tip object instead.
        const WindowPtr front = FrontNonFloatingWindow(window.window);
        if (front == window.window || window.window->kind == kToolWindowKind) {
            // The mouse position is read relative to the current port, so the port must be this
            // window's before the form area is compared with it.
            const ScopedPort port(window.window);
            SetCursorForMouse(window, TbGetMouse(), context);
        } else {
            window.tipObject = nullptr;
        }
    }
    BlinkListMarker(window, context);
    BlinkCaret(window);
    SendAreaIdleEvents(window);
    NotifyAreasOfRecordChange(context);
}

void RedrawMarkedWindow(FormEventContext& context) {
    FormWindow& window = *context.window;
    DrawOffsetH = static_cast<int16_t>(-window.scrollH);
    DrawOffsetV = static_cast<int16_t>(-window.scrollV);
    if (window.window != nullptr) TbClipRect(window.formArea);
    CurrentFormState().drawRect = window.formArea;
    SyncFormRecordValues(window.tableFields, window.record.get(), context);
    static_cast<void>(BeginFormDisplay(window.pageObjects, window.record.get()));
    static_cast<void>(RedrawFormValues(window.pageObjects, window.tableFields, window.record.get(),
                                       window.entryObject, window.entryText, window.tableNumber,
                                       &window));
    // Only this process's bit is cleared; the requests of other processes stay.
    const int number = RunningProcessNumber();
    if (number >= 0 && number < kRedrawMaskProcesses) {
        RedrawAllRequestMask &= ~(uint32_t{1} << number);
    }
}

void RunOutsideCallEvent(FormEventContext& context) {
    FormWindow& window = *context.window;
    // Cleared before the methods run, so that a call requested meanwhile is kept for a later pass.
    CurrentFormState().outsideCallRequested = false;
    // The result is ignored: the event runs whether or not the entry is valid.
    static_cast<void>(ValidateEntryObject(context));
    if (window.listMode) BuildUserSet(context);
    RunFormWindowEvent(window, 0, 0, 0, kOutsideCallObject, form_event::kOutsideCall, context);
}

void NotifyAreasOfRecordChange(FormEventContext& context) {
    FormWindow& window = *context.window;
    if (window.listMode || TableCount() == 0 || CurrentDatabaseState().tableStates.empty()) return;
    if (!IsTableNumber(window.tableNumber)) return;
    window.recordStampSeen = static_cast<int32_t>(TableStateOf(window.tableNumber).recordStamp);
    // The plug-in areas that would be told come with the plug-in host.
}

void AnimatePageObjects(FormEventContext& /*context*/) {
    // The only objects whose look follows the mouse are picture buttons, which the plug-in host's
    // looks draw; until those come there is nothing that changes.
}

void DeliverPendingDrop(FormEventContext& context) {
    FormWindow& window = *context.window;
    const Handle target = window.dropTarget;
    if (target == nullptr) return;
    int16_t area = 0;
    int32_t row = 0;
    if (window.dropTargetList != nullptr) {
        if (const IncludedListArea* list = FindIncludedListArea(window, window.dropTargetList)) {
            // Area numbers count from 1, so the first element gives 1 and the third gives 3. If
            // the list is not found, area and row stay 0 and the drop goes to the form itself.
            area = static_cast<int16_t>(list - window.includedListAreas.data() + 1);
            row = list->currentRow;
        }
    }
    // Objects that are neither active objects nor fields have no method here; 0 still lets the
    // event run without an object method.
    int16_t method = 0;
    if (ObjectOf(target).kind == FormObjectKind::Active) {
        method = ObjectAs<ActiveObject>(target).methodId;
    } else if (ObjectOf(target).kind == FormObjectKind::Field) {
        method = ObjectAs<FieldObject>(target).methodId;
    }
    RunFormWindowEvent(window, method, area, row, target, form_event::kDrop, context);
}

WindowPtr FrontNonFloatingWindow(WindowPtr window) {
    WindowPtr front = TbFrontWindow();
    // A tool window is compared with the real front window. For other windows the tool windows
    // lying in front are skipped, which gives null if there is nothing else.
    if (window != nullptr && window->kind == kToolWindowKind) return front;
    while (front != nullptr && front->kind == kToolWindowKind) front = front->next;
    return front;
}

}  // namespace kz
