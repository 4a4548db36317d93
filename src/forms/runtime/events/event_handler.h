// The single entry through which everything reaches a form window: the Toolbox events that the
// record-entry loop takes from its process's queue, the idle event it makes when the queue is
// empty, and the internal events that the runtime, the dialog service, the entry point and the
// window itself send. The handler prepares the window, lets floating and plug-in windows take the
// event, hands everything to the full-form entry of an included-list row while one is open,
// dispatches by kind, and then does the work the event left pending: moving the entry, selecting
// text, the deferred error method, refreshing values, drawing.
//
// The handler is re-entrant: a method run from an event may open a dialog whose form window
// handles events of its own. It saves and restores the process's current form window, its
// in-form-event flag and the shared default window around its work.
#pragma once

#include <cstdint>

#include "platform/toolbox/events.h"

namespace kz {

struct FormWindow;

// The kinds of events that only form windows receive. Below 16 are the Toolbox's own; every kind
// not named here reaches only the end-of-event work.
namespace form_window_event {
constexpr EventKind kOpen = EventKind{16};
constexpr EventKind kClose = EventKind{17};
constexpr EventKind kIdle = EventKind{18};
constexpr EventKind kMayAccept = EventKind{19};  // answer in the message: 1 refuses
constexpr EventKind kBeginRecord = EventKind{21};
constexpr EventKind kLeaveRecord = EventKind{22};
constexpr EventKind kFirstRequest = EventKind{30};  // this kind and every one above it
constexpr EventKind kTakeValues = EventKind{31};
constexpr EventKind kRedrawChanged = EventKind{32};
constexpr EventKind kOutsideCall = EventKind{33};
constexpr EventKind kEndEntry = EventKind{34};  // answer in the message: 1 when it was taken
constexpr EventKind kRelayout = EventKind{35};
constexpr EventKind kMenuCommand = EventKind{36};  // the message is the menu choice
constexpr EventKind kApplyPending = EventKind{37};
constexpr EventKind kActivateToo = EventKind{38};  // handled as an activate event
constexpr EventKind kLeaving = EventKind{70};
constexpr EventKind kApplyPost = EventKind{99};
constexpr EventKind kApplyRequest = EventKind{100};
}  // namespace form_window_event

// The Toolbox's own kinds, which come from the user or the system.
constexpr bool IsToolboxEvent(EventKind kind) {
    return static_cast<int>(kind) < static_cast<int>(form_window_event::kOpen);
}
// From kind 30 on, the kinds are requests that the form runtime makes of its windows.
constexpr bool IsFormRequest(EventKind kind) {
    return static_cast<int>(kind) >= static_cast<int>(form_window_event::kFirstRequest);
}

// Handles one event for the window; internal events answer in the event's message. Yields:
// methods run and windows are drawn.
void HandleFormWindowEvent(FormWindow& window, EventRecord& event);

// Whether a form now running must end as cancelled: its process is asked to stop, the program
// quits, or the user asked the user environment to quit. Only a window opened while its process
// was already asked to stop is left to run.
bool QuitIsPending();

// Makes an internal event of that kind and message, hands it to the window and answers the
// message it came back with.
int32_t SendFormWindowEvent(FormWindow& window, EventKind kind, int32_t message = 0);

// An activate event (kinds 8 and 38). For this window: makes it current, refreshes its scroll
// bars (not for a dialog) and activates or deactivates the form by the event's active flag. For
// another window of the same process that shows a drawn form of the process's window stack, that
// window's form handles it instead. Events of the floating layer's own window are ignored.
void ActivateFormWindow(FormWindow& window, const EventRecord& event);

// A menu choice (menu in the high half, item in the low) made while the window is in front: the
// Edit menu's commands, the item methods of the form's menu bar, and the pop-up menus of plug-in
// areas. Quit, and any item without a method, take the user environment's way: a quit is asked
// for even while this form stays open. Yields.
void HandleFormMenuCommand(FormWindow& window, int32_t choice);

// The end-of-event work asked for by `valuesChanged`: the automatic buttons are brought up to
// date and the objects whose values changed are redrawn. Nothing while a full-form row entry is
// open.
void RefreshFormValues(FormWindow& window);

}  // namespace kz
