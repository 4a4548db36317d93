// Sending and posting messages, and turning input into them.
#include "platform/win32/messages.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "platform/desktop/menus/menu_bar.h"
#include "platform/desktop/menus/menu_tracking.h"
#include "platform/desktop/pointer.h"
#include "platform/host/display.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/paths.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/window_tree.h"

namespace kz::win32 {
namespace {

// A message waiting for PumpInput. The window is not checked when it is posted; SendMessage tests
// it with IsWindow on delivery.
struct PostedMessage {
    Window* window;
    Message message;
    uintptr_t wParam;
    intptr_t lParam;
};

// Oldest first: PostMessage adds at the back, PumpInput sends from the front, and PeekMessage may
// take one out of the middle.
std::deque<PostedMessage> posted;
std::vector<Accelerator> acceleratorTable;
// The window whose close or zoom box may be lit.
Window* hovered = nullptr;

// --- The mouse

struct MouseTarget {
    Window* window = nullptr;
    HitArea area = HitArea::Client;
};

// A window that has the capture gets the mouse wherever it is, with the area left at Client and no
// hit test sent. Otherwise the window under the pointer is asked which of its areas was hit.
MouseTarget TargetOfMouse() {
    if (GetCapture() != nullptr) return {GetCapture()};
    Window* frame = GetForegroundWindow();
    Window* window = WindowFromPoint(MousePosition());
    // The frame answers for its direct children and for points with no window. The windows on the
    // desktop are one level further down, as in TargetOfKeys.
    if (window == nullptr || window->parent == frame) window = frame;
    const intptr_t area = SendMessage(window, Message::HitTest, 0, PackPoint(MousePosition()));
    return {window, static_cast<HitArea>(area)};
}

// The keys and the mouse position are read at the time of sending, not taken from the event. The
// left button held with Control gives 0x1 | 0x8 = 0x9.
void SendToClientArea(Window* window, Message message) {
    const uintptr_t held = (IsKeyDown(VirtualKey::LeftButton) ? kLeftButtonHeld : 0) |
                           (IsKeyDown(VirtualKey::RightButton) ? kRightButtonHeld : 0) |
                           (IsKeyDown(VirtualKey::Shift) ? kShiftHeld : 0) |
                           (IsKeyDown(VirtualKey::Control) ? kControlHeld : 0);
    SendMessage(window, message, held, PackPoint(ScreenToClient(window, MousePosition())));
}

// Clears the lit box of the window the pointer left, then sets that of the window it is on.
// std::exchange stores the new window and yields the old one, so the old one comes first; if both
// are the same, it gets the same area twice.
void ShowHover(const MouseTarget& target) {
    SetAreaUnderPointer(target.area);
    for (Window* window : {std::exchange(hovered, target.window), target.window}) {
        // The old window may have been destroyed since the last move, so IsWindow has to pass
        // before the pointer is followed.
        if (!IsWindow(window) || !window->onDesktop) continue;
        window->onDesktop->SetHotBox(window == target.window ? target.area : HitArea::Nowhere);
    }
}

void RouteMove() {
    const MouseTarget target = TargetOfMouse();
    // While a button is held, the area and the lit box stay as they were; the client area still
    // hears of the move.
    if (!IsButtonDown()) ShowHover(target);
    if (target.area == HitArea::Client) SendToClientArea(target.window, Message::MouseMove);
}

void RouteButton(const InputEvent& event) {
    using enum Message;
    // Indexed by [right][down], where the bools count as 0 and 1: a left press is [0][1],
    // LeftDown, and a right release is [1][0], RightUp.
    constexpr Message kInClient[2][2] = {{LeftUp, LeftDown}, {RightUp, RightDown}};
    constexpr Message kInFrame[2][2] = {{NonClientLeftUp, NonClientLeftDown},
                                        {NonClientRightUp, NonClientRightDown}};
    const bool right = event.key == VirtualKey::RightButton;
    const bool down = event.kind == InputKind::ButtonDown;

    const auto [window, area] = TargetOfMouse();
    // Sent ahead of the click and for presses only. The target was settled before this, so the
    // button message goes to the same window whatever the procedure rearranges.
    if (down) SendMessage(window, MouseActivate, 0, static_cast<intptr_t>(area));
    if (area == HitArea::Client) return SendToClientArea(window, kInClient[right][down]);
    // Unlike a client click, this carries the event's own point, left in screen coordinates.
    SendMessage(window, kInFrame[right][down], static_cast<uintptr_t>(area),
                PackPoint(event.where));
}

// --- The keyboard

Window* TargetOfKeys() {
    // The focus comes first, then the active visible window among the frame's grandchildren, then
    // the frame itself.
    if (GetFocus() != nullptr) return GetFocus();
    Window* frame = GetForegroundWindow();
    if (frame == nullptr) return nullptr;
    for (Window* client : frame->children) {
        for (Window* window : client->children) {
            if (!window->onDesktop || !window->onDesktop->IsVisible()) continue;
            if (window->onDesktop->IsActive()) return window;
        }
    }
    return frame;
}

// The named modifier must be down and the other two up: for Control, holding Control and Shift
// fails. A value that is none of the three matches only when none of them is held.
bool HoldsExactly(VirtualKey modifier) {
    for (const VirtualKey key : {VirtualKey::Shift, VirtualKey::Control, VirtualKey::Alt}) {
        if (IsKeyDown(key) != (key == modifier)) return false;
    }
    return true;
}

// An accelerator uses up its key: neither KeyDown nor SystemCharacter follows. The first match in
// the table wins.
void RouteKeyDown(const InputEvent& event) {
    for (const Accelerator& accelerator : acceleratorTable) {
        if (accelerator.key != event.key || !HoldsExactly(accelerator.modifier)) continue;
        // lParam stays 0, as for a command from a menu. The loop ends right after this, so the
        // handler may call SetAccelerators and replace the table.
        SendMessage(GetForegroundWindow(), Message::Command, accelerator.command);
        return;
    }
    const auto code = static_cast<uintptr_t>(event.key);
    SendMessage(TargetOfKeys(), Message::KeyDown, code, event.repeats ? kKeyRepeats : 0);
    // The target is looked up again because handling KeyDown may have moved the focus.
    if (IsSystemKey(event.key)) SendMessage(TargetOfKeys(), Message::SystemCharacter, code);
}

void RouteText(char32_t character) {
    // Keys pressed with Control or Alt have already gone through RouteKeyDown; their text would be
    // a second report of the same key.
    if (IsKeyDown(VirtualKey::Control) || IsKeyDown(VirtualKey::Alt)) return;
    // A character in Mac Roman goes out as its byte in the Windows set: é is 0x8E in the first and
    // 0xE9 in the second. One that Mac Roman lacks goes out as Unicode.
    const std::optional<uint8_t> typed = UnicodeToMacRoman(character);
    if (!typed) {
        SendMessage(TargetOfKeys(), Message::WideCharacter, character);
        return;
    }
    SendMessage(TargetOfKeys(), Message::Character, MacToWindowsByte(*typed));
}

// --- The frame

void RouteDrop(const std::vector<std::string>& hostPaths) {
    // The list lives only until this function returns and just its address is sent. The receiver
    // must copy what it keeps, and the message must not be posted instead.
    DroppedFiles files;
    for (const std::string& path : hostPaths) files.push_back(MacToWindowsText(EnginePathOf(path)));
    SendMessage(GetForegroundWindow(), Message::DropFiles, reinterpret_cast<uintptr_t>(&files));
}

void Route(const InputEvent& event) {
    Window* frame = GetForegroundWindow();
    switch (event.kind) {
        case InputKind::MouseMove: return RouteMove();
        case InputKind::ButtonDown:
        case InputKind::ButtonUp: return RouteButton(event);
        case InputKind::Wheel:
            // The signed count travels in an unsigned wParam, so -1 arrives with all bits set and
            // the receiver has to cast it back.
            SendMessage(TargetOfMouse().window, Message::MouseWheel, event.notches);
            return;
        case InputKind::KeyDown: return RouteKeyDown(event);
        case InputKind::KeyUp:
            SendMessage(TargetOfKeys(), Message::KeyUp, static_cast<uintptr_t>(event.key));
            return;
        case InputKind::Text: return RouteText(event.character);
        case InputKind::Resize: return FrameWasResized(event.where);
        case InputKind::FocusGained:
            // Other programs had the clipboard to themselves meanwhile.
            ForeignClipboardChanges();
            [[fallthrough]];
        case InputKind::FocusLost:
            // Both focus events end here; the comparison makes wParam 1 for a gain and 0 for a
            // loss.
            SendMessage(frame, Message::ActivateApplication, event.kind == InputKind::FocusGained);
            return;
        case InputKind::Drop: return RouteDrop(event.paths);
        // The frame's procedure sees this first as a system command, which DefWindowProc turns
        // into Close. QuitSignal sends Close directly.
        case InputKind::CloseBox:
            SendMessage(frame, Message::SystemCommand,
                        static_cast<uintptr_t>(SystemCommand::Close));
            return;
        case InputKind::QuitSignal: SendMessage(frame, Message::Close); return;
        case InputKind::Tick: return;
    }
}

// A window on the desktop judges for itself. Of the others, only one without a parent can answer
// Menu.
HitArea DefaultHitTest(Window* window, Point point) {
    if (window->onDesktop) return window->onDesktop->HitTest(point);
    return window->parent == nullptr && MenuBarRect().Contains(point) ? HitArea::Menu
                                                                      : HitArea::Client;
}

// Close is sent as a message rather than carried out, so the window's procedure can still refuse.
// KeyMenu has no branch and does nothing here.
void RunSystemCommand(Window* window, SystemCommand command) {
    if (command == SystemCommand::Close) SendMessage(window, Message::Close);
    if (command == SystemCommand::Maximize) ShowWindow(window, ShowCommand::Maximize);
    if (command == SystemCommand::Minimize) ShowWindow(window, ShowCommand::Minimize);
    if (command == SystemCommand::Restore) ShowWindow(window, ShowCommand::Restore);
}

}  // namespace

intptr_t SendMessage(Window* window, Message message, uintptr_t wParam, intptr_t lParam) {
    // IsWindow has to come first, since window->procedure may be read only if the window still
    // exists.
    if (!IsWindow(window) || window->procedure == nullptr) return 0;
    return window->procedure(window, message, wParam, lParam);
}

// wParam and lParam are stored as plain numbers, so anything they point to must live until the
// message is delivered.
void PostMessage(Window* window, Message message, uintptr_t wParam, intptr_t lParam) {
    posted.push_back({window, message, wParam, lParam});
}

bool IsMessagePosted(const Window* window, Message message) {
    return std::ranges::any_of(posted, [&](const PostedMessage& one) {
        return one.window == window && one.message == message;
    });
}

bool PeekMessage(Window* window, Message message, uintptr_t& wParam, intptr_t& lParam) {
    const auto found = std::ranges::find_if(posted, [&](const PostedMessage& one) {
        return one.window == window && one.message == message;
    });
    if (found == posted.end()) return false;
    // Copied out before the erase, which makes the iterator invalid. Without a match, wParam and
    // lParam keep their old values.
    wParam = found->wParam;
    lParam = found->lParam;
    posted.erase(found);
    return true;
}

intptr_t DefWindowProc(Window* window, Message message, uintptr_t wParam, intptr_t lParam) {
    if (!IsWindow(window)) return 0;
    switch (message) {
        case Message::HitTest:
            return static_cast<intptr_t>(DefaultHitTest(window, UnpackPoint(lParam)));
        // 1 lets the session end or the activation change go ahead; 0 would refuse it.
        case Message::QueryEndSession:
        case Message::NonClientActivate: return 1;
        case Message::SystemCharacter:
            return SendMessage(GetForegroundWindow(), Message::SystemCommand,
                               static_cast<uintptr_t>(SystemCommand::KeyMenu));
        case Message::SystemCommand:
            RunSystemCommand(window, static_cast<SystemCommand>(wParam));
            return 0;
        // A procedure that wants to keep its window must handle Close and not pass it on to here.
        case Message::Close: DestroyWindow(window); return 0;
        default: return 0;
    }
}

// Deals with one posted message or one input event per call. Posted messages go out only at Fetch
// pace, and ahead of input, so the polls in GetAsyncKeyState and GetCursorPos do not deliver them.
Pumped PumpInput(InputPace pace) {
    if (pace == InputPace::Fetch && !posted.empty()) {
        // Copied and removed before it is sent, because the procedure may post, peek or pump again
        // and so change the queue.
        const PostedMessage next = posted.front();
        posted.pop_front();
        SendMessage(next.window, next.message, next.wParam, next.lParam);
        return Pumped::Pause;
    }
    const std::optional<InputEvent> event = TakeInput(pace);
    if (!event) return IsInputPending() ? Pumped::Pause : Pumped::Nothing;
    Route(*event);
    return event->kind == InputKind::Tick ? Pumped::Pause : Pumped::Input;
}

// Pumps once before it answers, so a loop that only asks for a key sees it change. Messages may
// therefore be sent during the call.
bool GetAsyncKeyState(VirtualKey key) {
    const bool followsMouse = key == VirtualKey::LeftButton || key == VirtualKey::RightButton;
    PumpInput(followsMouse && IsKeyDown(key) ? InputPace::Track : InputPace::Poll);
    return IsKeyDown(key);
}

// An open menu owns the input, and its owner may ask from inside its loop.
Point GetCursorPos() {
    if (!IsTrackingMenu()) PumpInput(InputPace::Poll);
    return MousePosition();
}

// Unlike GetAsyncKeyState this takes no input. toggled is false for keys other than the two locks.
KeyState GetKeyState(VirtualKey key) {
    const bool locks = key == VirtualKey::CapsLock || key == VirtualKey::NumLock;
    return {.down = IsKeyDown(key), .toggled = locks && host::IsLockOn(key)};
}

bool IsSystemKey(VirtualKey key) {
    const auto code = static_cast<char>(key);
    const bool letterOrDigit = (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9');
    return letterOrDigit && IsKeyDown(VirtualKey::Alt) && !IsKeyDown(VirtualKey::Control);
}

void SetAccelerators(std::vector<Accelerator> accelerators) {
    acceleratorTable = std::move(accelerators);
}

}  // namespace kz::win32
