// The window procedures of the frame and of the layer's document windows. Most messages become
// Toolbox events in the layer; these handle closing, the end of the session, the frame's own menu
// commands, and the Paint of a window whose process is busy.
#pragma once

#include <cstdint>

#include "platform/win32/messages.h"

namespace kz {

// The commands of the frame's own menu.
constexpr uint16_t kAboutCommand = 128;
constexpr uint16_t kHelpContentsCommand = 129;
constexpr uint16_t kHelpSearchCommand = 130;
constexpr uint16_t kHelpOnHelpCommand = 136;

// Set while the program is the host's active one.
inline bool AppActive = true;

intptr_t FrameWindowProc(win32::Window* window, win32::Message message, uintptr_t wParam,
                         intptr_t lParam);
intptr_t SubWindowProc(win32::Window* window, win32::Message message, uintptr_t wParam,
                       intptr_t lParam);
intptr_t SubMdiWindowProc(win32::Window* window, win32::Message message, uintptr_t wParam,
                          intptr_t lParam);

// Asks each window in the client whether the session may end; false as soon as one refuses.
bool AskChildrenToClose();

}  // namespace kz
