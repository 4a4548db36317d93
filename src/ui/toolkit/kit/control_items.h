// Items that wrap a control of the layer: push buttons, check boxes, radio buttons and scroll
// bars. A completed click is reported to the window as the item's command. A scroll bar never
// moves by itself: it asks its target item, which scrolls its contents and may change the value.
#pragma once

#include "platform/toolbox/controls.h"
#include "ui/toolkit/kit/pane_base.h"

namespace kz {

// The parts that ScrollBarItem::ScrollByPart takes beside the layer's own.
constexpr ControlPart kScrollToMinimum = 1;
constexpr ControlPart kScrollToMaximum = 2;

class ControlItem : public PaneBase {
public:
    ControlItem();
    ~ControlItem() override;

    bool InitSelf(PStringView title, const ItemStyle* style) override;
    void DrawSelf() override;
    // Tracks the mouse itself and reports the click when it ends inside.
    void Click(Point point, EventModifiers modifiers, bool isRelease) override;
    // Inactive controls are highlighted 255.
    void SetActive(bool active, bool redraw) override;
    void SetFrame(const Rect& rect, FrameRedraw redraw) override;
    bool GetOpaqueRegion(Region& /*region*/) override { return false; }
    // The layer draws a control on its window, never into an offscreen image standing for it.
    bool GetNativeRegion(Region& region) override;
    void SetValue(int16_t value) override;
    int16_t GetValue() const override;
    void SetCommand(int32_t command) override { command_ = command; }
    int32_t GetCommand() const override { return command_; }
    ControlHandle GetControlHandle() const override { return control_; }
    // Tells the window the command, the value and this item.
    bool Clicked(Point point, EventModifiers modifiers) override;

    virtual int16_t GetMinimum() const;
    virtual int16_t GetMaximum() const;
    virtual void SaveDrawState(PortTextState& state);
    virtual void RestoreDrawState(const PortTextState& state);
    virtual int16_t GetProcId() const = 0;

    ControlPart GetLastPart() const { return lastPart_; }

protected:
    ControlHandle control_ = nullptr;
    int32_t command_ = 0;
    ControlPart lastPart_ = kNoControlPart;
};

class PushButtonItem : public ControlItem {
public:
    PushButtonItem() { classId_ = "push"_code; }
    int16_t GetProcId() const override { return kPushButton + kUseWindowFont; }
};

class CheckBoxItem : public ControlItem {
public:
    CheckBoxItem() { classId_ = "chck"_code; }
    int16_t GetProcId() const override { return kCheckBox + kUseWindowFont; }
    // 1 becomes 0 and anything else 1; then the command.
    bool Clicked(Point point, EventModifiers modifiers) override;
};

// Does not turn its siblings off: the window does that when it hears the command.
class RadioButtonItem : public ControlItem {
public:
    RadioButtonItem() { classId_ = "rdio"_code; }
    int16_t GetProcId() const override { return kRadioButton + kUseWindowFont; }
    bool Clicked(Point point, EventModifiers modifiers) override;
};

class ScrollBarItem : public ControlItem {
public:
    ScrollBarItem() { classId_ = "vScr"_code; }
    int16_t GetProcId() const override { return kScrollBar; }

    bool InitSelf(PStringView title, const ItemStyle* style) override;
    void Click(Point point, EventModifiers modifiers, bool isRelease) override;
    void SetWindowActive(bool /*active*/) override {}

    void SetRangeAndMinimum(int16_t first, int16_t second, int16_t third);
    void SetRange(int16_t minimum, int16_t maximum);
    // Proposes a value for the part to the target, and moves to what it leaves when it agrees.
    // False without a target, at the end of the range for an arrow, or when the target refuses.
    bool ScrollByPart(ControlPart part);

    PaneBase* GetTarget() const { return target_; }
    void SetTarget(PaneBase* target) { target_ = target; }

private:
    bool IsHorizontalBarOfTarget() const;

    PaneBase* target_ = nullptr;
};

}  // namespace kz
