// What the form runtime asks of the toolkit's views inside form windows: the standard view that a
// window without buttons hosts, and the moves of the objects beside a splitter.
#pragma once

#include <cstdint>

#include "platform/handle.h"

namespace kz {

struct FormWindow;
struct FormEventContext;

// Moves the form's objects beyond the splitter by the distance and adjusts the scroll bars.
void MoveObjectsForSplitter(Handle splitter, FormWindow& window, int32_t distance);

// For a window whose page has no button: builds the standard view of the window's mode and lets
// it lay itself out; `originH` becomes 0, and a named form's area loses 35 pixels at the bottom.
void LayOutHostedView(FormEventContext& context);
// Tells an input form's standard view that a new record or page is shown.
void ResetHostedView(FormEventContext& context);

}  // namespace kz
