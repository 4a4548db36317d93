// The windows that a process's methods open, kept as a stack in the process: the top one is the
// process's current window, which the window commands act on when they are given none. A window
// that was closed by other means stays on the stack until it is popped, and is never answered.
//
// Window references in methods are the addresses of layer windows, taken only while the layer's
// window list holds them. Nothing here yields.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "platform/pstring.h"
#include "platform/toolbox/windows.h"

namespace kz {

struct CommandFrame;

struct ProcessWindowEntry {
    WindowRecord* window = nullptr;
    int32_t reserved = 0;
    int16_t drawingSetting = 0;  // the process's setting while the window above was open
    uint8_t reservedByte = 0;
    PString31 title;
};

// The method asked for its window to be a window of its own, apart from the frame.
enum class SeparateWindow : uint8_t { No, Yes };

// Opens a visible window in front and pushes it: it becomes the process's current window and the
// current port, with the drawing position at its top left and the engine's current font. A window
// of type 1 gets kind 9 and a kind-9 window below it becomes kind 7. A window with a title always
// has a close box. Null, with nothing pushed, when the window cannot be made.
WindowRecord* OpenProcessWindow(const Rect& bounds, int16_t type, SeparateWindow separate,
                                PStringView title, PStringView entryTitle, CloseBox closeBox);

// The top entry's window while it is still open, else null.
WindowRecord* CurrentProcessWindow();
// The name of the project method that the top entry's window runs when the user clicks its close
// box; empty when it has none or the stack is empty.
PString31 CurrentProcessWindowCloseMethod();
// How many windows the stack holds, open or not.
int ProcessWindowDepth();
// Takes the top entry off and gives the process back the drawing setting saved in the one below.
// Does not close the window.
void PopProcessWindow();

// Where the process's drawing commands write in its current window, and how.
Point& ProcessDrawingPosition();
int16_t& ProcessDrawingSetting();

// The window that a window parameter names: a window of the layer's list, else the plug-in window
// of that reference; without the parameter, the process's current window, else its default one.
// Null for a process that serves a browser, which has no windows, and when nothing is named.
// Puts the debugger's trace window away first.
WindowRecord* GetWindowParam(const CommandFrame& frame, int index);

}  // namespace kz
