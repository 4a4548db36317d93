// What the drawing of forms asks of a window that shows a form for entry or display.
#pragma once

#include "platform/handle.h"
#include "ui/toolkit/looks/look_message.h"

namespace kz {

struct FormWindow;

// The header of the form that the window shows, whose look paints the form's background; null
// when the window shows none.
Handle FormWindowHeader(const FormWindow& window);

// The object that holds the entry focus, or null.
Handle FormWindowFocusObject(const FormWindow& window);

// The window of the running process's current form, null when the process shows none.
FormWindow* RunningFormWindow();

// The look in which the running process's form is drawn: the form's own, else the current look.
// Null when the process shows no form or no look applies.
LookDrawer RunningFormLook();

}  // namespace kz
