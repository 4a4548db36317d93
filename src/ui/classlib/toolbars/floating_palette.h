// A floating palette: the tool bar that the class library places in a plug-in area of an engine
// form. The engine drives it with area events; the palette turns them into pane operations, draws
// through a port on the engine's device context, keeps the engine's Edit menu in step with its
// focused pane, and carries the commands ('XCOM') and key bindings ('XKEY') of the window it
// serves. It has no parent pane: a host window pane over the form's window holds it, and its own
// place is kept as its absolute origin.
//
//   made on the area's init event -> driven by area events -> close event (17): closed, disposed
//   -> deleted by the area's procedure
//
// Answers go back in the event: 112 in the modifiers for an event it does not take; in the
// message 0 (handled), 101 (it takes the focus), 103 (focus kept), 110 and 111 (Tab or Shift-Tab
// left it), 112 (a key it did not take) and 122 (close refused).
//
// Invalidations are collected in one region and flushed at most every 2 ticks by the idle event.
// All area events arrive in the process that runs the form; floating rows of the palette run in
// its float task, and their commands come back into this process. Anything that sends a command
// to the owner may yield.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/classlib/containers/object_list.h"
#include "foundation/classlib/text/strings.h"
#include "platform/handle.h"
#include "ui/classlib/commands/command_table.h"
#include "ui/classlib/shapes/shape.h"
#include "ui/classlib/toolbars/tool_bar.h"

namespace kz {

class CommandTarget;
class FormController;
class KeyCommand;
class KeyEvent;
class NativeControlPane;
struct AreaEvent;

// The area event as the palette reads it: the event, the area's name and the slot of the area
// that holds its pane.
struct PaletteAreaEvent {
    AreaEvent* event = nullptr;
    const String* areaName = nullptr;
    BaseObject** slot = nullptr;
};

namespace palette_answer {
constexpr int32_t kHandled = 0;
constexpr int32_t kTakesFocus = 101;
constexpr int32_t kFocusKept = 103;
constexpr int32_t kTabLeft = 110;
constexpr int32_t kShiftTabLeft = 111;
constexpr int32_t kKeyNotTaken = 112;
constexpr int16_t kNotTaken = 112;
constexpr int32_t kCloseRefused = 122;
// A close event with this message closes whatever CanClose answers.
constexpr int32_t kForcedClose = 130;
}  // namespace palette_answer

class FloatingPalette : public ToolBar {
public:
    FloatingPalette(FormController* owner, const String& areaName, PaletteAreaEvent* area);
    ~FloatingPalette() override;

    // Hooks for the kinds of palette; the defaults do nothing, or agree.
    virtual void OnAreaInit(int32_t, int32_t) {}
    virtual void Reserved101() {}
    virtual void OnAreaClose() {}
    virtual bool CanClose(bool /*asking*/) { return true; }
    // The palette's own commands, and the edit commands 1 to 7, when it has no owner.
    virtual bool HandleCommand(Pane* /*sender*/, int32_t /*command*/, MessageData /*data*/) {
        return true;
    }

    void AttachToArea(PaletteAreaEvent* area);
    // The event dispatch; the answer goes back in the event.
    void HandleAreaEvent(PaletteAreaEvent& area);

    // The palette lies in its host window at the area's place: its position is its absolute
    // origin, and its children's window origins follow it.
    void MoveTo(int32_t x, int32_t y) override;
    FourCharCode GetKindCode() const override { return "PLUG"_code; }

    void Draw(GdiPort& port) override;
    // Collects the child's rectangle; the idle event flushes it.
    void InvalidateChild(Pane* child) override;
    void InvalidateArea(int32_t x, int32_t y, int32_t width, int32_t height, Redraw when) override;
    // The part of the region inside the palette's frame as the engine last showed it.
    void ClipToVisible(RegionShape& region) override;

