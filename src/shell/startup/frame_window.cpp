/*
 * Turns the messages of the frame and the document windows into actions of the program.
 * FrameWindowProc answers the frame's sizing, activation, closing and menu commands itself and
 * hands the rest to PassToLayer, where the layer answers first and the default handling takes what
 * it leaves. The system's close command goes through CloseFrame, which chooses by the window in
 * front, while a Close message asks the client's children before it posts the quit command. Apart
 * from the end of the session, which quits on the spot, closing only posts a command or a key and
 * returns.
 */
#include "shell/startup/frame_window.h"

#include "chart/window_closing.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/layer.h"
#include "platform/toolbox/windows.h"
#include "platform/win32/windows.h"
#include "shell/menus/help_menu.h"
#include "shell/processes/quit.h"
#include "shell/processes/scheduler.h"
#include "shell/processes/windows/window_activation.h"
#include "shell/processes/windows/window_registry.h"
#include "shell/processes/windows/window_updates.h"
#include "shell/shell_services.h"
#include "shell/startup/frame.h"
#include "shell/startup/main_routine.h"
#include "shell/startup/menu_bars.h"
#include "shell/startup/user_environment.h"

namespace kz {
namespace {

using win32::Message;
using win32::SystemCommand;

constexpr uintptr_t kSystemCommandBits = 0xF000;
// A command word with any of these bits names a menu item: its menu in the high byte.
constexpr uintptr_t kMenuCommandBits = 0xFF00;

// Windows uses the low four bits of a system command word itself, so they are masked off before
// the word is compared.
SystemCommand SystemCommandOf(uintptr_t wParam) {
    return static_cast<SystemCommand>(wParam & win32::kSystemCommandMask);
}
constexpr int16_t kBeepTicks = 5;

intptr_t PassToLayer(win32::Window* window, Message message, uintptr_t wParam, intptr_t lParam) {
    const std::optional<intptr_t> result =
        toolbox::DispatchWindowMessage(window, message, wParam, lParam);
    // An empty result means the layer did not handle the message. A result of 0 is an answer and
    // must not fall through to the default.
    return result ? *result : win32::DefWindowProc(window, message, wParam, lParam);
}

// The order of the tests matters. A system command such as 0xF060 also has bits of
// kMenuCommandBits, so it must be taken out first or it would be posted as a menu item. Then
// 0x0203 goes to the layer whole, 5 becomes help item 6, and 128 and above reach the switch.
intptr_t RunFrameCommand(win32::Window* window, uintptr_t wParam, intptr_t lParam) {
    if ((wParam & kSystemCommandBits) == kSystemCommandBits) {
        const SystemCommand command = SystemCommandOf(wParam);
        if (toolbox::HandleSystemCommand(command)) return 0;
        return win32::DefWindowProc(window, Message::SystemCommand,
                                    wParam & win32::kSystemCommandMask, lParam);
    }
    if ((wParam & kMenuCommandBits) != 0) {
        toolbox::PostMenuCommand(static_cast<uint16_t>(wParam));
        return 0;
    }
    if (wParam < kAboutCommand) {
        // Help menu entries count from 1, its native items from 0.
        (void)HandleHelpMenuCommand({kHelpMenuId, static_cast<int16_t>(wParam + 1)});
        return 0;
    }
    switch (wParam) {
        case kAboutCommand: toolbox::PostMenuCommand(0); return 0;
        case kHelpContentsCommand: RunProgramHelpItem(ProgramHelpItem::Contents); return 0;
        case kHelpSearchCommand: RunProgramHelpItem(ProgramHelpItem::Search); return 0;
        case kHelpOnHelpCommand: RunProgramHelpItem(ProgramHelpItem::HowToUseHelp); return 0;
        default: return win32::DefWindowProc(window, Message::Command, wParam, lParam);
    }
}

// The close box: the user environment is asked to quit in its own way, and nothing else can be
// closed from here while a window of the application is in front. A chart window in front stands
// for the program's windows, which it hides, and for its menus: the program quits, and the quit
// asks the chart about its changes.
intptr_t CloseFrame(win32::Window* window, uintptr_t wParam, intptr_t lParam) {
    const WindowPtr front = GetFrontNonFloatingWindow();
    if (chart::IsChartWindowInLoop(front)) {
        toolbox::PostMenuCommand(kQuitCommand);
        return 0;
    }
    // The key is posted as Command-Q and the close still goes on to the default handling, even
    // when no record came back to mark. On Windows that sends the frame a Close message, so
    // AskChildrenToClose has its say too.
    if (UserLoopIdle) {
        if (EventRecord* posted = toolbox::PostEvent(EventKind::KeyDown, 'Q')) {
            posted->modifiers = kCommandKey;
        }
        return win32::DefWindowProc(window, Message::SystemCommand, wParam, lParam);
    }
    // Returning 0 keeps the frame open. It goes away only if whoever receives the key decides to
    // quit.
    if (front == BackgroundWindow) {
        toolbox::PostEvent(EventKind::KeyDown, kQuitRequestKey);
        return 0;
    }
    toolbox::SystemBeep(kBeepTicks);
    return 0;
}

intptr_t DocumentWindowProc(win32::Window* window, Message message, uintptr_t wParam,
                            intptr_t lParam) {
    switch (message) {
        case Message::QueryEndSession: return 1;
        case Message::Paint: {
            // When the layer does not take the Paint here, it goes the usual way through
            // PassToLayer. Otherwise the update procedure in the window's scheduler entry runs at
            // once, and a window without one answers 0.
            if (!toolbox::HandlePaintMessage(window)) break;
            const WindowPtr layerWindow = toolbox::WindowFromNativeWindow(window);
            const SchedulerWindowEntry* entry = FindSchedulerWindow(layerWindow);
            return entry != nullptr && entry->update.procedure != nullptr &&
                   RunWindowUpdateForProcess(layerWindow);
        }
        default: break;
    }
    return PassToLayer(window, message, wParam, lParam);
}

}  // namespace

// This path never returns to the main routine, so the patches that StopEngineGlobals would restore
// are restored here, before the program exits.
void QuitForEndSession() {
    QuitRequested = true;
    QuitApplication(QuitManner::AskFirst);
    RestorePatchesAtExit();
    ExitProgram();
}

bool AskChildrenToClose() {
    // SendMessage waits for each answer. Windows served by DocumentWindowProc answer 1, so a
    // refusal can come only from a child with another procedure. An empty client agrees.
    for (win32::Window* child = win32::GetWindow(MdiClientWindow, win32::Relative::Child);
         child != nullptr; child = win32::GetWindow(child, win32::Relative::Next)) {
        if (win32::SendMessage(child, Message::QueryEndSession) == 0) return false;
    }
    return true;
}

intptr_t FrameWindowProc(win32::Window* window, Message message, uintptr_t wParam,
                         intptr_t lParam) {
    // FrameWindow is null while the frame is being created and again after Destroy, so messages of
    // those moments take the plain route and touch neither the client nor the quit.
    if (window != FrameWindow) return PassToLayer(window, message, wParam, lParam);
    switch (message) {
        case Message::Destroy:
            // The layer's windows are closed while FrameWindow is still set; clearing it first
            // would send the frame's messages during that closing to the layer.
            toolbox::CloseLayerWindows();
            FrameWindow = nullptr;
            return 0;
        case Message::Size:
            win32::SetWindowPos(MdiClientWindow,
                                {.rect = win32::GetClientRect(window), .flags = win32::kKeepOrder});
            return 0;
        case Message::Close:
            if (AskChildrenToClose()) toolbox::PostMenuCommand(kQuitCommand);
            return 0;
        case Message::QueryEndSession: return AskChildrenToClose();
        case Message::EndSession:
            // A session whose end was called off goes on, and so does the program.
            if (wParam != 0) QuitForEndSession();
            return 0;
        case Message::ActivateApplication:
            AppActive = wParam != 0;
            toolbox::ApplicationActivated(AppActive);
            return 0;
        case Message::Command: return RunFrameCommand(window, wParam, lParam);
        case Message::SystemCommand:
            if (SystemCommandOf(wParam) == SystemCommand::Close) {
                return CloseFrame(window, wParam, lParam);
            }
            if (toolbox::HandleSystemCommand(SystemCommandOf(wParam))) return 0;
            return win32::DefWindowProc(window, message, wParam, lParam);
        case Message::InitMenu:
        case Message::InitMenuPopup: return 1;
        default: return PassToLayer(window, message, wParam, lParam);
    }
}

// Both document procedures share one body, so a change in DocumentWindowProc reaches windows with
// and without MDI.
intptr_t SubWindowProc(win32::Window* window, Message message, uintptr_t wParam, intptr_t lParam) {
    return DocumentWindowProc(window, message, wParam, lParam);
}

intptr_t SubMdiWindowProc(win32::Window* window, Message message, uintptr_t wParam,
                          intptr_t lParam) {
    return DocumentWindowProc(window, message, wParam, lParam);
}

}  // namespace kz
