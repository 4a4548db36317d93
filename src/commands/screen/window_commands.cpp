// The commands on windows and the screen. A window is named by the number of its layer window; a
// number that names none, or a process that serves a browser, makes a command do nothing and
// answer 0. None of them raises an error.
#include <vector>

#include "commands/array_results.h"
#include "commands/command_handlers.h"
#include "commands/screen/process_windows.h"
#include "editors/process_hooks.h"
#include "forms/form_process_state.h"
#include "forms/runtime/events/event_handler.h"
#include "forms/runtime/windows/form_window.h"
#include "foundation/window/windows.h"
#include "platform/desktop/hit_area.h"
#include "platform/ref32.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/drawing/screen.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/text_edit.h"
#include "platform/toolbox/windows.h"
#include "platform/win32/messages.h"
#include "platform/win32/windows.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/processes/windows/window_registry.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

// What a window's rectangle is measured from, below the top of the frame's own window.
constexpr int16_t kFloatingWindowKind = 14;
constexpr int16_t kLargestWindowSize = 32767;

// Makes the number by which methods know a window; GetWindowParam() turns it back into a pointer
// and checks it.
int32_t Reference(WindowPtr window) {
    return Ref32<WindowRecord>(window).Value();
}

// Moves the content rectangle from the window's own coordinates to global ones. A port rectangle
// of 0, 0, 200, 100 (left, top, right, bottom) with an offset of 50 across and 80 down gives 50,
// 80, 250, 180.
Rect GlobalPortRect(WindowPtr window) {
    return window->portRect.Moved(GlobalOffset(*window).h, GlobalOffset(*window).v);
}

// The tool bar and the tip window are never listed.
bool IsListable(WindowPtr window) {
    return window->visible != 0 && window != ToolBarWindow && window != ToolTipWindow;
}

enum class Floating : uint8_t { Excluded, Included };

// Collects the listable windows from front to back. A process that serves a browser gets an empty
// list, which its callers turn into a 0 or an empty array without a check of their own.
std::vector<WindowPtr> FrontWindows(Floating floating) {
    std::vector<WindowPtr> windows;
    if (CurrentProcess->isWebProcess) return windows;
    for (WindowPtr window = toolbox::GetWindowList(); window != nullptr; window = window->next) {
        if (!IsListable(window)) continue;
        if (floating == Floating::Excluded && window->kind == kFloatingWindowKind) continue;
        windows.push_back(window);
    }
    return windows;
}

// The option marker in the given place asks for floating windows too; without it they are left
// out.
Floating FloatingParam(Frame frame, int index) {
    return IsOptionMarkerParam(frame, index) ? Floating::Included : Floating::Excluded;
}

// Content and title ------------------------------------------------------------------------------

struct EraseWindowParameter {
    enum : int { kWindow = 1 };
};

void EraseWindowCommand(Frame frame) {
    const WindowPtr window = GetWindowParam(frame, EraseWindowParameter::kWindow);
    if (window == nullptr) return;
    // Erasing works on the current port, so the window is made the port for the rest of the
    // command.
    const ScopedPort port(window);
    toolbox::EraseRect(window->portRect);
    // The process has a single drawing position, which belongs to its current window. Erasing
    // another window must not move it.
    if (window == CurrentProcessWindow()) ProcessDrawingPosition() = Point(0, 0);
}

struct RedrawWindowParameter {
    enum : int { kWindow = 1 };
};

void RedrawWindowCommand(Frame frame) {
    const WindowPtr window = GetWindowParam(frame, RedrawWindowParameter::kWindow);
    if (window == nullptr) return;
    const ScopedPort port(window);
    // This only marks the content as needing an update; the drawing itself comes later, when the
    // window's update is handled. The rectangle is in the coordinates of the current port, hence
    // the scope above.
    toolbox::InvalidateRect(window->portRect);
}

struct ShowWindowParameter {
    enum : int { kWindow = 1 };
};

void ShowWindowCommand(Frame frame) {
    if (const WindowPtr window = GetWindowParam(frame, ShowWindowParameter::kWindow))
        toolbox::ShowWindow(window);
}

