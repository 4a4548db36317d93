// The state of the keys and the mouse, and accelerators.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/desktop/virtual_key.h"
#include "platform/geometry.h"

namespace kz::win32 {

// These poll: they take input, present the screen and run window procedures.
bool GetAsyncKeyState(VirtualKey key);
Point GetCursorPos();

struct KeyState {
    bool down = false;
    bool toggled = false;  // of the lock keys
};
// As of the last input taken.
KeyState GetKeyState(VirtualKey key);

// Whether the key, with the modifiers now held, types a system character: a letter or digit with
// Alt.
bool IsSystemKey(VirtualKey key);

// The key with exactly that modifier sends the command to the frame instead of being typed.
struct Accelerator {
    VirtualKey modifier = VirtualKey::None;
    VirtualKey key = VirtualKey::None;
    uint16_t command = 0;
};
void SetAccelerators(std::vector<Accelerator> accelerators);

}  // namespace kz::win32
