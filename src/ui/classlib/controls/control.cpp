/*
 * Ties a control to its command and runs its hover tip. Binding has two sides: the control keeps
 * command_ and the command keeps the pane, so a bind, a copy and the destructor each update both.
 * The tip moves through tipState_: the mouse handlers start and stop the wait, and UpdateContents,
 * called with 0, opens the tip or watches it. hoverStartTicks_ serves both the delay before the
 * tip and its lifetime.
 */
#include "ui/classlib/controls/control.h"

#include "foundation/classlib/system/system_services.h"
#include "foundation/classlib/values/scalar_values.h"
#include "ui/classlib/commands/key_event.h"
#include "ui/classlib/commands/named_command.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/events/interface_services.h"
#include "ui/classlib/events/tip_controller.h"

namespace kz {

namespace {

// A tip closes by itself after this many tip delays.
constexpr uint32_t kTipLifetimeInDelays = 10;

uint32_t Now() {
    return SystemServices::GetTicks();
}

}  // namespace

Control::Control(ContainerPane* parent, int32_t commandId) : ContainerPane(parent) {
    BindCommand(commandId);
}

Control::~Control() {
    if (command_ != nullptr) command_->UnbindPane(this);
}

// Leaves the old command first. With id 0 or an unknown id the control ends unbound and keeps its
// last enabled_ flag.
void Control::BindCommand(int32_t commandId) {
    if (command_ != nullptr) command_->UnbindPane(this);
    command_ = nullptr;
    if (commandId == 0) return;
    NamedCommand* command = GetCommandAt(commandId);
    if (command == nullptr) return;
    command_ = command;
    command_->BindPane(this);
    SetEnabled(command_->IsEnabled(), Redraw::Later);
}

int32_t Control::GetCommandId() const {
    return command_ != nullptr ? command_->GetId() : 0;
}

bool Control::IsEnabled() const {
    return IsShown() && enabled_ && IsActive() && !IsHidden();
}

void Control::SetShown(bool shown) {
    if (shown == IsShown()) return;
    Pane::SetShown(shown);
    MarkDirty(Redraw::Later);
}

void Control::Click(const PanePoint&) {
    if (command_ != nullptr && GetParent() != nullptr) Send(command_->GetId(), 0);
    FinishTip();
}

void Control::UpdateFromCommand() {
    if (command_ != nullptr && command_->GetValue() == nullptr)
        command_->SetLong(nullptr, 0, Redraw::Later);
}

void Control::GetValue(String& value) {
    UpdateFromCommand();
    if (command_ == nullptr) {
        value.ClearText();
        return;
    }
    command_->GetText(value);
}

void Control::MarkDirty(Redraw redraw) {
    // Set even when nothing can be drawn now, so that a later Draw still knows the value changed.
    dirty_ = true;
    if (!IsHidden() && IsShown()) InvalidateAll(redraw);
}

void Control::SetEnabled(bool enabled, Redraw redraw) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (IsShown() && !IsHidden()) InvalidateAll(redraw);
}

void Control::CopyFrom(ContainerPane* parent, const Pane& source, GdiPort* port) {
    ContainerPane::CopyFrom(parent, source, port);
    const auto* control = dynamic_cast<const Control*>(&source);
    if (control == nullptr || control->command_ == nullptr) return;
    command_ = control->command_;
    // Registers the copy as well, so that it hears of changes and its destructor has a binding to
    // undo.
    command_->BindPane(this);
    SetEnabled(command_->IsEnabled(), Redraw::Later);
}

// --- The hover tip

void Control::MouseEntered(const PanePoint& point) {
    Pane::MouseEntered(point);
    // Ticks are unsigned and may wrap: at tick 10 with a delay of 50 the start moves back to
    // 4294967256, and 10 minus that is again 50.
    hoverStartTicks_ = Now();
    // A tip was hidden by leaving a control and nothing happened since: show the next one at once.
    if (TheTipController != nullptr && TheTipController->GetTipFlag() == 0)
        hoverStartTicks_ -= SystemServices::GetTipDelay();
    if (tipState_ != TipState::Disabled) tipState_ = TipState::Waiting;
}

void Control::MouseMoved(const PanePoint& point) {
    Pane::MouseMoved(point);
    // Each move restarts the delay, but not once the tip is shown, as its lifetime counts from the
    // same start.
    if (tipState_ == TipState::Waiting) hoverStartTicks_ = Now();
}

void Control::MouseExited(const PanePoint&) {
    if (tipState_ == TipState::Disabled) return;
    if (tipState_ == TipState::Shown && TheTipController != nullptr)
        TheTipController->SetTipFlag(0);
    tipState_ = TipState::Idle;
}

void Control::UpdateContents(int32_t flag) {
    if (flag != 0) return;
    if (tipState_ == TipState::Waiting) ShowTipIfDue();
    // Tested after the step above, so a tip opened in this pass is closed at once if the pointer
    // is already outside.
    if (tipState_ == TipState::Shown) WatchShownTip();
}

// Each early return leaves the state Waiting, so the next pass tries again.
void Control::ShowTipIfDue() {
    if (command_ == nullptr || TheTipController == nullptr) return;
    if (!Send(message::kMayShowTip, 0)) return;
    if (Now() - hoverStartTicks_ < static_cast<uint32_t>(SystemServices::GetTipDelay())) return;
    Text255 text;
    command_->GetName(text);
    // The name Save with the shortcut Ctrl+S gives "Save (Ctrl+S)".
    if (KeyCommand* key = FindCommandByKey(command_->GetId())) {
        Text255 shortcut;
        key->Describe(shortcut);
        text.AppendCString(" (");
        text.AppendText(shortcut);
        text.AppendCString(")");
    }
    if (text.IsEmpty()) return;
    TheTipController->ShowTip(text, *this, nullptr);
    tipState_ = TipState::Shown;
}

void Control::HideTip(TipState next) {
    if (TheTipController != nullptr) TheTipController->SetTipFlag(0);
    tipState_ = next;
}

void Control::WatchShownTip() {
    int32_t h = 0;
    int32_t v = 0;
    GetLocalMouse(h, v);
    if (h < 0 || h > GetWidth() || v < 0 || v > GetHeight()) {
        HideTip(TipState::Idle);
        return;
    }
    // Counted from the hover start, not from the opening: with a delay of 30 ticks the tip can
    // open after 30 and closes after 300.
    const uint32_t lifetime = kTipLifetimeInDelays * SystemServices::GetTipDelay();
    if (Now() - hoverStartTicks_ > lifetime) HideTip(TipState::Finished);
}

}  // namespace kz