struct HideWindowParameter {
    enum : int { kWindow = 1 };
};

void HideWindowCommand(Frame frame) {
    if (const WindowPtr window = GetWindowParam(frame, HideWindowParameter::kWindow))
        toolbox::HideWindow(window);
}

struct SetWindowTitleParameter {
    enum : int { kTitle = 1, kWindow = 2 };
};

void SetWindowTitleCommand(Frame frame) {
    const WindowPtr window = GetWindowParam(frame, SetWindowTitleParameter::kWindow);
    if (window == nullptr) return;
    // The process record keeps its own copy of this window's title, so both are changed together.
    if (window == CurrentProcess->ownWindow)
        CurrentProcess->ownWindowTitle = GetParamText(frame, SetWindowTitleParameter::kTitle);
    SetWindowTitleWhenDifferent(window, GetParamText(frame, SetWindowTitleParameter::kTitle));
}

struct GetWindowTitleParameter {
    enum : int { kWindow = 1 };
};

void GetWindowTitleCommand(Frame frame) {
    const WindowPtr window = GetWindowParam(frame, GetWindowTitleParameter::kWindow);
    // The result is set in either case: without a window it is an empty text.
    SetResultText(frame,
                  window == nullptr ? std::string_view{} : toolbox::GetWindowTitle(window).View());
}

// Place and size ---------------------------------------------------------------------------------

struct GetWindowRectParameter {
    enum : int { kLeft = 1, kTop = 2, kRight = 3, kBottom = 4, kWindow = 5 };
};

void GetWindowRectCommand(Frame frame) {
    const WindowPtr window = GetWindowParam(frame, GetWindowRectParameter::kWindow);
    // The caller's variables keep their values when no window is named.
    if (window == nullptr) return;
    // The same coordinates as the setting command takes, so that a rectangle read and set again
    // leaves the window where it was.
    const Rect rect = GlobalPortRect(window);
    const int32_t values[] = {rect.left, rect.top, rect.right, rect.bottom};
    // The first four parameters are numbered in the order of the values, so i = 2 writes
    // rect.right to parameter 3, which is kRight. The array and the enumeration have to keep the
    // same order.
    for (int i = 0; i < std::ssize(values); ++i) {
        if (!SetParamVariableLong(frame, GetWindowRectParameter::kLeft + i, values[i])) return;
    }
}

// Lifts a form window's size limits while the command sizes it.
class LiftedFormLimits {
public:
    // Saves the form's four limits and replaces them with 0 to 32767 in both directions. When the
    // window holds no form, form_ stays null and neither constructor nor destructor touches
    // anything.
    explicit LiftedFormLimits(WindowPtr window) : form_(FindFormWindowOf(window)) {
        if (form_ == nullptr) return;
        std::copy_n(form_->formLimits, 4, saved_);
        const int16_t lifted[4] = {0, 0, kLargestWindowSize, kLargestWindowSize};
        std::copy_n(lifted, 4, form_->formLimits);
    }
    // The form's methods can run while the limits are lifted and may close the window, so the form
    // is checked to be alive before the saved limits are written back to it.
    ~LiftedFormLimits() {
        if (form_ != nullptr && IsLiveFormWindow(form_)) std::copy_n(saved_, 4, form_->formLimits);
    }
    // A copy would write the saved limits back a second time when it is destroyed.
    LiftedFormLimits(const LiftedFormLimits&) = delete;
    LiftedFormLimits& operator=(const LiftedFormLimits&) = delete;

private:
    FormWindow* form_;
    int16_t saved_[4] = {};
};

// A form in a window of the running process that changed size lays itself out again and runs its
// resize event; the whole window is redrawn. Can yield: the form's methods run.
void NoteResized(WindowPtr window) {
    // The event is sent only to a form of the running process; a window of another process is just
    // redrawn.
    if (GetWindowProcess(window) == CurrentProcess->number) {
        if (FormWindow* form = FindFormWindowOf(window))
            SendFormWindowEvent(*form, form_window_event::kRelayout);
    }
    // The form's methods may have closed the window during the event, so it is checked again
    // before it becomes the port.
    if (!toolbox::IsWindow(window)) return;
    const ScopedPort port(window);
    toolbox::InvalidateRect(window->portRect);
}

