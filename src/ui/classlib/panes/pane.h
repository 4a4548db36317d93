// The base view of the class library. A pane is a rectangle in a tree of panes: it has a parent,
// a place relative to that parent (h, v), a size, and a window origin, its top left corner in the
// client area of the window that holds the tree. It takes clicks, keys, focus changes, idle calls
// and messages, and draws itself into the port its window lends it.
//
// Coordinates are whole pixels, y growing downwards:
//   pane coordinates     (0, 0) is the pane's corner; points given to the mouse operations,
//                        FindPaneAt and ContainsLocalPoint are in the receiver's own;
//   parent coordinates   (h, v) and ContainsPoint's point;
//   window coordinates   the window origin; it equals the parent's window origin plus (h, v),
//                        less the parent's scroll position when the parent scrolls. A root's
//                        window origin is (0, 0) wherever it is placed.
//
// Two channels run through the tree. Messages climb: HandleMessage passes what it does not handle
// to the parent, up to the root (codes in command_target.h; positive codes are command ids).
// Window-level requests (port, window, commands, keys) climb too, and the root answers them.
//
// A pane is displayed while it is shown and not hidden from above; only displayed panes draw, are
// found under the mouse and get clicks. The focus flag follows OnGainFocus and OnLoseFocus; the
// active flag is membership in the window's focus chain.
//
// Ownership: a container owns its children. A pane leaves its container, and the focus chain
// forgets it, when it is destroyed or given another parent.
//
// Nothing here yields; a message that climbs to the window's owner may run engine code that does.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/classlib/base_object.h"
#include "foundation/classlib/text/strings.h"
#include "platform/four_char_code.h"
#include "ui/classlib/commands/command_target.h"
#include "ui/classlib/panes/redraw.h"

namespace kz {

class CommandTarget;
class ContainerPane;
class ControlLook;
class GdiPort;
class KeyCommand;
class KeyEvent;
class NamedCommand;
class PanePoint;
class RectShape;
class RegionShape;
class ResourceFile;
struct WindowRecord;
namespace win32 {
struct Window;
}

// The look index that takes the look of the enclosing pane.
constexpr int16_t kInheritLook = -2;

// Which button a mouse event is of (the context button, or the main button with the context
// modifier, asks for a context menu), and whether it went down or up.
enum class MouseButton : uint8_t { Main, Context };
enum class MouseTransition : uint8_t { Down, Up };

class Pane : public BaseObject {
public:
    // Joins the parent's children (at the end) with the parent's window origin. Without a frame
    // the pane lies at (0, 0) with its parent's size (0 by 0 without one); with one it takes the
    // frame's place and size. The parent's scroll position is not applied until MoveTo.
    Pane(ContainerPane* parent, const RectShape* frame);
    // Tells the focus chain, ends an open composition, and leaves the parent.
    ~Pane() override;
    Pane(const Pane&) = delete;
    Pane& operator=(const Pane&) = delete;

    // --- Place and size

    virtual void MoveTo(int32_t h, int32_t v);
    virtual void ResizeTo(int32_t width, int32_t height);
    virtual bool ContainsLocalPoint(const PanePoint& point) const;
    virtual bool ContainsPoint(const PanePoint& point) const;
    // 0 here; each kind answers its four-character class code.
    virtual FourCharCode GetKindCode() const { return 0; }
    virtual bool IsContainer() const { return false; }

    // --- Drawing

    // A framed and filled rectangle over the whole pane.
    virtual void Draw(GdiPort& port);
    virtual void InvalidateAll(Redraw when);
    // Pane coordinates. Later: adds the area to the window's update region. Now: draws the pane
    // (or, when it draws through its parent, the parent) into the window at once.
    virtual void InvalidateArea(int32_t x, int32_t y, int32_t width, int32_t height, Redraw when);
    virtual void InvalidateChild(Pane* child);

    // --- Title: kept from the first setter on; repaints when displayed.

    virtual void SetTitleC(const char* text);
    virtual void SetTitle(const String& title);
    virtual void SetTitlePascal(const uint8_t* text);
    virtual const String* GetTitle() const { return title_.get(); }

    virtual void SetShown(bool shown);
    virtual bool IsDisplayed() const { return shown_ && !hidden_; }
    virtual void SetDrawThroughParent(bool flag) { drawThroughParent_ = flag; }

    // --- Mouse, keys, focus

    virtual void Click(const PanePoint& point);
    virtual void ContextClick(const PanePoint& point) { Click(point); }
    virtual bool HandleKey(const KeyEvent& key);
    virtual void OnLoseFocus(Pane* newFocus);
    virtual void OnGainFocus();
    // For panes that WatchFocus: the focus moved.
    virtual void OnFocusChanged(Pane* oldFocus, Pane* newFocus);
    virtual void WatchFocus(bool watch);
    // Asked of the focused pane before the focus leaves it; false keeps the focus.
    virtual bool CanLoseFocus() { return true; }
    // Whether the pane may take the focus: shown, active and not hidden.
    virtual bool IsEnabled() const { return shown_ && active_ && !hidden_; }
    // True when the pane holds the focus afterwards.
    virtual bool RequestFocus();

