// What the drawing of forms asks of a window that shows a form for entry or display.
#pragma once

#include "platform/handle.h"

namespace kz {

struct FormWindow;

// The header of the form that the window shows, whose look paints the form's background; null
// when the window shows none.
Handle FormWindowHeader(const FormWindow& window);

// The object that holds the entry focus, or null.
Handle FormWindowFocusObject(const FormWindow& window);

}  // namespace kz
