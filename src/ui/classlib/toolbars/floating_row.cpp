/*
 * Floats a tool bar row in a window of its own and brings it back. Float hides the row and shows a
 * copy of it in a window served by the tool bar's float task; EndFloat closes that window and
 * docks the row again on its saved side. What the copy sends comes to the window, which passes it
 * straight to the row or, for codes that belong to the row's process, through HandOver. From
 * another process, HandOver parks a pointer to the message in pending_ and yields until
 * UpdateContents, running in the row's process, delivers and answers it. The two processes share
 * pending_ and busy_, which counts those still using the exchange.
 */
#include "ui/classlib/toolbars/floating_row.h"

#include <memory>

#include "api/engine_bridge.h"
#include "foundation/classlib/tasks/task.h"
#include "ui/classlib/commands/command_target.h"
#include "ui/classlib/drawing/port_variants.h"
#include "ui/classlib/toolbars/dock_bar.h"
#include "ui/classlib/toolbars/tool_bar.h"
#include "ui/classlib/toolbars/tool_bar_row.h"

namespace kz {

int32_t CurrentEngineProcess() {
    return TheBridge != nullptr ? TheBridge->GetCurrentProcess() : 0;
}

void YieldToOtherProcesses() {
    if (TheBridge != nullptr) TheBridge->Yield(-1);
}

// The window --------------------------------------------------------------------------------------

ToolBarNativeItem::ToolBarNativeItem(ToolBarRow& row)
    : NativeControlPane(static_cast<Pane*>(nullptr), kToolBarWindowType, {.closeBox = true}),
      row_(row) {}

ToolBarNativeItem::~ToolBarNativeItem() {
    // The task has to drop the window while the owner link still tells which task that is, so this
    // comes before the link is cleared. Without an engine task as owner the cast gives null and
    // the step is skipped.
    if (auto* task = dynamic_cast<EngineTask*>(GetOwnerTask())) task->RemoveWindow(this);
    SetOwnerTask(nullptr);
    Dispose();
}

// Negative codes other than these four, such as kRefresh, are handled in the process that sends
// them, without a wait.
bool ToolBarNativeItem::BelongsToRowProcess(int32_t code) {
    return code > 0 || code == message::kRequestFocus || code == message::kGainedFocus ||
           code == message::kLostFocus || code == message::kClose;
}

bool ToolBarNativeItem::HandleMessage(Pane* sender, int32_t code, MessageData data) {
    if (!BelongsToRowProcess(code)) return row_.HandleMessage(sender, code, data);
    // The port is built with the row's resource id, not with `data`. It lives in this stack frame,
    // so HandOver may not return while pending_ still points to it.
    MessagePort message(code, row_.GetResourceId(), sender);
    return row_.HandOver(message);
}

NamedCommand* ToolBarNativeItem::GetCommandAt(int32_t commandId) {
    return row_.GetCommandAt(commandId);
}

void ToolBarNativeItem::MouseEvent(PanePoint& point, MouseButton button,
                                   MouseTransition transition) {
    Send(message::kRefresh, 0);
    NativeControlPane::MouseEvent(point, button, transition);
}

// Floating ----------------------------------------------------------------------------------------

void ToolBarRow::Float(int32_t x, int32_t y) {
    ToolBar* toolBar = GetToolBar();
    if (floatingWindow_ != nullptr || toolBar == nullptr) return;
    ObjectEngineTask* task = toolBar->EnsureFloatTask();
    if (task == nullptr) return;
    // Only a docked row saves its side and place; one that is already marked as floating keeps
    // what was saved before, for EndFloat to use.
    if (side_ != DockSide::Floating) {
        savedSide_ = side_;
        savedLeft_ = GetH();
        savedTop_ = GetV();
    }
    side_ = DockSide::Floating;
    MoveTo(x, y);

    auto* window = new ToolBarNativeItem(*this);
    floatingWindow_ = window;
    BaseObject* target = nullptr;
    Send(message::kGetCommandTarget, reinterpret_cast<MessageData>(&target));
    // The window does not look up the chain for a command target, so the one the row finds is set
    // on it here. If nobody fills in `target`, it stays null and so does the cast.
    if (auto* commands = dynamic_cast<CommandTarget*>(target)) window->SetCommandTarget(commands);
    window->SetOwnerTask(task);
    task->AddWindow(window);

    BitmapPort port;
    // The cast to DockBar is unchecked: IsMenuBar may be true only for a row that really is a
    // DockBar.
    ToolBarRow* copy =
        IsMenuBar()
            ? static_cast<ToolBarRow*>(new DockBar(
                  window, &port, static_cast<const DockBar&>(*this), task->GetProcessNumber()))
            : new ToolBarRow(window, &port, *this, task->GetProcessNumber());
    copy->SetWantsMouseDrag(false);
    copy->side_ = DockSide::Floating;
    ContainerPane::ResizeTo(0, GetHeight());
    copy->ResizeTo(0, 0);
    int32_t width = 0;
    int32_t height = 0;
    copy->GetBestFloatingSize(width, height);
    if (const String* title = copy->GetTitle(); title != nullptr && !title->IsEmpty())
        window->SetTitle(*title);

    window->MoveTo(x, y);
    window->ResizeTo(width, height);
    copy->MoveTo(0, 0);
    copy->ResizeTo(width, height);
    copy->LayOutItems();
    copy->SetShown(true);
    // The window takes the visibility requested for the row, because the row itself is hidden next
    // whatever was requested.
    window->SetShown(requestedShown_);
    Pane::SetShown(false);
    toolBar->ListAsFloating(this);
    // Resumed last, so that a waiting float task starts with a window that is filled, laid out and
    // listed.
    task->Resume();
}

void ToolBarRow::CloseFloatingWindow() {
    ToolBarNativeItem* window = floatingWindow_;
    if (window == nullptr) return;
    // Cleared before the window goes: a call that comes back here during Dispose then finds
    // nothing to close, and the window is not deleted twice.
    floatingWindow_ = nullptr;
    window->Dispose();
    delete window;
}

// Handing over ------------------------------------------------------------------------------------

// Every wait ends when the row's process is gone; the float task's end answers what is parked.
bool ToolBarRow::HandOver(MessagePort& message) {
    // Already in the row's process: delivered on the spot, past a message that another process
    // has parked and waits on, which the idle pass still delivers.
    if (CurrentEngineProcess() == process_) {
        if (GetToolBar() == nullptr) return false;
        const bool handled = Deliver(message);
        // This may delete the window the message came through, so a caller inside that window may
        // only return the result.
        if (EndsFloat(message.GetCode())) EndFloat(message.GetCode());
        return handled;
    }
    const auto mayWait = [&] { return IsProcessAlive(process_); };
    while (busy_ != 0 && mayWait()) YieldToOtherProcesses();
    // A row docked meanwhile has no window left to serve, and its process delivers nothing more.
    if (busy_ != 0 || side_ != DockSide::Floating) return false;
    // Reserves the row for this sender. Others wait in the loop above until the count is back at
    // 0, so pending_ never holds two messages at once.
    ++busy_;
    pending_ = &message;
    while (!message.IsAnswered() && mayWait()) YieldToOtherProcesses();
    // If the row's process ended without delivering, the pointer is still parked and must be
    // withdrawn before the caller's message goes out of scope. An unanswered message counts as not
    // handled.
    if (pending_ == &message) pending_ = nullptr;
    --busy_;
    return message.IsAnswered() && message.GetAnswer() != 0;
}

// Releases a waiting HandOver without delivering its message; the answer 0 makes it return false.
void ToolBarRow::AnswerPendingMessage() {
    if (pending_ == nullptr) return;
    pending_->SetAnswer(0);
    pending_ = nullptr;
}

void ToolBarRow::UpdateContents(int32_t flag) {
    ContainerPane::UpdateContents(flag);
    if (side_ != DockSide::Floating || pending_ == nullptr || GetToolBar() == nullptr) return;
    if (CurrentEngineProcess() != process_) return;
    DeliverPending();
}

bool ToolBarRow::EndsFloat(int32_t code) {
    return code == row_message::kHideRow || code == row_message::kDockAgain ||
           code == message::kClose;
}

// The hide and dock-again codes are not shown to the tool bar: they are answered 0 and take effect
// later, in EndFloat. kClose does both, reaching the tool bar and then ending the float.
bool ToolBarRow::Deliver(MessagePort& message) {
    const int32_t code = message.GetCode();
    bool handled = false;
    if (code != row_message::kHideRow && code != row_message::kDockAgain) {
        handled = GetToolBar()->HandleMessage(static_cast<Pane*>(message.GetTarget()), code,
                                              message.GetArgument());
    }
    // Set last, because the answer lets the waiting sender go on, and its message may then cease
    // to exist. DeliverPending reads the code beforehand for the same reason.
    message.SetAnswer(handled ? 1 : 0);
    return handled;
}

void ToolBarRow::DeliverPending() {
    MessagePort* message = pending_;
    // Emptied before delivery, so that an idle pass nested in the handling does not deliver the
    // message again.
    pending_ = nullptr;
    const int32_t code = message->GetCode();
    static_cast<void>(Deliver(*message));
    // The handing process must take its answer before the window may go.
    ++busy_;
    ToolBar* toolBar = GetToolBar();
    ObjectEngineTask* task = toolBar->GetFloatTask();
    // The sender's count and the one added here make 2; the wait ends when the sender has read its
    // answer and lowered it to 1. Senders queued in HandOver stay held back meanwhile.
    while (busy_ > 1 && task != nullptr && IsProcessAlive(task->GetProcessNumber()))
        YieldToOtherProcesses();
    --busy_;
    if (EndsFloat(code)) EndFloat(code);
}

// A row closed by the user comes back hidden, and stays so after the layout is saved.
void ToolBarRow::EndFloat(int32_t code) {
    ToolBar* toolBar = GetToolBar();
    CloseFloatingWindow();
    toolBar->UndockRow(this, Layout::Later);
    // Only kDockAgain brings the row back visible; kHideRow and kClose both take the other branch.
    if (code == row_message::kDockAgain) {
        Pane::SetShown(true);
    } else {
        SetRowShown(false, Remember::Yes);
    }
    toolBar->DockRow(this, savedSide_, savedLeft_ - 1, savedTop_ - 1, Layout::Later);
    Send(message::kRowsChanged, 0);
}

}  // namespace kz