    // The parent's answer; false without a parent.
    virtual bool HandleMessage(Pane* sender, int32_t code, MessageData data);
    // The idle hook: 0 at null events, 1 at a mouse-down.
    virtual void UpdateContents(int32_t flag);
    // The window's activation state.
    virtual void SetHighlighted(bool highlighted);
    virtual void TrackMouseOver(const PanePoint& point, bool entered);
    virtual void MouseEntered(const PanePoint& point);
    virtual void MouseMoved(const PanePoint& point) { MouseEntered(point); }
    virtual void MouseExited(const PanePoint& point);
    virtual int32_t GetCursorAt(const PanePoint& point) const;
    virtual int32_t GetCursorId() const { return cursorId_; }
    virtual void SetCursorId(int32_t id) { cursorId_ = id; }
    virtual void SetImeFont(const String& fontName, int16_t pointSize, bool bold, bool italic,
                            int32_t caretH, int32_t caretV);
    // The deepest displayed pane under the point, or null.
    virtual Pane* FindPaneAt(const PanePoint& point);
    virtual void MouseDragged(const PanePoint& point);
    virtual void Hook48() {}
    virtual void Hook49() {}
    virtual void Hook50() {}
    virtual bool WantsMouseDrag() const { return wantsMouseDrag_; }
    virtual uint8_t GetOptionB() const { return optionB_; }
    virtual void SetOptionB(uint8_t value) { optionB_ = value; }
    virtual void SetWantsMouseDrag(bool flag) { wantsMouseDrag_ = flag; }
    virtual void GetAbsoluteOrigin(int32_t& h, int32_t& v) const;
    virtual Pane* GetRootWindow();
    // Joins (true) or leaves the window's focus chain.
    virtual void SetActive(bool active);
    virtual CommandTarget* GetCommandTarget();
    virtual void MakeDefaultFocus();
    virtual Pane* GetDefaultFocus();
    virtual Pane* GetFocusPane();
    // Ends an open composition; containers dispose their children.
    virtual void Dispose();
    virtual void SetOptionC(uint8_t value) { optionC_ = value; }
    virtual void SetHighlightedAll(bool highlighted) { SetHighlighted(highlighted); }
    // Draws the pane, clipped to it, in its look.
    virtual void Render(GdiPort& port);
    virtual void UpdateContentsAll(int32_t flag) { UpdateContents(flag); }
    // The button and the transition select Click, MouseUp, ContextClick or ContextMouseUp.
    virtual void MouseEvent(PanePoint& point, MouseButton button, MouseTransition transition);
    virtual KeyCommand* FindCommandByKey(int32_t commandId);
    virtual NamedCommand* GetCommandAt(int32_t commandId);
    // A copy under `parent`, made with CopyFrom.
    virtual Pane* Clone(ContainerPane* parent, GdiPort* port);
    virtual void CopyFrom(ContainerPane* parent, const Pane& source, GdiPort* port);
    virtual bool AcceptsClipboardType(FourCharCode) const { return false; }
    // Bit n - 1 enables edit command n.
    virtual uint32_t GetCommandStatus() const { return 0; }
    virtual bool HasSelection() const { return false; }
    virtual void GetUndoText(String& text) const;
    virtual void GetRedoText(String& text) const;
    virtual void GetPosition(int32_t& h, int32_t& v) const;
    // The window origin on the screen, less the native window's port corner.
    virtual void GetScreenPosition(int32_t& h, int32_t& v) const;
    virtual void GetScreenOrigin(int32_t& h, int32_t& v) const;
    virtual void MouseUp(const PanePoint& point);
    virtual void ContextMouseUp(const PanePoint& point) { MouseUp(point); }
    // Called on the focused pane with its window's port current.
    virtual void Hook82() {}
    virtual void MouseDraggedAt(const PanePoint& point) { MouseDragged(point); }
    // The part of the pane that no displayed sibling above it covers, in window coordinates.
    virtual void ClipToVisible(RegionShape& region);
    // The window's port with its origin at this pane and this pane's look selected, or null; a
    // port that was got is given back with ReleasePort.
    virtual GdiPort* GetPort();
    virtual WindowRecord* GetNativeWindow();
    virtual win32::Window* GetHwnd();
    virtual void SetLook(int16_t look) {
        look_ = look;
        LookChanged();
    }
    // The look in force for the pane may have changed: its own, or the ancestor's it inherits.
    // Panes that measure their text with the look's fonts measure again here.
    virtual void LookChanged() {}
    virtual void SetParent(ContainerPane* parent);
    virtual void ReleasePort();
    // Moves the pane's pixels on the window; `update` receives, in pane coordinates, what nothing
    // moved into (the whole pane when the distance is as large as the pane).
    virtual void ScrollContent(int32_t dh, int32_t dv, RegionShape& update);
    virtual void SetHidden(bool hidden) { hidden_ = hidden; }
    virtual bool IsScrollable() const { return false; }
    virtual bool IsControl() const { return false; }
    virtual bool IsNativeWindow() const { return false; }
    // A scroll pane's scroll position, which its children's window origins leave out.
    virtual void GetScrollPosition(int32_t& h, int32_t& v) const;

