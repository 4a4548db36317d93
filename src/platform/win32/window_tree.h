// The inside of the native windows, for the rest of the platform layer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/desktop_window.h"
#include "platform/desktop/input.h"
#include "platform/win32/windows.h"

namespace kz::win32 {

struct Window {
    WindowProcedure procedure = nullptr;
    uint32_t style = 0;
    intptr_t id = 0;
    intptr_t userData = 0;
    std::string text;
    Window* parent = nullptr;
    std::vector<Window*> children;  // front to back
    Rect rect;                      // of a plain child, in its parent's client area
    bool beingDestroyed = false;

    // Of the layer's windows alone.
    std::unique_ptr<DesktopWindow> onDesktop;
    WindowState state = WindowState::Normal;
    Rect normalContent;
    // Tells the layer that a native call has changed the window's place, size, order or
    // visibility, or is about to destroy it.
    void (*changed)(Window* window) = nullptr;
};

// Null for a name that is not registered.
WindowProcedure ProcedureOfClass(std::string_view name);

// Hidden, and in front of its siblings. `content` is on the screen.
Window* CreateDesktopWindow(Window* parent, WindowProcedure procedure, FrameStyle style,
                            const Rect& content);

// These send no messages.
void PlaceBehind(Window* window, Window* sibling);
void SetWindowState(Window* window, WindowState state);

Rect ClientRectOnScreen(Window* window);
// As the window's procedure has them.
SizeLimits SizeLimitsOf(Window* window);
// The host window has this size now.
void FrameWasResized(Point size);

// Takes one piece of input and turns it into messages; a fetch first sends the posted ones.
// Pause asks the caller to let the program run before it pumps again, and not to sleep.
enum class Pumped { Nothing, Input, Pause };
Pumped PumpInput(InputPace pace);

}  // namespace kz::win32
