/*
 * Routes a mouse-down on a form window by the part of the screen it hit; inside the content,
 * controls come before the form panel, the panel before list rows, and list rows before the form's
 * objects. Scroll bars are tracked with callbacks that receive no context, so a file-level pointer
 * lends it to them while the mouse is held. Closing a window is a matter of flags: `done`,
 * `cancelled` and `exitAction` are set, and the Click event that may follow can take `done` back.
 * Each handler that works in window coordinates sets the port before it converts the event's
 * point.
 */
#include "forms/runtime/events/mouse.h"

#include <algorithm>

#include "commands/screen/process_windows.h"
#include "db/engine/records/current_record.h"
#include "db/engine/table_state.h"
#include "editors/users/access.h"
#include "forms/form_process_state.h"
#include "forms/lists/record_list.h"
#include "forms/runtime/drawing/display_levels.h"
#include "forms/runtime/drawing/redraw.h"
#include "forms/runtime/entry/leaving.h"
#include "forms/runtime/events/buttons.h"
#include "forms/runtime/events/clicks/object_clicks.h"
#include "forms/runtime/events/event_handler.h"
#include "forms/runtime/events/refresh.h"
#include "forms/runtime/events/running_events.h"
#include "forms/runtime/lists/included_lists.h"
#include "forms/runtime/lists/included_rows.h"
#include "forms/runtime/objects/object_tests.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/runtime/windows/layout.h"
#include "forms/runtime/windows/row_full_form.h"
#include "language/alerts.h"
#include "language/runtime/methods.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/drawing/bits.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/windows.h"
#include "shell/shell_services.h"
#include "shell/windows/window_utilities.h"
#include "ui/toolkit/panels/form_panels.h"

