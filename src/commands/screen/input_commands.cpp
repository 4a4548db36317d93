// The keyboard and the mouse as methods see them, the cursor, and events posted to a process as
// if the user had made them. Events go to the running process unless a process number is given;
// a number that names no process posts nothing.
#include <optional>

#include "commands/command_handlers.h"
#include "forms/form_process_state.h"
#include "forms/runtime/windows/form_window.h"
#include "foundation/window/windows.h"
#include "platform/toolbox/cursors.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/events.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/windows.h"
#include "shell/processes/events/event_queue.h"
#include "shell/processes/process_record.h"
#include "shell/processes/windows/window_registry.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

// Fetches the key map anew on each call, so two commands run one after the other can see different
// states of the same key.
bool IsKeyDown(int keyCode) {
    return toolbox::GetKeys().IsDown(keyCode);
}

void ShiftDownCommand(Frame frame) {
    SetResultBoolean(frame, IsKeyDown(kShiftKeyCode));
}
void ControlDownCommand(Frame frame) {
    SetResultBoolean(frame, IsKeyDown(kControlKeyCode));
}
void OptionDownCommand(Frame frame) {
    SetResultBoolean(frame, IsKeyDown(kOptionKeyCode));
}
void CommandDownCommand(Frame frame) {
    SetResultBoolean(frame, IsKeyDown(kCommandKeyCode));
}
// Asks Win32 for the key's state instead of the key map, because the lock can be on while the key
// is up. The answer is therefore also true while the user holds the key down to switch the lock
// off.
void CapsLockDownCommand(Frame frame) {
    const win32::KeyState caps = win32::GetKeyState(VirtualKey::CapsLock);
    SetResultBoolean(frame, caps.down || caps.toggled);
}

// 1 the primary button, 2 the secondary, 3 both; the primary is the right one while the buttons
// are swapped.
int32_t MouseButtons() {
    // GetAsyncKeyState reports the physical buttons and takes no account of the user's swap
    // setting, so the swap has to be applied by hand below.
    const bool left = win32::GetAsyncKeyState(VirtualKey::LeftButton);
    const bool right = win32::GetAsyncKeyState(VirtualKey::RightButton);
    const bool swapped = win32::GetSystemMetrics(win32::SystemMetric::SwapButton) != 0;
    const bool primary = swapped ? right : left;
    const bool secondary = swapped ? left : right;
    // With swapped buttons and the physical right one held, primary is true and secondary false,
    // which gives 1. Both held give 1 | 2 = 3, and none gives 0.
    return (primary ? 1 : 0) | (secondary ? 2 : 0);
}

struct GetMouseParameter {
    enum : int { kHorizontal = 1, kVertical = 2, kButtons = 3, kGlobal = 4 };
};

// Tells where the mouse is, in local coordinates unless the fourth parameter is the option marker,
// and which buttons are down. Position and buttons are both read before the first variable is
// written, so the three answers belong to the same moment as nearly as possible.
void GetMouseCommand(Frame frame) {
    const Point where = IsOptionMarkerParam(frame, GetMouseParameter::kGlobal)
                            ? toolbox::GetGlobalMouse()
                            : toolbox::GetMouse();
    const int32_t buttons = MouseButtons();
    // A store that fails ends the command, and the variables after it keep their old values.
    if (!SetParamVariableLong(frame, GetMouseParameter::kHorizontal, where.h)) return;
    if (!SetParamVariableLong(frame, GetMouseParameter::kVertical, where.v)) return;
    SetParamVariableLong(frame, GetMouseParameter::kButtons, buttons);
}

struct SetCursorParameter {
    enum : int { kCursor = 1 };
};

void SetCursorCommand(Frame frame) {
    // A missing parameter and an explicit 0 mean the same: the arrow.
    const int32_t id = GetOptionalParamLong(frame, SetCursorParameter::kCursor).value_or(0);
    const Cursor* cursor = &ArrowCursor();
    if (id != 0) {
        cursor = toolbox::GetCursor(id);
        // An id that has no cursor leaves the present cursor as it is; it does not fall back to
        // the arrow.
        if (cursor == nullptr) return;
    }
    SetCursorUnlessCovered(*cursor, nullptr);
}

// Posting events ----------------------------------------------------------------------------------

int RunningProcess() {
    return CurrentProcess->number;
}

// The three posting commands end here. They differ in how they fill the record and choose the
// process.
void Post(EventKind what, int32_t message, uint32_t when, Point where, EventModifiers modifiers,
          int process) {
    const EventRecord event{
        .what = what, .message = message, .when = when, .where = where, .modifiers = modifiers};
    PostProcessEvent(event, process);
}

struct PostKeyParameter {
    enum : int { kCharacter = 1, kModifiers = 2, kProcess = 3 };
};

void PostKeyCommand(Frame frame) {
    // Keeps the low byte as the character: 321 is 0x141, so 0x41 or 65 is posted.
    const int32_t character = GetParamLong(frame, PostKeyParameter::kCharacter) & 0xFF;
    const auto modifiers = static_cast<EventModifiers>(
        GetOptionalParamLong(frame, PostKeyParameter::kModifiers).value_or(0));
    const int process =
        GetOptionalParamLong(frame, PostKeyParameter::kProcess).value_or(RunningProcess());
    // A key event carries no position, so its point stays at 0, 0, and it is stamped with the
    // present tick count.
    Post(EventKind::KeyDown, character, toolbox::TickCount(), {}, modifiers, process);
}

