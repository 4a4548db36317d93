// Three window-level services of a form window: answering an update event (drawing what the
// system asks for, or passing the event to the form window it belongs to), fitting the window to
// its form's size, and setting the Edit menu's items for the form in front.
#pragma once

namespace kz {

struct FormWindow;
struct FormEventContext;

// The event's message is the window to update. An update for a window of the process that has not
// been drawn yet only marks it. Yields: an update passed on to another form window may run methods.
void HandleUpdateEvent(FormEventContext& context);

// Sizes the window to the form, or, where the form follows the window, keeps its size within the
// form's limits.
void FitWindowToForm(FormEventContext& context);

// Enables and disables the Edit menu's items for the window when it is the active one; answers
// whether it is the front form window.
bool UpdateEditMenu(FormWindow& window);

}  // namespace kz
