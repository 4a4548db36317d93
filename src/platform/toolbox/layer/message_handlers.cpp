// Window messages become Toolbox events.
#include <algorithm>
#include <utility>

#include "platform/toolbox/balloons.h"
#include "platform/toolbox/layer.h"
#include "platform/toolbox/layer/internal.h"
#include "platform/toolbox/lists.h"
#include "platform/toolbox/windows.h"
#include "platform/win32/frame_menu.h"
#include "platform/win32/window_tree.h"

namespace kz {
namespace {

using win32::Message;

// Turns window messages into queued Toolbox events. LayerWindowProcedure gives each message to
// TbDispatchWindowMessage, which calls the handler for its kind and answers a value, or nothing
// when the default procedure should have the message. Menu commands and resized windows are posted
// as mouse presses at special points, so the program meets them where it handles ordinary presses.
// The activation state is remembered between messages, so that only a change of it posts an event.
bool applicationActive = true;
WheelHandler wheelHandler = nullptr;

void PostMouseDown(Point where) {
    TbRemoveBalloon();
    PostEventAt(EventKind::MouseDown, where);
}

// The program tracks the bar itself, unless that holds native menus alone.
void PressMenuBar(Point where) {
    if (win32::BarShowsToolboxMenus()) return PostMouseDown(where);
    TrackBarFrom(where);
}

void PressFrame(win32::Window* native, HitArea area) {
    const Point mouse = MousePosition();
    if (area == HitArea::Menu) return PressMenuBar(mouse);
    // A caption press that the program sends, with the mouse elsewhere, is its way to start a drag.
    const WindowPtr window = TbWindowFromHWND(native);
    if (window != nullptr && area == HitArea::Caption &&
        native->onDesktop->HitTest(mouse) != HitArea::Caption) {
        return TbDragWindow(window, mouse);
    }
    PostMouseDown(mouse);
}

}  // namespace

intptr_t TbHandleMouseMessage(win32::Window* window, Message message, uintptr_t wParam,
                              intptr_t lParam) {
    // Used by the client area cases alone. The non-client ones ask for the mouse position
    // themselves or post without a point.
    const Point inClient = win32::ClientToScreen(window, win32::UnpackPoint(lParam));
    switch (message) {
        case Message::HitTest: return win32::DefWindowProc(window, message, wParam, lParam);
        case Message::MouseMove: RemoveBalloonUnlessAt(inClient); return 0;
        case Message::LeftDown:
        case Message::RightDown: PostMouseDown(inClient); return 0;
        case Message::LeftUp:
        case Message::RightUp: PostEventAt(EventKind::MouseUp, inClient); return 0;
        case Message::NonClientLeftDown:
            PressFrame(window, static_cast<HitArea>(wParam));
            // Answers the hit area that came with the message, not 0 as the other presses do.
            return static_cast<intptr_t>(wParam);
        case Message::NonClientLeftUp:
        case Message::NonClientRightUp: TbPPostEvent(EventKind::MouseUp, 0); return 0;
        default: return 0;
    }
}

void TbSetWheelHandler(WheelHandler handler) {
    wheelHandler = handler;
}

void TbHandleWheelMessage(int notchesAway) {
    const Point mouse = MousePosition();
    const WindowHit hit = TbFindWindow(mouse);
    // The wheel works on window contents only; over a title bar, a frame or no window it does
    // nothing.
    if (hit.window == nullptr || hit.part != WindowPart::Content) return;
    // An installed handler goes first, and its true ends the matter. Otherwise the window's lists
    // get the turn.
    if (wheelHandler != nullptr && wheelHandler(hit.window, mouse, notchesAway)) return;
    ScrollListByWheel(hit.window, notchesAway);
}

intptr_t TbHandleActivateMessage(Message message) {
    return message == Message::MouseActivate
               ? static_cast<intptr_t>(win32::ClickActivation::NoActivate)
               : 0;
}

void TbAppActivated(bool active) {
    // The state starts as active, so a first activation posts nothing. A deactivation after it
    // posts the event without the resume flag, and a second one in a row is dropped.
    if (std::exchange(applicationActive, active) == active) return;
    TbRemoveBalloon();
    TbPPostEvent(EventKind::OperatingSystem, kSuspendResumeMessage | (active ? kResumeFlag : 0));
}

// Tells whether a Toolbox window has anything to update. Nothing is painted or validated here.
bool TbHandlePaintMessage(win32::Window* native) {
    const WindowPtr window = TbWindowFromHWND(native);
    return window != nullptr && !window->updateRegion.IsEmpty();
}

intptr_t TbHandleChildWindowMessage(win32::Window* native, Message message) {
    const WindowPtr window = TbWindowFromHWND(native);
    if (window == nullptr || message != Message::Size) return 0;
    // Earlier resize presses for this window are removed before the new one is posted, so three
    // size messages in a row leave one event. Those of other windows stay queued.
    RemoveQueuedEvents([&](const EventRecord& event) {
        return event.where == kResizedWindowClick && event.Window() == window;
    });
    PostEventAt(EventKind::MouseDown, kResizedWindowClick)->SetWindow(window);
    SetResizedWindow(window);
    return 0;
}

bool TbHandleGetMinMaxInfo(win32::Window* native, win32::SizeLimits& limits) {
    const WindowPtr window = TbWindowFromHWND(native);
    if (window == nullptr) return false;
    // The outline around an empty rectangle is the size of the frame alone. Points take the
    // vertical part first: if the frame adds 22 and 2, a minimum content of 100 high and 200 wide
    // gives 122 by 202. The other limits are reset to their defaults.
    const Rect frame = native->onDesktop->Style().OutlineAround({});
    limits = {.minimum = window->minimumSize + Point(frame.Height(), frame.Width())};
    return true;
}

// Claims only the keyboard menu command. A key that answers to a title in the bar becomes a press
// on that title, and any other key is posted as an ordinary key. Both answer true, which keeps the
// command from the default procedure.
bool TbHandleSysCommand(win32::SystemCommand command) {
    if (command != win32::SystemCommand::KeyMenu) return false;
    const std::vector<MenuRow> titles = win32::BarTitles();
    const auto title = std::ranges::find_if(titles, [](const MenuRow& row) {
        return row.AnswersTo(static_cast<char>(LastKeyCharacter()));
    });
    if (title == titles.end()) {
        PostLastKey();
    } else {
        PressMenuBar(MenuKeyboardClick(static_cast<int>(title - titles.begin())));
    }
    return true;
}

void TbPostMenuCommand(uint16_t command) {
    // Quitting travels as a high-level event and not as a menu press.
    if (command == kQuitCommand) return PostHighLevelEvent(kQuitEventId);
    // The high byte is passed as it is, and the low byte, which counts from 0, is raised by one:
    // 0x8103 gives 129 and 4.
    PostMouseDown(MenuCommandClick(command >> 8, (command & 0xFF) + 1));
}

// An empty result means that the caller should use the default procedure, while 0 means handled. A
// hit test is not listed, so it falls to the default here.
std::optional<intptr_t> TbDispatchWindowMessage(win32::Window* window, Message message,
                                                uintptr_t wParam, intptr_t lParam) {
    switch (message) {
        case Message::MouseMove:
        case Message::LeftDown:
        case Message::LeftUp:
        case Message::RightDown:
        case Message::RightUp:
        case Message::NonClientLeftDown:
        case Message::NonClientLeftUp:
        case Message::NonClientRightUp:
            return TbHandleMouseMessage(window, message, wParam, lParam);
        case Message::KeyDown:
        case Message::Character:
        case Message::WideCharacter: TbHandleKeyMessage(message, wParam, lParam); return 0;
        case Message::MouseWheel:
            // The count is signed but arrives in an unsigned parameter, so it is turned back into
            // a signed number of the same width before it is narrowed.
            TbHandleWheelMessage(static_cast<int>(static_cast<intptr_t>(wParam)));
            return 0;
        case Message::MouseActivate: return TbHandleActivateMessage(message);
        case Message::ActivateApplication: TbAppActivated(wParam != 0); return 0;
        case Message::Size: return TbHandleChildWindowMessage(window, message);
        case Message::GetSizeLimits:
            // Handled even when the window is not a Toolbox one; the limits then stay as they
            // came.
            TbHandleGetMinMaxInfo(window, *reinterpret_cast<win32::SizeLimits*>(lParam));
            return 0;
        case Message::SystemCommand:
            if (TbHandleSysCommand(static_cast<win32::SystemCommand>(wParam))) return 0;
            return std::nullopt;
        case Message::DropFiles:
            TbBeginFileDrop(*reinterpret_cast<const win32::DroppedFiles*>(wParam));
            return 0;
        case Message::ClipboardChanged: TbClipboardChanged(); return 0;
        default: return std::nullopt;
    }
}

intptr_t LayerWindowProcedure(win32::Window* window, Message message, uintptr_t wParam,
                              intptr_t lParam) {
    const std::optional<intptr_t> result = TbDispatchWindowMessage(window, message, wParam, lParam);
    // Tests whether there is a result, not its number, since most handled messages answer 0.
    return result ? *result : win32::DefWindowProc(window, message, wParam, lParam);
}

}  // namespace kz
