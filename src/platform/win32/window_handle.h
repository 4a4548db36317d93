// The handles of the native window system, for headers that only pass them on.
#pragma once

#include <cstdint>

namespace kz {

struct NativeWindow;
struct NativeMenu;
struct AcceleratorTable;

// The numbers are those that methods and plug-ins may see.
enum class WindowMessage : uint32_t {
    Create = 0x001,
    Destroy = 0x002,
    Move = 0x003,      // lParam: the client area's x and y
    Size = 0x005,      // lParam: its width and height
    Activate = 0x006,  // wParam: not 0 when activated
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
    GetSizeLimits = 0x024,  // lParam: SizeLimits*
    DrawItem = 0x02B,
    MeasureItem = 0x02C,
    PositionChanging = 0x046,  // lParam: WindowPosition*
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
    Command = 0x111,          // wParam: the id; lParam: the control, 0 for a menu
    SystemCommand = 0x112,    // wParam: the SystemCommand
    HorizontalScroll = 0x114,
    VerticalScroll = 0x115,
    InitMenu = 0x116,
    InitMenuPopup = 0x117,
    MenuSelect = 0x11F,
    MenuCharacter = 0x120,
    EnterIdle = 0x121,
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

using WindowProcedure = intptr_t (*)(NativeWindow* window, WindowMessage message, uintptr_t wParam,
                                     intptr_t lParam);

}  // namespace kz
