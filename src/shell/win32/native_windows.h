// What only the native side of a window knows or can do, and the state of the input devices.
#pragma once

#include <cstdint>

#include "platform/toolbox/windows.h"

namespace kz {

bool IsWindowMinimised(WindowPtr window);
void RestoreIfMinimised(WindowPtr window);
// ZoomOut maximises a window that has a maximise box; any other part restores it.
void ZoomNativeWindow(WindowPtr window, WindowPart part);
// Its content in global coordinates, as it is when neither minimised nor maximised.
Rect GetWindowRestoredRect(WindowPtr window);
// Takes a rectangle of a minimised or maximised window to where it would be in the normal state,
// with the normal size; leaves it alone for any other window.
void RestoredRectFromPlacement(WindowPtr window, Rect& rect);
// As if the user had pressed its title bar where the mouse is. Runs until the button is released.
void StartWindowDrag(WindowPtr window);

// An edge in common is enough.
constexpr bool RectsTouch(const Rect& a, const Rect& b) {
    return b.right >= a.left && b.left <= a.right && b.bottom >= a.top && b.top <= a.bottom;
}

constexpr int kPrimaryMouseButton = 1;
constexpr int kSecondaryMouseButton = 2;
// The sum of those that are down.
int GetMouseButtons();
// Whether it is on.
bool GetCapsLockState();

}  // namespace kz
