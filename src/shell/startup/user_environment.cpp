#include "shell/startup/user_environment.h"

#include <string>

#include "db/files/menu_bars.h"
#include "editors/users/access.h"
#include "foundation/resources.h"
#include "foundation/window/drawing.h"
#include "foundation/window/windows.h"
#include "language/errors.h"
#include "language/runtime/methods.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/windows.h"
#include "shell/menus/process_menus.h"
#include "shell/menus/user_menus.h"
#include "shell/processes/events/process_events.h"
#include "shell/processes/main_loop.h"
#include "shell/processes/process_bodies.h"
#include "shell/processes/process_record.h"
#include "shell/progress.h"
#include "shell/shell_services.h"
#include "shell/startup/main_routine.h"
#include "shell/win32/frame_area.h"
#include "shell/windows/clipboard_window.h"
#include "shell/windows/window_utilities.h"

namespace kz {
namespace {

constexpr int16_t kEditMenuId = 262;
constexpr int kShowClipboardItem = 9;
constexpr int32_t kEventSleepTicks = 3;
constexpr int16_t kFirstMenuBar = 1;
constexpr int16_t kBackgroundPicture = 5002;

int MenuProcessCounter = 0;

void RequestQuit() {
    UserLoopIdle = true;
}

void RunMenuMethod(const MenuItemDefinition& item, MenuChoice choice) {
    ErrorVariable = 0;
    const int32_t method = item.method;
    if (item.startsProcess) {
        const std::string name = "ML_" + std::to_string(++MenuProcessCounter);
        const ProcessNumber process =
            NewProcess(MethodProcessBody([method] { (void)RunTopLevelMethod(method); }), 1,
                       GetProcessStackSize(StackKind::Method), name);
        SetProcessKind(process, ProcessKind::MenuItem);
        return;
    }
    CurrentProcess->menuChoice = choice.Packed();
    (void)RunTopLevelMethod(method);
    CurrentProcess->menuChoice = 0;
    ErrorVariable = 0;
}

void HandleMouseDown(const EventRecord& event) {
    const WindowHit hit = TbFindWindow(event.where);
    switch (hit.part) {
        case WindowPart::MenuBar: return HandleUserMenuChoice(MenuSelectFromEvent(event));
        case WindowPart::Content:
            if (hit.window != TbFrontWindow()) TbSelectWindow(hit.window);
            return;
        case WindowPart::Drag: return TbDragWindow(hit.window, event.where, DragBounds);
        default: return;
    }
}

void HandleKeyDown(const EventRecord& event) {
    const auto character = static_cast<uint8_t>(event.Character());
    if ((event.modifiers & kCommandKey) != 0) return HandleUserMenuChoice(TbMenuKey(character));
    if (character == kQuitRequestKey) RequestQuit();
}

void HandleUpdate(const EventRecord& event) {
    const WindowPtr window = event.Window();
    TbBeginUpdate(window);
    TbEndUpdate(window);
}

void HandleEvent(const EventRecord& event) {
    switch (event.what) {
        case EventKind::MouseDown: return HandleMouseDown(event);
        case EventKind::KeyDown:
        case EventKind::AutoKey: return HandleKeyDown(event);
        case EventKind::Update: return HandleUpdate(event);
        default: return;
    }
}

bool MustLeave() {
    return UserLoopIdle || CurrentProcess->abortRequested || ForcedStopRequested;
}

}  // namespace

bool UserProcessHasMenuBar() {
    const int number = CurrentProcess->menuBarNumber;
    const MenuBarDefinition* bar = FindMenuBar(number == 0 ? kFirstMenuBar : number);
    return bar != nullptr && bar->Exists();
}

void PlaceBackgroundWindow() {
    if (BackgroundWindow == nullptr) return;
    Rect place = GetFrameContentRect();
    GetDefaultWindowRect(place);
    TbSizeWindow(BackgroundWindow, place.Width(), place.Height(), true);
    TbMoveWindow(BackgroundWindow, place.left, place.top, false);
    TbShowWindow(BackgroundWindow);
}

void DrawBackgroundPicture(WindowRecord* window) {
    const Handle picture = TbGetResource("PICT"_code, kBackgroundPicture);
    if (window == nullptr || picture == nullptr) return;
    const ScopedPort inWindow(window);
    const Rect frame = PictureFrame(picture);
    DrawPictureInRect(picture, frame.Moved(-frame.left, -frame.top));
}

void HandleUserMenuChoice(MenuChoice choice) {
    if (!choice || choice.menuId == 0) return;
    if (choice.menuId == kEditMenuId) {
        if (!TbSystemEdit(choice.item - 1) && choice.item == kShowClipboardItem) {
            ShowClipboardWindow();
        }
    } else if (const MenuItemDefinition* item = FindUserMenuItem(choice)) {
        if (item->Quits()) {
            RequestQuit();
        } else if (CurrentUserInGroup(item->accessGroup)) {
            RunMenuMethod(*item, choice);
        }
    }
    TbHiliteMenu(0);
    RequestMenuBarRedraw();
}

void UserEnvironmentLoop() {
    PlaceBackgroundWindow();
    MenuReplaceMode = false;
    UserLoopIdle = false;
    UserInterrupt = false;
    if (CurrentProcess->menuBarNumber == 0) CurrentProcess->menuBarNumber = kFirstMenuBar;
    InstallProcessMenus();

    while (!MustLeave()) {
        RefreshClipboardWindow();
        EventRecord event;
        if (!GetEventFilteredSleep(kEveryEvent, event, kEventSleepTicks, FloatingFilterUse::Skip)) {
            continue;
        }
        HandleEvent(event);
    }

    RemoveProcessMenus();
    UserLoopIdle = true;
    CurrentProcess->menuBarNumber = 0;
    MenuReplaceMode = true;
    InstallMenuBar(kFirstMenuBar);
}

}  // namespace kz
