// The field with an arrow box behind a drop-down list. A click on it opens a popup window below
// the control (above it when there is more room there and the list does not fit below) and runs
// a modal loop until the user picks a row, presses a key that ends the choice, presses the mouse
// outside the popup, or the program is left for another.
//
// The loop fetches the mouse and key events itself, from the layer's queue, so that no other
// window sees them while the popup is open: presses and releases inside the popup go to its panes,
// keys go to the list control's HandleKey, and the pane under the pointer is told of its moves.
// Everything it set up is undone on every way out. What the list shows and what a choice does
// belong to the concrete kind.
//
//   closed --click with choices--> open (tracking) --choice, Return, Escape, press outside,
//   highlight change, suspend--> closed
//
// The loop runs engine processes through the layer's system task; a choice's message may run
// engine code. Both can yield.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/geometry.h"
#include "platform/toolbox/events.h"
#include "ui/classlib/controls/control.h"
#include "ui/classlib/panes/native_control_pane.h"
#include "ui/classlib/shapes/shape.h"

namespace kz {

class GdiPort;
class ListControl;
class PlainTextPane;
class RectShape;

class ListControlBase : public Control {
public:
    using Control::Control;
};

// The popup window of a list control. Messages it does not handle go to the list control.
class NativeControl final : public NativeControlPane {
public:
    explicit NativeControl(ListControl* owner);
    ~NativeControl() override;
    void OnGainFocus() override;
    void OnLoseFocus(Pane* newFocus) override;
};

class ListControl : public ListControlBase {
public:
    ListControl(ContainerPane* parent, int32_t commandId);
    ~ListControl() override;

    void Draw(GdiPort& port) override;
    void Click(const PanePoint& point) override;
    void OnGainFocus() override;
    void OnLoseFocus(Pane* newFocus) override;
    bool HandleMessage(Pane* sender, int32_t code, MessageData data) override;
    // A window that stops being highlighted closes an open popup.
    void SetHighlighted(bool highlighted) override;
    void Dispose() override;
    void ResizeTo(int32_t width, int32_t height) override;
    bool AcceptsClipboardType(FourCharCode type) const override;
    uint32_t GetCommandStatus() const override;

    virtual bool HasChoices() const { return false; }
    virtual bool IsEditable() const { return editable_; }
    // The list's height for the room there is.
    virtual int32_t GetListHeight(int32_t availableHeight) const;
    virtual int32_t GetListWidth(int32_t clientWidth) const;
    // Draws the current value in the field.
    virtual void DrawField(GdiPort& port, const RectShape& rect);
    // The modal loop; the point is in the control's coordinates.
    virtual void TrackPopupList(const PanePoint& point);
    virtual void BuildPopupContent(NativeControl& popup) = 0;
    virtual void AfterPopup() = 0;
    // The click path: prepares and runs TrackPopupList.
    virtual void OpenPopup(const PanePoint& point) = 0;
    virtual void CreateListEditor() = 0;
    // Takes the list's current row into the command.
    virtual void SyncFromCommand() = 0;

    RectShape FieldRect() const;
    RectShape ArrowRect() const;
    bool IsTracking() const { return tracking_; }
    bool WasCancelled() const { return cancelled_; }
    NativeControl* GetPopup() const { return popup_.get(); }
    // The inline editor of an editable list while it has the focus, else null.
    PlainTextPane* GetEditor() const { return editor_; }

protected:
    void SetEditable(bool editable) { editable_ = editable; }
    void StopTracking() { tracking_ = false; }
    void SetCancelled(bool cancelled) { cancelled_ = cancelled; }
    bool IsCommitted() const { return committed_; }
    void SetCommitted(bool committed) { committed_ = committed; }
    // Draws the control at once through the port held while the popup is open.
    void RedrawDuringPopup();
    // Adopts the editor, a child of this control, which deletes it when the focus leaves.
    void SetEditor(PlainTextPane* editor) { editor_ = editor; }

private:
    // Places the popup in the main window's client area, below or above the control.
    void PlacePopup(NativeControl& popup);
    void HandlePopupEvent(NativeControl& popup, const EventRecord& event, bool& arrowHeld);
    void FollowPointer(NativeControl& popup, Pane*& hovered, Point& last);
    void DrawArrow(int16_t state);
    void DeleteEditor(Pane* newFocus);

    GdiPort* listPort_ = nullptr;
    std::unique_ptr<NativeControl> popup_;
    PlainTextPane* editor_ = nullptr;
    bool editable_ = false;
    bool tracking_ = false;
    bool cancelled_ = false;
    bool committed_ = false;
};

}  // namespace kz
