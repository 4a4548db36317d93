// The bridge's work on processes, windows, the tool bar and the running form.
#include <algorithm>

#include "api/bridge/bridge_call.h"
#include "api/engine_bridge.h"
#include "foundation/classlib/text/strings.h"
#include "ui/classlib/panes/pane.h"

namespace kz {

namespace {

// A local process's name begins with this, so that the process list leaves it out.
constexpr char kLocalProcessPrefix[] = "$";

// +272 of the tool-bar selector.
enum ToolBarRequest : int32_t { kHideToolBar = 0, kShowToolBar = 1, kToggleToolBar = 2 };

// +276 of the window-process selector: the front document window rather than the front window.
constexpr int32_t kFrontDocument = 1;

// Fills only the reference, so callers can add their own numbers or flags before they send.
void PutWindow(BridgeCall& call, Pane& pane) {
    call->reference = Ref32<void>(static_cast<void*>(pane.GetNativeWindow()));
}

// The process named at +272, the running one for 0.
void SendForProcess(int16_t selector, int32_t process) {
    // A 0 goes out unchanged, which PauseProcess relies on. ResumeProcess puts the running
    // process's number in its place before it comes here.
    BridgeCall call;
    call->number1 = process;
    call.Send(selector);
}

// A failed call reads as false, so the window queries cannot tell a "no" from an error.
bool AnsweredFlag(const BridgeCall& call) {
    return call.Succeeded() && call->flag1 != 0;
}

void SendToolBar(ToolBarRequest request) {
    BridgeCall call;
    call->number1 = request;
    call.Send(KZEpShowToolBar);
}

}  // namespace

// The number is asked of the engine each time and not kept, so it fits whichever process is
// running at the call.
int32_t EngineBridge::GetCurrentProcess() {
    BridgeCall call;
    call.Send(KZEpGetCurrentProcess);
    return call->number1;
}

void EngineBridge::DelayProcess(int32_t ticks, int32_t process) {
    BridgeCall call;
    // A process of 0 means the running one, and its number is looked up here so that the engine
    // gets a real process number.
    call->number1 = process != 0 ? process : GetCurrentProcess();
    call->number2 = ticks;
    call.Send(KZEpDelayProcess);
}

void EngineBridge::PauseProcess(int32_t process) {
    SendForProcess(KZEpPauseProcess, process);
}

void EngineBridge::ResumeProcess(int32_t process) {
    SendForProcess(KZEpResumeProcess, process != 0 ? process : GetCurrentProcess());
}

// The engine takes a negative stack size as one for a process it keeps out of its lists.
int32_t EngineBridge::StartProcess(EngineProcessProcedure procedure, const String& name,
                                   int32_t stackSize, ProcessScope scope) {
    BridgeCall call;
    call->reference = Ref32<void>(reinterpret_cast<void*>(procedure));
    // Callers pass a positive size and the sign is turned here: 32768 goes out as -32768. This is
    // done for both scopes; only the name's prefix tells a local process apart.
    call->number3 = -stackSize;
    WideText80 shown;
    if (scope == ProcessScope::Local) shown.SetCText(kLocalProcessPrefix, TextEncoding::Mac);
    // The prefix has to be in place before the name is appended, so that a local "Import" becomes
    // "$Import".
    shown.AppendText(name);
    call.PutAlpha(shown);
    call.Send(KZEpStartProcess);
    // A result of 0 means that the process was not started.
    return call.Succeeded() ? call->number1 : 0;
}

void EngineBridge::EndCurrentProcess() {
    BridgeCall call;
    call.Send(KZEpEndCurrentProcess);
}

// A count below 1 sends the other selector, KZEpYieldTime, once. A count of 3 sends KZEpYield
// three times, with a new block for each turn.
void EngineBridge::Yield(int32_t count) {
    if (count < 1) {
        BridgeCall call;
        call.Send(KZEpYieldTime);
        return;
    }
    for (int32_t turn = 0; turn < count; ++turn) {
        BridgeCall call;
        call.Send(KZEpYield);
    }
}

int32_t EngineBridge::CheckStack(int32_t bytes) {
    BridgeCall call;
    call->number1 = bytes;
    call.Send(KZEpCheckStack);
    // The answer is in number2, while number1 carried the requested bytes in.
    return call->number2;
}

int32_t EngineBridge::GetWindowProcess(FrontWindow which) {
    BridgeCall call;
    call->number2 = which == FrontWindow::Document ? kFrontDocument : 0;
    call.Send(KZEpGetWindowProcess);
    return call->number1;
}

int32_t EngineBridge::GetNativeWindowProcess(WindowRecord* window) {
    BridgeCall call;
    // This uses the same selector as GetWindowProcess, but names a particular window through the
    // reference instead of choosing a front window through number2.
    call->reference = Ref32<void>(static_cast<void*>(window));
    call.Send(KZEpGetWindowProcess);
    return call->number1;
}

int32_t EngineBridge::GetPaneWindowProcess(Pane& pane) {
    return GetNativeWindowProcess(pane.GetNativeWindow());
}

// The window goes in the reference and its new process in number1, so one call carries both.
void EngineBridge::SetWindowProcess(Pane& pane, int32_t process) {
    BridgeCall call;
    PutWindow(call, pane);
    call->number1 = process;
    call.Send(KZEpSetWindowProcess);
}

void EngineBridge::SetWindowActivatable(Pane& pane, bool activatable) {
    BridgeCall call;
    PutWindow(call, pane);
    call->flag1 = activatable ? 1 : 0;
    call.Send(KZEpSetWindowActivatable);
}

bool EngineBridge::GetWindowActivatable(Pane& pane) {
    BridgeCall call;
    PutWindow(call, pane);
    call.Send(KZEpGetWindowActivatable);
    return AnsweredFlag(call);
}

bool EngineBridge::IsWindowActive(Pane& pane) {
    BridgeCall call;
    PutWindow(call, pane);
    call.Send(KZEpIsWindowActive);
    return AnsweredFlag(call);
}

void EngineBridge::ActivateWindow(Pane& pane) {
    BridgeCall call;
    PutWindow(call, pane);
    call.Send(KZEpActivateWindow);
}

void EngineBridge::SetNextWindowType(int16_t type) {
    BridgeCall call;
    call->number1 = type;
    call.Send(KZEpSetNextWindowType);
}

void* EngineBridge::GetFloatingWindowData() {
    BridgeCall call;
    call.SendPositive(KZEpGetFloatingWindowData);
    // Null stands for a failed call, so callers must test the pointer before using it.
    return call.Succeeded() ? call->reference.Get() : nullptr;
}

// Both outputs are written without a test of the result, so whatever the caller had in them is
// replaced even on an error.
void EngineBridge::GetToolBarState(bool& shown, int16_t& height) {
    BridgeCall call;
    call.Send(KZEpGetToolBarState);
    shown = call->number1 != 0;
    height = static_cast<int16_t>(call->number2);
}

void EngineBridge::HideToolBar() {
    SendToolBar(kHideToolBar);
}

void EngineBridge::ShowToolBar() {
    SendToolBar(kShowToolBar);
}

void EngineBridge::ToggleToolBar() {
    SendToolBar(kToggleToolBar);
}

int32_t EngineBridge::GetFormPage() {
    BridgeCall call;
    call.Send(KZEpGetFormPage);
    return call->number1;
}

void EngineBridge::GotoFormObject(const String& name, uint8_t flag) {
    BridgeCall call;
    call.PutName(name, kLongestBlockAlpha);
    // The flag travels in number1, not in the flag1 byte that the window methods use.
    call->number1 = flag;
    call.Send(KZEpFormGotoObject);
}

void EngineBridge::SetEditMenu(int32_t itemBits, const String& first, const String& second) {
    BridgeCall call;
    call->number1 = itemBits;
    // The two texts go into different parts of the block, name and alpha, so that one call can
    // carry both.
    call.PutName(first);
    call.PutAlpha(second);
    call.Send(KZEpSetEditMenu);
}

}  // namespace kz
