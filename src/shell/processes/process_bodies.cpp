/*
 * Supplies the bodies that processes run: one that calls a method once and ends, and two that
 * loop, calling a handler method for key and mouse events or for serial input. RunMethodProcess
 * and RunHandlerProcess hold the common sequence of hooks, yields and window making, and the
 * functions outside the unnamed namespace wrap them for the code that creates processes. A handler
 * loop is steered through its global HandlerProcess: it stores its own number there at the start
 * and rereads the number and the stop flag between steps.
 */
#include "shell/processes/process_bodies.h"
#include "shell/menus/process_menus.h"

#include <algorithm>

#include "api/process_hooks.h"
#include "commands/process_hooks.h"
#include "db/engine/records/record_stack.h"
#include "debugger/process_hooks.h"
#include "editors/process_hooks.h"
#include "forms/process_hooks.h"
#include "foundation/last_error.h"
#include "foundation/window/windows.h"
#include "language/process_hooks.h"
#include "language/variables/variable_access.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/drawing/screen.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "print/process_hooks.h"
#include "shell/processes/events/event_dispatch.h"
#include "shell/processes/events/process_events.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/processes/slot_desktop.h"
#include "shell/processes/windows/window_registry.h"
#include "shell/shell_services.h"
#include "shell/win32/frame_area.h"
#include "web/process_hooks.h"

