#include "ui/classlib/panes/native_control_pane.h"

#include <algorithm>

#include "api/engine_bridge.h"
#include "foundation/classlib/keys/key_tables.h"
#include "foundation/classlib/system/system_services.h"
#include "foundation/classlib/tasks/task.h"
#include "platform/ref32.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/windows.h"
#include "platform/win32/windows.h"
#include "ui/classlib/commands/command_table.h"
#include "ui/classlib/commands/command_target.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/drawing/offscreen_port.h"
#include "ui/classlib/looks/control_look.h"
#include "ui/classlib/shapes/shape.h"

namespace kz {

namespace {

// A native control's title is cut to a string's longest.
constexpr size_t kLongestNativeTitle = 255;

// Window kinds the engine is asked for.
constexpr int16_t kToolBarWindowKind = 2;
constexpr int16_t kNativePaneWindowKind = 8;
constexpr int16_t kDefaultWindowKind = 0;

// The margin that zooming leaves, and what a title bar adds to it.
constexpr int32_t kZoomMargin = 10;
constexpr int32_t kTitleBarAllowance = 20;
// How much of a window stays on the desktop.
constexpr int32_t kKeptOnDesktop = 10;
constexpr int32_t kLargestSize = 32767;
constexpr int32_t kSizeBox = 16;

// The window panes alive, which confirm a window's reference value before it is followed.
std::vector<NativeControlPane*>& LivePanes() {
    static std::vector<NativeControlPane*> panes;
    return panes;
}

struct WindowType {
    bool closeBox;
    bool sizable;
    bool zoomBox;
    bool titled;
    int16_t definition;
};

WindowType TypeOf(int16_t type, WindowFeatures features) {
    const auto [sizable, zoomBox, closeBox] = features;
    switch (type) {
        case kPlainWindowType: return {false, false, false, false, kDialogBoxWindow};
        case kTitledDialogWindowType: return {closeBox, false, false, true, kMovableDialogWindow};
        case kPlainBoxWindowType: return {false, false, false, false, kPlainBoxWindow};
        case kShadowBoxWindowType: return {false, false, false, false, kShadowBoxWindow};
        case kDocumentWindowType: {
            const int16_t zooming = sizable ? kZoomDocumentWindow : kZoomFixedDocumentWindow;
            const int16_t fixed = sizable ? kDocumentWindow : kFixedDocumentWindow;
            return {closeBox, sizable, zoomBox, true, zoomBox ? zooming : fixed};
        }
        case kToolBarWindowType: return {closeBox, sizable, zoomBox, true, kPaletteWindow};
        case kNativeControlType:
        case kOtherNativeControlType: return {false, false, false, false, kPlainBoxWindow};
        default:
            return {closeBox, sizable, zoomBox, true, sizable ? kDialogBoxWindow : kDocumentWindow};
    }
}

}  // namespace

NativeControlPane::NativeControlPane(Pane* ownerPane, WindowRecord* window)
    : ContainerPane(nullptr), ownerPane_(ownerPane), adopted_(true), window_(window) {
    InitCommon();
    hwnd_ = window_ != nullptr ? toolbox::GetNativeWindow(window_) : nullptr;
    SyncBounds();
    ReadAdoptedKind();
}

NativeControlPane::NativeControlPane(Task* ownerTask, int16_t type, WindowFeatures features)
    : ContainerPane(nullptr) {
    InitCommon();
    MakeWindow(type, features);
    SetOwnerTask(ownerTask);
}

NativeControlPane::NativeControlPane(Pane* ownerPane, int16_t type, WindowFeatures features)
    : ContainerPane(nullptr), ownerPane_(ownerPane) {
    InitCommon();
    MakeWindow(type, features);
}

NativeControlPane::~NativeControlPane() {
    std::erase(LivePanes(), this);
    Dispose();
    ReleaseTarget();
    if (!adopted_) {
        port_.reset();
        if (window_ != nullptr) toolbox::DisposeWindow(window_);
        window_ = nullptr;
        hwnd_ = nullptr;
        SetOwnerTask(nullptr);
    }
}

NativeControlPane* NativeControlPane::FromWindow(WindowRecord* window) {
    if (window == nullptr) return nullptr;
    for (NativeControlPane* pane : LivePanes()) {
        if (pane->window_ == window) return pane;
    }
    return nullptr;
}

std::vector<NativeControlPane*> NativeControlPane::AllWindowPanes() {
    return LivePanes();
}

bool NativeControlPane::IsLive(const NativeControlPane* pane) {
    return std::ranges::find(LivePanes(), pane) != LivePanes().end();
}

void NativeControlPane::InitCommon() {
    LivePanes().push_back(this);
    insetLeft_ = insetRight_ = insetTop_ = insetBottom_ = 0;
    SetFocusedFlag(false);
    target_ = new CommandTarget(this);
    checkFocusOnClick_ = true;
    SetShownFlag(false);
    hoverPane_ = nullptr;
    lastMouseX_ = lastMouseY_ = 0;
}

// The last sharer of a chain destroys it; the others only count down.
void NativeControlPane::ReleaseTarget() {
    if (target_ == nullptr) return;
    int32_t sharers = 0;
    target_->HandleMessage(this, message::kGetSharerCount, AsMessageData(&sharers));
    if (sharers == 1) {
        delete target_;
    } else {
        target_->HandleMessage(this, message::kCountSharer, 0);
    }
    target_ = nullptr;
}

void NativeControlPane::ReadAdoptedKind() {
    if (window_ == nullptr) return;
    switch (window_->definition) {
        case kDocumentWindow:
        case kFixedDocumentWindow:
        case kZoomDocumentWindow:
        case kZoomFixedDocumentWindow: windowKind_ = kDocumentWindowType, titled_ = true; break;
        case kDialogBoxWindow: windowKind_ = kPlainWindowType, titled_ = false; break;
        case kPlainBoxWindow: windowKind_ = kPlainBoxWindowType, titled_ = false; break;
        case kShadowBoxWindow: windowKind_ = kShadowBoxWindowType, titled_ = false; break;
        case kMovableDialogWindow: windowKind_ = kTitledDialogWindowType, titled_ = true; break;
        default: windowKind_ = kUnknownWindowType, titled_ = true; break;
    }
    closeBox_ = window_->hasCloseBox;
    zoomBox_ = window_->hasZoomBox;
    const auto style =
        static_cast<uint32_t>(win32::GetWindowLong(hwnd_, win32::WindowValue::Style));
    sizable_ = (style & win32::kSizingFrameStyle) != 0;
}

void NativeControlPane::MakeWindow(int16_t type, WindowFeatures features) {
    windowKind_ = type;
    adopted_ = false;
    const WindowType shape = TypeOf(type, features);
    closeBox_ = shape.closeBox;
    sizable_ = shape.sizable;
    zoomBox_ = shape.zoomBox;
    titled_ = shape.titled;
    if (TheBridge != nullptr && type == kToolBarWindowType)
        TheBridge->SetNextWindowType(kToolBarWindowKind);
    if (TheBridge != nullptr && (type == kNativeControlType || type == kOtherNativeControlType))
        TheBridge->SetNextWindowType(kNativePaneWindowKind);
    const Rect offScreen(-500, -500, -400, -400);
    window_ = toolbox::NewColorWindow(
        nullptr, offScreen, PStringView(), WindowShown::Yes, shape.definition, kInFrontOfAll,
        closeBox_ ? CloseBox::With : CloseBox::Without, Ref32<NativeControlPane>(this).Value());
    hwnd_ = window_ != nullptr ? toolbox::GetNativeWindow(window_) : nullptr;
    if (TheBridge != nullptr) TheBridge->SetWindowActivatable(*this, IsActive());
    SyncBounds();
    if (TheBridge != nullptr) TheBridge->SetNextWindowType(kDefaultWindowKind);
    if (window_ == nullptr) return;
    toolbox::HideWindow(window_);
    toolbox::SetPort(window_);
    toolbox::ClipRect(window_->portRect);
}

void NativeControlPane::SyncBounds() {
    if (hwnd_ == nullptr) return;
    const Rect client = win32::GetClientRect(hwnd_);
    const Rect frame = win32::GetWindowRect(hwnd_);
    const Point origin = win32::ClientToScreen(hwnd_, Point(0, 0));
    StorePlace(origin.h, origin.v);
    StoreSize(client.Width(), client.Height());
    insetLeft_ = static_cast<int16_t>(origin.h - frame.left);
    insetTop_ = static_cast<int16_t>(origin.v - frame.top);
    insetRight_ = static_cast<int16_t>(frame.right - origin.h - client.right);
    insetBottom_ = static_cast<int16_t>(frame.bottom - origin.v - client.bottom);
    SetWindowOrigin(0, 0);
}

void NativeControlPane::GetFrameInsets(int32_t& left, int32_t& top, int32_t& right,
                                       int32_t& bottom) const {
    left = insetLeft_;
    top = insetTop_;
    right = insetRight_;
    bottom = insetBottom_;
}

void NativeControlPane::SetOwnerTask(Task* task) {
    if (ownerTask_ != nullptr) ownerTask_->DetachObject(this);
    ownerTask_ = task;
    if (ownerTask_ != nullptr) ownerTask_->AttachObject(this);
}

bool NativeControlPane::IsHilited() const {
    return window_ != nullptr && window_->hilited;
}

void NativeControlPane::GetPositionLimits(int32_t& minimumX, int32_t& minimumY, int32_t& maximumX,
                                          int32_t& maximumY) const {
    const Rect desktop = win32::GetDesktopRect();
    minimumX = kKeptOnDesktop - GetWidth();
    minimumY = kKeptOnDesktop - GetHeight();
    maximumX = desktop.Width() - kKeptOnDesktop;
    maximumY = desktop.Height() - kKeptOnDesktop;
}

void NativeControlPane::GetSizeLimits(int32_t& minimumWidth, int32_t& maximumWidth,
                                      int32_t& minimumHeight, int32_t& maximumHeight) const {
    minimumWidth = minimumHeight = 0;
    maximumWidth = maximumHeight = kLargestSize;
}

// --- Place, size, title, showing

void NativeControlPane::MoveTo(int32_t x, int32_t y) {
    if (adopted_) {
        SyncBounds();
        return;
    }
    if (window_ != nullptr) toolbox::MoveWindow(window_, x, y, WindowSelection::Unchanged);
    ContainerPane::MoveTo(x, y);
}

void NativeControlPane::ResizeTo(int32_t width, int32_t height) {
    if (adopted_) {
        SyncBounds();
        return;
    }
    if (window_ != nullptr) toolbox::SizeWindow(window_, width, height, NewArea::Valid);
    if (CountChildren() > 1) {
        ContainerPane::ResizeTo(width, height);
        return;
    }
    Pane::ResizeTo(width, height);
    if (Pane* child = GetChildAt(1)) {
        child->MoveTo(0, 0);
        child->ResizeTo(width, height);
    }
}

void NativeControlPane::SetTitle(const String& title) {
    Pane::SetTitle(title);
    std::string text = title.ToBytes(TextEncoding::Windows);
    if (text.size() > kLongestNativeTitle) text.resize(kLongestNativeTitle);
    win32::SetWindowText(hwnd_, text);
}

void NativeControlPane::SetShown(bool shown) {
    if (shown == IsShown()) return;
    Pane::SetShown(shown);
    if (window_ == nullptr) return;
    if (shown) {
        toolbox::ShowWindow(window_);
        OnGainFocus();
    } else {
        if (IsFocused()) OnLoseFocus(nullptr);
        toolbox::HideWindow(window_);
    }
}

void NativeControlPane::ToggleZoom() {
    if (zoomed_) {
        SetShown(false);
        MoveTo(savedLeft_, savedTop_);
        ResizeTo(savedRight_ - savedLeft_, savedBottom_ - savedTop_);
        SetShown(true);
        zoomed_ = false;
        return;
    }
    savedTop_ = static_cast<int16_t>(GetV());
    savedLeft_ = static_cast<int16_t>(GetH());
    savedBottom_ = static_cast<int16_t>(GetV() + GetHeight());
    savedRight_ = static_cast<int16_t>(GetH() + GetWidth());
    const Rect area = SystemServices::GetMainClientArea();
    const int32_t left = area.left + kZoomMargin;
    const int32_t top = area.top + SystemServices::GetMenuBarHeight() + kZoomMargin +
                        (titled_ ? kTitleBarAllowance : 0);
    const int32_t right = area.right - kZoomMargin;
    const int32_t bottom = area.bottom - kZoomMargin;
    SetShown(false);
    MoveTo(left, top);
    ResizeTo(right - left, bottom - top);
    SetShown(true);
    zoomed_ = true;
}

// --- Focus and keys

bool NativeControlPane::HandleKey(const KeyEvent& key) {
    return target_ != nullptr && target_->DispatchKey(key, true) != KeyDispatch::NotHandled;
}

void NativeControlPane::OnLoseFocus(Pane*) {
    if (!IsFocused()) return;
    SetHighlightedAll(false);
    if (target_ != nullptr) target_->Deactivate();
    SetFocusedFlag(false);
}

void NativeControlPane::OnGainFocus() {
    if (IsFocused()) return;
    SetFocusedFlag(true);
    if (target_ != nullptr) target_->Activate();
    SetHighlightedAll(true);
}

bool NativeControlPane::CanLoseFocus() {
    return target_ == nullptr || target_->CanLoseFocus();
}

void NativeControlPane::SetActive(bool active) {
    if (active == IsActive()) return;
    SetActiveFlag(active);
    if (window_ != nullptr && TheBridge != nullptr) TheBridge->SetWindowActivatable(*this, active);
}

void NativeControlPane::Dispose() {
    if (target_ != nullptr) target_->Deactivate();
    ContainerPane::Dispose();
}

void NativeControlPane::UpdateContentsAll(int32_t flag) {
    if (flag == 0 && IsFocused() && target_ != nullptr) target_->EnsureFocus();
    ContainerPane::UpdateContentsAll(flag);
}

void NativeControlPane::SetCommandTarget(CommandTarget* target) {
    if (target == nullptr || target == target_) return;
    target->HandleMessage(this, message::kTakeOverChain, AsMessageData(target_));
    ReleaseTarget();
    target_ = target;
    target_->HandleMessage(this, message::kCountSharer, 1);
}

// --- Messages and commands

bool NativeControlPane::HandleMessage(Pane* sender, int32_t code, MessageData data) {
    if (code >= message::kGetCommandTarget && code <= message::kLostFocus)
        return target_ != nullptr && target_->HandleMessage(sender, code, data);
    switch (code) {
        case message::kPaneLeaving:
            if (sender == hoverPane_) hoverPane_ = nullptr;
            return target_ != nullptr && target_->HandleMessage(sender, code, data);
        case message::kDeactivateWindow:
            OnLoseFocus(nullptr);
            SetHighlightedAll(false);
            Pane::InvalidateAll(Redraw::Now);
            return true;
        case message::kActivateWindow:
            SetHighlightedAll(true);
            OnGainFocus();
            Pane::InvalidateAll(Redraw::Now);
            return true;
        case message::kMayShowTip: return IsFocused();
        case message::kGetHoverPane:
            if (data != 0) *FromMessageData<Pane*>(data) = hoverPane_;
            return true;
        case message::kDrawSizeBox:
            if (sizable_) DrawSizeBox(FromMessageData<GdiPort>(data));
            return true;
        default: break;
    }
    // The edit commands go to the focused pane first. What it leaves climbs back here, and then
    // goes on to the owner.
    if (code >= CommandTable::kUndo && code <= CommandTable::kLastEditCommand &&
        !passingEditCommand_) {
        Pane* focus = target_ != nullptr ? target_->GetFocus() : nullptr;
        if (focus != nullptr && focus != this) {
            passingEditCommand_ = true;
            const bool handled = focus->HandleMessage(sender, code, data);
            passingEditCommand_ = false;
            if (handled) return true;
        }
    }
    if (ownerPane_ != nullptr) return ownerPane_->HandleMessage(sender, code, data);
    if (ownerTask_ != nullptr)
        return ownerTask_->HandleMessageFrom(sender, code, static_cast<int32_t>(data), nullptr);
    return false;
}

NamedCommand* NativeControlPane::GetCommandAt(int32_t commandId) {
    if (ownerTask_ != nullptr) return ownerTask_->GetCommandAt(commandId);
    if (ownerPane_ != nullptr) return ownerPane_->GetCommandAt(commandId);
    return nullptr;
}

KeyCommand* NativeControlPane::FindCommandByKey(int32_t commandId) {
    if (ownerPane_ != nullptr) return ownerPane_->FindCommandByKey(commandId);
    return nullptr;
}

// --- The port

GdiPort* NativeControlPane::GetPort() {
    if (portHolders_ != 0 || window_ == nullptr) return nullptr;
    {
        // Getting the context binds it to the window's pixels and visible region as they are now,
        // not as an update that ended since left them.
        const ScopedPort inWindow(window_);
        DeviceContext* context = toolbox::GetCurrentDeviceContext();
        if (!port_) port_ = std::make_unique<OffscreenPort>(context);
    }
    port_->ResetDrawingState();
    const int16_t look = TheBridge != nullptr ? TheBridge->GetInterfaceLook() : int16_t{-1};
    SetCurrentLookIndex(look);
    port_->SetLook(look);
    port_->SetLook(GetLookIndex());
    portHolders_ = 1;
    return port_.get();
}

void NativeControlPane::ReleasePort() {
    if (portHolders_ == 0 || !port_) return;
    port_->EndDrawing();
    {
        const ScopedPort inWindow(window_);
        toolbox::ReleaseCurrentDeviceContext();
    }
    portHolders_ = 0;
    if (adopted_) {
        port_.reset();
    } else {
        port_->ReleaseDc();
    }
}

void NativeControlPane::DrawSizeBox(GdiPort* given) {
    GdiPort* port = given != nullptr ? given : GetPort();
    if (port == nullptr) return;
    int32_t originX = 0;
    int32_t originY = 0;
    port->GetOrigin(originX, originY);
    port->SaveClip(ClipSuppression::None);
    port->ClipToPane(*this, nullptr, ClipMode::Intersect);
    port->PushOrigin(-originX, -originY);
    port->DrawGrowBox(GetWidth() - kSizeBox, GetHeight() - kSizeBox);
    port->PopOrigin();
    port->RestoreClip();
    if (given == nullptr) ReleasePort();
}

// --- Mouse

bool NativeControlPane::ClickAllowed(const PanePoint& point) {
    Pane* focus = nullptr;
    if (target_ != nullptr) target_->HandleMessage(this, message::kGetFocus, AsMessageData(&focus));
    if (focus == nullptr) return true;
    if (focus->GetHwnd() == hwnd_) {
        int32_t h = 0;
        int32_t v = 0;
        focus->GetAbsoluteOrigin(h, v);
        const RectShape frame(h, v, focus->GetWidth(), focus->GetHeight());
        if (frame.ContainsPoint(point)) return true;
    }
    return focus->CanLoseFocus();
}

void NativeControlPane::MouseEvent(PanePoint& point, MouseButton button,
                                   MouseTransition transition) {
    if (checkFocusOnClick_ && transition == MouseTransition::Down && !ClickAllowed(point)) return;
    for (int32_t position = 1; position <= CountChildren(); ++position) {
        Pane* child = GetChildAt(position);
        if (child->GetOptionC() == 0 || !child->IsDisplayed() || !child->ContainsPoint(point))
            continue;
        point.Offset(-child->GetH(), -child->GetV());
        child->MouseEvent(point, button, transition);
        return;
    }
}

void NativeControlPane::TrackMouseAt(const PanePoint& given) {
    PanePoint point(given.GetH(), given.GetV());
    if (SystemServices::IsMouseButtonDown() && hoverPane_ != nullptr &&
        hoverPane_->WantsMouseDrag()) {
        TimedPoint drag(lastMouseX_, lastMouseY_, static_cast<int32_t>(SystemServices::GetTicks()));
        drag.Offset(-hoverPane_->GetWindowH(), -hoverPane_->GetWindowV());
        UpdateContentsAll(1);
        hoverPane_->MouseDraggedAt(drag);
        int32_t h = 0;
        int32_t v = 0;
        GetLocalMouse(h, v);
        point.Set(h, v);
    }
    lastMouseX_ = point.GetH();
    lastMouseY_ = point.GetV();
    const bool inside = point.GetH() >= 0 && point.GetH() <= GetWidth() && point.GetV() >= 0 &&
                        point.GetV() <= GetHeight();
    Pane* found = inside ? FindPaneAt(point) : nullptr;
    if (found == nullptr) {
        if (hoverPane_ != nullptr) hoverPane_->MouseExited(point);
        hoverPane_ = nullptr;
        return;
    }
    point.Offset(-found->GetWindowH(), -found->GetWindowV());
    if (found == hoverPane_) {
        found->TrackMouseOver(point, false);
        return;
    }
    if (hoverPane_ != nullptr) hoverPane_->MouseExited(point);
    hoverPane_ = found;
    found->TrackMouseOver(point, true);
}

namespace {

// The system's virtual key codes that have a key id of their own.
namespace vk {
constexpr int32_t VK_CANCEL = 3;
constexpr int32_t VK_BACK = 8;
constexpr int32_t VK_TAB = 9;
constexpr int32_t VK_CLEAR = 12;
constexpr int32_t VK_RETURN = 13;
constexpr int32_t VK_SHIFT = 16;
constexpr int32_t VK_CONTROL = 17;
constexpr int32_t VK_PAUSE = 19;
constexpr int32_t VK_ESCAPE = 27;
constexpr int32_t VK_SPACE = 32;
constexpr int32_t VK_PRIOR = 33;
constexpr int32_t VK_NEXT = 34;
constexpr int32_t VK_END = 35;
constexpr int32_t VK_HOME = 36;
constexpr int32_t VK_LEFT = 37;
constexpr int32_t VK_UP = 38;
constexpr int32_t VK_RIGHT = 39;
constexpr int32_t VK_DOWN = 40;
constexpr int32_t VK_PRINT = 42;
constexpr int32_t VK_EXECUTE = 43;
constexpr int32_t VK_INSERT = 45;
constexpr int32_t VK_DELETE = 46;
constexpr int32_t VK_HELP = 47;
constexpr int32_t VK_NUMPAD0 = 96;
constexpr int32_t VK_NUMPAD9 = 105;
constexpr int32_t VK_MULTIPLY = 106;
constexpr int32_t VK_ADD = 107;
constexpr int32_t VK_SUBTRACT = 109;
constexpr int32_t VK_DECIMAL = 110;
constexpr int32_t VK_DIVIDE = 111;
constexpr int32_t VK_F1 = 112;
constexpr int32_t VK_F12 = 123;
constexpr int32_t VK_LSHIFT = 160;
constexpr int32_t VK_RSHIFT = 161;
constexpr int32_t VK_LCONTROL = 162;
constexpr int32_t VK_RCONTROL = 163;
}  // namespace vk

// Key ids of keys that type nothing and that the engine's key table leaves unnamed.
constexpr int16_t kControlKeyId = 146;
constexpr int16_t kShiftKeyId = 148;
constexpr int16_t kInsertKeyId = 151;
constexpr int16_t kPrintKeyId = 155;
constexpr int16_t kCancelKeyId = 156;
constexpr int16_t kPauseKeyId = 157;

bool InRange(int32_t value, int32_t first, int32_t last) {
    return value >= first && value <= last;
}

}  // namespace

int16_t TranslateVirtualKey(int32_t virtualKey) {
    using namespace vk;
    namespace key = extended_char;
    struct Entry {
        int32_t virtualKey;
        int16_t key;
    };
    static constexpr Entry kTable[] = {
        {VK_CANCEL, kCancelKeyId},
        {VK_BACK, key::kDelete},
        {VK_TAB, key::kTab},
        {VK_CLEAR, key::kForwardDelete},
        {VK_DELETE, key::kForwardDelete},
        {VK_RETURN, key::kReturn},
        {VK_SHIFT, kShiftKeyId},
        {VK_LSHIFT, kShiftKeyId},
        {VK_RSHIFT, kShiftKeyId},
        {VK_CONTROL, kControlKeyId},
        {VK_LCONTROL, kControlKeyId},
        {VK_RCONTROL, kControlKeyId},
        {VK_PAUSE, kPauseKeyId},
        {VK_ESCAPE, key::kEscape},
        {VK_SPACE, key::kSpace},
        {VK_PRIOR, key::kPageUp},
        {VK_NEXT, key::kPageDown},
        {VK_END, key::kEnd},
        {VK_HOME, key::kHome},
        {VK_LEFT, key::kLeft},
        {VK_UP, key::kUp},
        {VK_RIGHT, key::kRight},
        {VK_DOWN, key::kDown},
        {VK_PRINT, kPrintKeyId},
        {VK_EXECUTE, key::kEnter},
        {VK_INSERT, kInsertKeyId},
        {VK_HELP, key::kHelp},
        {VK_MULTIPLY, '*'},
        {VK_ADD, '+'},
        {VK_SUBTRACT, '-'},
        {VK_DECIMAL, '.'},
        {VK_DIVIDE, '/'},
    };
    for (const Entry& entry : kTable) {
        if (entry.virtualKey == virtualKey) return entry.key;
    }
    if (InRange(virtualKey, '0', '9') || InRange(virtualKey, 'A', 'Z'))
        return static_cast<int16_t>(virtualKey);
    if (InRange(virtualKey, VK_NUMPAD0, VK_NUMPAD9))
        return static_cast<int16_t>(virtualKey - VK_NUMPAD0 + key::kKeypad0);
    if (InRange(virtualKey, VK_F1, VK_F12))
        return static_cast<int16_t>(virtualKey - VK_F1 + key::kF1);
    return 0;
}

intptr_t GetWindowId(win32::Window* window) {
    return win32::GetWindowLong(window, win32::WindowValue::Id);
}

intptr_t SetWindowId(win32::Window* window, intptr_t id) {
    return win32::SetWindowLong(window, win32::WindowValue::Id, id);
}

intptr_t GetWindowUserData(win32::Window* window) {
    return win32::GetWindowLong(window, win32::WindowValue::UserData);
}

intptr_t SetWindowUserData(win32::Window* window, intptr_t data) {
    return win32::SetWindowLong(window, win32::WindowValue::UserData, data);
}

intptr_t GetWindowProc(win32::Window* window) {
    return win32::GetWindowLong(window, win32::WindowValue::Procedure);
}

intptr_t SetWindowProc(win32::Window* window, intptr_t procedure) {
    return win32::SetWindowLong(window, win32::WindowValue::Procedure, procedure);
}

}  // namespace kz
