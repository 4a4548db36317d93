/*
 * Runs the user environment as an event loop inside the user process, and turns menu choices, keys
 * and clicks into actions. UserEnvironmentLoop sets up its procedures, flags and menus, then
 * passes each event to HandleEvent; choices by mouse or by Command key meet in
 * HandleUserMenuChoice, which may run a method here or in a new process. Leaving is only ever
 * requested through flags, which MustLeave tests between events. Outside the loop UserLoopIdle is
 * left true, so it has to be read together with LoopRunning.
 */
#include "shell/startup/user_environment.h"

#include <string>

#include "api/plugin_windows.h"
#include "api/process_hooks.h"
#include "db/engine/records/transactions.h"
#include "db/files/menu_bars.h"
#include "db/files/structure_file.h"
#include "editors/pictures/picture_library_window_calls.h"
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
#include "shell/menus/application_menu.h"
#include "shell/menus/process_menus.h"
#include "shell/menus/user_menus.h"
#include "shell/processes/events/process_events.h"
#include "shell/processes/main_loop.h"
#include "shell/processes/process_bodies.h"
#include "shell/processes/process_record.h"
#include "shell/processes/windows/window_registry.h"
#include "shell/progress.h"
#include "shell/shell_services.h"
#include "shell/startup/main_routine.h"
#include "shell/startup/menu_bars.h"
#include "shell/startup/splash.h"
#include "shell/startup/user_process.h"
#include "shell/win32/frame_area.h"
#include "shell/windows/clipboard_window.h"
#include "shell/windows/window_utilities.h"