    // --- Not virtual

    // The frames overlap or touch.
    bool Overlaps(const Pane& other) const;
    // HandleKey on the pane, then along its next-key-handler links until one handles the key.
    static bool PassKeyDown(Pane* pane, const KeyEvent& key);
    // The look of the pane's index or, while that inherits, the nearest ancestor's.
    ControlLook* GetLook() const;
    int16_t GetLookIndex() const { return look_; }
    // The look index in force: the pane's, an ancestor's, or the root's when all inherit.
    int16_t GetEffectiveLookIndex() const;
    // Strict: `pane`'s parent is this pane. Otherwise this pane lies anywhere above it.
    bool IsAncestorOf(const Pane* pane, bool strict) const;
    bool TouchesSizeBox();
    ContainerPane* GetParent() const { return parent_; }
    int32_t GetH() const { return h_; }
    int32_t GetV() const { return v_; }
    int32_t GetWidth() const { return width_; }
    int32_t GetHeight() const { return height_; }
    int32_t GetWindowH() const { return windowH_; }
    int32_t GetWindowV() const { return windowV_; }
    bool IsShown() const { return shown_; }
    bool IsHidden() const { return hidden_; }
    bool IsActive() const { return active_; }
    bool IsFocused() const { return focused_; }
    uint8_t GetOptionC() const { return optionC_; }
    int32_t GetId() const { return id_; }
    void SetId(int32_t id) { id_ = id; }
    Pane* GetNextKeyHandler() const { return nextKeyHandler_; }
    void SetNextKeyHandler(Pane* pane) { nextKeyHandler_ = pane; }
    // The cursor position in pane coordinates.
    void GetLocalMouse(int32_t& h, int32_t& v) const;
    // Pops up the 'XMNU' menu of that id at the pane point and answers what was chosen.
    int32_t PopUpMenuAt(ResourceFile& file, int16_t menuId, int32_t h, int32_t v, int16_t fontRole);
    void DrawLookPartTitled(GdiPort& port, int16_t part, int16_t state, const String* title,
                            const RectShape* rect);
    void DrawLookPart(GdiPort& port, int16_t part, int16_t state, const RectShape* rect) {
        DrawLookPartTitled(port, part, state, nullptr, rect);
    }

    // --- Commands by id: nothing, 0, false, null or the empty text without the command.
    //
    // SetCommandEnabled is also what callers elsewhere know as setting a command's value with an
    // enabled flag: there is one operation for it.

    bool SetCommandEnabled(int32_t id, bool enabled, Redraw notify);
    bool IsCommandEnabled(int32_t id);
    void SetCommandName(int32_t id, const String& name);
    void GetCommandText(String& text, int32_t id);
    const String* GetCommandName(int32_t id);
    void SetCommandState(int32_t id, int32_t number, bool notify);
    int32_t GetCommandLong(int32_t id);
    void SetCommandString(int32_t id, const String& text, bool notify);
    void GetCommandString(String& text, int32_t id);

protected:
    // Sent up the tree from this pane.
    bool Send(int32_t code, MessageData data) { return HandleMessage(this, code, data); }
    void SetFocusedFlag(bool focused) { focused_ = focused; }
    void SetActiveFlag(bool active) { active_ = active; }
    void SetShownFlag(bool shown) { shown_ = shown; }
    void StoreSize(int32_t width, int32_t height) {
        width_ = width;
        height_ = height;
    }
    void StorePlace(int32_t h, int32_t v) {
        h_ = h;
        v_ = v;
    }
    void SetWindowOrigin(int32_t h, int32_t v) {
        windowH_ = h;
        windowV_ = v;
    }
    void CompleteComposition();

private:
    void EnsureTitle();
    void TitleChanged();
    void RedrawNow(int32_t x, int32_t y, int32_t width, int32_t height);

    // The composition window's caret; -1 while not set, which it stays without an input method.
    int32_t imeCaretH_ = -1;
    int32_t imeCaretV_ = -1;
    ContainerPane* parent_;
    int32_t h_ = 0;
    int32_t v_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t windowH_ = 0;
    int32_t windowV_ = 0;
    bool shown_ = true;
    bool hidden_ = false;
    bool drawThroughParent_ = false;
    bool active_ = false;
    bool focused_ = false;
    uint8_t optionC_ = 1;
    bool wantsMouseDrag_ = false;
    uint8_t optionB_ = 0;
    int16_t look_ = kInheritLook;
    int32_t id_ = 0;
    int32_t cursorId_ = 0;
    std::unique_ptr<Text255> title_;
    Pane* nextKeyHandler_ = nullptr;
};

}  // namespace kz
