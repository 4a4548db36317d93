// The base of every item of a kit window: buttons, texts, pictures, lists and the panes that other
// parts of the engine place in kit windows.
//
// An item is made unattached, attached once to a window (which then owns it and calls it), and
// draws in the window's port. Coordinates are the window's local ones. Items are numbered from 1
// for callers; the index kept here is 0-based.
#pragma once

#include <cstdint>

#include "foundation/window/listener.h"
#include "platform/four_char_code.h"
#include "platform/geometry.h"
#include "platform/pstring.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/windows.h"
#include "ui/toolkit/looks/look_message.h"

namespace kz {

class KitWindow;
class ScrollBarItem;
class DragRecord;
class FormatPopupMenu;

// Edit commands reach the focus item as these command numbers.
namespace kit_command {
constexpr int32_t kCut = -2;
constexpr int32_t kCopy = -3;
constexpr int32_t kPaste = -4;
constexpr int32_t kClear = -5;
constexpr int32_t kSelectAll = -6;
}  // namespace kit_command

// What an item tells its window when its contents changed under a drop.
constexpr int32_t kContentsChangedMessage = 1;

constexpr FourCharCode kRejectFlavor = "Rjct"_code;
constexpr FourCharCode kTextFlavor = "text"_code;

// The style of an item, read from the window's 'Item' resource.
struct ItemStyle {
    int16_t font = 0;
    int16_t size = 0;
    int16_t maximumLength = -1;
    int32_t extraValue = 0;
    TextFace face = kPlainFace;
    int16_t justification = 0;
    int32_t editValueA = 0;
    int32_t editValueB = 0;
    bool hasMaximum = false;
    int16_t extraStyleA = -1;
    int16_t extraStyleB = -1;
    int16_t refValue = 0;
};

enum class BorderStyle : int32_t { None = 0, Plain = 1, FieldFrame = 6 };

// How the focus moved for an item: to it, or away from it.
enum class FocusChange : bool { Lost, Gained };

// The text state of the current port, saved and put back by controls around their drawing.
struct PortTextState {
    int16_t font = 0;
    int16_t size = 0;
    TransferMode mode = TransferMode::SourceOr;
    TextFace face = kPlainFace;
    RGBColor foreColor;
    RGBColor backColor;
};
PortTextState SavePortTextState();
void RestorePortTextState(const PortTextState& state);

// Whether moving or sizing a pane redraws what it covered and covers.
enum class FrameRedraw : uint8_t { None, Redraw };

class PaneBase : public Listener {
public:
    PaneBase() = default;
    ~PaneBase() override = default;

    // An empty title stands for none. Stores the window, copies the style, takes the rectangle as
    // the frame and runs InitSelf. Answers the index that the window gave it, or -1 when InitSelf
    // refused (the item is then not in the window, and the caller disposes of it).
    virtual int Attach(KitWindow* window, const Rect& rect, bool active, PStringView title,
                       const ItemStyle* style, int index);

    // --- Drawing, with the window's port current.
    virtual void Draw();
    // Clips to the outer rectangle, then border and focus ring; the clip stays for DrawSelf.
    virtual void DrawFrame();
    virtual void DrawSelf() {}
    virtual void DrawAfter() {}
    virtual void DrawBorder();
    virtual void DrawFocusRing();
    virtual bool CanDraw() const { return true; }
    virtual void Invalidate();
    // Invalidates the outer rectangle in the current port.
    virtual void RefreshFrame();
    virtual bool GetOpaqueRegion(Region& region);
    virtual bool GetNativeRegion(Region& /*region*/) { return false; }

    // --- The mouse and the keys.
    virtual void AdjustCursor(Point point, EventModifiers modifiers);
    virtual bool ContainsPoint(Point point) const;
    virtual void Click(Point point, EventModifiers modifiers, bool isRelease);
    virtual void TrackWhileDown(Point /*point*/) {}
    virtual void Press(Point point, EventModifiers modifiers);
    virtual void PressTwice(Point point, EventModifiers modifiers);
    virtual bool Clicked(Point /*point*/, EventModifiers /*modifiers*/) { return false; }
    virtual bool DoubleClicked(Point /*point*/, EventModifiers /*modifiers*/) { return false; }
    virtual void ContextClick(Point /*point*/) {}
    // Home, End, Page Up and Page Down scroll through the vertical bar; false for the rest.
    virtual bool HandleKey(uint8_t character, EventModifiers modifiers);
    virtual bool Idle() { return false; }

    // --- Drag and drop inside the window.
    virtual void AddDragFlavors(Point /*point*/, DragRecord& /*drag*/) {}
    // Moves the outline to the point and frames it in exclusive-or, so that drawing twice erases.
    virtual void DrawDragOutline(Point point, DragRecord& drag, bool show);
    virtual void EndDrag(Point /*point*/, DragRecord& /*drag*/) {}
    virtual FourCharCode AcceptDrag(Point point, PaneBase* source, Region& hilite,
                                    DragRecord& drag);
    // The data belongs to the source until DisposeDragData.
    virtual bool GetDragData(FourCharCode flavor, void*& data, int32_t& length);
    // Tells the window, later, that the contents changed.
    virtual int ReceiveDrop(PaneBase* source, Point point, const void* data, int32_t length,
                            FourCharCode flavor);
    virtual void DisposeDragData(FourCharCode flavor, void* data);
    virtual void DrawDragHilite(DragRecord& drag);
    virtual void DragLeave(const Region& /*hilite*/) {}