struct SetWindowRectParameter {
    enum : int { kLeft = 1, kTop = 2, kRight = 3, kBottom = 4, kWindow = 5 };
};

// Brings the window to the front, moves it and, only if its size changes, sizes it and lets its
// form lay itself out. Equal edges pass the check below, so a width or height of 0 is accepted.
void SetWindowRectCommand(Frame frame) {
    const WindowPtr window = GetWindowParam(frame, SetWindowRectParameter::kWindow);
    if (window == nullptr) return;
    // Rect takes top, left, bottom, right, while the parameters come as left, top, right, bottom.
    const Rect wanted{GetParamShort(frame, SetWindowRectParameter::kTop),
                      GetParamShort(frame, SetWindowRectParameter::kLeft),
                      GetParamShort(frame, SetWindowRectParameter::kBottom),
                      GetParamShort(frame, SetWindowRectParameter::kRight)};
    // Edges given the wrong way round make no window at all.
    if (wanted.Width() < 0 || wanted.Height() < 0) return;
    // Has to stand before the move and the sizing and last until the command returns, so that the
    // limits are still lifted during the form's resize event. Every return below restores them.
    const LiftedFormLimits lifted(window);
    // Set for the process's own window even when the rectangle turns out to be the one it already
    // has.
    if (window == CurrentProcess->ownWindow) CurrentProcess->ownWindowPlaced = true;
    toolbox::SelectWindow(window);
    toolbox::MoveWindow(window, wanted.left, wanted.top, WindowSelection::Unchanged);
    // Compares sizes and not positions, since the port rectangle is in local coordinates. For 50,
    // 80, 250, 180 the wanted size is 200 by 100; a window that already has it is only moved, and
    // its form gets no event.
    const bool resized =
        wanted.Width() != window->portRect.Width() || wanted.Height() != window->portRect.Height();
    if (!resized) return;
    toolbox::SizeWindow(window, wanted.Width(), wanted.Height(), NewArea::Invalidated);
    // Comes last because the form's methods may close the window; nothing after it but the limits'
    // own check looks at the form.
    NoteResized(window);
}

struct MaximizeWindowParameter {
    enum : int { kWindow = 1 };
};

void MaximizeWindowCommand(Frame frame) {
    const WindowPtr window = GetWindowParam(frame, MaximizeWindowParameter::kWindow);
    // A window without a zoom box cannot be maximized by a method either.
    if (window == nullptr || !window->hasZoomBox) return;
    win32::Window* native = toolbox::GetNativeWindow(window);
    // A window that is already maximized is left alone, as is one that has no native window.
    if (native != nullptr && !win32::IsZoomed(native))
        win32::ShowWindow(native, win32::ShowCommand::Maximize);
}

struct RestoreWindowParameter {
    enum : int { kWindow = 1 };
};

void RestoreWindowCommand(Frame frame) {
    const WindowPtr window = GetWindowParam(frame, RestoreWindowParameter::kWindow);
    if (window == nullptr || !window->hasZoomBox) return;
    win32::Window* native = toolbox::GetNativeWindow(window);
    // The reverse of maximizing: it acts only on a window that is maximized now, so a minimized
    // one is not restored here.
    if (native != nullptr && win32::IsZoomed(native))
        win32::ShowWindow(native, win32::ShowCommand::Restore);
}

// The user moves the front window from where the cursor is, once the process has let go.
void DragWindowCommand(Frame) {
    if (CurrentProcess->isWebProcess) return;
    const WindowPtr front = toolbox::FrontWindow();
    win32::Window* native = front == nullptr ? nullptr : toolbox::GetNativeWindow(front);
    if (native == nullptr) return;
    // Windows answers a left press on the caption by entering its own loop for moving a window, so
    // this starts a drag without a press on the title bar. The message carries the cursor's place
    // in screen coordinates. It is posted and not sent, so the call returns before the drag
    // begins.
    win32::PostMessage(native, win32::Message::NonClientLeftDown,
                       static_cast<uintptr_t>(HitArea::Caption),
                       win32::PackPoint(toolbox::GetGlobalMouse()));
    // Gives up the processor so that the posted message can be handled.
    YieldToScheduler();
}

