/*
 * Does what a form window needs when no user event is waiting. RunFormWindowIdle first serves
 * requests from outside the form, then a changed window size, then the form's timer, and ends with
 * PageIdleWork, which looks after tips, the cursor, blinking and the plug-in areas. The steps
 * share the window's record of what was last done, such as tick counts and the object whose tip is
 * shown, so that repeated idles act only when something is due. The event handler also calls some
 * of these routines directly, for outside calls, record changes and drops.
 */
#include "forms/runtime/events/idle.h"

#include <cstdlib>

#include "api/plugin_areas.h"
#include "db/engine/process_state.h"
#include "db/engine/table_state.h"
#include "db/files/structure.h"
#include "editors/tip_window.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_process_state.h"
#include "forms/process_hooks.h"
#include "forms/runtime/drawing/changed_values.h"
#include "forms/runtime/drawing/display_levels.h"
#include "forms/runtime/drawing/redraw.h"
#include "forms/runtime/entry/entry_order.h"
#include "forms/runtime/entry/leaving.h"
#include "forms/runtime/events/clicks/object_clicks.h"
#include "forms/runtime/events/refresh.h"
#include "forms/runtime/events/running_events.h"
#include "forms/runtime/lists/included_lists.h"
#include "forms/runtime/lists/included_rows.h"
#include "forms/runtime/objects/object_tests.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/runtime/windows/layout.h"
#include "foundation/window/windows.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/balloons.h"
#include "platform/toolbox/cursors.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/text_edit.h"
#include "shell/menus/help_messages.h"
#include "shell/processes/process_record.h"
#include "shell/processes/windows/window_activation.h"
#include "shell/processes/windows/window_registry.h"