    // --- Scrolling: a bar asks its target before it moves, and moves to what the target leaves.
    virtual bool ScrollRequest(ControlPart part, int16_t oldValue, int16_t& newValue,
                               bool fromHorizontalBar);
    virtual void SetVerticalScrollBar(ScrollBarItem* bar);
    virtual void SetHorizontalScrollBar(ScrollBarItem* bar);

    // The window sends the edit commands to its focus item this way; they go to Cut, Copy,
    // Paste, Clear and SelectAll. Other commands are not handled.
    bool ObeyCommand(int32_t command, intptr_t value, Listener* source) override;

    // --- Focus and edit commands.
    virtual bool CanFocus() const;
    virtual void FocusChanged(FocusChange /*change*/) {}
    virtual bool Cut() { return false; }
    virtual bool Copy() { return false; }
    virtual bool Paste() { return false; }
    virtual bool Clear() { return false; }
    virtual bool SelectAll() { return false; }

    // --- State.
    virtual bool IsActive() const { return active_; }
    virtual void SetActive(bool active, bool redraw);
    virtual bool IsEnabled() const { return enabled_; }
    virtual void SetEnabled(bool enabled);
    virtual void SetWindowActive(bool /*active*/) {}
    virtual void GetOuterRect(Rect& rect) const;
    // Normalises the rectangle; with FrameRedraw::Redraw, the old and the new frame are
    // invalidated.
    virtual void SetFrame(const Rect& rect, FrameRedraw redraw);
    virtual void SetText(const char* /*text*/) {}
    virtual void GetText(PString255& /*text*/) {}
    virtual void SetBorderStyle(BorderStyle style) { borderStyle_ = style; }
    virtual void SetRefCon(int16_t value) { refValue_ = value; }
    virtual int16_t GetRefCon() const { return refValue_; }
    virtual void SetTextStyle(int16_t font, int16_t size, TextFace face);
    virtual void GetTextStyle(int16_t& font, int16_t& size, TextFace& face) const;
    virtual void SetValue(int16_t /*value*/) {}
    virtual int16_t GetValue() const { return -1; }
    virtual void SetCommand(int32_t /*command*/) {}
    virtual int32_t GetCommand() const { return 0; }
    virtual ControlRecord** GetControlHandle() const { return nullptr; }
    virtual void ContentsChanged() {}

    // Pops up a format menu built from the string list at the point; `kind` tells what was chosen
    // (format_popup_menu.h). Can yield.
    virtual int32_t RunFormatMenu(Point point, int16_t stringList, int16_t& kind);
    // Marks the item's current font, size, style and alignment in the menu being shown.
    virtual void PrepareFormatMenu() {}

    // Called when the item is attached; false refuses the attachment.
    virtual bool InitSelf(PStringView /*title*/, const ItemStyle* /*style*/) { return true; }

    // Called by the window as the focus moves to the item, or away from it.
    void TakeFocus();
    void LoseFocus();
    // The outer rectangle when a ring or border is drawn, else the frame.
    void GetDrawRect(Rect& rect) const;
    const Rect& GetFrame() const { return frame_; }
    WindowPtr GetWindowPort() const;
    KitWindow* GetWindow() const { return window_; }
    int GetIndex() const { return index_; }
    void SetIndex(int index) { index_ = index; }
    bool WantsCursor() const { return wantsCursor_; }
    FourCharCode GetClassId() const { return classId_; }
    bool IsFocusable() const { return focusable_; }
    // While RunFormatMenu runs; null otherwise.
    FormatPopupMenu* GetFormatMenu() const { return formatMenu_; }
    ScrollBarItem* GetVerticalScrollBar() const { return verticalBar_; }
    ScrollBarItem* GetHorizontalScrollBar() const { return horizontalBar_; }
    int16_t GetJustification() const { return justification_; }

protected:
    bool IsWindowFocus() const;

    KitWindow* window_ = nullptr;
    FourCharCode classId_ = "none"_code;
    int index_ = -1;
    Rect frame_;
    BorderStyle borderStyle_ = BorderStyle::None;
    int16_t refValue_ = 0;
    int16_t extraStyleA_ = -1;
    int16_t extraStyleB_ = -1;
    int16_t font_ = 0;
    int16_t size_ = 0;
    TextFace face_ = kPlainFace;
    int16_t justification_ = 0;
    bool active_ = true;
    bool enabled_ = true;
    bool focusable_ = false;
    bool focusRing_ = true;
    ScrollBarItem* horizontalBar_ = nullptr;
    ScrollBarItem* verticalBar_ = nullptr;
    bool wantsCursor_ = false;
    FormatPopupMenu* formatMenu_ = nullptr;
};

}  // namespace kz