// Finding windows ---------------------------------------------------------------------------------

struct GetWindowKindParameter {
    enum : int { kWindow = 1 };
};

void GetWindowKindCommand(Frame frame) {
    const WindowPtr window = GetWindowParam(frame, GetWindowKindParameter::kWindow);
    // Answers the kind as it stands now, which for a process window of type 1 changes from 9 to 7
    // when another is opened over it.
    SetResultLong(frame, window == nullptr ? 0 : window->kind);
}

struct GetWindowProcessParameter {
    enum : int { kWindow = 1 };
};

void GetWindowProcessCommand(Frame frame) {
    const WindowPtr window = GetWindowParam(frame, GetWindowProcessParameter::kWindow);
    SetResultLong(frame, window == nullptr ? 0 : GetWindowProcess(window));
}

struct FrontmostWindowParameter {
    enum : int { kFloating = 1 };
};

// Answers the first window of the front-to-back list, or 0 when the list is empty.
void FrontmostWindowCommand(Frame frame) {
    const std::vector<WindowPtr> windows =
        FrontWindows(FloatingParam(frame, FrontmostWindowParameter::kFloating));
    SetResultLong(frame, windows.empty() ? 0 : Reference(windows.front()));
}

struct NextWindowParameter {
    enum : int { kWindow = 1 };
};

void NextWindowCommand(Frame frame) {
    // Set first, so that each way out without a window behind leaves 0 as the answer.
    SetResultLong(frame, 0);
    const WindowPtr window = GetWindowParam(frame, NextWindowParameter::kWindow);
    if (window == nullptr) return;
    // Starts behind the given window and skips hidden ones, the tool bar and the tip window.
    // Floating windows count here, unlike in the list commands, where they must be asked for.
    for (WindowPtr behind = window->next; behind != nullptr; behind = behind->next) {
        if (IsListable(behind)) return SetResultLong(frame, Reference(behind));
    }
}

struct GetWindowListParameter {
    enum : int { kWindows = 1, kFloating = 2 };
};

void GetWindowListCommand(Frame frame) {
    std::vector<int32_t> references;
    for (const WindowPtr window :
         FrontWindows(FloatingParam(frame, GetWindowListParameter::kFloating)))
        references.push_back(Reference(window));
    // The array is stored even when no window was found, so it then comes back empty instead of
    // keeping its old elements.
    StoreNumberArrayParam(frame, GetWindowListParameter::kWindows, references);
}

struct FindWindowParameter {
    enum : int { kHorizontal = 1, kVertical = 2, kPart = 3 };
};

void FindWindowCommand(Frame frame) {
    // Stays the answer for a process that serves a browser and when the part cannot be stored.
    SetResultLong(frame, 0);
    if (CurrentProcess->isWebProcess) return;
    const Point where{GetParamShort(frame, FindWindowParameter::kVertical),
                      GetParamShort(frame, FindWindowParameter::kHorizontal)};
    const WindowHit hit = toolbox::FindWindow(where);
    // The part is written even when the point hits no window, so a caller can get a part together
    // with a result of 0.
    if (!SetParamVariableLong(frame, FindWindowParameter::kPart, static_cast<int32_t>(hit.part)))
        return;
    SetResultLong(frame, hit.window == nullptr ? 0 : Reference(hit.window));
}

// The screen
// ---------------------------------------------------------------------------------------

void AnswerOneCommand437(Frame frame) {
    SetResultLong(frame, 1);
}

struct GetScreenRectParameter {
    enum : int { kLeft = 1, kTop = 2, kRight = 3, kBottom = 4 };
};

