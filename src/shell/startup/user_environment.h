// The user environment: the background window, the Edit menu, the structure's menus whose items
// run methods, and the request to quit. It is the user process's loop while the application has a
// menu bar.
#pragma once

#include "platform/toolbox/menus.h"

namespace kz {

// The key without Command by which the environment is asked to quit.
constexpr uint8_t kQuitRequestKey = 0xC4;

// Whether the user process has a bar of the structure to show.
bool UserProcessHasMenuBar();

// Runs until the user quits, the process is asked to stop, or a forced stop is asked for. Yields.
void UserEnvironmentLoop();

// True from a quit that the user asked for while the loop runs until the loop has ended. A form
// that an item's method shows ends as cancelled meanwhile: that method runs in the loop's process,
// whose loop can only leave once the method returns.
bool UserEnvironmentIsLeaving();

// Runs the project method of the chosen item in a new process of its own, named after the item's
// text when the structure gives each form a window of its own, else after the menu counter.
void StartMenuMethodProcess(int32_t method, MenuChoice choice);

// What a choice from the structure's menus or the Edit menu does. Can yield.
void HandleUserMenuChoice(MenuChoice choice);

// Sets the Edit menu for the background window, when that is the running process's front window.
void UpdateUserEditMenu();

// Gives the background window the frame's content, behind every document window.
void PlaceBackgroundWindow();

}  // namespace kz
