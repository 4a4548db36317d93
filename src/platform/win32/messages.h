// Window messages. Window procedures may handle all that are named here, but the desktop draws its
// own frames and menus in true colour, so those about painting them, palettes and the session are
// never sent. Owner-drawn menu items are measured and drawn by the window that tracks the menu
// (menus.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace kz::win32 {

struct Window;

enum class Message : uint32_t {
    Create = 0x001,
    Destroy = 0x002,
    Move = 0x003,       // lParam: the client area's x and y
    Size = 0x005,       // lParam: its width and height
    Activate = 0x006,   // wParam: not 0 when activated
    SetRedraw = 0x00B,  // wParam: 0 stops drawing, anything else starts it again
    Paint = 0x00F,
    Close = 0x010,
    QueryEndSession = 0x011,
    EraseBackground = 0x014,
    SystemColorsChanged = 0x015,
    EndSession = 0x016,
    SettingsChanged = 0x01A,
    ActivateApplication = 0x01C,  // wParam: not 0 when activated
    SetCursor = 0x020,
    MouseActivate = 0x021,  // lParam: the HitArea in the low word; answers a ClickActivation
    ChildActivate = 0x022,
    GetSizeLimits = 0x024,     // lParam: SizeLimits*
    DrawItem = 0x02B,          // lParam: DrawItemRecord*
    MeasureItem = 0x02C,       // lParam: MeasureItemRecord*
    PositionChanging = 0x046,  // lParam: WindowPosition*
    Notify = 0x04E,            // wParam: the control's id; lParam: the control's own record
    NonClientCalculateSize = 0x083,
    HitTest = 0x084,  // lParam: a screen point; answers a HitArea
    NonClientPaint = 0x085,
    NonClientActivate = 0x086,
    NonClientLeftDown = 0x0A1,  // wParam: the HitArea; lParam: a screen point
    NonClientLeftUp = 0x0A2,
    NonClientRightDown = 0x0A4,
    NonClientRightUp = 0x0A5,
    KeyDown = 0x100,  // wParam: the VirtualKey; lParam: KeyDetail bits
    KeyUp = 0x101,
    Character = 0x102,  // wParam: a character of the Windows set
    DeadCharacter = 0x103,
    SystemCharacter = 0x106,  // typed with Alt
    WideCharacter = 0x109,    // wParam: a character typed that the engine's set lacks, as Unicode
    Command = 0x111,          // wParam: the id; lParam: the control, 0 for a menu
    SystemCommand = 0x112,    // wParam: the SystemCommand
    HorizontalScroll = 0x114,
    VerticalScroll = 0x115,
    InitMenu = 0x116,
    InitMenuPopup = 0x117,
    MenuSelect = 0x11F,
    MenuCharacter = 0x120,
    EnterIdle = 0x121,  // wParam: kIdleInMenu, sent to the owner of an open pop-up menu
    MouseMove = 0x200,  // wParam: MouseKey bits; lParam: a client point
    LeftDown = 0x201,
    LeftUp = 0x202,
    RightDown = 0x204,
    RightUp = 0x205,
    MouseWheel = 0x20A,  // wParam: notches away from the user, signed
    EnterMenuLoop = 0x211,
    ExitMenuLoop = 0x212,
    MdiActivate = 0x222,
    DropFiles = 0x233,  // wParam: const DroppedFiles*
    ClipboardChanged = 0x308,
    ClipboardChainChanged = 0x30D,
    QueryNewPalette = 0x30F,
    PaletteChanged = 0x311,
    MediaFinished = 0x3B9,
};

using WindowProcedure = intptr_t (*)(Window* window, Message message, uintptr_t wParam,
                                     intptr_t lParam);

// A system command's word carries the command in all but its low four bits, which the system
// keeps for itself.
constexpr uintptr_t kSystemCommandMask = 0xFFF0;

enum class SystemCommand : uint16_t {
    Minimize = 0xF020,
    Maximize = 0xF030,
    Close = 0xF060,
    KeyMenu = 0xF100,
    Restore = 0xF120,
};

enum class ClickActivation : intptr_t { Activate = 1, NoActivate = 3 };

// What EnterIdle's wParam says is idle.
constexpr uintptr_t kIdleInMenu = 2;

// MouseKey bits.
constexpr uintptr_t kLeftButtonHeld = 0x1;
constexpr uintptr_t kRightButtonHeld = 0x2;
constexpr uintptr_t kShiftHeld = 0x4;
constexpr uintptr_t kControlHeld = 0x8;

// KeyDetail bits.
constexpr intptr_t kKeyRepeats = 1 << 30;

// Of the whole window, frame included: height in v, width in h.
struct SizeLimits {
    Point minimum;
    Point maximum{INT16_MAX, INT16_MAX};
};

// Engine paths in the Windows character set.
using DroppedFiles = std::vector<std::string>;

// A point as an lParam: x in the low word, y in the high word.
constexpr intptr_t PackPoint(Point point) {
    return point.v * 0x10000 + static_cast<uint16_t>(point.h);
}
constexpr Point UnpackPoint(intptr_t packed) {
    return {static_cast<int16_t>(packed >> 16), static_cast<int16_t>(packed)};
}

// Calls the window's procedure; 0 for a window that does not exist.
intptr_t SendMessage(Window* window, Message message, uintptr_t wParam = 0, intptr_t lParam = 0);
// Sends it when the program next fetches an event.
void PostMessage(Window* window, Message message, uintptr_t wParam = 0, intptr_t lParam = 0);
// Whether one of that kind waits in the queue for the window.
bool IsMessagePosted(const Window* window, Message message);
// Takes the first message of that kind posted to the window out of the queue, unsent. False when
// there is none.
bool PeekMessage(Window* window, Message message, uintptr_t& wParam, intptr_t& lParam);

// The default for the frame, MDI children and all other windows alike.
intptr_t DefWindowProc(Window* window, Message message, uintptr_t wParam, intptr_t lParam);

}  // namespace kz::win32
