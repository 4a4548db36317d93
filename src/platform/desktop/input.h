// The input queue, which the host or a test fills, and the state of the mouse and the keys as of
// the last event taken from it. Events are taken one at a time, so that a loop that only polls
// still sees every press, drag and release.
#pragma once

#include <functional>
#include <optional>

#include "platform/desktop/input_event.h"

namespace kz {

// What the caller is doing, which decides how soon it gets the next event.
enum class InputPace {
    Fetch,  // asking for the user's next action
    Poll,   // glancing at the state in the middle of other work; never sleeps
    Track,  // following the mouse in a loop; naps when nothing has come
};

// Also presents the screen.
std::optional<InputEvent> TakeInput(InputPace pace);

// For loops that own the mouse and the keyboard. Waits for the next event, giving a Tick now and
// then. Nothing means "give up": no input can come, or the next event concerns the frame.
std::optional<InputEvent> AwaitUserInput();

bool IsInputPending();
// Whether there is a display, or something left in the queue.
bool InputCanArrive();

Point MousePosition();
bool IsKeyDown(VirtualKey key);
// Either of them.
bool IsButtonDown();

// Scripted input plays as a user would. While a button is down each step lasts several looks at
// the input, and otherwise it waits for a fetch, unless the program only ever polls. A button that
// a script leaves down is released in the end, so that no loop follows it for ever.
void ScriptInput(InputEvent event);
// Runs when the script gets this far, with the screen up to date.
void ScriptAction(std::function<void()> action);

// Empties the queue and releases everything.
void ResetInput();

}  // namespace kz
