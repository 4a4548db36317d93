/*
 * Keeps a stack of windows in the process's command state and exchanges the drawing state as
 * windows come and go. Opening saves the drawing setting in the entry being covered, starts the
 * new window from zero and makes it the port. Popping brings the saved setting back but leaves the
 * port, the drawing position, ProcessWindow and the window kinds alone. An entry can outlive its
 * window, so stored pointers are checked against the layer before they are used.
 */
#include "commands/screen/process_windows.h"

#include "api/process_hooks.h"
#include "commands/command_process_state.h"
#include "debugger/process_hooks.h"
#include "forms/process_hooks.h"
#include "language/command_frame.h"
#include "platform/ref32.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/layer.h"
#include "platform/toolbox/windows.h"
#include "shell/interface_fonts.h"
#include "shell/processes/process_record.h"
#include "shell/windows/window_utilities.h"

namespace kz {
namespace {

// A window of the first kind keeps its window kind apart from the others while it is on top.
constexpr int16_t kPlainWindowType = 1;
constexpr int16_t kTopPlainWindowKind = 9;
constexpr int16_t kCoveredPlainWindowKind = 7;
constexpr int32_t kProcessWindowReference = 8;
// The layer's option that places the next window apart from the frame.
constexpr int kSeparateWindowOption = 31;
constexpr intptr_t kSeparateWindowValue = 2;

std::vector<ProcessWindowEntry>& Stack() {
    return CommandState().windows;
}

// Types that always stay inside the frame, whatever the method asked.
bool StaysInFrame(int16_t type) {
    return type == 0 || type == 1 || type == 4 || (type >= 8 && type <= 31);
}

}  // namespace

WindowRecord* OpenProcessWindow(const Rect& bounds, int16_t type, SeparateWindow separate,
                                PStringView title, PStringView entryTitle, CloseBox closeBox) {
    // Type 16 stays inside even when Yes is asked for, since it lies between 8 and 31; type 5 can
    // stand apart.
    const bool apart = separate == SeparateWindow::Yes && !StaysInFrame(type);
    if (apart) toolbox::LayerOption(OptionAccess::Set, kSeparateWindowOption, kSeparateWindowValue);
    const bool withCloseBox = closeBox == CloseBox::With || !title.empty();
    const WindowPtr window = NewWindowOnScreen(nullptr, bounds, title, true, type, kInFrontOfAll,
                                               withCloseBox, kProcessWindowReference);
    // The option is state of the layer and not of this window. It is reset before the null check,
    // so that a failed opening does not leave it set for the next window.
    if (apart) toolbox::LayerOption(OptionAccess::Set, kSeparateWindowOption, 0);
    if (window == nullptr) return nullptr;

    std::vector<ProcessWindowEntry>& stack = Stack();
    if (!stack.empty()) {
        ProcessWindowEntry& top = stack.back();
        // Reached only once the window exists, so a failed opening leaves the stack and the
        // drawing setting untouched.
        top.drawingSetting = CommandState().drawingSetting;
        if (toolbox::IsWindow(top.window) && top.window->kind == kTopPlainWindowKind)
            top.window->kind = kCoveredPlainWindowKind;
    }
    CommandState().drawingSetting = 0;
    stack.push_back({.window = window, .title = PString31(entryTitle)});
    if (type == kPlainWindowType) window->kind = kTopPlainWindowKind;

    // Forms that the process shows from now on are drawn in it.
    ProcessWindow = window;
    toolbox::SetPort(window);
    CommandState().drawingPosition = Point(0, 0);
    toolbox::SetTextFont(InterfaceFonts.mainFont);
    toolbox::SetTextSize(InterfaceFonts.mainSmallSize);
    return window;
}

WindowRecord* CurrentProcessWindow() {
    const std::vector<ProcessWindowEntry>& stack = Stack();
    if (stack.empty() || !toolbox::IsWindow(stack.back().window)) return nullptr;
    return stack.back().window;
}

PString31 CurrentProcessWindowCloseMethod() {
    const std::vector<ProcessWindowEntry>& stack = Stack();
    return stack.empty() ? PString31() : stack.back().title;
}

int ProcessWindowDepth() {
    return static_cast<int>(Stack().size());
}

void PopProcessWindow() {
    std::vector<ProcessWindowEntry>& stack = Stack();
    if (stack.empty()) return;
    stack.pop_back();
    // If the setting is 3 when a second window opens, 3 is saved in the first entry and the second
    // starts at 0. Popping the second gives 3 back, and popping the first then gives 0.
    CommandState().drawingSetting = stack.empty() ? 0 : stack.back().drawingSetting;
}

Point& ProcessDrawingPosition() {
    return CommandState().drawingPosition;
}

int16_t& ProcessDrawingSetting() {
    return CommandState().drawingSetting;
}

WindowRecord* GetWindowParam(const CommandFrame& frame, int index) {
    if (CurrentProcess->isWebProcess) return nullptr;
    HideDebuggerWindow();
    if (HasParam(frame, index)) {
        const int32_t reference = GetParamLong(frame, index);
        WindowRecord* window = Ref32<WindowRecord>::FromValue(reference).Get();
        // The number comes from a method and may be stale, so the pointer made from it is looked
        // up in the layer before anything reads through it.
        if (toolbox::IsWindow(window)) return window;
        // A reference that was given but names no layer window never falls back to the current
        // window.
        return FindExternalWindow(reference);
    }
    if (WindowRecord* current = CurrentProcessWindow()) return current;
    if (toolbox::IsWindow(ProcessWindow)) return ProcessWindow;
    return toolbox::IsWindow(CurrentProcess->frontWindow) ? CurrentProcess->frontWindow : nullptr;
}

}  // namespace kz
