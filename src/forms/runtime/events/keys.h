// Keys in a form window: help, button shortcuts, accept and cancel, moving the entry with Tab and
// Return, the keys that act on the object with the entry, and typing into the open entry.
//
// The structure's settings name three keys (the list key, the accept key and the cancel key); the
// window's end-of-entry keys are kept in its `endKeySet`. Everything here can run methods, and so
// yield.
#pragma once

#include "platform/handle.h"

namespace kz {

struct FormEventContext;

// A key-down or auto-key event that the event handler did not take for its own shortcuts.
void HandleFormKey(FormEventContext& context);

// Tab and Return: leaves the entry (keeping the included list that holds it) and moves to the next
// object of the entry order, or the previous one with shift held. Past the last object the entry
// wraps to the first; inside an included list it moves through the rows.
void HandleTabKey(FormEventContext& context);

// Return and Enter press the page's default button (or the entry's own button); other keys press
// the first enabled button whose shortcut they are. True when a button took the key.
bool PressButtonByKey(FormEventContext& context);

// The key of a character typed that the engine's character set lacks: the user is told so, by the
// message a browser's post of it gets, naming the field or the variable with the entry. Without an
// entry the key only beeps.
void TellOfUntypableKey(FormEventContext& context);

// Space, or a click, on a boolean field object: lets the user toggle it, stores the value (query
// mode: the field's search value) and runs the object's click event.
void ToggleBooleanField(Handle fieldObject, FormEventContext& context);

}  // namespace kz
