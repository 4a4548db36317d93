// The state of the keys and the mouse, and accelerators.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/desktop/virtual_key.h"
#include "platform/geometry.h"

namespace kz::win32 {

struct Window;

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

// Keyboard layouts and input methods of other scripts. A layout is named by eight hexadecimal
// digits; false when it cannot be loaded, which is always: the host's keyboard composes the
// characters, and no input method serves a window.
[[nodiscard]] bool LoadKeyboardLayoutA(std::string_view layout, uint32_t flags);
// The conversion mode of the input method that serves the window.
void ImmSetConversionMode(Window* window, uint32_t mode);

}  // namespace kz::win32
