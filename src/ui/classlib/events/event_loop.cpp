#include "ui/classlib/events/event_loop.h"

#include "api/engine_bridge.h"
#include "foundation/classlib/system/system_services.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/layer.h"
#include "platform/toolbox/windows.h"
#include "ui/classlib/commands/command_target.h"
#include "ui/classlib/commands/key_event.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/drawing/offscreen_port.h"
#include "ui/classlib/panes/native_control_pane.h"
#include "ui/classlib/scroll/scroller_pane.h"

namespace kz {

namespace {

constexpr uint16_t kContextModifier = 0x1000;  // the control key: a context click

// The window whose content took the last mouse-down, while the button is held.
WindowRecord* PressedWindow = nullptr;

Point LocalTo(WindowRecord* window, Point global) {
    const ScopedPort inWindow(window);
    return toolbox::GlobalToLocal(global);
}

// An update can yield, and another process can close a window meanwhile: each root is asked
// whether it is still alive before it is touched.
void UpdateEveryRoot() {
    for (NativeControlPane* root : NativeControlPane::AllWindowPanes()) {
        if (!NativeControlPane::IsLive(root)) continue;
        if (NativeControlPane::FromWindow(root->GetNativeWindow()) != root) continue;
        root->UpdateContentsAll(0);
        root->UpdateContentsAll(1);
    }
}

void RenderWindow(NativeControlPane& root) {
    root.UpdateContentsAll(1);
    WindowRecord* window = root.GetNativeWindow();
    toolbox::BeginUpdate(window);
    {
        const ScopedPort inWindow(window);
        OffscreenPort port(toolbox::GetCurrentDeviceContext());
        port.SetLook(TheBridge != nullptr ? TheBridge->GetInterfaceLook() : int16_t{-1});
        port.AttachPane(&root);
        root.Render(port);
        port.BlitAll(AfterBlit::BackToWindow);
        toolbox::ReleaseCurrentDeviceContext();
    }
    toolbox::EndUpdate(window);
}

// A click into a window behind, or one without the focus, brings it to the front with the focus
// and goes on to the pane under the point, as it would in the front window.
void BringForward(NativeControlPane& root) {
    for (NativeControlPane* other : NativeControlPane::AllWindowPanes()) {
        if (other != &root && NativeControlPane::IsLive(other) && other->IsFocused())
            other->OnLoseFocus(&root);
    }
    toolbox::SelectWindow(root.GetNativeWindow());
    root.OnGainFocus();
}

// The click is kept as the pane that took it saw it, in its own coordinates, so that the next
// click on the same pane tells whether it is a double click.
void RecordClick(const TimedPoint& point) {
    if (TheSystem == nullptr) return;
    TheSystem->RecordClick(
        Point(static_cast<int16_t>(point.GetV()), static_cast<int16_t>(point.GetH())),
        static_cast<uint32_t>(point.GetTick()));
}

bool MouseDown(const EventRecord& event) {
    UpdateEveryRoot();
    const WindowHit hit = toolbox::FindWindow(event.where);
    NativeControlPane* root = NativeControlPane::FromWindow(hit.window);
    if (root == nullptr) return false;
    switch (hit.part) {
        case WindowPart::GoAway: root->HandleMessage(root, message::kClose, 0); return true;
        case WindowPart::ZoomIn:
        case WindowPart::ZoomOut: root->ToggleZoom(); return true;
        case WindowPart::Content: break;
        default: return false;
    }
    if (!root->IsFocused()) BringForward(*root);
    const Point local = LocalTo(hit.window, event.where);
    TimedPoint point(local.h, local.v, static_cast<int32_t>(event.when));
    PressedWindow = hit.window;
    const MouseButton button =
        (event.modifiers & kContextModifier) != 0 ? MouseButton::Context : MouseButton::Main;
    root->MouseEvent(point, button, MouseTransition::Down);
    RecordClick(point);
    return true;
}

bool MouseUp(const EventRecord& event) {
    WindowRecord* window = PressedWindow;
    PressedWindow = nullptr;
    NativeControlPane* root = NativeControlPane::FromWindow(window);
    if (root == nullptr) return false;
    const Point local = LocalTo(window, event.where);
    TimedPoint point(local.h, local.v, static_cast<int32_t>(event.when));
    root->MouseEvent(point, MouseButton::Main, MouseTransition::Up);
    return true;
}

// While the button is held the pane under the mouse that wants drags follows it.
void FollowDrag() {
    NativeControlPane* root = NativeControlPane::FromWindow(PressedWindow);
    if (root == nullptr || !toolbox::IsButtonDown()) return;
    Point local;
    {
        const ScopedPort inWindow(PressedWindow);
        local = toolbox::GetMouse();
    }
    const PanePoint inWindow(local.h, local.v);
    Pane* pane = root->FindPaneAt(inWindow);
    if (pane != nullptr && pane != root && pane->WantsMouseDrag()) {
        pane->MouseDragged(PanePoint(local.h - pane->GetWindowH(), local.v - pane->GetWindowV()));
        return;
    }
    root->TrackMouseAt(inWindow);
}

bool Key(const EventRecord& event) {
    NativeControlPane* root = NativeControlPane::FromWindow(toolbox::FrontWindow());
    if (root == nullptr) return false;
    EventRecord copy = event;
    KeyEvent key(copy);
    static_cast<void>(root->HandleKey(key));
    return true;
}

}  // namespace

// A window may hold several roots: its own pane, and the host of each palette in the plug-in
// areas of a form that it shows. Each root over the window is asked in turn.
bool ScrollPanesByWheel(WindowRecord* window, Point where, int notchesAway) {
    if (window == nullptr) return false;
    const Point local = LocalTo(window, where);
    const PanePoint inWindow(local.h, local.v);
    for (NativeControlPane* root : NativeControlPane::AllWindowPanes()) {
        if (root->GetNativeWindow() != window) continue;
        for (Pane* pane = root->FindPaneAt(inWindow); pane != nullptr; pane = pane->GetParent()) {
            auto* scroller = dynamic_cast<ScrollerPane*>(pane);
            if (scroller != nullptr && scroller->ScrollByWheel(notchesAway)) return true;
        }
    }
    return false;
}

void InstallWheelHandler() {
    toolbox::SetWheelHandler(&ScrollPanesByWheel);
}

void RemoveWheelHandler() {
    toolbox::SetWheelHandler(nullptr);
}

bool ClassLibraryEventLoop(const EventRecord& event) {
    InstallWheelHandler();
    switch (event.what) {
        case EventKind::MouseDown: return MouseDown(event);
        case EventKind::MouseUp: return MouseUp(event);
        case EventKind::KeyDown:
        case EventKind::AutoKey: return Key(event);
        case EventKind::Update: {
            NativeControlPane* root = NativeControlPane::FromWindow(event.Window());
            if (root == nullptr) return false;
            RenderWindow(*root);
            return true;
        }
        case EventKind::Null:
            FollowDrag();
            UpdateEveryRoot();
            return false;
        default: return false;
    }
}

}  // namespace kz
