// Which window and which process are in front.
//
// Two things follow the front. Activate events and highlighting go to the front registered window,
// which is never a floating one. The active window is the one last selected, floating or not; its
// process hears of it through window-activation events.
#pragma once

#include "platform/result_code.h"
#include "shell/processes/windows/window_registry.h"

namespace kz {

// While another program is in front.
extern bool ApplicationSuspended;

// The process whose menu bar is shown.
extern ProcessNumber FrontProcessNumber;

// The frontmost visible window that meets the condition; null when there is none.
template <typename Condition>
WindowPtr FindFrontWindow(Condition condition) {
    for (WindowPtr window = toolbox::GetWindowList(); window != nullptr; window = window->next) {
        if (window->visible && condition(window)) return window;
    }
    return nullptr;
}

// Any but the tool bar and its tip.
WindowPtr FrontVisibleWindow();
// Nor a floating tool window.
WindowPtr GetFrontNonFloatingWindow();
// Any but a floating tool window that has not asked to count.
WindowPtr GetFrontSelectableWindow();
// Of the running process, and not floating.
WindowPtr GetFrontProcessWindow();
// The first that takes activation.
WindowPtr FrontRegisteredWindow();

// Whether it is visible and gets activate events.
bool WindowTakesActivation(const WindowRecord* window);
// False behind a modal dialog.
bool WindowMayComeForward(const WindowRecord* window);

bool IsWindowActive(const WindowRecord* window);
WindowPtr FindActiveWindow();
// Activates the front window that can be, when none is active.
WindowPtr EnsureActiveWindow();

// Direct hands the events for the running process to the forms at once.
enum class ActivationDelivery { Queued, Direct };

// Does nothing when the window is hidden, active already, not activatable, or covered by one of its
// own layer or a lower one that is.
void ActivateWindowForProcess(WindowPtr window,
                              ActivationDelivery delivery = ActivationDelivery::Queued);
void SetWindowActivatable(WindowPtr window, bool activatable);

// After a change in the order of the windows: sends the activate events if another window than
// `formerFront` is now the front registered one, and updates the front process.
void NoteFrontChange(WindowPtr formerFront);
void UpdateFrontProcess();
void UpdateWindowHiliting();

// Moves the window to the front of that layer.
void SetWindowLayer(WindowPtr window, WindowLayer layer);

// --- All the windows of a process

constexpr ResultCode kProcessShowsDialog = -9948;

// Does nothing for the first process. Leaves its result in LastError too.
[[nodiscard]] ResultCode HideProcess(int number);
void ShowProcess(int number);
// Unless it is hidden.
void BringProcessToFront(int number);

}  // namespace kz
