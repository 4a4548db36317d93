// The common base of every control. A control is a container bound to one named command of its
// window's command table: the command holds the value the control shows, its enabled state, its
// name (for tips) and its id, which the control sends up the message chain when the user acts.
// Several controls may share one command; the command tells each of them when its value changes
// (MarkDirty), and every control draws from the command's value alone.
//
// A control also runs the hover tip: after the pointer rests on it for the tip delay it shows the
// command's name and its keyboard shortcut.
//
//   Idle --enter--> Waiting --delay passed, tips allowed, text--> Shown
//   Shown --pointer outside, exit--> Idle;  Shown --ten delays--> Finished
//   Waiting or Shown --click or key--> Finished;  Disabled only through SetTipsEnabled
#pragma once

#include <cstdint>

#include "ui/classlib/panes/container_pane.h"

namespace kz {

class NamedCommand;
enum class Redraw : uint8_t;
class ValueBase;

enum class TipState : uint8_t { Idle = 0, Waiting = 1, Shown = 2, Finished = 3, Disabled = 255 };
// Neutral draws the plain state without reading the command; Hidden and above draw nothing.
enum class RenderMode : uint8_t { Normal = 0, Neutral = 1, Hidden = 2 };

class Control : public ContainerPane {
public:
    Control(ContainerPane* parent, int32_t commandId);
    // Unbinds.
    ~Control() override;

    void SetShown(bool shown) override;
    // Sends the command's id up the tree.
    void Click(const PanePoint& point) override;
    // Shown, enabled, active and not hidden.
    bool IsEnabled() const override;
    void UpdateContents(int32_t flag) override;
    void MouseEntered(const PanePoint& point) override;
    void MouseMoved(const PanePoint& point) override;
    void MouseExited(const PanePoint& point) override;
    void CopyFrom(ContainerPane* parent, const Pane& source, GdiPort* port) override;
    bool IsControl() const override { return true; }

    // Gives a command without a value the long 0; the kinds convert it to what they show.
    virtual void UpdateFromCommand();
    // The command's value as text; cleared when unbound. (Callers that speak of a control's
    // command value mean this.)
    virtual void GetValue(String& value);
    // The command changed: marks the control and invalidates it when displayed.
    virtual void MarkDirty(Redraw redraw);
    virtual void SetEnabled(bool enabled, Redraw redraw);

    // 0 unbinds.
    void BindCommand(int32_t commandId);
    int32_t GetCommandId() const;
    NamedCommand* GetCommand() const { return command_; }
    void SetRenderMode(RenderMode mode) { renderMode_ = mode; }
    RenderMode GetRenderMode() const { return renderMode_; }
    void SetTipsEnabled(bool enabled) { tipState_ = enabled ? TipState::Idle : TipState::Disabled; }
    bool AreTipsEnabled() const { return tipState_ != TipState::Disabled; }
    TipState GetTipState() const { return tipState_; }
    bool IsDirty() const { return dirty_; }
    void ClearDirty() { dirty_ = false; }
    bool GetEnabledFlag() const { return enabled_; }

    // A command the control refers to is being destroyed; kinds that refer to a second command
    // (a radio group's) forget that one too.
    virtual void ForgetCommand(NamedCommand& command) {
        if (command_ == &command) command_ = nullptr;
    }

protected:
    // Every kind's click and key handling ends the tip.
    void FinishTip() {
        if (tipState_ != TipState::Disabled) tipState_ = TipState::Finished;
    }

private:
    void ShowTipIfDue();
    void WatchShownTip();
    void HideTip(TipState next);

    NamedCommand* command_ = nullptr;
    uint32_t hoverStartTicks_ = 0;
    TipState tipState_ = TipState::Idle;
    bool dirty_ = false;
    bool enabled_ = true;
    RenderMode renderMode_ = RenderMode::Normal;
};

}  // namespace kz
