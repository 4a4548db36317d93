// What a form window does with idle time: requests that other processes or the language left for
// it (an outside call, a redraw of every value, its timer), a changed window size, the cursor and
// help tips for the object under the mouse, the caret and the included-list marker, the idle,
// update and record-change events of plug-in areas, objects whose look follows the mouse, and a
// drop that another window left pending for one of its objects.
#pragma once

#include <cstdint>

#include "platform/toolbox/windows.h"

namespace kz {

struct FormEventContext;

// One bit for each process number 0 to 31: the next idle pass of its front form window redraws
// every value shown. Set for all by a call of the process -1; processes from 32 on never see it.
inline uint32_t RedrawAllRequestMask = 0;

// The idle event, and the end of update work. Runs the timer and outside-call methods, so it can
// yield.
void RunFormWindowIdle(FormEventContext& context);

// Tips, cursor, marker, caret and the plug-in areas' idle and update events: the last step of
// RunFormWindowIdle. Can yield.
void PageIdleWork(FormEventContext& context);

// Redraws every value of the page and clears the running process's redraw-all bit. Can yield.
void RedrawMarkedWindow(FormEventContext& context);

// Consumes the process's outside-call request and runs the form's methods for the outside-call
// event. Yields.
void RunOutsideCallEvent(FormEventContext& context);

// Tells the plug-in areas of every page whose record stamp differs from the form's table that the
// record changed. Nothing in list mode. Can yield.
void NotifyAreasOfRecordChange(FormEventContext& context);

// Invalidates the objects of the page whose look follows the mouse and has changed. Does not yield.
void AnimatePageObjects(FormEventContext& context);

// Delivers the drop that the window holds pending to its target: a plug-in area's drop event,
// then the target's method for the drop event. Yields.
void DeliverPendingDrop(FormEventContext& context);

// The front window, floating windows passed over unless `window` is one itself; null when none.
WindowPtr FrontNonFloatingWindow(WindowPtr window);

}  // namespace kz
