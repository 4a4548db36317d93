// The layer's life, and the handlers to which the program's window procedures pass messages.
//
// A program makes its frame and client windows and hands them to TbInitLayer. Without that, the
// first call that needs a desktop makes one in memory, whose window procedures are the layer's.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/byte_io.h"
#include "platform/handle.h"
#include "platform/toolbox/resources/resource_byte_order.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/messages.h"

namespace kz {

struct WindowRecord;

enum class ClipboardRequest : int16_t {
    Forget = -1,   // the scrap was emptied
    Get = 0,       // `format` as `type` into `destination`, which may be null; sets `size`
    Put = 1,       // `data` as `type`
    Announce = 2,  // another program has put `format` on the clipboard
};

struct ClipboardExchange {
    win32::ClipboardFormat format = 0;
    FourCharCode type = 0;
    Handle destination = nullptr;
    ByteSpan data;
    int32_t size = 0;  // or a negative result code
};

// Answers whether it did what was asked.
using ClipboardProcedure = bool (*)(ClipboardRequest request, ClipboardExchange& exchange);

constexpr uint32_t kMdiModeFlag = 0x1;
constexpr uint32_t kNoDebugStringsFlag = 0x20000;
constexpr uint32_t kNativeControlColorsFlag = 0x100000;

struct StartupRecord {
    win32::Window* frame = nullptr;
    win32::Window* client = nullptr;
    uint32_t flags = kMdiModeFlag;
    std::vector<win32::Accelerator> accelerators;
    ClipboardProcedure clipboard = nullptr;
    ResourceFlipperProc resourceFlipper = nullptr;
    std::span<const FourCharCode> flippedTypes;  // must outlive the layer
    // Files to open, which arrive as an open-documents event.
    win32::DroppedFiles documents;
    // The registered classes of the layer's windows.
    std::string plainWindowClass;
    std::string mdiWindowClass;
    std::string dialogWindowClass;
};

// The frame's menu at this moment is the one that follows the Toolbox menus in the bar. From now
// on SIGTERM and SIGINT ask the frame to close. Fails when the program's resource file cannot be
// opened; the desktop works all the same.
[[nodiscard]] ResultCode TbInitLayer(const StartupRecord& record);
const StartupRecord& LayerStartup();

// For a program without a frame of its own that wants to be seen. False without a display.
bool ShowOwnDesktop(std::string_view title);

// Presents what start-up has drawn.
void TbFinishStartup();
// Takes back the capture and the keyboard focus from any window that holds them.
void TbReleaseMainWindow();
// Closes every window, without going through replaced routines.
void TbCloseLayerWindows();
// Also closes the resource files and the display. The layer can be started again.
void TbShutdownLayer();

// --- Options

// The layer keeps any option for whoever asks. None changes what it does: a window's look follows
// from its definition alone.
enum class OptionAccess { Get = 0, Set = 1 };
constexpr int kPaletteOption = 22;      // always null: the screen has true colour
constexpr int kMainWindowOption = 158;  // const StartupRecord*

// Answers the value before the call; 0 for an option that was never set.
intptr_t TbLayerOption(OptionAccess access, int option, intptr_t value = 0);
// Changes the bits of the mask and answers all of them.
uint32_t TbSetLayerFlags(uint32_t mask, uint32_t value);

// While a session is open nothing is presented, so that drawing done only to find what lies under
// the mouse is never seen.
bool TbBeginDragSession();
void TbEndDragSession();

// --- Message handlers

// Clicks become events. Answers the HitArea of a hit test; for a left press in the frame of a
// window, the area pressed.
intptr_t TbHandleMouseMessage(win32::Window* window, win32::Message message, uintptr_t wParam,
                              intptr_t lParam);
void TbHandleKeyMessage(win32::Message message, uintptr_t wParam, intptr_t lParam);
// A click never activates by itself: the program selects the window when it gets the event.
intptr_t TbHandleActivateMessage(win32::Message message);
// Makes a suspend or resume event.
void TbAppActivated(bool active);
// Whether an update event is now due for the window.
bool TbHandlePaintMessage(win32::Window* window);
// After a resize that the program did not ask for, posts kResizedWindowClick.
intptr_t TbHandleChildWindowMessage(win32::Window* window, win32::Message message);
// False for a window that is not the layer's.
bool TbHandleGetMinMaxInfo(win32::Window* window, win32::SizeLimits& limits);
// Whether the layer took the command. It takes KeyMenu: the letter typed with Alt opens its menu,
// or else becomes a key event.
bool TbHandleSysCommand(win32::SystemCommand command);
void TbClipboardChanged();

// The mouse wheel over a window goes first to the handler set here, which answers whether it took
// the turn; otherwise it scrolls the window's lists (ScrollListByWheel). One handler at a time;
// null removes it.
using WheelHandler = bool (*)(WindowRecord* window, Point where, int notchesAway);
void TbSetWheelHandler(WheelHandler handler);
// Turns the wheel over the window under the mouse.
void TbHandleWheelMessage(int notchesAway);

// Queues a choice from the menu bar: the menu's position in bits 8-15 and the item in bits 0-7,
// both from 0. It arrives as a mouse-down for TbMenuSelect. kQuitCommand arrives as a quit event.
constexpr uint16_t kQuitCommand = 0xFFFF;
void TbPostMenuCommand(uint16_t command);

// Queues an open-documents event.
void TbBeginFileDrop(const win32::DroppedFiles& files);

// Passes any message to its handler above. Empty when the default procedure should have it.
std::optional<intptr_t> TbDispatchWindowMessage(win32::Window* window, win32::Message message,
                                                uintptr_t wParam, intptr_t lParam);

// The routines above under whole-word names, which the folders above the platform layer call.
namespace toolbox {

[[nodiscard]] inline ResultCode InitializeLayer(const StartupRecord& record) {
    return TbInitLayer(record);
}
inline void ReleaseMainWindow() {
    TbReleaseMainWindow();
}
inline void CloseLayerWindows() {
    TbCloseLayerWindows();
}
inline void ShutdownLayer() {
    TbShutdownLayer();
}
inline intptr_t LayerOption(OptionAccess access, int option, intptr_t value = 0) {
    return TbLayerOption(access, option, value);
}
inline uint32_t SetLayerFlags(uint32_t mask, uint32_t value) {
    return TbSetLayerFlags(mask, value);
}
inline void ApplicationActivated(bool active) {
    TbAppActivated(active);
}
inline bool HandlePaintMessage(win32::Window* window) {
    return TbHandlePaintMessage(window);
}
inline bool HandleSystemCommand(win32::SystemCommand command) {
    return TbHandleSysCommand(command);
}
inline void ClipboardChanged() {
    TbClipboardChanged();
}
inline void SetWheelHandler(WheelHandler handler) {
    TbSetWheelHandler(handler);
}
inline void PostMenuCommand(uint16_t command) {
    TbPostMenuCommand(command);
}
inline void BeginFileDrop(const win32::DroppedFiles& files) {
    TbBeginFileDrop(files);
}
inline std::optional<intptr_t> DispatchWindowMessage(win32::Window* window, win32::Message message,
                                                     uintptr_t wParam, intptr_t lParam) {
    return TbDispatchWindowMessage(window, message, wParam, lParam);
}

}  // namespace toolbox

}  // namespace kz
