// The cycle that runs a form event through a form window on screen: the object's method, the
// table's and the form's, the window's refresh and the redraw of what changed.
#pragma once

#include <cstdint>

#include "forms/runtime/events/form_event.h"
#include "platform/handle.h"

namespace kz {

struct FormWindow;
struct FormEventContext;

// Set before a method runs for an event that it may filter; a method that clears it keeps the
// event from being passed on.
inline bool PassFormEventOn = true;

// Runs one form event through the window: the method `methodId` (the code of `object`; 0 none),
// then the table's and the form's methods when the form takes the event, for the form itself
// (`area` 0) or for row `row` of included-list area `area` (from 1), whose list form's methods then
// run with the row's record current and the form's own methods after. Ends with the window's
// refresh and the redraw of the changed values, and, for a form run as a dialog, the dialog's form
// hook and the event procedure of the round being run, if any. `object` is null for an event of the
// whole form (an outside call, activation, deactivation), which leaves the current object's name as
// it was. Yields: methods run.
void RunFormWindowEvent(FormWindow& window, int16_t methodId, int16_t area, int32_t row,
                        Handle object, FormEvent event, FormEventContext& context);

// The same for the form itself with no object, where the method that runs first is the project
// method `methodNumber` (its number in the project method table): a menu item's or a close
// method. Yields: methods run.
void RunProjectMethodAsFormEvent(FormWindow& window, int16_t methodNumber, FormEvent event,
                                 FormEventContext& context);

}  // namespace kz