    bool CanLoseFocus() override;
    void OnGainFocus() override;
    void OnLoseFocus(Pane* newFocus) override;
    bool HandleMessage(Pane* sender, int32_t code, MessageData data) override;
    // Stored without being announced.
    void SetActive(bool active) override;
    void MouseEvent(PanePoint& point, MouseButton button, MouseTransition transition) override;
    KeyCommand* FindCommandByKey(int32_t commandId) override;
    NamedCommand* GetCommandAt(int32_t commandId) override;
    CommandTarget* GetCommandTarget() override { return target_.get(); }

    // Commands and keys.
    void LoadCommands(ResourceFile& file, int16_t id);
    void LoadKeys(ResourceFile& file, int16_t id);
    NamedCommand* AddCommand(int32_t number, const String& name);
    void RemoveCommand(int32_t number);
    KeyCommand* FindKeyBinding(const KeyEvent& key) const;
    void UpdateEditCommands(bool force);

    // Dock descriptions: a private copy of the palette's resources in the preferences file.
    static Handle BuildDockDescription(ResourceFile& file, const String& name);
    void LoadDockDescription(const String& name);
    [[nodiscard]] ResultCode SaveDockDescription(const String& name);
    Handle GetDockDescription() const { return dockDescription_; }

    // The modifier keys of the last mouse event the area gave the palette, as the event carried
    // them: what a pane asks while it handles that press.
    uint16_t GetMouseModifiers() const { return mouseModifiers_; }
    const RectShape& GetVisibleBounds() const { return visibleBounds_; }
    int16_t GetPage() const { return page_; }
    bool IsClosed() const { return closed_; }
    bool IsStandalone() const { return standalone_; }
    NativeControlPane* GetHostWindow() const { return host_.get(); }

private:
    bool OnPage() const { return onPage_ != 0; }
    void SetDeadline();
    void Touch();
    // The steps of HandleAreaEvent, one to an event.
    void TakeVisibleBounds();
    void Idle(AreaEvent& event);
    void KeyUp();
    void UpdateWhenDrawn(AreaEvent& event);
    void Load(PaletteAreaEvent& area);
    void MouseMoved(AreaEvent& event);
    void AnswerFocusQuery(AreaEvent& event) const;
    void Select(AreaEvent& event);
    void Deselect(AreaEvent& event);
    void FocusByKeyboard(AreaEvent& event);
    void PageChanged(const AreaEvent& event);
    void EditOrRefuse(AreaEvent& event);
    void Update(AreaEvent& event);
    // What the palette collected and an update within `clip` does not show goes back to its
    // window, for the next update.
    void KeepUndrawnInvalidations(const Region& clip);
    void Mouse(AreaEvent& event, MouseTransition transition);
    void Key(AreaEvent& event);
    void Hover(AreaEvent& event);
    void Close(AreaEvent& event);
    void AreaChanged(const AreaEvent& event);
    void EditCommand(int32_t command);
    bool RunKeyBinding(const KeyEvent& key);
    bool RouteEditCommand(Pane* sender, int32_t code, MessageData data);
    Pane* FocusedPane(int32_t query);

    Text255 areaName_;
    Text255 objectName_;
    CommandTable commands_;
    FormController* owner_;
    ObjectList secondList_;
    ObjectList keys_;
    Pane* hovered_ = nullptr;
    int32_t lastMouseH_ = -1;
    int32_t lastMouseV_ = -1;
    Handle dockDescription_ = nullptr;
    uint32_t redrawDeadline_ = 0;
    RectShape visibleBounds_;
    int32_t process_ = 0;
    int16_t page_ = -1;
    int16_t onPage_ = 0;
    uint16_t mouseModifiers_ = 0;
    RegionShape invalid_;
    uint8_t areaFlag_ = 0;
    bool selected_ = false;
    bool mouseDown_ = false;
    bool keyPending_ = false;
    bool closed_ = false;
    bool standalone_ = false;
    bool tabMovesFocus_ = false;
    bool drawsBackground_ = true;
    std::unique_ptr<CommandTarget> target_;
    std::unique_ptr<NativeControlPane> host_;
};

}  // namespace kz
