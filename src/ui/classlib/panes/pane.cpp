/*
 * Base behaviour of a pane in a tree: a pane stores its place relative to its parent and also its
 * corner in window coordinates, which invalidation, clipping and hit tests against the window use
 * directly. What a plain pane cannot answer itself, such as the window, the drawing port or a
 * command, climbs the parent links until an override answers, and a tree without one gives null or
 * false. Drawing runs either later, by invalidating the window, or at once through RedrawNow,
 * which borrows the port, renders, copies to the window and gives the port back. Focus and
 * command-chain changes go out as messages through Send.
 */
#include "ui/classlib/panes/pane.h"

#include "foundation/classlib/class_library.h"
#include "foundation/classlib/resource_files/resource_file.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/windows.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/windows.h"
#include "ui/classlib/commands/command_target.h"
#include "ui/classlib/commands/key_event.h"
#include "ui/classlib/commands/named_command.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/drawing/device_drawing.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/events/cursor_manager.h"
#include "ui/classlib/events/interface_services.h"
#include "ui/classlib/looks/control_look.h"
#include "ui/classlib/panes/container_pane.h"
#include "ui/classlib/panes/native_control_pane.h"
#include "ui/classlib/shapes/shape.h"

namespace kz {

namespace {

// The texts of the undo and redo items.
constexpr int16_t kEditTextsList = 9002;

// Colour roles of the plain pane.
constexpr int16_t kPaneFrameRole = color_role::kBlack;
constexpr int16_t kPaneFillRole = color_role::kWhite;

}  // namespace

// A null frame makes the pane fill its parent: it keeps the parent's window corner and takes its
// size. With a frame, the offsets add up: a parent at window position 20 and a frame left of 5
// give 25. AddChild runs before place and size are set, so it must not rely on them.
Pane::Pane(ContainerPane* parent, const RectShape* frame) : parent_(parent) {
    if (parent_ != nullptr) {
        parent_->AddChild(this);
        windowH_ = parent_->GetWindowH();
        windowV_ = parent_->GetWindowV();
    }
    if (frame != nullptr) {
        h_ = frame->GetLeft();
        v_ = frame->GetTop();
        width_ = frame->GetWidth();
        height_ = frame->GetHeight();
        windowH_ += h_;
        windowV_ += v_;
    } else if (parent_ != nullptr) {
        width_ = parent_->GetWidth();
        height_ = parent_->GetHeight();
    }
    // Virtual calls made here reach Pane's own versions, not a subclass's, so GetHwnd climbs to
    // the parent. A pane built without a parent gets null and invalidates nothing.
    if (GetHwnd() != nullptr) InvalidateAll(Redraw::Later);
}

// The leaving message goes out while the parent link still stands, so that it can climb the tree;
// only then does the parent drop the child. Subclass overrides are already gone at this point.
Pane::~Pane() {
    Send(message::kPaneLeaving, 0);
    CompleteComposition();
    if (parent_ != nullptr) parent_->RemoveChild(this);
}

// --- Place and size

void Pane::MoveTo(int32_t h, int32_t v) {
    // A pane without a parent is the origin of window coordinates, so its window corner stays 0, 0
    // wherever it is placed.
    if (parent_ == nullptr) {
        StorePlace(h, v);
        SetWindowOrigin(0, 0);
    } else {
        const bool changed = h != h_ || v != v_;
        // The old place must be invalidated before the coordinates change and the new one after,
        // or the pane's image would stay behind at the old spot.
        if (changed) InvalidateAll(Redraw::Later);
        StorePlace(h, v);
        // The window corner is worked out even when h and v are unchanged, because the parent may
        // have moved or scrolled. With the parent at 20, h of 30 and a scroll of 5, the corner is
        // at 45.
        int32_t originH = parent_->GetWindowH() + h;
        int32_t originV = parent_->GetWindowV() + v;
        if (parent_->IsScrollable()) {
            int32_t scrollH = 0;
            int32_t scrollV = 0;
            parent_->GetScrollPosition(scrollH, scrollV);
            originH -= scrollH;
            originV -= scrollV;
        }
        SetWindowOrigin(originH, originV);
        if (changed) InvalidateAll(Redraw::Later);
    }
}

void Pane::ResizeTo(int32_t width, int32_t height) {
    if (width == width_ && height == height_) return;
    // Invalidated at both sizes: when the width shrinks from 100 to 60, only this first call
    // covers the 40 pixels given up, and when it grows, only the second covers the new ones.
    if (IsDisplayed()) InvalidateAll(Redraw::Later);
    StoreSize(width, height);
    if (IsDisplayed()) InvalidateAll(Redraw::Later);
}

// Takes a point in the pane's own coordinates, while ContainsPoint takes one in the parent's. Both
// leave out the right and bottom edges: a width of 10 holds 0 to 9.
bool Pane::ContainsLocalPoint(const PanePoint& point) const {
    return point.GetH() >= 0 && point.GetH() < width_ && point.GetV() >= 0 &&
           point.GetV() < height_;
}

bool Pane::ContainsPoint(const PanePoint& point) const {
    return point.GetH() >= h_ && point.GetH() < h_ + width_ && point.GetV() >= v_ &&
           point.GetV() < v_ + height_;
}

void Pane::GetScrollPosition(int32_t& h, int32_t& v) const {
    h = 0;
    v = 0;
}

// Edges count here, unlike in ContainsPoint: a pane from 0 to 10 and another starting at 10
// overlap. Both places are relative to a parent, so the answer means something only for siblings.
bool Pane::Overlaps(const Pane& other) const {
    return other.h_ <= h_ + width_ && h_ <= other.h_ + other.width_ && other.v_ <= v_ + height_ &&
           v_ <= other.v_ + other.height_;
}

// --- Drawing

void Pane::Draw(GdiPort& port) {
    port.SetPenWidth(1);
    port.SetPenRole(kPaneFrameRole);
    port.SetFillRole(kPaneFillRole);
    port.DrawFilledArea(0, 0, width_, height_);
}

void Pane::InvalidateAll(Redraw when) {
    InvalidateArea(0, 0, width_, height_, when);
}

void Pane::InvalidateArea(int32_t x, int32_t y, int32_t width, int32_t height, Redraw when) {
    WindowRecord* window = GetNativeWindow();
    // A pane that is not in a window has nothing to invalidate, so callers need not check first.
    if (window == nullptr || GetHwnd() == nullptr) return;
    if (when == Redraw::Now) {
        RedrawNow(x, y, width, height);
        return;
    }
    // The toolbox call acts on the current port, so the window's port is made current for it. The
    // area moves from pane to window coordinates: x of 5 in a pane at 40 becomes 45.
    const ScopedPort inWindow(window);
    toolbox::InvalidateRect(ToRect(windowH_ + x, windowV_ + y, width, height));
}

// Draws the area at once: the pane (or its parent, for panes drawn through it) renders into the
// window's port, which copies what it drew to the window, and the area needs no update any more.
void Pane::RedrawNow(int32_t x, int32_t y, int32_t width, int32_t height) {
    RegionShape visible;
    ClipToVisible(visible);
    // Nothing can be seen, so nothing is drawn, and any pending update of the area is left
    // pending.
    if (visible.IsEmpty()) return;
    Pane* drawn = drawThroughParent_ && parent_ != nullptr ? static_cast<Pane*>(parent_) : this;
    GdiPort* port = drawn->GetPort();
    WindowRecord* window = GetNativeWindow();
    const Rect area = ToRect(windowH_ + x, windowV_ + y, width, height);
    // The port is already lent out, for instance when a redraw is asked for in the middle of
    // drawing. The area is then left to the next update instead.
    if (port == nullptr) {
        const ScopedPort inWindow(window);
        toolbox::InvalidateRect(area);
        return;
    }
    port->SaveClip(ClipSuppression::None);
    port->SetClipRegion(visible, ClipMode::Intersect);
    // The parent does the rendering, but only this pane's part of it may be touched.
    if (drawn != this) port->ClipToPane(*this, nullptr, ClipMode::Intersect);
    // A scrolled pane lends its port at its content's corner, and Render moves there itself: the
    // origin goes back to the pane's corner first.
    int32_t scrollH = 0;
    int32_t scrollV = 0;
    if (drawn->IsScrollable()) drawn->GetScrollPosition(scrollH, scrollV);
    port->PushOrigin(scrollH, scrollV);
    port->AttachPane(drawn);
    // Renders the whole visible pane, however small the area asked for; the area decides only what
    // is marked as up to date at the end.
    drawn->Render(*port);
    if (drawn != this) {
        const RectShape frame(windowH_, windowV_, width_, height_);
        port->BlitToRect(frame, AfterBlit::BackToWindow);
    } else {
        port->BlitAll(AfterBlit::BackToWindow);
    }
    // Origin and clip are undone in the reverse order of their setting and before the port goes
    // back, since the next borrower gets the same port.
    port->PopOrigin();
    port->RestoreClip();
    drawn->ReleasePort();
    const ScopedPort inWindow(window);
    toolbox::ValidateRect(area);
}

// Climbs to the root, which then invalidates the child itself, so that a container on the way can
// override this and step in.
void Pane::InvalidateChild(Pane* child) {
    if (parent_ != nullptr) {
        parent_->InvalidateChild(child);
    } else if (child != nullptr) {
        child->InvalidateAll(Redraw::Later);
    }
}

// Clip is narrowed to the pane around Draw and put back afterwards, so Draw cannot paint over
// neighbours and the next pane starts with the caller's clip.
void Pane::Render(GdiPort& port) {
    if (!IsDisplayed() || !port.IsPaneVisible(*this)) return;
    port.SaveClip(ClipSuppression::None);
    port.ClipToPane(*this, nullptr, ClipMode::Intersect);
    port.SetLook(look_);
    Draw(port);
    port.RestoreClip();
}

// Builds the region from the root down, in window coordinates: each level cuts it to its own frame
// and takes out the siblings above it. In a root 300 wide, a pane at 250 with a width of 100 keeps
// 250 to 300. An empty region ends the work early.
void Pane::ClipToVisible(RegionShape& region) {
    if (parent_ == nullptr) {
        region.SetToRect(windowH_, windowV_, width_, height_);
        return;
    }
    parent_->ClipToVisible(region);
    if (region.IsEmpty()) return;
    region.IntersectRect(windowH_, windowV_, width_, height_);
    parent_->ExcludeChildrenAbove(this, region);
}

// Each level adds its own place on the way back from the root, so the origins add up: a parent at
// 10 and a pane at 5 draw from 15. The look is set on the way back too, so the innermost pane's
// wins. A non-null port must be given back with ReleasePort.
GdiPort* Pane::GetPort() {
    if (parent_ == nullptr) return nullptr;
    GdiPort* port = parent_->GetPort();
    if (port == nullptr) return nullptr;
    port->SetLook(look_);
    port->PushOrigin(h_, v_);
    return port;
}

void Pane::ReleasePort() {
    if (parent_ != nullptr) parent_->ReleasePort();
}

void Pane::DrawLookPartTitled(GdiPort& port, int16_t part, int16_t state, const String* title,
                              const RectShape* rect) {
    if (rect != nullptr) {
        port.DrawLookBackground(part, state, rect->GetLeft(), rect->GetTop(), rect->GetWidth(),
                                rect->GetHeight(), title);
    } else {
        port.DrawLookBackground(part, state, 0, 0, width_, height_, title);
    }
}

ControlLook* Pane::GetLook() const {
    return GetLookObject(GetEffectiveLookIndex());
}

// A look below -1 means the parent's look; -1 itself is an answer and stops the climb. A pane with
// -2 under a parent with 3 gets 3. At the root the value is returned as it is, even below -1.
int16_t Pane::GetEffectiveLookIndex() const {
    const Pane* pane = this;
    while (pane->look_ < -1 && pane->parent_ != nullptr) pane = pane->parent_;
    return pane->look_;
}

// --- Titles

void Pane::EnsureTitle() {
    if (!title_) title_ = std::make_unique<Text255>();
}

void Pane::TitleChanged() {
    if (IsDisplayed()) InvalidateAll(Redraw::Later);
}

// A null text stores an empty title rather than removing the title object.
void Pane::SetTitleC(const char* text) {
    EnsureTitle();
    title_->SetCText(text != nullptr ? text : "", TextEncoding::Windows);
    TitleChanged();
}

void Pane::SetTitle(const String& title) {
    EnsureTitle();
    title_->Assign(title);
    TitleChanged();
}

void Pane::SetTitlePascal(const uint8_t* text) {
    EnsureTitle();
    if (text == nullptr) {
        title_->ClearText();
    } else {
        title_->SetPascalEnc(PStringView::At(text), TextEncoding::Windows);
    }
    TitleChanged();
}

void Pane::SetShown(bool shown) {
    if (shown == shown_) return;
    SetHidden(!shown);
    shown_ = shown;
    InvalidateAll(Redraw::Later);
}

// --- Mouse, keys, focus

void Pane::Click(const PanePoint&) {}
void Pane::MouseUp(const PanePoint&) {}
void Pane::MouseDragged(const PanePoint&) {}
void Pane::MouseExited(const PanePoint&) {}
void Pane::OnFocusChanged(Pane*, Pane*) {}
void Pane::UpdateContents(int32_t) {}
void Pane::SetHighlighted(bool) {}

bool Pane::HandleKey(const KeyEvent&) {
    return false;
}

// Any transition other than Up counts as a press, and any button other than Context as the plain
// one.
void Pane::MouseEvent(PanePoint& point, MouseButton button, MouseTransition transition) {
    const bool up = transition == MouseTransition::Up;
    const bool context = button == MouseButton::Context;
    if (up && context) {
        ContextMouseUp(point);
    } else if (up) {
        MouseUp(point);
    } else if (context) {
        ContextClick(point);
    } else {
        Click(point);
    }
}

// Does not test the point: the caller must already have found that it lies in the pane.
Pane* Pane::FindPaneAt(const PanePoint&) {
    return IsDisplayed() ? this : nullptr;
}

void Pane::TrackMouseOver(const PanePoint& point, bool entered) {
    if (entered) {
        MouseEntered(point);
    } else {
        MouseMoved(point);
    }
}

void Pane::MouseEntered(const PanePoint& point) {
    if (TheCursorManager != nullptr) TheCursorManager->SetCursor(GetCursorAt(point));
}

int32_t Pane::GetCursorAt(const PanePoint&) const {
    return cursorId_;
}

// The step limit ends the walk if the handlers are linked in a ring in which no pane takes the
// key.
bool Pane::PassKeyDown(Pane* pane, const KeyEvent& key) {
    for (int steps = 0; pane != nullptr && steps < 10000; ++steps) {
        if (pane->HandleKey(key)) return true;
        pane = pane->nextKeyHandler_;
    }
    return false;
}

// The flag is cleared before the message goes out, so whoever handles it sees this pane as
// unfocused. The message carries the pane that takes over.
void Pane::OnLoseFocus(Pane* newFocus) {
    CompleteComposition();
    focused_ = false;
    Send(message::kLostFocus, AsMessageData(newFocus));
}

void Pane::OnGainFocus() {
    focused_ = true;
    Send(message::kGainedFocus, 0);
}

void Pane::WatchFocus(bool watch) {
    Send(message::kWatchFocus, watch ? 1 : 0);
}

// The request may be refused, so the flag follows what GetFocusPane then reports rather than the
// request.
bool Pane::RequestFocus() {
    Send(message::kRequestFocus, 0);
    focused_ = GetFocusPane() == this;
    return focused_;
}

void Pane::SetActive(bool active) {
    if (active == active_) return;
    Send(message::kSetChainMember, active ? 1 : 0);
    active_ = active;
}

// The message carries the address of a variable that the handler overwrites with its answer. It
// starts as this pane, so the cast checks the type of whatever is there afterwards, and a wrong
// type gives null.
CommandTarget* Pane::GetCommandTarget() {
    BaseObject* variable = this;
    if (!Send(message::kGetCommandTarget, AsMessageData(&variable))) return nullptr;
    return dynamic_cast<CommandTarget*>(variable);
}

void Pane::MakeDefaultFocus() {
    Send(message::kMakeDefaultFocus, 0);
}

Pane* Pane::GetDefaultFocus() {
    Pane* pane = nullptr;
    Send(message::kGetDefaultFocus, AsMessageData(&pane));
    return pane;
}

// The handler writes through the address it is sent; if nobody answers, the result stays null.
Pane* Pane::GetFocusPane() {
    Pane* pane = nullptr;
    Send(message::kGetFocus, AsMessageData(&pane));
    return pane;
}

// Climbs until an ancestor's override takes the message; false means that nobody did.
bool Pane::HandleMessage(Pane* sender, int32_t code, MessageData data) {
    return parent_ != nullptr && parent_->HandleMessage(sender, code, data);
}

void Pane::Dispose() {
    CompleteComposition();
}

// --- Window-level requests climb to the root

Pane* Pane::GetRootWindow() {
    return parent_ != nullptr ? parent_->GetRootWindow() : nullptr;
}

KeyCommand* Pane::FindCommandByKey(int32_t commandId) {
    return parent_ != nullptr ? parent_->FindCommandByKey(commandId) : nullptr;
}

NamedCommand* Pane::GetCommandAt(int32_t commandId) {
    return parent_ != nullptr ? parent_->GetCommandAt(commandId) : nullptr;
}

WindowRecord* Pane::GetNativeWindow() {
    return parent_ != nullptr ? parent_->GetNativeWindow() : nullptr;
}

win32::Window* Pane::GetHwnd() {
    return parent_ != nullptr ? parent_->GetHwnd() : nullptr;
}

void Pane::SetParent(ContainerPane* parent) {
    if (parent == parent_) return;
    Send(message::kPaneLeaving, 0);
    if (parent_ != nullptr) {
        parent_->RemoveChild(this);
        // The parent link still names the old parent here, so this reaches the old window and
        // repaints the place left empty.
        InvalidateAll(Redraw::Later);
    }
    parent_ = parent;
    if (parent_ != nullptr) {
        parent_->AddChild(this);
        InvalidateAll(Redraw::Later);
    }
}

// With strict set, only the direct parent counts; otherwise any depth does. A pane is not its own
// ancestor.
bool Pane::IsAncestorOf(const Pane* pane, bool strict) const {
    if (pane == nullptr) return false;
    if (strict) return pane->parent_ == this;
    for (const Pane* above = pane->parent_; above != nullptr; above = above->parent_) {
        if (above == this) return true;
    }
    return false;
}

void Pane::GetAbsoluteOrigin(int32_t& h, int32_t& v) const {
    h = windowH_;
    v = windowV_;
}

void Pane::GetPosition(int32_t& h, int32_t& v) const {
    h = h_;
    v = v_;
}

// Point takes the vertical coordinate first. The port's corner is subtracted so that a port whose
// coordinates do not start at 0 does not shift the result.
void Pane::GetScreenOrigin(int32_t& h, int32_t& v) const {
    auto* self = const_cast<Pane*>(this);
    const Point screen = win32::ClientToScreen(self->GetHwnd(), Point(windowV_, windowH_));
    h = screen.h;
    v = screen.v;
    if (const WindowRecord* window = self->GetNativeWindow()) {
        h -= window->portRect.left;
        v -= window->portRect.top;
    }
}

// Makes the position relative to the client area of the outermost native window, then adds the
// caption height: a screen v of 150, a client top of 100 and a caption of 20 give 70.
void Pane::GetScreenPosition(int32_t& h, int32_t& v) const {
    GetScreenOrigin(h, v);
    win32::Window* top = const_cast<Pane*>(this)->GetHwnd();
    while (win32::Window* above = win32::GetParent(top)) top = above;
    const Point client = win32::ClientToScreen(top, Point(0, 0));
    h -= client.h;
    v = v - client.v + win32::GetSystemMetrics(win32::SystemMetric::CaptionHeight);
}

// The result is negative when the mouse is left of the pane or above it.
void Pane::GetLocalMouse(int32_t& h, int32_t& v) const {
    const Point mouse = win32::GetCursorPos();
    int32_t originH = 0;
    int32_t originV = 0;
    GetScreenOrigin(originH, originV);
    h = mouse.h - originH;
    v = mouse.v - originV;
}

// True when the pane's bottom right corner lies within 2 pixels of the root's, both ways. In a
// root 300 wide, a right edge at 299 passes and one at 295 does not.
bool Pane::TouchesSizeBox() {
    Pane* root = GetRootWindow();
    const auto* window = dynamic_cast<const NativeControlPane*>(root);
    if (window == nullptr || !window->IsSizable()) return false;
    const int32_t dh = root->GetWidth() - (windowH_ + width_);
    const int32_t dv = root->GetHeight() - (windowV_ + height_);
    return dh >= -2 && dh <= 2 && dv >= -2 && dv <= 2;
}

void Pane::GetUndoText(String& text) const {
    text.ClearText();
    if (ApplicationResources != nullptr)
        ApplicationResources->GetStringListItem(text, kEditTextsList, 1);
}

void Pane::GetRedoText(String& text) const {
    text.ClearText();
    if (ApplicationResources != nullptr)
        ApplicationResources->GetStringListItem(text, kEditTextsList, 2);
}

// --- Copies

Pane* Pane::Clone(ContainerPane* parent, GdiPort* port) {
    auto* copy = new Pane(parent, nullptr);
    if (copy != nullptr) copy->CopyFrom(parent, *this, port);
    return copy;
}

// Sets the parent link without calling AddChild, so the copy must already be registered with that
// parent, as it is when Clone constructs it. Focus is not copied.
void Pane::CopyFrom(ContainerPane* parent, const Pane& source, GdiPort*) {
    h_ = source.h_;
    v_ = source.v_;
    width_ = source.width_;
    height_ = source.height_;
    windowH_ = source.windowH_;
    windowV_ = source.windowV_;
    cursorId_ = source.cursorId_;
    wantsMouseDrag_ = source.wantsMouseDrag_;
    optionB_ = source.optionB_;
    optionC_ = source.optionC_;
    // Goes through the setter, not the field, so that an active copy is announced to the command
    // chain.
    SetActive(source.active_);
    id_ = source.id_;
    look_ = source.look_;
    shown_ = source.shown_;
    hidden_ = source.hidden_;
    parent_ = parent;
    if (source.title_) SetTitle(*source.title_);
}

// --- Scrolling the pixels of a window

void Pane::ScrollContent(int32_t dh, int32_t dv, RegionShape& update) {
    // A shift of the full width or height or more leaves no pixels to keep, so the whole pane
    // needs drawing.
    if (std::abs(dh) >= width_ || std::abs(dv) >= height_) {
        update.SetToRect(0, 0, width_, height_);
        return;
    }
    WindowRecord* window = GetNativeWindow();
    if (window == nullptr) {
        update.SetToRect(0, 0, width_, height_);
        return;
    }
    RegionShape visible;
    ClipToVisible(visible);
    const ScopedPort inWindow(window);
    DeviceContext* context = toolbox::GetCurrentDeviceContext();
    // Only visible pixels are moved, so panes lying above are not smeared. What the shift uncovers
    // comes back as the update region.
    update.Assign(ScrollDeviceContext(*context, visible.GetRegion(),
                                      ToRect(windowH_, windowV_, width_, height_), dh, dv));
    toolbox::ReleaseCurrentDeviceContext();
    // From window to pane coordinates: an update starting at 45 in a pane at 40 becomes 5, which
    // matches the whole-pane answers above.
    update.MoveTo(update.GetLeft() - windowH_, update.GetTop() - windowV_);
}

// --- Input method

// The host's keyboard composes characters itself and no input method serves a window, so there is
// never an input context: there is no composition window to place or composition to complete.
void Pane::SetImeFont(const String&, int16_t, bool, bool, int32_t, int32_t) {}

void Pane::CompleteComposition() {}

// --- Commands by id

bool Pane::SetCommandEnabled(int32_t id, bool enabled, Redraw notify) {
    NamedCommand* command = GetCommandAt(id);
    if (command == nullptr || command->IsEnabled() == enabled) return false;
    command->SetEnabled(enabled, notify);
    return true;
}

bool Pane::IsCommandEnabled(int32_t id) {
    NamedCommand* command = GetCommandAt(id);
    return command != nullptr && command->IsEnabled();
}

void Pane::SetCommandName(int32_t id, const String& name) {
    if (NamedCommand* command = GetCommandAt(id)) command->SetName(name);
}

void Pane::GetCommandText(String& text, int32_t id) {
    text.ClearText();
    if (NamedCommand* command = GetCommandAt(id)) command->GetName(text);
}

// Lends the command's own text instead of a copy; null when no command has the id.
const String* Pane::GetCommandName(int32_t id) {
    NamedCommand* command = GetCommandAt(id);
    return command != nullptr ? &command->GetNameText() : nullptr;
}

void Pane::SetCommandState(int32_t id, int32_t number, bool notify) {
    if (NamedCommand* command = GetCommandAt(id))
        command->SetLong(nullptr, number, notify ? Redraw::Now : Redraw::Later);
}

// An unknown id gives 0, which cannot be told from a command whose value is 0.
int32_t Pane::GetCommandLong(int32_t id) {
    NamedCommand* command = GetCommandAt(id);
    return command != nullptr ? command->GetLong() : 0;
}

void Pane::SetCommandString(int32_t id, const String& text, bool notify) {
    if (NamedCommand* command = GetCommandAt(id))
        command->SetText(nullptr, text, notify ? Redraw::Now : Redraw::Later);
}

// Cleared first, so an unknown id or a command without a value leaves the text empty rather than
// stale.
void Pane::GetCommandString(String& text, int32_t id) {
    text.ClearText();
    NamedCommand* command = GetCommandAt(id);
    if (command != nullptr && command->GetValue() != nullptr)
        text.AssignFromValue(*command->GetValue());
}

}  // namespace kz