void GetScreenRectCommand(Frame frame) {
    const ScreenDevice* main = toolbox::GetDeviceList();
    // Without a screen device the four variables are left as they were.
    if (main == nullptr) return;
    const int32_t values[] = {main->bounds.left, main->bounds.top, main->bounds.right,
                              main->bounds.bottom};
    for (int i = 0; i < std::ssize(values); ++i) {
        if (!SetParamVariableLong(frame, GetScreenRectParameter::kLeft + i, values[i])) return;
    }
}

struct GetScreenDepthParameter {
    enum : int { kDepth = 1, kColour = 2 };
};

// Unlike the rectangle command, this one writes its variables even when there is no screen device:
// -1 for the depth and 255 for the colour flag. With a device the flag is 1 whatever the depth.
void GetScreenDepthCommand(Frame frame) {
    const ScreenDevice* main = toolbox::GetDeviceList();
    constexpr int32_t kNoDepth = -1;
    constexpr int32_t kNoColourFlag = 255;
    if (!SetParamVariableLong(frame, GetScreenDepthParameter::kDepth,
                              main == nullptr ? kNoDepth : main->depth))
        return;
    SetParamVariableLong(frame, GetScreenDepthParameter::kColour,
                         main == nullptr ? kNoColourFlag : 1);
}

void MenuBarHeightCommand(Frame frame) {
    SetResultLong(frame, win32::GetSystemMetrics(win32::SystemMetric::MenuBarHeight));
}

// The main screen is the first device.
void MainScreenNumberCommand(Frame frame) {
    SetResultLong(frame, 1);
}

// The running form
// ---------------------------------------------------------------------------------

struct SetFormTimerParameter {
    enum : int { kTicks = 1 };
};

// Acts on the form window of the running process and does nothing when it has none.
void SetFormTimerCommand(Frame frame) {
    FormWindow* window = CurrentFormState().currentFormWindow;
    if (window == nullptr) return;
    window->timerPeriod = GetParamLong(frame, SetFormTimerParameter::kTicks);
    // Restarts the count together with the new period. A period of 60 set at tick 1000 stores 60
    // and 1000, so time that passed under the old period is not counted.
    window->timerLast = toolbox::TickCount();
}

void GetEditedTextCommand(Frame frame) {
    const FormWindow* window = CurrentFormState().currentFormWindow;
    // No form, or a form in which no text is being entered, answers an empty text.
    if (window == nullptr || window->entryText == nullptr) return SetResultText(frame, {});
    SetResultText(frame, EditedText(window->entryText));
}

constexpr CommandHandlerEntry kHandlers[] = {
    {Command::EraseWindow, EraseWindowCommand},
    {Command::SetWindowTitle, SetWindowTitleCommand},
    {Command::ShowWindow, ShowWindowCommand},
    {Command::HideWindow, HideWindowCommand},
    {Command::AnswerOne, AnswerOneCommand437},
    {Command::GetScreenRect, GetScreenRectCommand},
    {Command::GetScreenDepth, GetScreenDepthCommand},
    {Command::MenuBarHeight, MenuBarHeightCommand},
    {Command::MainScreenNumber, MainScreenNumberCommand},
    {Command::GetWindowList, GetWindowListCommand},
    {Command::GetWindowRect, GetWindowRectCommand},
    {Command::SetWindowRect, SetWindowRectCommand},
    {Command::GetWindowKind, GetWindowKindCommand},
    {Command::GetWindowProcess, GetWindowProcessCommand},
    {Command::FrontmostWindow, FrontmostWindowCommand},
    {Command::NextWindow, NextWindowCommand},
    {Command::FindWindow, FindWindowCommand},
    {Command::GetWindowTitle, GetWindowTitleCommand},
    {Command::DragWindow, DragWindowCommand},
    {Command::MaximizeWindow, MaximizeWindowCommand},
    {Command::RestoreWindow, RestoreWindowCommand},
    {Command::RedrawWindow, RedrawWindowCommand},
    {Command::SetFormTimer, SetFormTimerCommand},
    {Command::GetEditedText, GetEditedTextCommand},
};

}  // namespace

// The handlers are reached only through this table, so a new command needs an entry there as well
// as a function.
std::span<const CommandHandlerEntry> WindowCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