namespace kz {
namespace {

constexpr int kShowClipboardItem = 9;
constexpr int kPictureLibraryItem = 11;
constexpr int32_t kEventSleepTicks = 3;
constexpr int16_t kFirstMenuBar = 1;
constexpr int16_t kBackgroundPicture = 5002;

int MenuProcessCounter = 0;
bool LoopRunning = false;

constexpr int kEditUndo = 1;
constexpr int kEditCutFirst = 3;
constexpr int kEditCutLast = 6;
constexpr int kEditSelectAll = 7;
constexpr Point kGrowMinimum{70, 100};
constexpr int kGrowBox = 15;

// A user whom a group keeps in the environment stops every process instead of leaving it.
void RequestQuit() {
    if (CurrentUserMayUseUserMode()) {
        UserLoopIdle = true;
    } else {
        ForcedStopRequested = true;
    }
}

// Forms are drawn in the background window's content, less its grow box.
void TakeBackgroundContent() {
    Rect content = BackgroundWindow->portRect;
    content.right -= kGrowBox;
    content.bottom -= kGrowBox;
    CurrentProcess->contentRect = content;
}

void DrawBackgroundContent(WindowPtr window) {
    // Beginning the update limits drawing to the part that needs it and marks that part as done,
    // so it has to be paired with the end call below, after all the drawing.
    toolbox::BeginUpdate(window);
    DrawSplash();
    {
        // DrawSplash has put the earlier port back by now, so the grow icon needs the window set
        // as the port again.
        const ScopedPort inWindow(window);
        DrawGrowIconOnly();
    }
    toolbox::EndUpdate(window);
}

// Its address also serves as a mark: RunMenuMethodHere compares against it to tell whether the
// loop's own procedure was the one taken off.
void BackgroundUpdateProc(void*, WindowPtr window) {
    const ScopedPort saved;
    DrawBackgroundContent(window);
}

void BackgroundClickProc(const EventRecord& event, void*) {
    const ScopedPort inWindow(BackgroundWindow);
    if (TrackGrowWindow(event, kGrowMinimum)) TakeBackgroundContent();
}

// A method that runs in the user process sees the choice that started it. The background window
// keeps still meanwhile, since the method may draw in it.
void RunMenuMethodHere(int32_t method, MenuChoice choice) {
    // Setting an empty procedure answers the one that was in place, which is kept for the
    // restoring below.
    const WindowUpdateProc update = SetWindowUpdateProc(BackgroundWindow, {});
    const WindowClickProc click = SetWindowClickProc(BackgroundWindow, {});
    CurrentProcess->menuChoice = choice.Packed();
    RunStartupMethod(method);
    CurrentProcess->menuChoice = 0;
    // Puts back only the loop's own procedure. If a method leads to another menu method in this
    // process, the inner call finds an empty procedure and leaves it so, and the outer call
    // restores the real one.
    if (update.procedure == BackgroundUpdateProc)
        (void)SetWindowUpdateProc(BackgroundWindow, update);
    if (click.procedure == BackgroundClickProc) (void)SetWindowClickProc(BackgroundWindow, click);
    // A transaction is the method's own: one left open would hold its records for ever.
    CancelTransaction();
}

void RunMenuMethod(const MenuItemDefinition& item, MenuChoice choice) {
    ErrorVariable = 0;
    // With a process of its own the method leaves the loop free to take events; otherwise the loop
    // waits until the method returns.
    if (item.startsProcess) return StartMenuMethodProcess(item.method, choice);
    RunMenuMethodHere(item.method, choice);
}

void HandleGrow(const EventRecord& event, WindowPtr window) {
    if (window == BackgroundWindow) return BackgroundClickProc(event, nullptr);
    if (window != ClipboardWindow()) return;
    const ScopedPort inWindow(window);
    (void)TrackGrowWindow(event, kGrowMinimum);
}

void HandleZoom(const EventRecord& event, const WindowHit& hit) {
    if (!TrackZoomBoxIfEnabled(hit.window, event.where, hit.part)) return;
    InvalidateWindowContent(hit.window);
    // The content rectangle of the process follows the background window alone; zooming another
    // window must not change it.
    if (hit.window == BackgroundWindow) TakeBackgroundContent();
}

void HandleMouseDown(const EventRecord& event) {
    const WindowHit hit = toolbox::FindWindow(event.where);
    switch (hit.part) {
        case WindowPart::MenuBar: return HandleUserMenuChoice(MenuSelectFromEvent(event));
        case WindowPart::SystemWindow: return toolbox::SystemClick(event, hit.window);
        case WindowPart::Content:
            // The background window stays behind the documents, which it would otherwise hide
            // all at once, with nothing to bring them back.
            if (hit.window != toolbox::FrontWindow() && hit.window != BackgroundWindow) {
                ActivateWindow(hit.window);
            }
            return;
        case WindowPart::Drag: return toolbox::DragWindow(hit.window, event.where, DragBounds);
        case WindowPart::Grow: return HandleGrow(event, hit.window);
        case WindowPart::GoAway:
            // Only the clipboard window can be closed from here. The window is tested first, so
            // the close box of any other is not even tracked.
            if (hit.window == ClipboardWindow() && toolbox::TrackGoAway(hit.window, event.where)) {
                CloseClipboardWindow();
            }
            return;
        case WindowPart::ZoomIn:
        case WindowPart::ZoomOut: return HandleZoom(event, hit);
        default: return;
    }
}

void HandleKeyDown(const EventRecord& event) {
    // The cast keeps the quit key 0xC4 at 196; as a signed character it would be -60 and never
    // match.
    const auto character = static_cast<uint8_t>(event.Character());
    // Command is tested first, so the quit key pressed together with Command is looked up as a
    // menu shortcut instead.
    if ((event.modifiers & kCommandKey) != 0)
        return HandleUserMenuChoice(toolbox::MenuKey(character));
    if (character == kQuitRequestKey) RequestQuit();
}

void HandleUpdate(const EventRecord& event) {
    const WindowPtr window = event.Window();
    if (window == BackgroundWindow) return DrawBackgroundContent(window);
    // Done even for a window that nothing is drawn in, since an update that is never begun would
    // be reported again and again.
    toolbox::BeginUpdate(window);
    if (window == ClipboardWindow()) DrawClipboardWindow();
    toolbox::EndUpdate(window);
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

bool UserEnvironmentIsLeaving() {
    // Both flags are needed: UserLoopIdle alone is also true after the loop has ended.
    return LoopRunning && UserLoopIdle;
}

void StartMenuMethodProcess(int32_t method, MenuChoice choice) {
    const PString255 shown = UserMenuItemText(choice);
    // The counter goes up only when its name is used, so the first such process is ML_1. An empty
    // item text falls back to the counter as well.
    const std::string name = StructureSettings.windowPerForm && !shown.empty()
                                 ? std::string(shown.View())
                                 : "ML_" + std::to_string(++MenuProcessCounter);
    const ProcessNumber process =
        NewProcess(MethodProcessBody([method] { (void)RunTopLevelMethod(method); }), 1,
                   GetProcessStackSize(StackKind::Method), name);
    // Zero means that no process was made, so there is nothing to give a kind to.
    if (process != 0) SetProcessKind(process, ProcessKind::MenuItem);
}

bool UserProcessHasMenuBar() {
    const int number = CurrentProcess->menuBarNumber;
    // Number 0 stands for no choice yet and is looked up as bar 1, the same default that the loop
    // sets when it starts.
    const MenuBarDefinition* bar = FindMenuBar(number == 0 ? kFirstMenuBar : number);
    return bar != nullptr && bar->Exists();
}

void PlaceBackgroundWindow() {
    if (BackgroundWindow == nullptr) return;
    Rect place = GetFrameContentRect();
    GetDefaultWindowRect(place);
    toolbox::SizeWindow(BackgroundWindow, place.Width(), place.Height(), NewArea::Invalidated);
    toolbox::MoveWindow(BackgroundWindow, place.left, place.top, WindowSelection::Unchanged);
    toolbox::ShowWindow(BackgroundWindow);
}

// Nothing makes such a window: the frame draws its own splash.
WindowRecord* BackgroundPictureWindow = nullptr;

void DrawBackgroundPicture(WindowRecord* window) {
    const Handle picture = toolbox::GetResource("PICT"_code, kBackgroundPicture);
    if (window == nullptr || picture == nullptr) return;
    const ScopedPort inWindow(window);
    const Rect frame = PictureFrame(picture);
    DrawPictureInRect(picture, frame.Moved(-frame.left, -frame.top));
}

// Offers the choice to one handler after another, and the first that takes it ends the search. The
// application menu returns at once; the others fall through to the common ending, even when nobody
// took the choice.
void HandleUserMenuChoice(MenuChoice choice) {
    if (!choice || choice.menuId == 0) return;
    if (HandleAppMenuChoice(choice)) return;
    // The empty branch is meant: the external window has dealt with the choice, and only the
    // common ending remains.
    if (ExternalWindowMenuCommand(choice.Packed())) {
    } else if (choice.menuId == kEditMenuId) {
        if (choice.item == kPictureLibraryItem) {
            // SystemEdit counts its commands from zero, so item 3 is passed as 2. The clipboard is
            // shown only for item 9, and only if that call did not take it.
            OpenPictureLibrary();
        } else if (!toolbox::SystemEdit(choice.item - 1) && choice.item == kShowClipboardItem) {
            ShowClipboardWindow();
        }
    } else if (HandlePackageMenuChoice(choice.menuId, choice.item)) {
    } else if (const MenuItemDefinition* item = FindUserMenuItem(choice)) {
        // Quitting is tested before the access group, so an item that quits works for users
        // outside its group too.
        if (item->Quits()) {
            RequestQuit();
        } else if (!CurrentUserInGroup(item->accessGroup)) {
            ReportAccessDeniedQuietly();
        } else {
            RunMenuMethod(*item, choice);
        }
    }
    // Takes the highlight off the menu title, which stays lit after a choice until it is cleared.
    toolbox::HighlightMenu(0);
    RequestMenuBarRedraw();
    if (CustSetting16(kRefitBackgroundOffset) == 1) PlaceBackgroundWindow();
    // A method may have drawn in the window, so its whole content is asked to be drawn again.
    if (BackgroundWindow != nullptr) InvalidateWindowContent(BackgroundWindow);
}

void UpdateUserEditMenu() {
    // External windows may adjust the menu whichever window is in front, so this comes before the
    // early return.
    if (const MenuHandle edit = toolbox::GetMenuHandle(kEditMenuId))
        ExternalWindowAdjustEditMenu(edit);
    if (BackgroundWindow == nullptr || !IsFrontFormWindow(BackgroundWindow)) return;
    toolbox::HighlightMenu(0);
    const MenuHandle edit = toolbox::GetMenuHandle(kEditMenuId);
    if (edit == nullptr) return;
    // The background can be the front form window while a window of another kind lies before it;
    // items 3 to 6 then stay enabled for that window.
    const bool nothingToEdit = toolbox::FrontWindow() == BackgroundWindow;
    for (int item = kEditCutFirst; item <= kEditCutLast; ++item) {
        if (nothingToEdit) {
            toolbox::DisableMenuItem(edit, item);
        } else {
            toolbox::EnableMenuItem(edit, item);
        }
    }
    toolbox::DisableMenuItem(edit, kEditUndo);
    toolbox::DisableMenuItem(edit, kEditSelectAll);
    toolbox::EnableMenuItem(edit, kShowClipboardItem);
}

void UserEnvironmentLoop() {
    // The earlier procedures are kept here and put back as the last step, after the window has
    // been shown and invalidated.
    const WindowUpdateProc previousUpdate =
        SetWindowUpdateProc(BackgroundWindow, {BackgroundUpdateProc});
    const WindowClickProc previousClick =
        SetWindowClickProc(BackgroundWindow, {BackgroundClickProc});
    PlaceBackgroundWindow();
    MenuReplaceMode = false;
    // Has to be cleared before the first test, as the previous run left it true and the loop would
    // end at once.
    UserLoopIdle = false;
    UserInterrupt = false;
    InvalidateWindowContent(BackgroundWindow);
    // Set before the menus are installed, so that the process already has a bar number when they
    // are. A bar chosen earlier is kept.
    if (CurrentProcess->menuBarNumber == 0) CurrentProcess->menuBarNumber = kFirstMenuBar;
    InstallProcessMenus();
    UpdateUserEditMenu();

    LoopRunning = true;
    // Tested before the first event, so a process already asked to stop handles none.
    while (!MustLeave()) {
        RefreshClipboardWindow();
        EventRecord event;
        // Waits at most 3 ticks, about a twentieth of a second, so the clipboard window and the
        // Edit menu are brought up to date even when no event comes.
        if (GetEventFilteredSleep(kEveryEvent, event, kEventSleepTicks, FloatingFilterUse::Skip)) {
            HandleEvent(event);
        }
        UpdateUserEditMenu();
    }
    // Cleared before UserLoopIdle is set again below, so that the ending is not taken for a quit
    // in progress.
    LoopRunning = false;

    RemoveProcessMenus();
    InstallMenuBar(kFirstMenuBar);
    toolbox::ShowWindow(BackgroundWindow);
    toolbox::SelectWindow(BackgroundWindow);
    InvalidateWindowContent(BackgroundWindow);
    // Set here for every way out, since an abort or a forced stop ends the loop without setting
    // it.
    UserLoopIdle = true;
    CurrentProcess->menuBarNumber = 0;
    MenuReplaceMode = true;
    (void)SetWindowUpdateProc(BackgroundWindow, previousUpdate);
    (void)SetWindowClickProc(BackgroundWindow, previousClick);
}

}  // namespace kz