namespace kz {

HandlerProcess EventCall;
HandlerProcess SerialPortCall;
bool EventCallPassesEvent = true;

namespace {

constexpr Rect kDefaultWindowBounds{50, 50, 200, 350};
constexpr int kFirstStaggeredProcess = 3;
constexpr Point kStagger{20, 10};
constexpr int kScreenMargin = 5;
constexpr int kLeastWindowWidth = 350;
constexpr int kLeastWindowHeight = 200;
constexpr int kOffScreenShift = -10000;

Rect PreferredWindowBounds() {
    const Handle setting = toolbox::GetResource("KRec"_code, 1);
    if (setting == nullptr) return kDefaultWindowBounds;
    ByteReader reader(HandleBytes(setting), kNativeOrder);
    const Rect bounds = reader.ReadRect();
    return reader.Ok() ? bounds : kDefaultWindowBounds;
}

// The preferred place, moved along with the process's number, kept inside the screen and at least
// of the least size by moving its top and left edges. Those never go above the frame's menus and a
// window's title bar, nor left of the frame, moved along in the same steps: a window whose title
// bar lay under the menu bar could be neither seen whole nor moved.
Rect StaggeredWindowBounds(ProcessNumber process) {
    // Process 3 gets the preferred place itself and process 5 lies two steps further on. A lower
    // number gives negative steps, back towards the top left.
    const int steps = process - kFirstStaggeredProcess;
    const int dh = steps * kStagger.h;
    const int dv = steps * kStagger.v + (ToolBarWindow != nullptr ? kToolBarHeight : 0);
    const Rect preferred = PreferredWindowBounds();
    const Rect screen = toolbox::GetDeviceList()->bounds.Inset(kScreenMargin, kScreenMargin);
    int right = std::min<int>(preferred.right + dh, screen.right);
    int bottom = std::min<int>(preferred.bottom + dv, screen.bottom);
    // A preferred rectangle that is too small grows upwards and to the left. With the default
    // bounds, process 3, no tool bar and a larger screen, bottom is 200 and top becomes min(50, 0)
    // = 0, while right is 350 and left becomes 0: 350 by 200 instead of 300 by 150.
    int top = std::min(preferred.top + dv, bottom - kLeastWindowHeight);
    int left = std::min(preferred.left + dh, right - kLeastWindowWidth);
    const Rect frame = GetFrameContentRect();
    const int highest = frame.top + GetDesktopMenuBarHeight() + GetTitleBarHeight() + dv;
    const int leftmost = frame.left + kScreenMargin + dh;
    // Bottom moves with top, so the height is kept. This comes after the limit set by the screen
    // and wins over it: a low enough frame can push the window's lower edge past the screen's.
    if (top < highest) {
        bottom += highest - top;
        top = highest;
    }
    if (left < leftmost) {
        right += leftmost - left;
        left = leftmost;
    }
    return {top, left, bottom, right};
}

// The creator waits in NewProcess for startupPending to clear. An ordinary process clears it
// before its first yield, so the creator can go on at once; one that serves a browser leaves it
// set here and keeps its creator waiting.
void RunMethodProcess(const ProcessBody& runMethod) {
    const bool servesBrowser = CurrentProcess->startedFromWeb;
    if (!servesBrowser) CurrentProcess->startupPending = false;
    CallProcessEventHook(ProcessHookEvent::ProcessStarted);
    // An empty body ends the process here, before it gets a window or menus.
    if (!runMethod) return;

    YieldToScheduler();
    SetDefaultDelimiters();
    if (!servesBrowser) MakeProcessWindow(ProcessWindowPlace::Staggered);
    GiveProcessItsMenus();
    // Making the window and menus may have left an error behind, which the method would otherwise
    // take for its own.
    LastError = kNoError;
    if (servesBrowser) {
        RunWebRequest(runMethod);
    } else {
        runMethod();
        HideDebuggerWindow();
    }
    // A killed process is not unwound and never gets this far, so ReleaseProcess ends printing and
    // closes the windows as well.
    EndProcessPrinting();
    CloseProcessWindowsDownTo(0);
    // IfMade looks without creating. Going through the arrow operator first would make a database
    // share just to clear it.
    if (CurrentProcess->database.IfMade()) ClearPushedRecords();
    CallProcessEventHook(ProcessHookEvent::ProcessEnded);
}

// `step` waits for work and does it.
void RunHandlerProcess(HandlerProcess& handler, const std::function<void()>& step) {
    handler.number = CurrentProcessNumber;
    handler.stopRequested = false;
    ShareVariablesIfCompiled();
    YieldToScheduler();
    // Cleared after the yield, unlike in RunMethodProcess, so a creator that waits goes on waiting
    // through that first turn.
    CurrentProcess->startupPending = false;
    CallProcessEventHook(ProcessHookEvent::ProcessStarted);
    SetDefaultDelimiters();
    MakeProcessWindow(ProcessWindowPlace::OffScreen);

    // A successor may be installed before this process has seen that it was to stop.
    const auto isInstalled = [&] { return handler.number == CurrentProcessNumber; };
    // The conditions are read only between steps, so a stop request takes effect once the current
    // step has returned. A step must therefore come back regularly and not loop by itself.
    while (isInstalled() && !handler.stopRequested && !QuitInProgress &&
           !CurrentProcess->abortRequested) {
        step();
    }
    CallProcessEventHook(ProcessHookEvent::ProcessEnded);
}

// Function keys share one character, so they are reported by their negated key code: key code 122
// gives Keycode -122, while a typed "A" gives 65. For a key, Mousex, Mousey and Mouseproc are left
// as they were.
void SetEventCallVariables(const EventRecord& event) {
    const bool isClick = event.what == EventKind::MouseDown;
    const int keyCode = event.Character() == key::kFunction ? -event.KeyCode() : event.Character();
    SetProcessLongVariable("Mousedown", isClick ? 1 : 0);
    SetProcessLongVariable("Keycode", isClick ? 0 : keyCode);
    SetProcessLongVariable("Modifiers", event.modifiers);
    if (!isClick) return;

    // The position is relative to the window under the mouse: a click at 300 across, in a window
    // whose offset is 120, gives Mousex 180. Without any window it stays in screen coordinates.
    WindowPtr window = toolbox::FindWindow(event.where).window;
    if (window == nullptr) window = CurrentProcess->ownWindow;
    const Point local = window != nullptr ? event.where - GlobalOffset(*window) : event.where;
    SetProcessLongVariable("Mousex", local.h);
    SetProcessLongVariable("Mousey", local.v);
    SetProcessLongVariable("Mouseproc", GetWindowProcess(window));
}

void CallMethodForNextEvent() {
    EventRecord event;
    WaitNextProcessEvent(kEveryEvent, event);
    if (event.what != EventKind::MouseDown && event.what != EventKind::KeyDown &&
        event.what != EventKind::AutoKey) {
        return;
    }
    SetEventCallVariables(event);
    EventCallPassesEvent = true;
    // Names this process just for the length of the method call, and is 0 again before the event
    // is passed on to its owner.
    ExclusiveProcess = CurrentProcessNumber;
    RunHandlerMethod(EventCall.methodName);
    ExclusiveProcess = 0;
    if (EventCallPassesEvent) RouteEventToOwner(event);
}

void CallMethodForSerialInput(int16_t inputReference) {
    const auto [error, waiting] = CountSerialInput(inputReference);
    // Stored before the method is called, so that the method can read the outcome of the count.
    LastError = error;
    // The delay keeps the loop from spinning while nothing has arrived. After a call, the yield
    // below gives other processes a turn even if data keeps coming in.
    if (waiting <= 0) return DelayCurrentProcess(1);
    RunHandlerMethod(SerialPortCall.methodName);
    YieldToScheduler();
}

}  // namespace

void GiveProcessItsMenus() {
    if (!NewProcessesGetMenus()) return;
    RemoveProcessMenus();
    CurrentProcess->menuBarNumber = 1;
    // Holds only while the menus are installed; the earlier value returns when the function ends.
    const ScopedValue resetting(CurrentProcess->resettingMenus, true);
    InstallProcessMenus();
}

void MakeProcessWindow(ProcessWindowPlace place) {
    if (!DesktopIsAttached || LiveProcessCount <= 1) return;
    Rect bounds = StaggeredWindowBounds(CurrentProcessNumber);
    if (place == ProcessWindowPlace::OffScreen)
        bounds = bounds.Moved(kOffScreenShift, kOffScreenShift);
    const WindowPtr window =
        toolbox::NewColorWindow(nullptr, bounds, CurrentProcess->name, WindowShown::No,
                                kZoomDocumentWindow, kInFrontOfAll, CloseBox::Without, 0);
    // Without a window the process still runs, with ownWindow null, so code that uses ownWindow
    // has to allow for that.
    if (window == nullptr) return;
    window->kind = kUnshownProcessWindowKind;
    CurrentProcess->ownWindow = ProcessWindow = window;
}

ProcessBody MethodProcessBody(ProcessBody runMethod) {
    return [runMethod = std::move(runMethod)] { RunMethodProcess(runMethod); };
}

// The step refers to a flag on this stack frame, which works because RunHandlerProcess calls it
// before returning. The exchange answers false on the first step alone, so the capture is set up
// once.
void EventCallProcessBody() {
    bool capturing = false;
    RunHandlerProcess(EventCall, [&] {
        // Only once its window exists, which would otherwise lie in the capture layer.
        if (!std::exchange(capturing, true)) SetEventCaptureProcess(CurrentProcessNumber);
        CallMethodForNextEvent();
    });
}

// The references are captured by value, since the body runs after this function has returned. They
// stand in the record while the loop runs; if the process is ended from outside, CloseSerialPort
// clears them but leaves the port open.
ProcessBody SerialPortProcessBody(int16_t inputReference, int16_t outputReference) {
    return [=] {
        const ScopedValue input(CurrentProcess->serialInput, inputReference);
        const ScopedValue output(CurrentProcess->serialOutput, outputReference);
        RunHandlerProcess(SerialPortCall, [=] { CallMethodForSerialInput(inputReference); });
    };
}

}  // namespace kz
