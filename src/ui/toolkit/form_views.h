// What the form runtime asks of the toolkit's views inside form windows: the standard view that a
// window without buttons hosts, and the moves of the objects beside a splitter.
#pragma once

#include <cstdint>

#include "platform/handle.h"

namespace kz {

struct FormWindow;
struct FormEventContext;

// Moves the splitter of the window's page by the distance (its low 16 bits, signed), kept within
// its limits, and the objects beside it as their resizing options say, then fits the window's
// scroll bars to the objects. A distance of 0 lets the user drag it. Nothing for an object that is
// no visible splitter of the page. Dragging can yield.
void MoveObjectsForSplitter(Handle splitter, FormWindow& window, int32_t distance);
// Lets the user drag the splitter within its limits and answers the distance; nothing moves yet.
// Can yield.
int32_t TrackFormSplitter(Handle splitter, FormWindow& window);

// For a window whose page has no button: builds the standard view of the window's mode and lets
// it lay itself out; `originH` becomes 0, and a named form's area loses 35 pixels at the bottom.
void LayOutHostedView(FormEventContext& context);
// Tells an input form's standard view that a new record or page is shown.
void ResetHostedView(FormEventContext& context);
// Whether `LayOutHostedView` built a standard view for the window, which then draws the rows or
// the controls of the page. While it has built none, the form runtime lays out and draws the page
// itself, as for a page with a button.
[[nodiscard]] bool ShowsHostedView(const FormWindow& window);

}  // namespace kz
