// The windows that a process's methods opened, the interface look and what the platform is.
#include <cstdlib>

#include "api/plugin_windows.h"
#include "api/process_hooks.h"
#include "commands/command_handlers.h"
#include "commands/screen/process_windows.h"
#include "db/files/opening_hooks.h"
#include "debugger/process_hooks.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/windows.h"
#include "platform/win32/system.h"
#include "ui/toolkit/looks/look_message.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

// The platform's number in the language.
constexpr int32_t kThisPlatform = 3;
constexpr int32_t kDefaultLook = -1;
constexpr int32_t kLastLook = 3;

// Without a window the windows that the process's methods opened go, from the top of its stack
// down. A window named by a number is the plug-in window of that reference, whose routine may
// refuse.
void CloseWindowCommand(Frame frame) {
    if (HasParam(frame, parameters::CloseWindow::kWindow)) {
        const int32_t reference = GetParamLong(frame, parameters::CloseWindow::kWindow);
        if (WindowRecord* window = FindExternalWindow(reference)) {
            CloseExternalWindow(window, ClosingForce::Unforced);
        }
        return;
    }
    while (ProcessWindowDepth() > 0) {
        if (WindowRecord* window = CurrentProcessWindow()) toolbox::DisposeWindow(window);
        PopProcessWindow();
    }
}

uint8_t LookSettingOf(int32_t look) {
    return look == kDefaultLook ? kDefaultLookCode : static_cast<uint8_t>(look);
}

void InvalidateVisibleWindows() {
    for (WindowPtr window = toolbox::GetWindowList(); window != nullptr; window = window->next) {
        if (window->visible == 0) continue;
        const ScopedPort port(window);
        toolbox::InvalidateRect(window->portRect);
    }
}

void SetInterfaceLook(Frame frame) {
    const int32_t look = GetParamLong(frame, parameters::SetInterfaceLook::kLook);
    if (look < kDefaultLook || look > kLastLook) return;
    const uint8_t setting = LookSettingOf(look);
    if (LookSetting.has_value() && *LookSetting == setting) return;
    SelectCurrentLook(setting);
    InvalidateVisibleWindows();
}

// Types below 0 ask for a close box, which plug-in windows always have.
void OpenPluginWindowCommand(Frame frame) {
    HideDebuggerWindow();
    const ScopedPort port;
    const Rect bounds(
        static_cast<int16_t>(GetParamLong(frame, parameters::OpenPluginWindow::kTop)),
        static_cast<int16_t>(GetParamLong(frame, parameters::OpenPluginWindow::kLeft)),
        static_cast<int16_t>(GetParamLong(frame, parameters::OpenPluginWindow::kBottom)),
        static_cast<int16_t>(GetParamLong(frame, parameters::OpenPluginWindow::kRight)));
    const auto definition =
        static_cast<int16_t>(std::abs(GetParamLong(frame, parameters::OpenPluginWindow::kType)));
    const PString255 title(GetParamText(frame, parameters::OpenPluginWindow::kTitle));
    const PString31 routine(GetParamText(frame, parameters::OpenPluginWindow::kMethod));
    SetResultLong(frame,
                  routine.empty() ? 0 : OpenExternalWindow(routine, bounds, title, definition));
}

void GetPlatformInfo(Frame frame) {
    // A longint variable stays one; any other takes the number as a real.
    SetParamVariableReal(frame, parameters::GetPlatformInfo::kPlatform, kThisPlatform);
    const win32::SystemVersion version = win32::GetVersionExA();
    if (HasParam(frame, parameters::GetPlatformInfo::kSystem)) {
        SetParamVariableLong(frame, parameters::GetPlatformInfo::kSystem,
                             static_cast<int32_t>(version.major << 8 | version.minor));
    }
    if (HasParam(frame, parameters::GetPlatformInfo::kMachine)) {
        SetParamVariableLong(frame, parameters::GetPlatformInfo::kMachine,
                             static_cast<int32_t>(win32::GetSystemInfo().processorType));
    }
}

constexpr CommandHandlerEntry kHandlers[] = {
    {Command::CloseWindow, CloseWindowCommand},
    {Command::OpenPluginWindow, OpenPluginWindowCommand},
    {Command::SetInterfaceLook, SetInterfaceLook},
    {Command::GetPlatformInfo, GetPlatformInfo},
};

}  // namespace

std::span<const CommandHandlerEntry> InterfaceWindowCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
