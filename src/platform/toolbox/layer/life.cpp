// Starting and ending the layer, and its options.
#include <map>
#include <utility>

#include "platform/desktop/compositor.h"
#include "platform/host/audio.h"
#include "platform/host/display.h"
#include "platform/host/wait.h"
#include "platform/toolbox/balloons.h"
#include "platform/toolbox/environment.h"
#include "platform/toolbox/layer.h"
#include "platform/toolbox/layer/internal.h"
#include "platform/win32/dialogs/file_dialogs.h"
#include "platform/win32/frame_menu.h"
#include "platform/win32/window_tree.h"

namespace kz {
namespace {

using win32::Message;

// Brings the layer up and takes it down around one startup record, whose frame and client windows
// the other routines here work on. TbInitLayer copies the caller's record, makes a desktop if the
// record names no live client window, sets up menus, keys and file drops, and opens the program's
// resource file last. TbShutdownLayer closes everything and empties the record, after which a new
// start makes a new desktop. Options and flags live beside the record and are not reset by a
// shutdown.
constexpr std::string_view kOwnFrameClass = "LayerFrame";

StartupRecord startup;
std::map<int, intptr_t> options;
uint32_t layerFlags = 0;

intptr_t OwnFrameProcedure(win32::Window* frame, Message message, uintptr_t wParam,
                           intptr_t lParam) {
    if (message == Message::Close) {
        // The frame stays open: the close becomes a quit request for the program, and returning 0
        // keeps the message from the default procedure.
        TbPostMenuCommand(kQuitCommand);
        return 0;
    }
    if (message == Message::Size) {
        win32::SetWindowPos(startup.client, {.rect = win32::GetClientRect(frame)});
        return 0;
    }
    return LayerWindowProcedure(frame, message, wParam, lParam);
}

}  // namespace

void EnsureDesktop() {
    // A record that already names a live client window is used as it stands, and no frame is made.
    if (win32::IsWindow(startup.client)) return;
    win32::RegisterClass(kOwnFrameClass, OwnFrameProcedure);
    win32::CreateWindowEx({.className = kOwnFrameClass, .style = win32::kOverlappedWindowStyle});
    startup.frame = win32::GetForegroundWindow();
    startup.client = win32::CreateWindowEx({.className = win32::kMdiClientClass,
                                            .style = win32::kChildStyle | win32::kVisibleStyle,
                                            .rect = win32::GetClientRect(startup.frame),
                                            .parent = startup.frame});
    win32::ShareFrameMenu();
}

ResultCode TbInitLayer(const StartupRecord& record) {
    // The copy comes first, because EnsureDesktop tests the client window in it and writes new
    // windows into it.
    startup = record;
    EnsureDesktop();
    // EnsureDesktop returns early when the client window exists, so the menu is shared here for
    // that case too.
    win32::ShareFrameMenu();
    win32::SetAccelerators(record.accelerators);
    host::CatchQuitSignals();
    EnableDebugStrings((record.flags & kNoDebugStringsFlag) == 0);
    if (record.resourceFlipper != nullptr) {
        InstallResourceFlipper(record.resourceFlipper, record.flippedTypes);
    }
    TbBeginFileDrop(record.documents);
    return OpenProgramResourceFile();
}

const StartupRecord& LayerStartup() {
    return startup;
}

bool ShowOwnDesktop(std::string_view title) {
    EnsureDesktop();
    host::CatchQuitSignals();
    win32::SetWindowText(startup.frame, title);
    win32::ShowWindow(startup.frame, win32::ShowCommand::Show);
    return host::HasDisplay();
}

void TbFinishStartup() {
    RefreshScreen();
}

void TbReleaseMainWindow() {
    win32::SetCapture(nullptr);
    win32::SetFocus(nullptr);
}

void TbShutdownLayer() {
    TbRemoveBalloon();
    TbCloseLayerWindows();
    win32::DestroyWindow(startup.frame);
    // Emptied after the windows are gone, so that events posted while they close are dropped as
    // well.
    RemoveQueuedEvents([](const EventRecord&) { return true; });
    ResetInput();
    CloseAllResourceFiles();
    win32::ForgetLastFileDialogFolder();
    host::StopAudio();
    host::CloseDisplay();
    startup = {};
}

// Setting an ordinary option answers its old value, and one never set reads as 0: setting it to 7
// for the first time gives 0, and the next read gives 7. The palette and main window options
// ignore both the access and the value.
intptr_t TbLayerOption(OptionAccess access, int option, intptr_t value) {
    if (option == kPaletteOption) return 0;
    if (option == kMainWindowOption) {
        return startup.frame != nullptr ? reinterpret_cast<intptr_t>(&startup) : 0;
    }
    return access == OptionAccess::Set ? std::exchange(options[option], value) : options[option];
}

uint32_t TbSetLayerFlags(uint32_t mask, uint32_t value) {
    // Only bits in the mask change, and the new flags are answered. Flags 0101 with mask 0011 and
    // value 0110 become 0100 | 0010 = 0110; a mask of 0 just reads them.
    return layerFlags = (layerFlags & ~mask) | (value & mask);
}

bool TbBeginDragSession() {
    HoldScreen();
    return true;
}

void TbEndDragSession() {
    ReleaseScreen();
}

}  // namespace kz