namespace kz {
namespace {

// Beep length in Toolbox ticks of about a sixtieth of a second, so roughly 0.13 seconds.
constexpr int kRefusalBeepTicks = 8;

// Set while a click goes to the objects of the form.
bool ClickInProgress = false;

// A form run as a dialog: its title bar does not drag and it takes no click behind another window.
bool IsDialogWindow(const FormWindow& window) {
    return window.dialogContext != nullptr;
}

void ClickObjects(FormEventContext& context) {
    const ScopedValue<bool> progress(ClickInProgress, true);
    HandleObjectClick(context);
}

int16_t VisibleHeight(const FormWindow& window) {
    return static_cast<int16_t>(window.formArea.Height());
}
int16_t VisibleWidth(const FormWindow& window) {
    return static_cast<int16_t>(window.formArea.Width());
}

// An included list holds an entry that cannot be left: the form must not move.
bool EntryListHolds(FormEventContext& context) {
    // This test has a side effect: when a list holds the entry, asking the question leaves the
    // entry. Callers therefore put it last in their conditions, so that a scroll that would not
    // move anything leaves the entry alone.
    return context.window->entryList != nullptr && !LeaveEntryObject(LeaveList::Yes, context);
}

// Draws the strip of the form area that scrolling brought into view, clipped to it. What was
// drawn there before is erased first: the form's objects do not all cover their background.
void DrawStrip(const Rect& strip, FormEventContext& context) {
    FormProcessState& state = CurrentFormState();
    const Rect savedDraw = state.drawRect;
    // `drawRect` belongs to the process's form state, not to this call, so it is narrowed to the
    // strip only while the area is drawn and then put back. The inner block ends the clip before
    // that.
    state.drawRect = strip;
    {
        const ScopedClip clip{Region(strip)};
        toolbox::EraseRect(strip);
        DrawExposedArea(context);
    }
    state.drawRect = savedDraw;
}

enum class Axis { Vertical, Horizontal };

// Moves the form by `delta` pixels (positive: the offset grows), scrolling what stays in view and
// drawing what comes into view.
void MoveForm(Axis axis, int delta, FormEventContext& context) {
    FormWindow& window = *context.window;
    // Callers pass a delta already limited to the allowed range; nothing here clamps the new
    // offset.
    if (delta == 0) return;
    const Rect area = window.formArea;
    const int extent = axis == Axis::Vertical ? area.Height() : area.Width();
    const int amount = std::abs(delta);
    // Pixels are worth moving only when part of the old picture stays in view. A larger offset
    // moves the content up or left, hence the negated delta. With a move of a full extent or more
    // nothing can be reused, and the strip below stays the whole area.
    if (amount < extent) {
        const int dh = axis == Axis::Horizontal ? -delta : 0;
        const int dv = axis == Axis::Vertical ? -delta : 0;
        (void)toolbox::ScrollRect(area, dh, dv);
    }
    Rect strip = area;
    if (amount < extent) {
        if (axis == Axis::Vertical) {
            if (delta > 0) {
                // For an area from 0 to 300 and a delta of 16, the picture moves up by 16 and the
                // strip is 284 to 300. With a delta of -16 it moves down and the strip is 0 to 16.
                strip.top = static_cast<int16_t>(area.bottom - amount);
            } else {
                strip.bottom = static_cast<int16_t>(area.top + amount);
            }
        } else if (delta > 0) {
            strip.left = static_cast<int16_t>(area.right - amount);
        } else {
            strip.right = static_cast<int16_t>(area.left + amount);
        }
    }
    if (axis == Axis::Vertical) {
        // The offset and the scroll bar change before the strip is drawn, so that drawing meets
        // the new position. The included list areas are moved last, once the offset is final.
        window.scrollV = static_cast<int16_t>(window.scrollV + delta);
        if (window.vScrollBar != nullptr)
            toolbox::SetControlValue(window.vScrollBar, window.scrollV);
    } else {
        window.scrollH = static_cast<int16_t>(window.scrollH + delta);
        if (window.hScrollBar != nullptr)
            toolbox::SetControlValue(window.hScrollBar, window.scrollH);
    }
    DrawStrip(strip, context);
    MoveAreasAfterScroll(window);
}

IncludedListArea* AreaOfScrollBar(FormWindow& window, ControlHandle control) {
    for (IncludedListArea& area : window.includedListAreas) {
        if (area.scrollBar == control) return &area;
    }
    return nullptr;
}

int AreaNumber(const FormWindow& window, const IncludedListArea& area) {
    // `area` must be a reference to an element of the window's own vector, since the number comes
    // from its address; a copy would give a meaningless result. Numbers start at 1, so the first
    // element gives 1.
    return static_cast<int>(&area - window.includedListAreas.data()) + 1;
}

// Scrolls the area's rows by whole rows and draws those that came into view.
void ScrollAreaRows(IncludedListArea& area, int rows, FormEventContext& context) {
    FormWindow& window = *context.window;
    const Rect rowsRect = IncludedListRowsRect(window, area);
    (void)toolbox::ScrollRect(rowsRect, 0, -rows * area.rowHeight);
    // The new first row is stored before the rows are drawn, because the row numbers below are
    // counted from it.
    area.firstVisibleRow = static_cast<int16_t>(area.firstVisibleRow + rows);
    if (area.scrollBar != nullptr) toolbox::SetControlValue(area.scrollBar, area.firstVisibleRow);
    // The drawing below covers a step of one row, which is what both callers pass. A longer step
    // would leave rows between the old and new ones undrawn; such jumps go through ShowAreaFrom,
    // which draws all the rows.
    const int capacity = VisibleRowCapacity(area);
    const int number = AreaNumber(window, area);
    if (rows > 0) {
        // The row cut at the bottom before is whole now, and the next one comes in.
        const int first = area.firstVisibleRow + capacity - 1;
        // With first visible row 4 and room for 5 whole rows, rows 4 to 8 were whole and row 9 was
        // cut. After one step down the first row is 5, and rows 9 and 10 are drawn.
        DrawIncludedListRow(number, first, context);
        DrawIncludedListRow(number, first + 1, context);
    } else {
        DrawIncludedListRow(number, area.firstVisibleRow, context);
    }
}

void ShowAreaFrom(IncludedListArea& area, int firstRow, FormEventContext& context) {
    // The row is taken as given, so the caller must keep it in range: the page steps clamp it and
    // the thumb passes the scroll bar's own value.
    area.firstVisibleRow = static_cast<int16_t>(firstRow);
    if (area.scrollBar != nullptr) toolbox::SetControlValue(area.scrollBar, area.firstVisibleRow);
    DrawIncludedListRows(area.object, RowClip::Yes, context);
}

// The mouse-down's control, tracked: the thumb once, the other parts repeating while held.
FormEventContext* TrackedContext = nullptr;

void RepeatWindowScroll(ControlHandle control, ControlPart part) {
    if (TrackedContext != nullptr) HandleWindowScrollBar(control, part, *TrackedContext);
}
void RepeatListScroll(ControlHandle control, ControlPart part) {
    if (TrackedContext != nullptr) HandleIncludedListScrollBar(control, part, *TrackedContext);
}

void TrackScrollBar(ControlHandle control, ControlPart part, Point local, ControlAction repeat,
                    FormEventContext& context) {
    // The Toolbox calls the repeat action with just the control and the part, so the context is
    // handed over through this pointer. The scoped value puts the previous pointer back on every
    // way out, which keeps a nested tracking from leaving a stale one behind.
    const ScopedValue<FormEventContext*> tracked(TrackedContext, &context);
    // Dragging the thumb moves nothing until the button is released; then one call reads the
    // control's final value. Releasing outside the thumb's reach reports no part, and the position
    // stays as it was.
    if (part == kThumbPart) {
        if (toolbox::TrackControl(control, local, nullptr) != kNoControlPart)
            repeat(control, kThumbPart);
        return;
    }
    (void)toolbox::TrackControl(control, local, repeat);
    toolbox::HighlightControl(control, kNoControlPart);
}

void EndWindow(FormWindow& window) {
    // Only marks the window as ended by a cancel. Unlike the Cancel action in RunAutomaticAction,
    // it runs no Click event, so no method can refuse the close here.
    window.done = true;
    window.cancelled = true;
    window.exitAction = AutomaticAction::Cancel;
}

// The close box of a window that a method opened: its close method, when it was given one, runs
// for the form; without one the form's method hears of the click, or the form is cancelled when
// it does not take the event. A record window that no method opened closes only by its buttons.
void CloseMethodWindow(FormEventContext& context) {
    FormWindow& window = *context.window;
    // An entry that does not pass its checks keeps the window open before any method hears of the
    // close box.
    if (!ValidateEntryObject(context)) return;
    const PString31 closeMethod = CurrentProcessWindowCloseMethod();
    if (!closeMethod.empty()) {
        const int number = FindMethodByName(closeMethod);
        // Method numbers start at 1 and 0 means that no method has the name, hence the test before
        // the table is indexed with `number - 1`. If the method is missing or the user is not in
        // its access group, the click does nothing: it does not fall back to the form's event or
        // to a cancel.
        if (number == 0 || !CurrentUserInGroup(ProjectMethodTable[number - 1].accessGroup)) return;
        RunProjectMethodAsFormEvent(window, static_cast<int16_t>(number), FormEvent::CloseBox,
                                    context);
        return;
    }
    if (IsFormEventEnabled(window.formObjects, FormEvent::CloseBox)) {
        RunFormWindowEvent(window, 0, 0, 0, nullptr, FormEvent::CloseBox, context);
        return;
    }
    EndWindow(window);
    (void)LeaveEntryObject(LeaveList::No, context);
}

// Objects that follow the window's size have left their old places, where nothing draws
// them again, so the whole window is drawn anew.
void RelayoutAfterResize(FormEventContext& context) {
    RelayoutForm(context, ResizeEvent::Deferred);
    const ScopedPort port(context.window->window);
    toolbox::InvalidateRect(context.window->window->portRect);
}

void ClickInWindowPart(WindowHit hit, FormEventContext& context) {
    FormWindow& window = *context.window;
    const EventRecord& event = context.event;
    switch (hit.part) {
        case WindowPart::MenuBar:
            if (const MenuChoice choice = MenuSelectFromEvent(event)) {
                HandleFormMenuCommand(window, choice.Packed());
            }
            return;
        case WindowPart::SystemWindow: toolbox::SystemClick(event, hit.window); return;
        case WindowPart::Content: (void)HandleContentClick(context); return;
        case WindowPart::Drag:
            // Only the dialog's own title bar refuses to drag; a hit on another window's title bar
            // still goes on to DragWindow.
            if (hit.window == window.window && IsDialogWindow(window)) {
                toolbox::SystemBeep(kRefusalBeepTicks);
                return;
            }
            toolbox::DragWindow(hit.window, event.where, toolbox::GetDesktopRegion().Bounds());
            return;
        case WindowPart::Grow: {
            if (hit.window != window.window) return;
            // The rectangle holds sizes, not a place. In QuickDraw's order of top, left, bottom,
            // right it carries the minimum height, minimum width, maximum height and maximum
            // width, which is why `formLimits` is read in swapped pairs. The cap at 32000 keeps
            // the maxima within 16 bits: 40000 would turn into -25536.
            const Rect limits{static_cast<int16_t>(window.formLimits[1]),
                              static_cast<int16_t>(window.formLimits[0]),
                              static_cast<int16_t>(std::min<int>(window.formLimits[3], 32000)),
                              static_cast<int16_t>(std::min<int>(window.formLimits[2], 32000))};
            const Rect before = window.window->portRect;
            const Point size = toolbox::GrowWindow(hit.window, event.where, limits);
            // GrowWindow answers zero for both sizes when the user left the window's size
            // unchanged.
            if (size.h == 0 && size.v == 0) return;
            toolbox::SizeWindow(hit.window, size.h, size.v, NewArea::Invalidated);
            // Laying the form out again is needed only if the port really changed.
            if (window.window->portRect != before) RelayoutAfterResize(context);
            return;
        }
        case WindowPart::GoAway:
            // TrackGoAway follows the mouse until release and is false when the button came up
            // outside the box, so the user can still back out.
            if (hit.window != window.window || !toolbox::TrackGoAway(hit.window, event.where))
                return;
            // A dialog ends directly once its entry is valid. Otherwise the close box works only
            // for the window that the current process names as its own; on any other form window
            // the click has no effect.
            if (window.dialogContext != nullptr) {
                if (ValidateEntryObject(context)) EndWindow(window);
            } else if (window.window == CurrentProcessWindow()) {
                CloseMethodWindow(context);
            }
            return;
        case WindowPart::ZoomIn:
        case WindowPart::ZoomOut:
            if (hit.window != window.window ||
                !toolbox::TrackZoomBox(hit.window, event.where, hit.part)) {
                return;
            }
            toolbox::ZoomWindow(hit.window, hit.part, WindowSelection::Unchanged);
            RelayoutAfterResize(context);
            return;
        default: return;
    }
}

// Highlights the records of the selection from position `from` to `to`, either way round.
void HighlightRange(TableState& state, int32_t from, int32_t to) {
    const auto [low, high] = std::minmax(from, to);
    for (int32_t position = low; position <= high && position < state.selection.Count();
         ++position) {
        state.highlighted.Add(state.selection.At(position));
    }
    // The stamp goes up after each change to the highlighted records, here and in the helpers for
    // single rows; new code that alters the set should do the same.
    ++state.highlightStamp;
}

// The position of the first highlighted record of the selection; -1 when none is.
int32_t FirstHighlightedPosition(const TableState& state) {
    // Highlights are kept by record number, not by position, so the selection has to be searched
    // in order.
    for (int32_t position = 0; position < state.selection.Count(); ++position) {
        if (state.highlighted.Contains(state.selection.At(position))) return position;
    }
    return -1;
}

}  // namespace

void HandleFormMouseDown(FormEventContext& context) {
    const WindowHit hit = toolbox::FindWindow(context.event.where);
    ClickInWindowPart(hit, context);
}

bool HandleContentClick(FormEventContext& context) {
    FormWindow& window = *context.window;
    const WindowHit hit = toolbox::FindWindow(context.event.where);
    // A click on a window that is not in front only brings it forward, or beeps for a dialog; it
    // never also presses what lies under the mouse. It still counts as handled.
    if (NeedsActivationFirst(window)) {
        if (IsDialogWindow(window)) {
            toolbox::SystemBeep(kRefusalBeepTicks);
        } else if (hit.window == window.window && window.window != BackgroundWindow) {
            // The background window lies behind every document window: it would hide them all.
            toolbox::SelectWindow(window.window);
        }
        return true;
    }
    if (hit.window != window.window) return false;

    // GlobalToLocal converts by the current port, so the window's port must be set before the
    // point is computed.
    const ScopedPort port(window.window);
    const Point local = toolbox::GlobalToLocal(context.event.where);
    const ControlHit control = toolbox::FindControl(local, window.window);
    if (control.control != nullptr) {
        HandleControlClick(context);
        return true;
    }
    // The panel reports 0 when the click missed its buttons; another value is the number of the
    // automatic action to run. The click is used up even if that action is refused.
    if (const uint8_t command = ClickFormWindowPanel(window, local); command != 0) {
        (void)RunAutomaticAction(static_cast<AutomaticAction>(command), context);
        return true;
    }
    if (window.listMode && window.formArea.Contains(local)) {
        HandleListAreaClick(context);
        return true;
    }
    ClickObjects(context);
    return true;
}

bool RunAutomaticAction(AutomaticAction action, FormEventContext& context) {
    FormWindow& window = *context.window;
    switch (action) {
        case AutomaticAction::Cancel:
            // `done` is set before CheckBeforeLeaving because that call clears it when the methods
            // refuse the action. Set afterwards, it would override their refusal. The other
            // closing actions keep the same order.
            window.done = true;
            window.exitAction = AutomaticAction::Cancel;
            window.cancelled = true;
            (void)LeaveEntryObject(LeaveList::No, context);
            (void)CheckBeforeLeaving(context);
            return true;
        case AutomaticAction::Accept:
            // If the entry cannot be left, the action stops with false. True means that the action
            // was carried through, not that the window closes: a refusal by a method or by the
            // record check gives true with `done` false.
            if (!LeaveEntryObject(LeaveList::Yes, context)) return false;
            window.done = true;
            window.exitAction = AutomaticAction::Accept;
            window.cancelled = false;
            (void)CheckBeforeLeaving(context);
            // A true result from CheckRecordBeforeAccept keeps the window open. It is asked only
            // while `done` still stands, so a record already refused by the methods is not checked
            // again, and query mode has no record to check.
            if (!window.queryMode && window.done && CheckRecordBeforeAccept(window, context)) {
                window.done = false;
            }
            return true;
        case AutomaticAction::AcceptAndNext:
        case AutomaticAction::AcceptAndPrevious:
        case AutomaticAction::AcceptAndFirst:
        case AutomaticAction::AcceptAndLast:
            window.cancelled = false;
            if (!LeaveEntryObject(LeaveList::Yes, context)) return false;
            window.done = true;
            (void)CheckBeforeLeaving(context);
            if (window.done && (window.queryMode || !CheckRecordBeforeAccept(window, context))) {
                // Unlike plain Accept, the exit action is stored only after every check has
                // passed, so a refused move to another record leaves the former value in place.
                window.exitAction = action;
            } else {
                window.done = false;
            }
            return true;
        case AutomaticAction::Delete:
            // The question comes before any state changes; answering no leaves the window just as
            // it was.
            if (!ConfirmAreYouSure()) return false;
            window.done = true;
            window.exitAction = AutomaticAction::Delete;
            window.cancelled = true;
            (void)LeaveEntryObject(LeaveList::No, context);
            (void)CheckBeforeLeaving(context);
            return true;
        case AutomaticAction::NextPage:
        case AutomaticAction::PreviousPage:
            window.exitAction = action;
            return RunPageAction(action, context);
        default: return false;
    }
}

int32_t CheckBeforeLeaving(FormEventContext& context) {
    FormWindow& window = *context.window;
    // In query mode the form holds search values, so nothing is synchronised and no event runs;
    // `actionAnswer` keeps its earlier value.
    if (window.queryMode) return 0;
    // The form's values go to the record before the event, so that the methods it runs work on
    // what the user entered.
    SyncFormRecordValues(window.tableFields, window.record.get(), context);
    FormProcessState& state = CurrentFormState();
    // Cleared first, or an answer left by an earlier event could be taken for a refusal of this
    // one.
    state.eventAnswer = 0;
    if (window.listMode) BuildUserSet(context);
    RunFormWindowEvent(window, 0, 0, 0, nullptr, FormEvent::Click, context);
    window.actionAnswer = state.eventAnswer;
    // Only the refusal is acted on here, by withdrawing the `done` that the caller set. Other
    // answers are stored and returned.
    if (window.actionAnswer == kActionRefused) window.done = false;
    return window.actionAnswer;
}

void HandleWindowScrollBar(ControlHandle control, ControlPart part, FormEventContext& context) {
    FormWindow& window = *context.window;
    const bool vertical = control == window.vScrollBar;
    if (!vertical && control != window.hScrollBar) return;
    if (window.listMode) {
        // A list window's bars move its rows, not the form: the record list scrolls from the
        // window's copy of the list values and leaves the new positions in it.
        RestoreListDisplayState(window.listState[0]);
        ScrollRecordList(control, part, window.tableNumber, window.formArea, window.vScrollBar,
                         window.hScrollBar, &window);
        CaptureListDisplayState(window.listState[0]);
        return;
    }
    const int current = vertical ? window.scrollV : window.scrollH;
    const int page = vertical ? VisibleHeight(window) : VisibleWidth(window);
    int wanted = current;
    switch (part) {
        case kUpArrowPart: wanted -= kFormScrollLine; break;
        case kDownArrowPart: wanted += kFormScrollLine; break;
        case kPageUpPart: wanted -= page; break;
        case kPageDownPart: wanted += page; break;
        case kThumbPart: wanted = toolbox::GetControlValue(control); break;
        default: return;
    }
    // The wish is held within the scroll bar's range before it becomes a difference. With an
    // offset of 100 and a page of 300, page up wants -200, gets 0, and calls ScrollFormUp with
    // 100.
    wanted = std::clamp(wanted, 0, static_cast<int>(toolbox::GetControlMaximum(control)));
    const auto delta = static_cast<int16_t>(wanted - current);
    if (delta < 0) {
        vertical ? ScrollFormUp(static_cast<int16_t>(-delta), context)
                 : ScrollFormLeft(static_cast<int16_t>(-delta), context);
    } else if (delta > 0) {
        vertical ? ScrollFormDown(delta, context) : ScrollFormRight(delta, context);
    }
}

void ScrollFormUp(int16_t pixels, FormEventContext& context) {
    FormWindow& window = *context.window;
    // The cheap tests come first: at the top, or with nothing to scroll, the entry is not touched.
    // The step is then cut to what is left above, so an offset of 10 and a request for 16 move by
    // 10.
    if (window.scrollV <= 0 || pixels <= 0 || EntryListHolds(context)) return;
    MoveForm(Axis::Vertical, -std::min<int>(pixels, window.scrollV), context);
}

void ScrollFormDown(int16_t pixels, FormEventContext& context) {
    FormWindow& window = *context.window;
    // The offset may grow until the form's lower limit meets the bottom of the visible area. A
    // window taller than the limit gives 0 and so never scrolls.
    const int limit = std::max(0, kFormScrollLimit - VisibleHeight(window));
    if (window.scrollV >= limit || pixels <= 0 || EntryListHolds(context)) return;
    MoveForm(Axis::Vertical, std::min<int>(pixels, limit - window.scrollV), context);
}

void ScrollFormLeft(int16_t pixels, FormEventContext& context) {
    FormWindow& window = *context.window;
    if (window.scrollH <= 0 || pixels <= 0 || EntryListHolds(context)) return;
    MoveForm(Axis::Horizontal, -std::min<int>(pixels, window.scrollH), context);
}

void ScrollFormRight(int16_t pixels, FormEventContext& context) {
    FormWindow& window = *context.window;
    const int limit = std::max(0, kFormScrollLimit - VisibleWidth(window));
    if (window.scrollH >= limit || pixels <= 0 || EntryListHolds(context)) return;
    MoveForm(Axis::Horizontal, std::min<int>(pixels, limit - window.scrollH), context);
}

void SetFormScrollV(int16_t value, FormEventContext& context) {
    FormWindow& window = *context.window;
    // Sets an absolute offset, held within the same range as the relative scrolls. No pixels are
    // reused: the whole form area is drawn again. The entry is not left first, unlike in the
    // relative scrolls.
    window.scrollV = static_cast<int16_t>(
        std::clamp<int>(value, 0, std::max(0, kFormScrollLimit - VisibleHeight(window))));
    if (window.vScrollBar != nullptr) toolbox::SetControlValue(window.vScrollBar, window.scrollV);
    DrawStrip(window.formArea, context);
    MoveAreasAfterScroll(window);
}

void SetFormScrollH(int16_t value, FormEventContext& context) {
    FormWindow& window = *context.window;
    window.scrollH = static_cast<int16_t>(
        std::clamp<int>(value, 0, std::max(0, kFormScrollLimit - VisibleWidth(window))));
    if (window.hScrollBar != nullptr) toolbox::SetControlValue(window.hScrollBar, window.scrollH);
    DrawStrip(window.formArea, context);
    MoveAreasAfterScroll(window);
}

void HandleControlClick(FormEventContext& context) {
    FormWindow& window = *context.window;
    const ScopedPort port(window.window);
    const Point local = toolbox::GlobalToLocal(context.event.where);
    const ControlHit hit = toolbox::FindControl(local, window.window);
    if (hit.control == nullptr) return;
    if (hit.control == window.vScrollBar || hit.control == window.hScrollBar) {
        TrackScrollBar(hit.control, hit.part, local, RepeatWindowScroll, context);
        return;
    }
    if (IncludedListArea* area = AreaOfScrollBar(window, hit.control)) {
        // The entry must be left before the rows move. While the bar is tracked, the window names
        // this list as the one in use, and the mark is removed when the mouse is released.
        if (!LeaveEntryObject(LeaveList::Yes, context)) return;
        window.entryList = area->object;
        TrackScrollBar(hit.control, hit.part, local, RepeatListScroll, context);
        window.entryList = nullptr;
        return;
    }
    // A scroll bar that is neither the window's nor an included list's belongs to a variable of
    // the form. Controls of other kinds are handled as ordinary form objects.
    if ((*hit.control)->definition == kScrollBar) {
        HandleVariableControl(context);
        return;
    }
    ClickObjects(context);
}

void HandleIncludedListScrollBar(ControlHandle control, ControlPart part,
                                 FormEventContext& context) {
    // The area is looked up again at each call, because the tracking callback knows only the
    // control.
    IncludedListArea* area = AreaOfScrollBar(*context.window, control);
    if (area == nullptr) return;
    switch (part) {
        case kDownArrowPart: IncludedListRowDown(*area, context); break;
        case kUpArrowPart: IncludedListRowUp(*area, context); break;
        case kPageDownPart: IncludedListPageDown(*area, context); break;
        case kPageUpPart: IncludedListPageUp(*area, context); break;
        case kThumbPart: ShowAreaFrom(*area, toolbox::GetControlValue(control), context); break;
        default: break;
    }
}

void IncludedListRowDown(IncludedListArea& area, FormEventContext& context) {
    const int maximum =
        area.scrollBar != nullptr ? toolbox::GetControlMaximum(area.scrollBar) : area.rowCount;
    if (area.firstVisibleRow >= maximum) return;
    ScrollAreaRows(area, 1, context);
}

void IncludedListRowUp(IncludedListArea& area, FormEventContext& context) {
    if (area.firstVisibleRow <= 0) return;
    ScrollAreaRows(area, -1, context);
}

void IncludedListPageDown(IncludedListArea& area, FormEventContext& context) {
    // At least one row, so that an area too low for a whole row still pages. With 12 rows, room
    // for 5 and first row 8, the target 13 is cut to 11, the last row; an empty list gives 0.
    const int step = std::max(1, VisibleRowCapacity(area));
    const int last = std::max(0, area.rowCount - 1);
    ShowAreaFrom(area, std::min(area.firstVisibleRow + step, last), context);
}

void IncludedListPageUp(IncludedListArea& area, FormEventContext& context) {
    const int step = std::max(1, VisibleRowCapacity(area));
    ShowAreaFrom(area, std::max(area.firstVisibleRow - step, 0), context);
}

namespace {

// A command-click adds the row to the highlighted ones, or takes it away.
void ToggleRowHighlight(TableState& state, int32_t row) {
    // The row must exist, which the caller checks. The current position is left alone, so a later
    // shift-click still starts from the old one.
    const RecordNumber record = state.selection.At(row);
    if (state.highlighted.Contains(record)) {
        state.highlighted.Remove(record);
    } else {
        state.highlighted.Add(record);
    }
    ++state.highlightStamp;
}

// A shift-click highlights the rows from the current one (or the first highlighted) to this one.
void ExtendRowHighlight(TableState& state, int32_t row) {
    const bool hasCurrent = state.position >= 0 && state.position < state.selection.Count();
    // The anchor is the current row if it is valid, then the first highlighted row, then the
    // clicked row itself. The current position does not move and nothing is cleared: with current
    // row 4, a shift-click on 8 adds 4 to 8, and another on 2 adds 2 to 4.
    int32_t anchor = hasCurrent ? state.position : FirstHighlightedPosition(state);
    if (anchor < 0) anchor = row;
    HighlightRange(state, anchor, row);
}

// A plain click highlights that row alone, or none below the rows, and makes it current.
void HighlightRowAlone(TableState& state, int32_t row, bool rowExists) {
    // A click below the last row clears the highlights but keeps the current position, as there is
    // no row to move it to.
    state.highlighted.Clear();
    if (rowExists) {
        state.highlighted.Add(state.selection.At(row));
        state.position = row;
    }
    ++state.highlightStamp;
}

// A double click on a highlighted row runs the double-click methods and, unless they cancel,
// opens its record in the full form.
void OpenListRow(TableState& state, int32_t row, FormEventContext& context) {
    FormWindow& window = *context.window;
    window.listLastClickTime = context.event.when;
    // The position must be set first, because LoadSelectedRecord is given only the table; the
    // double-click methods then run with this row's record.
    state.position = row;
    LoadSelectedRecord(window.tableNumber);
    RunFormWindowEvent(window, 0, 0, 0, nullptr, FormEvent::DoubleClick, context);
    if (window.cancelled) return;
    window.rowEntryAreaIndex = 0;
    OpenRecordInFullForm(state.selection.At(row), 1, FullFormOpen::FirstOpen, context);
}

}  // namespace

void HandleListAreaClick(FormEventContext& context) {
    FormWindow& window = *context.window;
    const ScopedPort port(window.window);
    const Point local = toolbox::GlobalToLocal(context.event.where);
    const ListDisplayState& list = CurrentFormState().list;
    const int detailTop = window.formArea.top + list.headerHeight;
    const int detailBottom = window.formArea.bottom - list.footerHeight;
    // The band for rows includes its top line and excludes its bottom one. Clicks in the header or
    // footer go to the form's objects.
    if (local.v < detailTop || local.v >= detailBottom) {
        ClickObjects(context);
        return;
    }
    if (window.tableNumber <= 0) return;
    TableState& state = TableStateOf(window.tableNumber);
    // With the rows starting at 20, a row height of 16, a scroll of 32 and a click at 50, the sum
    // is 62 and the row is 3, counted from 0. The lower bound of 1 prevents a division by zero
    // when no height is set.
    const int32_t row = (local.v + list.vScroll - detailTop) / std::max(1, list.rowHeight);
    const bool rowExists = row >= 0 && row < state.selection.Count();
    const EventModifiers modifiers = context.event.modifiers;
    const uint32_t now = context.event.when;
    const bool doubleClick = now - window.listLastClickTime < toolbox::GetDoubleClickTime();
    if ((modifiers & kCommandKey) != 0) {
        if (rowExists) ToggleRowHighlight(state, row);
    } else if ((modifiers & kShiftKey) != 0) {
        if (rowExists) ExtendRowHighlight(state, row);
    } else if (doubleClick && rowExists && state.highlighted.Contains(state.selection.At(row))) {
        OpenListRow(state, row, context);
        return;
    } else {
        HighlightRowAlone(state, row, rowExists);
    }
    window.listLastClickTime = now;
    toolbox::InvalidateRect(window.formArea);
    // The set is rebuilt after the highlights change and before the event, so that the event's
    // methods do not meet the previous choice.
    BuildUserSet(context);
    RunFormWindowEvent(window, 0, 0, 0, nullptr, FormEvent::Click, context);
}

bool NeedsActivationFirst(const FormWindow& window) {
    // A form without a window never needs activation, so its clicks are not held back here.
    return window.window != nullptr && window.window != toolbox::FrontWindow();
}

}  // namespace kz
