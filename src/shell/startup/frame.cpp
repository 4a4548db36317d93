/*
 * Builds the program's outer window and starts the layer in it, from settings in two private
 * profile files and the place stored by an earlier run. ReadDebugSwitches comes first, since its
 * MDI flag decides which classes RegisterWindowClasses registers and which client window
 * CreateFrameWindow makes. CreateFrameWindow then needs those classes, and passes both windows and
 * ShellFlags to the layer. ShutdownShell saves the place, destroys the frame and shuts the layer
 * down.
 */
#include "shell/startup/frame.h"

#include <charconv>
#include <string>

#include "platform/toolbox/layer.h"
#include "platform/win32/menus.h"
#include "platform/win32/profile.h"
#include "platform/win32/windows.h"
#include "shell/resources/resource_flipper.h"
#include "shell/shell_services.h"
#include "shell/shims/printing.h"
#include "shell/startup/clipboard_exchange.h"
#include "shell/startup/frame_window.h"

namespace kz {
namespace {

constexpr std::string_view kDebugIni = "KZDEBUG.INI";
constexpr std::string_view kKzIni = "KZ.INI";
constexpr std::string_view kFrameSection = "KZ";
constexpr std::string_view kFrameKey = "MDI";

constexpr int kUnusableEdge = 10000;

// The Edit menu is the third of the bar; the keys stand for undo, cut, copy and paste.
constexpr uint16_t kEditMenuCommand = 2 << 8;
// The high byte is the menu's index from zero, the low byte the item: cut is 0x202 and paste
// 0x204.
const std::vector<win32::Accelerator> kAccelerators = {
    {VirtualKey::Alt, VirtualKey::Backspace, kEditMenuCommand | 0},
    {VirtualKey::Shift, VirtualKey::Delete, kEditMenuCommand | 2},
    {VirtualKey::Control, VirtualKey::Insert, kEditMenuCommand | 3},
    {VirtualKey::Shift, VirtualKey::Insert, kEditMenuCommand | 4},
};

bool IsMdiMode() {
    return (ShellFlags & kMdiModeFlag) != 0;
}

void SetShellFlag(uint32_t flag, bool on) {
    ShellFlags = on ? ShellFlags | flag : ShellFlags & ~flag;
}

// The frame's own menu, which follows the Toolbox's menus in the bar. Its texts are in the Windows
// character set, where 0x85 is the ellipsis.
win32::Menu* MakeFrameMenu(std::string_view programName) {
    win32::Menu* bar = win32::CreateMenu();
    win32::Menu* help = win32::CreateMenu();
    win32::InsertMenuItem(help, 0, {"&Contents", kHelpContentsCommand});
    win32::InsertMenuItem(help, 1, {"&Search for Help On...", kHelpSearchCommand});
    win32::InsertMenuItem(help, 2, {"&How to Use Help...", kHelpOnHelpCommand});
    win32::InsertMenuItem(help, 3, {});
    win32::InsertMenuItem(help, 4, {"&About " + std::string(programName) + "\x85", kAboutCommand});
    win32::InsertMenuItem(bar, 0, {.text = "&Help", .submenu = help});
    return bar;
}

Rect FrameRectOfLastRun() {
    const Rect desktop = win32::GetDesktopRect();
    const Rect saved = ParseFrameRect(win32::GetProfileString(kFrameSection, kFrameKey, ""));
    // A saved rectangle counts only if it lies wholly on the desktop: on one 1920 wide, a right
    // edge of 2000 gives the whole desktop instead.
    const bool fits = !saved.IsEmpty() && saved.Intersection(desktop) == saved;
    return fits ? saved : desktop;
}

ResultCode StartLayer() {
    static const std::span<const FourCharCode> flippedTypes = ResourceTypeTable();
    // The window handles and flags are read here, so both windows must exist and the flags meant
    // for the layer must be set by now.
    return toolbox::InitializeLayer({.frame = FrameWindow,
                                     .client = MdiClientWindow,
                                     .flags = ShellFlags,
                                     .accelerators = kAccelerators,
                                     .clipboard = ExchangeClipboard,
                                     .resourceFlipper = ResourceFlipper,
                                     .flippedTypes = flippedTypes,
                                     .plainWindowClass = std::string(kDocumentWindowClass),
                                     .mdiWindowClass = std::string(kMdiDocumentWindowClass),
                                     .dialogWindowClass = std::string(kDialogWindowClass)});
}

void ReadDisplaySettings() {
    SetDrawingFlags(0x1000, 0x1000);
    // Later keys win: with DIB and DIB8 both set, DrawingFlags goes from 0x1000 through 0x1400 to
    // 0x400.
    if (ReadKzIniAllInt("DIB", 0) != 0) SetDrawingFlags(0x1400, 0x1400);
    if (ReadKzIniAllInt("DIB16", 0) != 0) SetDrawingFlags(0x1400, 0x1000);
    if (ReadKzIniAllInt("DIB8", 0) != 0) SetDrawingFlags(0x1400, 0x400);
}

}  // namespace

// Answers whether start-up may go on. With no file, the defaults give MDI mode, no debug strings,
// direct printing and true.
bool ReadDebugSwitches() {
    const auto read = [](std::string_view key, int32_t fallback) {
        return win32::GetPrivateProfileInt("TESTING", key, fallback, kDebugIni);
    };
    SetShellFlag(kMdiModeFlag, read("MDI", 1) != 0);
    SetShellFlag(kNoDebugStringsFlag, read("DEBUGSTR", 0) == 0);
    // The methods other than recording a page are for printers that this host does not have.
    const auto method = static_cast<PageMethod>(
        win32::GetPrivateProfileInt("PRINTING", "Method", int(PageMethod::Direct), kDebugIni));
    // Other numbers, such as 1 or 7, fall back to Direct.
    const bool recorded =
        method == PageMethod::ThroughPicture || method == PageMethod::ThroughMetafile;
    PrintMethod = recorded ? method : PageMethod::Direct;
    return read("IMMEDIAT_STOP", 0) == 0;
}

bool RegisterWindowClasses() {
    // The first failure skips the remaining registrations, and the answer is false.
    bool registered = win32::RegisterClass(kFrameWindowClass, FrameWindowProc) &&
                      win32::RegisterClass(kDocumentWindowClass, SubWindowProc) &&
                      win32::RegisterClass(kDialogWindowClass, SubWindowProc);
    if (IsMdiMode())
        registered = registered && win32::RegisterClass(kMdiDocumentWindowClass, SubMdiWindowProc);
    return registered;
}

ResultCode CreateFrameWindow(std::string_view title) {
    // Set before StartLayer, which hands ShellFlags to the layer.
    ShellFlags |= kNativeControlColorsFlag;
    FrameWindow = win32::CreateWindowEx({.className = kFrameWindowClass,
                                         .title = title,
                                         .style = win32::kOverlappedWindowStyle,
                                         .rect = FrameRectOfLastRun(),
                                         .menu = MakeFrameMenu(title)});
    if (FrameWindow == nullptr) return kNotAvailable;
    // Outside MDI mode the client is a plain child of the frame's own class, so FrameWindowProc
    // receives the messages of both windows.
    const std::string_view clientClass = IsMdiMode() ? win32::kMdiClientClass : kFrameWindowClass;
    MdiClientWindow = win32::CreateWindowEx({.className = clientClass,
                                             .style = win32::kChildStyle | win32::kVisibleStyle,
                                             .rect = win32::GetClientRect(FrameWindow),
                                             .parent = FrameWindow});
    // The frame made above stays; ShutdownShell destroys it.
    if (MdiClientWindow == nullptr) return kNotAvailable;

    // The result is held until the end: the frame is shown even if the layer did not start.
    const ResultCode opened = StartLayer();
    ReadDisplaySettings();
    win32::ShowWindow(FrameWindow, win32::ShowCommand::Show);
    win32::UpdateWindow(FrameWindow);
    return opened;
}

// Takes the first four runs of digits as left, top, right and bottom, whatever stands between
// them. Fewer than four give an empty rectangle, which FrameRectOfLastRun replaces with the
// desktop.
Rect ParseFrameRect(std::string_view text) {
    int16_t edges[4] = {};
    size_t at = 0;
    for (int16_t& edge : edges) {
        while (at < text.size() && (text[at] < '0' || text[at] > '9')) ++at;
        if (at == text.size()) return {};
        // Digits beyond the range of an edge wrap, as they always have.
        uint32_t value = 0;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
            value = value * 10 + static_cast<uint32_t>(text[at] - '0');
        }
        // 70000 is stored as 4464, for instance.
        edge = static_cast<int16_t>(value);
    }
    // The text puts left first, Rect puts top first: "10 20 810 620" becomes {20, 10, 620, 810}.
    const auto [left, top, right, bottom] = edges;
    return {top, left, bottom, right};
}

