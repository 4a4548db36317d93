/*
 * Runs the field of a drop-down list and the modal loop behind its popup. A click first secures
 * the focus, then goes either to the inline editor or through OpenPopup to TrackPopupList, which
 * builds the popup window, fetches events until tracking_ turns false and takes everything down
 * again. Messages, a highlight change and a press outside end the loop only by clearing that flag,
 * so the current pass still finishes. listPort_ holds the drawing port just while TrackPopupList
 * runs, and the redraw methods choose their path by it.
 */
#include "ui/classlib/controls/lists/list_control.h"

#include <algorithm>

#include "foundation/classlib/keys/key_tables.h"
#include "foundation/classlib/system/system_services.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/windows.h"
#include "ui/classlib/commands/command_table.h"
#include "ui/classlib/commands/key_event.h"
#include "ui/classlib/commands/named_command.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/controls/lists/popup_list_pane.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/looks/control_look.h"
#include "ui/classlib/shapes/shape.h"
#include "ui/classlib/text/plain_text_pane.h"

namespace kz {

namespace {

constexpr int32_t kDefaultListHeight = 70;
constexpr int32_t kTallField = 17;
constexpr int32_t kPopupGap = 2;
constexpr int32_t kRoomMargin = 4;
// What the loop fetches; the rest waits in the queue until the popup has closed.
constexpr EventMask kPopupEvents =
    kMouseDownMask | kMouseUpMask | kKeyDownMask | kAutoKeyMask | kOperatingSystemMask;
// What is left over from the choice when the popup closes.
constexpr EventMask kLeftOverEvents = kMouseDownMask | kKeyDownMask | kKeyUpMask;

// Suspend and resume share one message flag, so a resume is told apart only by the second flag and
// must not close the popup.
bool IsSuspend(const EventRecord& event) {
    return (event.message & kSuspendResumeMessage) != 0 && (event.message & kResumeFlag) == 0;
}

// The main window's client area in global coordinates; the desktop without one.
Rect ClientArea() {
    Rect area = SystemServices::GetMainClientArea();
    // An area without width or height counts as having no main window.
    if (area.Width() <= 0 || area.Height() <= 0) area = toolbox::GetDesktopRegion().Bounds();
    return area;
}

// Draws the whole window at once: a window pane draws only through its children otherwise.
void RenderNow(NativeControlPane& root) {
    GdiPort* port = root.GetPort();
    if (port == nullptr) return;
    port->AttachPane(&root);
    root.Render(*port);
    port->BlitAll(AfterBlit::BackToWindow);
    root.ReleasePort();
}

}  // namespace

// --- The popup window

NativeControl::NativeControl(ListControl* owner)
    : NativeControlPane(static_cast<Pane*>(owner), kNativeControlType, WindowFeatures{}) {
    SetActive(false);
    SetCheckFocusOnClick(false);
}

NativeControl::~NativeControl() = default;

void NativeControl::OnGainFocus() {
    NativeControlPane::OnGainFocus();
    SetHighlightedAll(true);
}

void NativeControl::OnLoseFocus(Pane* newFocus) {
    NativeControlPane::OnLoseFocus(newFocus);
    SetHighlightedAll(false);
}

// --- The field

ListControl::ListControl(ContainerPane* parent, int32_t commandId)
    : ListControlBase(parent, commandId) {}

ListControl::~ListControl() {
    DeleteEditor(nullptr);
}

// The editor hears of the lost focus while editor_ still points to it, and the pointer is cleared
// before the delete runs. A second call, such as the destructor's after Dispose, finds null and
// does nothing.
void ListControl::DeleteEditor(Pane* newFocus) {
    if (editor_ == nullptr) return;
    editor_->OnLoseFocus(newFocus);
    delete std::exchange(editor_, nullptr);
}

// A square with a margin of two pixels at the right end. A control of 60 by 20 gives left 42, top
// 2 and 16 by 16, ending at 58.
RectShape ListControl::ArrowRect() const {
    const int32_t h = GetHeight();
    return RectShape(GetWidth() - h + 2, 2, h - 4, h - 4);
}

// Leaves the arrow's square free on the right. At 60 by 20 the field is 36 by 12 at (4, 4) and
// ends at 40, two pixels before the arrow; at height 17 the inset shrinks to two and the field
// ends at 45, exactly where the arrow starts.
RectShape ListControl::FieldRect() const {
    const int32_t w = GetWidth();
    const int32_t h = GetHeight();
    if (h > kTallField) return RectShape(4, 4, w - h - 4, h - 8);
    return RectShape(2, 2, w - h, h - 4);
}

int32_t ListControl::GetListHeight(int32_t) const {
    return kDefaultListHeight;
}

// Four pixels less than the control leave a gap of kPopupGap on both sides, so PlacePopup gets the
// same left edge whichever side it aligns to.
int32_t ListControl::GetListWidth(int32_t) const {
    return GetWidth() - 4;
}

void ListControl::DrawField(GdiPort&, const RectShape&) {}

void ListControl::Draw(GdiPort& port) {
    const RenderMode mode = GetRenderMode();
    if (mode != RenderMode::Normal && mode != RenderMode::Neutral) return;
    // Only Normal mode shows the disabled look; Neutral draws an enabled and a disabled control
    // alike.
    const int16_t state = mode == RenderMode::Normal && !GetEnabledFlag() ? look_state::kDisabled
                                                                          : look_state::kNormal;
    const RectShape arrow = ArrowRect();
    DrawLookPart(port, look_part::kEditFrame, state, nullptr);
    DrawLookPart(port, look_part::kDropDownArrow, state, &arrow);
    // An editor draws the text itself.
    if (mode == RenderMode::Neutral || editor_ == nullptr) DrawField(port, FieldRect());
}

void ListControl::Click(const PanePoint& point) {
    if (!IsDisplayed() || !GetEnabledFlag() || GetCommand() == nullptr) return;
    committed_ = false;
    if (!IsFocused()) {
        RequestFocus();
        // The focus can be refused, so it is checked again; without it neither the editor nor the
        // popup may open.
        if (!IsFocused()) return;
    }
    // For an editable list OnGainFocus has created the editor by now, so the click that brought
    // the focus can already land in the text.
    if (editor_ != nullptr) {
        const PanePoint inEditor(point.GetH() - editor_->GetH(), point.GetV() - editor_->GetV());
        if (editor_->ContainsLocalPoint(inEditor)) {
            editor_->Click(inEditor);
            return;
        }
    }
    if (HasChoices()) OpenPopup(point);
}

void ListControl::OnGainFocus() {
    Control::OnGainFocus();
    if (IsEditable()) {
        if (editor_ == nullptr) CreateListEditor();
        if (editor_ != nullptr) editor_->OnGainFocus();
    }
    cancelled_ = false;
    committed_ = false;
}

void ListControl::OnLoseFocus(Pane* newFocus) {
    Control::OnLoseFocus(newFocus);
    DeleteEditor(newFocus);
    // With the editor gone, Draw paints the value through DrawField again, which needs a fresh
    // redraw.
    if (IsDisplayed()) InvalidateAll(Redraw::Later);
}

bool ListControl::HandleMessage(Pane* sender, int32_t code, MessageData data) {
    // Moving with the keys updates the command at once and leaves tracking_ alone, so the field
    // follows the list while the popup stays open.
    if (code == message::kChoiceMoved) {
        SyncFromCommand();
        RedrawDuringPopup();
        return true;
    }
    // This only ends the loop. The chosen row is still the list's current one when TrackPopupList
    // calls AfterPopup.
    if (code == message::kChoiceMade) {
        tracking_ = false;
        return true;
    }
    if (code >= CommandTable::kCut && code <= CommandTable::kSelectAll && editor_ != nullptr)
        return editor_->HandleMessage(sender, code, data);
    return Control::HandleMessage(sender, code, data);
}

void ListControl::ResizeTo(int32_t width, int32_t height) {
    Control::ResizeTo(width, height);
    if (editor_ == nullptr) return;
    const RectShape field = FieldRect();
    editor_->MoveTo(field.GetLeft(), field.GetTop());
    editor_->ResizeTo(field.GetWidth(), field.GetHeight());
}

bool ListControl::AcceptsClipboardType(FourCharCode type) const {
    return editor_ != nullptr && editor_->AcceptsClipboardType(type);
}

uint32_t ListControl::GetCommandStatus() const {
    return editor_ != nullptr ? editor_->GetCommandStatus() : 0;
}

// Gaining and losing the highlight both end the loop, as the argument is ignored.
void ListControl::SetHighlighted(bool) {
    tracking_ = false;
}

void ListControl::Dispose() {
    if (popup_) {
        popup_->Dispose();
        popup_.reset();
    }
    DeleteEditor(nullptr);
    Control::Dispose();
}

void ListControl::RedrawDuringPopup() {
    if (listPort_ == nullptr) {
        InvalidateAll(Redraw::Now);
        return;
    }
    // The loop holds the port, so the control renders straight into it and copies only its own
    // rectangle, in window coordinates, to the window.
    listPort_->AttachPane(this);
    Render(*listPort_);
    listPort_->BlitToRect(RectShape(GetWindowH(), GetWindowV(), GetWidth(), GetHeight()),
                          AfterBlit::BackToWindow);
}

void ListControl::DrawArrow(int16_t state) {
    if (listPort_ == nullptr) return;
    const RectShape arrow = ArrowRect();
    DrawLookPart(*listPort_, look_part::kDropDownArrow, state, &arrow);
}

// Works relative to the client area and adds its origin back at the end. With a client height of
// 600, a control 20 high at y 500 and a menu bar of 20, there are 76 pixels below and 476 above,
// so the list is offered 476. A height of 70 still fits below, at 522; a height of 140 does not
// and goes above, at 358.
void ListControl::PlacePopup(NativeControl& popup) {
    int32_t x = 0;
    int32_t y = 0;
    GetScreenOrigin(x, y);
    const Rect area = ClientArea();
    x -= area.left;
    y -= area.top;
    const int32_t clientWidth = area.Width();
    const int32_t clientHeight = area.Height();
    const int32_t above = y - SystemServices::GetMenuBarHeight() - kRoomMargin;
    int32_t room = clientHeight - y - GetHeight() - kRoomMargin;
    if (room < above) room = above;
    const int32_t width = GetListWidth(clientWidth);
    const int32_t height = GetListHeight(room);
    int32_t left = x + kPopupGap;
    // A list that would cross the right edge is aligned to the control's right side instead. For a
    // control 100 wide at x 500 and a list 200 wide in a client width of 640, left becomes 398.
    if (clientWidth < x + width + kPopupGap) left = x + GetWidth() - width - kPopupGap;
    int32_t top = y + GetHeight() + kPopupGap;
    if (clientHeight < y + height + GetHeight() + kPopupGap) top = y - height - kPopupGap;
    popup.MoveTo(area.left + left, area.top + top);
    popup.ResizeTo(width, height);
}

void ListControl::HandlePopupEvent(NativeControl& popup, const EventRecord& event,
                                   bool& arrowHeld) {
    switch (event.what) {
        case EventKind::MouseDown:
        case EventKind::MouseUp: {
            const bool down = event.what == EventKind::MouseDown;
            if (down) arrowHeld = false;
            int32_t left = 0;
            int32_t top = 0;
            popup.GetScreenOrigin(left, top);
            TimedPoint point(event.where.h - left, event.where.v - top,
                             static_cast<int32_t>(event.when));
            if (popup.ContainsLocalPoint(point)) {
                popup.MouseEvent(point, MouseButton::Main,
                                 down ? MouseTransition::Down : MouseTransition::Up);
            } else if (down) {
                // Only a press outside cancels. A release there is ignored, so letting go of the
                // opening click over the arrow leaves the list open.
                tracking_ = false;
                cancelled_ = true;
            }
            return;
        }
        case EventKind::KeyDown:
        case EventKind::AutoKey: {
            EventRecord copy = event;
            KeyEvent key(copy);
            static_cast<void>(HandleKey(key));
            return;
        }
        case EventKind::OperatingSystem:
            if (IsSuspend(event)) {
                // Leaving the program is handled as an Escape key, so it takes the same path as
                // cancelling by hand.
                static_cast<void>(
                    HandleKey(KeyEvent(0, extended_char::kEscape, KeyModifiers::None)));
            }
            return;
        default: return;
    }
}

void ListControl::FollowPointer(NativeControl& popup, Pane*& hovered, Point& last) {
    const Point mouse = toolbox::GetGlobalMouse();
    // A resting pointer reports nothing, so it does not take the highlight back from a row chosen
    // with the keys.
    if (mouse == last) return;
    last = mouse;
    int32_t left = 0;
    int32_t top = 0;
    popup.GetScreenOrigin(left, top);
    const PanePoint inPopup(mouse.h - left, mouse.v - top);
    Pane* under = popup.ContainsLocalPoint(inPopup) ? popup.FindPaneAt(inPopup) : nullptr;
    // Outside the popup `under` is null, so leaving the window also sends the last pane its exit.
    const bool entered = under != hovered;
    if (entered && hovered != nullptr) hovered->MouseExited(inPopup);
    hovered = under;
    if (hovered == nullptr) return;
    const PanePoint local(inPopup.GetH() - hovered->GetWindowH(),
                          inPopup.GetV() - hovered->GetWindowV());
    hovered->TrackMouseOver(local, entered);
}

void ListControl::TrackPopupList(const PanePoint& point) {
    listPort_ = GetPort();
    if (listPort_ == nullptr) return;
    bool arrowHeld = ArrowRect().ContainsPoint(point);
    if (arrowHeld) DrawArrow(look_state::kPressed);

    popup_ = std::make_unique<NativeControl>(this);
    popup_->SetLook(listPort_->GetLook());
    // Placed before the content is built, so that BuildPopupContent finds the popup at its final
    // position and size.
    PlacePopup(*popup_);
    BuildPopupContent(*popup_);
    popup_->SetShown(true);
    // The popup is in front, but the control's window stays the active one.
    toolbox::HighlightWindow(GetNativeWindow(), true);
    RenderNow(*popup_);
    // Set only after the window has been shown and highlighted, since a highlight change on the
    // way would clear it through SetHighlighted.
    tracking_ = true;
    cancelled_ = false;
    committed_ = false;

    Pane* hovered = nullptr;
    // Starting from the present position keeps the list's current row highlighted until the mouse
    // really moves.
    Point last = toolbox::GetGlobalMouse();
    while (tracking_) {
        toolbox::SystemTask();
        // The editor's caret blinks on.
        if (editor_ != nullptr) editor_->UpdateContentsAll(0);
        // The arrow stays pressed while the opening click is held over it. Once the button is up
        // or the pointer has left, it springs back and is not followed again.
        if (arrowHeld) {
            int32_t h = 0;
            int32_t v = 0;
            GetLocalMouse(h, v);
            if (!SystemServices::IsMouseButtonDown() ||
                !ArrowRect().ContainsPoint(PanePoint(h, v))) {
                DrawArrow(look_state::kNormal);
                arrowHeld = false;
            }
        }
        EventRecord event;
        // Waiting one tick at most keeps the caret, the arrow and the hovered row up to date when
        // no event comes.
        const bool fetched = toolbox::WaitNextEvent(kPopupEvents, event, 1);
        // The pane under the pointer first, where the event leaves it.
        FollowPointer(*popup_, hovered, last);
        if (fetched) HandlePopupEvent(*popup_, event, arrowHeld);
    }
    if (arrowHeld) DrawArrow(look_state::kNormal);
    // Runs while the popup and listPort_ still exist, so the concrete kind can read the popup's
    // list and redraw through the held port.
    AfterPopup();
    // Cleared before the port is released, so that no later redraw draws through it.
    listPort_ = nullptr;
    ReleasePort();
    popup_->Dispose();
    popup_.reset();
    toolbox::FlushEvents(kLeftOverEvents);
}

}  // namespace kz