namespace kz {

namespace {

// Ticks between two blinks of the marker beside the included list that holds the entry.
constexpr uint32_t kMarkerBlinkTicks = 30;

// The cursor shown over objects that cannot be entered in query mode.
constexpr int kQueryCursor = 306;

// RedrawAllRequestMask holds one bit for each process in 32 bits, so only processes 0 to 31 can be
// marked. A shift by 32 or more would be undefined, hence the range tests before each use.
constexpr int kRedrawMaskProcesses = 32;

bool RedrawRequestedFor(int number) {
    // Process 5 is tested with bit 0x20. The number -1, which stands for no current process, is
    // never marked.
    return number >= 0 && number < kRedrawMaskProcesses &&
           (RedrawAllRequestMask & (uint32_t{1} << number)) != 0;
}

int RunningProcessNumber() {
    return CurrentProcess != nullptr ? CurrentProcess->number : -1;
}

bool TimerIsDue(const FormWindow& window, uint32_t now) {
    // A period of 0 turns the timer off and -1 makes it due at every idle. Otherwise more than
    // that many ticks must have passed: with a period of 60 and a last run at 1000, it is due from
    // 1061 on. The absolute difference keeps the timer going if the last time lies ahead of the
    // clock.
    if (window.timerPeriod == 0) return false;
    if (window.timerPeriod == -1) return true;
    const int64_t elapsed = std::llabs(int64_t{now} - int64_t{window.timerLast});
    return static_cast<uint32_t>(elapsed) > static_cast<uint32_t>(window.timerPeriod);
}

bool SizeChanged(const FormWindow& window) {
    if (window.window == nullptr) return false;
    // Only width and height are compared, so moving the window or shifting its origin does not
    // count as a new size.
    const Rect port = window.window->portRect;
    return static_cast<int16_t>(port.Width()) != static_cast<int16_t>(window.formSize.Width()) ||
           static_cast<int16_t>(port.Height()) != static_cast<int16_t>(window.formSize.Height());
}

// The cursor for what lies under the mouse: the I-beam over what can be entered, the query
// cursor in query mode, else the arrow.
const Cursor* CursorForObject(FormWindow& window, Handle object, Point where,
                              FormEventContext& context) {
    // A cursor resource may fail to load and give null; every use below then falls back to the
    // arrow, so the result is never null.
    const Cursor* query = toolbox::GetCursor(kQueryCursor);
    const Cursor* beam = toolbox::GetCursor(kIBeamCursor);
    const Cursor* arrow = &ArrowCursor();
    if (object == nullptr) return window.queryMode && query ? query : arrow;
    switch (ObjectOf(object).kind) {
        case FormObjectKind::Field:
            // An enterable field keeps the I-beam even in query mode. Lists and variables show the
            // query cursor there whether they can be entered or not.
            if (CanTakeEntryFocus(window.tableFields, object, FocusBy::Click, context)) {
                return beam ? beam : arrow;
            }
            return window.queryMode && query ? query : arrow;
        case FormObjectKind::IncludedList: {
            if (window.queryMode) return query ? query : arrow;
            if ((ObjectAs<IncludedListObject>(object).listFlags & kListRowsEnterable) == 0) {
                return arrow;
            }
            RowHit hit;
            // The list as a whole being enterable is not enough: the I-beam appears only when the
            // point meets an object in one of its rows.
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
    // Outside entry and list mode, and beyond the form area, the cursor is left as it is, so other
    // parts of the window can keep their own.
    if (!window.entryMode && !window.listMode) return;
    if (!window.formArea.Contains(where)) return;
    const Handle object = FindClickableObjectAt(where, context);
    const Cursor* cursor = CursorForObject(window, object, where, context);
    if (cursor != nullptr) SetCursorUnlessCovered(*cursor, window.window);
}

// The topmost shown field, variable or included list under the point, in window coordinates; for
// an included list the field or variable of the row under the point.
Handle FindTipObjectAt(FormWindow& window, Point where, FormEventContext& context) {
    Handle found = nullptr;
    for (Handle handle = window.pageObjects; handle != nullptr; handle = ObjectOf(handle).next) {
        const FormObjectKind kind = ObjectOf(handle).kind;
        if (ObjectOf(handle).hidden != 0 ||
            (kind != FormObjectKind::Field && kind != FormObjectKind::Active &&
             kind != FormObjectKind::IncludedList)) {
            continue;
        }
        const FormObjectRef ref(handle, &window);
        // In list mode only the header and the detail band have objects that can be pointed at, so
        // those of other bands are passed over.
        if (window.listMode && !ref.IsInListHeader(BandEdge::Top) &&
            !ref.IsInListDetail(BandEdge::Top, BelowDetail::Outside)) {
            continue;
        }
        // The search goes on after a match because later objects in the chain lie on top: if the
        // first and the third contain the point, the third is the answer.
        if (ref.GetWindowRect().Contains(where)) found = handle;
    }
    if (found == nullptr || ObjectOf(found).kind != FormObjectKind::IncludedList) return found;
    RowHit hit;
    const Handle row = FindIncludedListRowObject(where, RowLookup::ObjectOnly, hit, context);
    // An included list has no tip of its own. Where no row object lies under the point, or that
    // object is again a list, there is nothing to show.
    if (row == nullptr || ObjectOf(row).kind == FormObjectKind::IncludedList) return nullptr;
    return row;
}

// The help message of a field or variable object, empty when it has none.
PString255 ObjectHelpMessage(Handle object, FormWindow& window) {
    PString255 text;
    if (ObjectOf(object).kind == FormObjectKind::Field) {
        const auto& field = ObjectAs<FieldObject>(object);
        const FieldArray* fields = nullptr;
        int16_t number = 0;
        RecordBuffer* record = nullptr;
        static_cast<void>(FormObjectRef(object, &window).GetFieldRef(fields, number, record));
        static_cast<void>(GetHelpText(field.helpId, field.helpPart1, field.helpPart2, fields, text,
                                      kMaxPStringLength));
    } else if (ObjectOf(object).kind == FormObjectKind::Active) {
        const auto& active = ObjectAs<ActiveObject>(object);
        static_cast<void>(GetHelpText(active.helpId, active.helpPart1, active.helpPart2, nullptr,
                                      text, kMaxPStringLength));
    }
    return text;
}

// Shows the help of the object under the mouse once the mouse has rested on it.
void ShowTipForMouse(FormWindow& window, Point where, FormEventContext& context) {
    // The caller must have made sure that the window exists and that its port is current, since
    // the point is in its local coordinates.
    if (!window.window->portRect.Contains(where)) return;
    const Handle object = FindTipObjectAt(window, where, context);
    if (object == nullptr || !MouseRestedForTip(window.window)) {
        window.tipObject = nullptr;
        return;
    }
    if (object == window.tipObject) {
        window.tipObject = nullptr;
        return;
    }
    // The point can lie within this window's rectangle while another window covers it there, and
    // then no tip is shown.
    if (toolbox::FindWindow(toolbox::GetGlobalMouse()).window != window.window) return;
    window.tipObject = object;
    window.tipRect = FormObjectRef(object, &window).GetWindowRect();
    const PString255 text = ObjectHelpMessage(object, window);
    if (text.empty()) {
        window.tipObject = nullptr;
    } else if (toolbox::IsBalloonHelpOn()) {
        // Balloons are placed in global coordinates, so the corners are converted; the tip window
        // takes the local rectangle. The balloon points at the middle of the object's left edge:
        // with a top of 100 and a bottom of 120, that is row 110.
        const Point topLeft = toolbox::LocalToGlobal(window.tipRect.TopLeft());
        const Point bottomRight = toolbox::LocalToGlobal(window.tipRect.BottomRight());
        toolbox::ShowBalloon(text.View(), {(topLeft.v + bottomRight.v) / 2, topLeft.h},
                             {topLeft.v, topLeft.h, bottomRight.v, bottomRight.h});
    } else {
        static_cast<void>(ShowTipWindow(text, window.tipRect));
    }
}

void BlinkListMarker(FormWindow& window, FormEventContext& context) {
    if (window.entryList == nullptr) return;
    const uint32_t now = toolbox::TickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 10 it
    // gives 26, so the marker does not blink too early.
    if (now - window.markerBlinkTime <= kMarkerBlinkTicks) return;
    window.markerBlinkTime = now;
    window.markerBlink = !window.markerBlink;
    if (window.window != nullptr) DrawListMarker(context);
}

// Every plug-in area of the page that asked for idle time gets its idle event, clipped to its
// part of the form area.
void SendAreaIdleEvents(FormWindow& window) {
    if (window.areaList == nullptr || window.areaCount <= 0) return;
    const ScopedDrawOffset offset(window);
    CurrentFormState().drawRect = window.formArea;
    for (int index = 0; index < window.areaCount; ++index) {
        // The list is read afresh on each pass, so a change made while one area handled its event
        // is seen by the next. Null entries are skipped.
        const Handle object = BlockAs<Handle>(window.areaList)[index];
        if (object == nullptr) continue;
        if (window.window != nullptr) {
            // The object's rectangle is in form coordinates, so the scroll offset is taken off
            // before it is cut to the form area: with scrollH at 50, a left edge of 60 is clipped
            // at 10.
            toolbox::ClipRect(GetFormObjectRect(object)
                                  .Moved(-window.scrollH, -window.scrollV)
                                  .Intersection(window.formArea));
        }
        CurrentAreaEvent = AreaEvent{};
        DispatchPluginAreaEvent(object, AreaEventKind::Current);
    }
    // The clip goes back to the whole form area; otherwise later drawing would be confined to the
    // last plug-in area.
    if (window.window != nullptr) toolbox::ClipRect(window.formArea);
}

// The areas of the page that a changed hot link or field left waiting are drawn again, each
// clipped to its part of the form area. Their update event's time says that what they follow
// changed, so that they bring it up to date before they draw.
void RedrawUpdatedAreas(FormWindow& window) {
    constexpr int32_t kFollowedDataChanged = 1;
    if (window.areaList == nullptr || window.areaCount <= 0 || window.window == nullptr) return;
    for (int index = 0; index < window.areaCount; ++index) {
        const Handle object = BlockAs<Handle>(window.areaList)[index];
        // The null test must come first, as the area's reference is read from the object. Areas
        // with no update waiting are passed over and not redrawn.
        if (object == nullptr || !TakeAreaUpdate(ObjectAs<ActiveObject>(object).areaReference)) {
            continue;
        }
        toolbox::ClipRect(GetFormObjectRect(object)
                              .Moved(-window.scrollH, -window.scrollV)
                              .Intersection(window.formArea));
        SendAreaEventInWindow(
            object,
            AreaEvent{
                .what = kAreaUpdateEvent, .when = kFollowedDataChanged, .modifiers = DisplayLevel},
            window);
    }
    toolbox::ClipRect(window.formArea);
}

void BlinkCaret(FormWindow& window) {
    if (window.entryText == nullptr || window.window == nullptr) return;
    // Only the active window's caret blinks, so a form in the background does not seem to accept
    // typing.
    if (FindActiveWindow() != window.window) return;
    toolbox::TextEditIdle(window.entryText);
}

}  // namespace

void RunFormWindowIdle(FormEventContext& context) {
    FormWindow& window = *context.window;
    // The default window is put back by hand at the end, so a return added in between would leave
    // ProcessWindow pointing at this window.
    WindowRecord* const savedDefault = ProcessWindow;
    ProcessWindow = window.window;
    const ScopedPort port(window.window);
    // An outside call goes before a marked redraw, and only one of them is served in an idle. The
    // redraw is not lost, because its bit stays set until RedrawMarkedWindow clears it.
    if (CurrentFormState().outsideCallRequested) {
        RunOutsideCallEvent(context);
    } else if (RedrawRequestedFor(RunningProcessNumber())) {
        RedrawMarkedWindow(context);
    }
    if (SizeChanged(window)) {
        RelayoutForm(context, ResizeEvent::RunNow);
        toolbox::InvalidateRect(window.window->portRect);
    }
    AnimatePageObjects(context);
    const uint32_t now = toolbox::TickCount();
    if (TimerIsDue(window, now)) {
        // The time is noted before the method runs. A nested idle during a long method then
        // measures from this start, and the period does not grow by the time the method takes.
        window.timerLast = now;
        // In list mode the user set is built before the method is run, so the method finds it up
        // to date.
        if (window.listMode) BuildUserSet(context);
        RunFormWindowEvent(window, 0, 0, 0, nullptr, FormEvent::Timer, context);
    }
    PageIdleWork(context);
    ProcessWindow = savedDefault;
}

void PageIdleWork(FormEventContext& context) {
    FormWindow& window = *context.window;
    if (window.window != nullptr) {
        const WindowPtr front = FrontNonFloatingWindow(window.window);
        // Tips and the cursor follow the mouse only in the frontmost ordinary window or in a tool
        // window. Any other window forgets its tip object, so that it starts afresh when it comes
        // to the front.
        if (front == window.window || window.window->kind == kToolWindowKind) {
            // The port must be current before GetMouse, which answers in the coordinates of the
            // current port.
            const ScopedPort port(window.window);
            const Point where = toolbox::GetMouse();
            ShowTipForMouse(window, where, context);
            SetCursorForMouse(window, where, context);
        } else {
            window.tipObject = nullptr;
        }
    }
    BlinkListMarker(window, context);
    BlinkCaret(window);
    SendAreaIdleEvents(window);
    RedrawUpdatedAreas(window);
    NotifyAreasOfRecordChange(context);
}

void RedrawMarkedWindow(FormEventContext& context) {
    FormWindow& window = *context.window;
    // The offsets are set without being restored here; during an event, HandleFormWindowEvent
    // brings back its caller's. A scrollV of 40 gives an offset of -40.
    DrawOffsetH = static_cast<int16_t>(-window.scrollH);
    DrawOffsetV = static_cast<int16_t>(-window.scrollV);
    if (window.window != nullptr) toolbox::ClipRect(window.formArea);
    CurrentFormState().drawRect = window.formArea;
    // Values are brought into step with the record before anything is compared or drawn, otherwise
    // the redraw could show old ones.
    SyncFormRecordValues(window.tableFields, window.record.get(), context);
    static_cast<void>(BeginFormDisplay(window.pageObjects, window.record.get()));
    static_cast<void>(RedrawFormValues(window.pageObjects, window.tableFields, window.record.get(),
                                       window.entryObject, window.entryText, window.tableNumber,
                                       &window));
    const int number = RunningProcessNumber();
    if (number >= 0 && number < kRedrawMaskProcesses) {
        // Only this process's bit is cleared, and only after the redraw, so requests to other
        // processes stay marked.
        RedrawAllRequestMask &= ~(uint32_t{1} << number);
    }
}

void RunOutsideCallEvent(FormEventContext& context) {
    FormWindow& window = *context.window;
    // The flag is cleared before the method runs, so a call that arrives meanwhile sets it again
    // and is served at a later idle.
    CurrentFormState().outsideCallRequested = false;
    // The entry gets the chance to hand over its value first, but the method runs even if that
    // value is refused, because the call does not depend on the entry.
    static_cast<void>(ValidateEntryObject(context));
    if (window.listMode) BuildUserSet(context);
    RunFormWindowEvent(window, 0, 0, 0, nullptr, FormEvent::OutsideCall, context);
}

void NotifyAreasOfRecordChange(FormEventContext& context) {
    FormWindow& window = *context.window;
    if (window.listMode || TableCount() == 0 || CurrentDatabaseState().tableStates.empty()) return;
    // The number must be checked before TableStateOf is asked for it, as a form need not belong to
    // a valid table.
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
            // Areas are numbered from 1, so the list at index 2 is area 3. Area 0 and row 0 say
            // that the drop was not on an included list, or that its list was not found.
            area = static_cast<int16_t>(list - window.includedListAreas.data() + 1);
            row = list->currentRow;
        }
    }
    // Only variables and fields carry a method of their own; for other targets the drop event is
    // sent with method 0.
    int16_t method = 0;
    if (ObjectOf(target).kind == FormObjectKind::Active) {
        method = ObjectAs<ActiveObject>(target).methodId;
    } else if (ObjectOf(target).kind == FormObjectKind::Field) {
        method = ObjectAs<FieldObject>(target).methodId;
    }
    RunFormWindowEvent(window, method, area, row, target, FormEvent::Drop, context);
}

WindowPtr FrontNonFloatingWindow(WindowPtr window) {
    WindowPtr front = toolbox::FrontWindow();
    // For a tool window the front window is returned as it is, tool window or not. For others the
    // tool windows on top are skipped, and the result is null when there is nothing beneath them.
    if (window != nullptr && window->kind == kToolWindowKind) return front;
    while (front != nullptr && front->kind == kToolWindowKind) front = front->next;
    return front;
}

}  // namespace kz