int32_t ReadKzIniInt(PStringView key, int32_t fallback) {
    return win32::GetPrivateProfileInt("KZ", key, fallback, kKzIni);
}

int32_t ReadKzIniAllInt(std::string_view key, int32_t fallback) {
    return win32::GetPrivateProfileInt("All", key, fallback, kKzIni);
}

void SetDrawingFlags(uint32_t mask, uint32_t value) {
    // Replaced whole, not merged through the mask: it holds the value of the last call.
    DrawingFlags = value;
    toolbox::SetLayerFlags(mask, value);
}

// A run without a display keeps the place of the last run that had one: its frame, sized to an
// in-memory screen, was never where the user could see it.
void SaveFrameRect() {
    if (!win32::IsWindow(FrameWindow)) return;
    const Rect frame = win32::GetFramePlacement();
    if (frame.IsEmpty()) return;
    // The order must stay the one that ParseFrameRect reads.
    const std::string text = std::to_string(frame.left) + ' ' + std::to_string(frame.top) + ' ' +
                             std::to_string(frame.right) + ' ' + std::to_string(frame.bottom);
    // The place is a convenience: a settings folder that cannot be written loses only that.
    (void)win32::WriteProfileString(kFrameSection, kFrameKey, text);
}

void ShutdownShell() {
    if (win32::IsWindow(FrameWindow)) {
        // The place is read from the living window, so this comes before it is destroyed.
        SaveFrameRect();
        win32::DestroyWindow(FrameWindow);
    }
    // With the handle cleared, a later SaveFrameRect or a second shutdown finds no window to work
    // on.
    FrameWindow = nullptr;
    MdiClientWindow = nullptr;
    toolbox::ShutdownLayer();
}

}  // namespace kz