// The window whose coordinates a local point of a click posted to the process is in.
WindowPtr ClickWindow(int process) {
    WindowPtr running = nullptr;
    // Stays null when the running process shows no form; LocalToGlobal() then passes the point
    // through unchanged.
    if (const FormWindow* form = CurrentFormState().currentFormWindow) running = form->window;
    if (process == RunningProcess()) return running;
    // The list runs from front to back, so the first match is the frontmost visible window of that
    // process.
    for (WindowPtr window = toolbox::GetWindowList(); window != nullptr; window = window->next) {
        if (window->visible != 0 && GetWindowProcess(window) == process) return window;
    }
    // The other process has no visible window, so the point is taken in the running process's form
    // window, if there is one.
    return running;
}

// Answers the point unchanged when there is no live window to convert from, which amounts to
// reading it as a global one.
Point LocalToGlobal(WindowPtr window, Point local) {
    if (window == nullptr || !toolbox::IsWindow(window)) return local;
    // The toolbox converts from the current port, so the window has to be the port during the
    // call. In a window whose content starts at 100 across and 50 down, the local point 10, 20
    // becomes 110, 70.
    const ScopedPort scope(window);
    return toolbox::LocalToGlobal(local);
}

struct PostClickParameter {
    enum : int { kHorizontal = 1, kVertical = 2, kProcess = 3, kGlobal = 4 };
};

void PostClickCommand(Frame frame) {
    // A Point takes its vertical part first, while the command takes the horizontal one first.
    // Each is cut to 16 bits, so 65546 becomes 10.
    const Point point{static_cast<int16_t>(GetParamLong(frame, PostClickParameter::kVertical)),
                      static_cast<int16_t>(GetParamLong(frame, PostClickParameter::kHorizontal))};
    bool global = false;
    int process = RunningProcess();
    // With exactly three parameters the last can be either thing: the option marker makes the
    // point global, and otherwise it is a process number whose click is local.
    if (frame.ParameterCount() == PostClickParameter::kProcess) {
        if (IsOptionMarkerParam(frame, PostClickParameter::kProcess))
            global = true;
        else
            process = GetParamLong(frame, PostClickParameter::kProcess);
    } else if (frame.ParameterCount() >= PostClickParameter::kGlobal) {
        // The presence of a fourth parameter already makes the point global, and the third is then
        // read as the process number.
        global = true;
        process = GetParamLong(frame, PostClickParameter::kProcess);
    }
    // A window is looked for only when the point is local.
    const Point where = global ? point : LocalToGlobal(ClickWindow(process), point);
    Post(EventKind::MouseDown, 0, toolbox::TickCount(), where, 0, process);
}

struct PostEventParameter {
    enum : int {
        kKind = 1,
        kMessage = 2,
        kWhen = 3,
        kHorizontal = 4,
        kVertical = 5,
        kModifiers = 6,
        kProcess = 7
    };
};

// Kind, message, time and modifiers come from the caller instead of being filled in as for a key
// or a click. The point is posted as given, without conversion from a window's coordinates, and a
// missing process number means the running process.
void PostEventCommand(Frame frame) {
    const Point where{static_cast<int16_t>(GetParamLong(frame, PostEventParameter::kVertical)),
                      static_cast<int16_t>(GetParamLong(frame, PostEventParameter::kHorizontal))};
    Post(static_cast<EventKind>(GetParamShort(frame, PostEventParameter::kKind)),
         GetParamLong(frame, PostEventParameter::kMessage),
         static_cast<uint32_t>(GetParamLong(frame, PostEventParameter::kWhen)), where,
         static_cast<EventModifiers>(GetParamLong(frame, PostEventParameter::kModifiers)),
         GetOptionalParamLong(frame, PostEventParameter::kProcess).value_or(RunningProcess()));
}

// Two handlers serve two commands each: CommandDownCommand and OptionDownCommand stand under both
// names of their command, so a change to either shows in both.
constexpr CommandHandlerEntry kHandlers[] = {
    {Command::PostKey, PostKeyCommand},
    {Command::PostClick, PostClickCommand},
    {Command::PostEvent, PostEventCommand},
    {Command::GetMouse, GetMouseCommand},
    {Command::SetCursor, SetCursorCommand},
    {Command::ShiftDown, ShiftDownCommand},
    {Command::ControlDown, ControlDownCommand},
    {Command::IsOptionDown, OptionDownCommand},
    {Command::IsCommandDown, CommandDownCommand},
    {Command::CapsLockDown, CapsLockDownCommand},
    {Command::IsCommandKeyDown, CommandDownCommand},
    {Command::IsOptionKeyDown, OptionDownCommand},
};

}  // namespace

// The span points at a table with static storage, so it stays valid for as long as the program
// runs.
std::span<const CommandHandlerEntry> InputCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
