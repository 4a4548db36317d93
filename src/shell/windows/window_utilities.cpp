/*
 * Opens windows and dialogs where the user can reach them, resizes them under the mouse, and tells
 * which one is in front and what title it bears. Placement works from the frame's content
 * rectangle and the desktop region. Resizing goes through Grow, which ends in
 * InvalidateWindowContent, so the whole content is redrawn and the window is left as the current
 * port. Two flags, CheckNextWindowPlace and KeepNextDialogHidden, alter one creation and are then
 * reset. Points here hold the vertical value first.
 */
#include "shell/windows/window_utilities.h"

#include "api/listed_windows.h"
#include "editors/process_hooks.h"
#include "foundation/last_error.h"
#include "foundation/window/windows.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/dialogs.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/resources.h"
#include "shell/menus/process_menus.h"
#include "shell/processes/main_loop.h"
#include "shell/processes/process_number.h"
#include "shell/processes/process_record.h"
#include "shell/processes/windows/window_registry.h"
#include "shell/shell_services.h"
#include "shell/shims/windows.h"
#include "shell/startup/main_routine.h"
#include "shell/win32/frame_area.h"

namespace kz {
namespace {

constexpr int kTitleStripHeight = 20;
constexpr int kTitleStripGap = 2;
constexpr Point kRescuedWindowPlace{80, 20};
constexpr int kRescuedTopWithoutToolBar = 50;
// A window whose bottom is at this or above it is meant to be unseen.
constexpr int kUnseenBottom = -1000;
// A dialog may come in larger sizes, numbered at these offsets, for screens of at least these.
constexpr int kLargeDialogOffset = 6000;
constexpr int kMediumDialogOffset = 5000;
constexpr Point kLargeScreen{600, 800};
constexpr Point kMediumScreen{480, 640};

bool FrameReaches(const Rect& frame, Point size) {
    return frame.right >= size.h && frame.bottom >= size.v;
}
constexpr int kGrowBoxSize = 15;
constexpr int kStaggerStep = 10;
constexpr int kStaggerDrop = 18;
constexpr int kStaggerTitleStrip = 18;
constexpr Point kLargestGrownSize{32000, 32000};

// The title bar is taken as the strip from 20 to 2 above the content, and the frame is moved down
// by 20 before the two are compared. With a frame top of 0, a window top of 22 gives a strip from
// 2 to 20, which only touches the frame; 23 is the first that passes.
bool TitleStripReachable(const Rect& bounds) {
    const Rect strip(bounds.top - kTitleStripHeight, bounds.left, bounds.top - kTitleStripGap,
                     bounds.right);
    const Rect frame = GetFrameContentRect().Moved(0, kTitleStripHeight);
    return !strip.Intersection(frame).IsEmpty();
}

// Keeps the size and moves the top left corner to 20 across and 80 down, or 50 down without a tool
// bar.
Rect RescuedBounds(const Rect& bounds) {
    const int top = ToolBarWindow != nullptr ? kRescuedWindowPlace.v : kRescuedTopWithoutToolBar;
    return bounds.Moved(kRescuedWindowPlace.h - bounds.left, top - bounds.top);
}

bool DialogExists(int id) {
    // With loading off, the lookup finds the resource without reading its data in.
    const ResourceLoadingOffScope notLoaded;
    return toolbox::GetResource("DLOG"_code, static_cast<ResourceId>(id)) != nullptr;
}

// Tries the largest variant first. Dialog 130 in a frame reaching 1024 by 768 is looked for as
// 6130, then as 5130, and is otherwise taken as 130. Ids from 5000 up get no medium variant.
int DialogForScreen(int id) {
    const Rect frame = GetFrameContentRect();
    if (FrameReaches(frame, kLargeScreen) && DialogExists(id + kLargeDialogOffset)) {
        return id + kLargeDialogOffset;
    }
    if (id < kMediumDialogOffset && FrameReaches(frame, kMediumScreen) &&
        DialogExists(id + kMediumDialogOffset)) {
        return id + kMediumDialogOffset;
    }
    return id;
}

bool Grow(WindowPtr window, const EventRecord& mouseDown, Point minimum, Point maximum) {
    // The rectangle carries sizes, not a place: top and left are the least height and width,
    // bottom and right the greatest.
    const Rect limits(minimum.v, minimum.h, maximum.v, maximum.h);
    const Point size = toolbox::GrowWindow(window, mouseDown.where, limits);
    if (size.v == 0 && size.h == 0) return false;
    // Holds the size to the limits whatever was tracked. std::clamp needs each minimum to be no
    // greater than its maximum.
    const int height = std::clamp<int>(size.v, minimum.v, maximum.v);
    const int width = std::clamp<int>(size.h, minimum.h, maximum.h);
    toolbox::SizeWindow(window, width, height, NewArea::Invalidated);
    InvalidateWindowContent(window);
    return true;
}

}  // namespace

WindowPtr NewWindowOnScreen(WindowRecord* storage, const Rect& bounds, PStringView title,
                            bool visible, int16_t definition, WindowPtr behind, bool hasCloseBox,
                            int32_t referenceValue) {
    SetNewWindowOption();
    Rect placed = bounds;
    if (bounds.bottom > kUnseenBottom && CheckNextWindowPlace && !TitleStripReachable(bounds)) {
        placed = RescuedBounds(bounds);
    }
    // Reset even when the window cannot be made, so a cleared flag covers exactly one call.
    CheckNextWindowPlace = true;
    const WindowPtr window = toolbox::NewColorWindow(
        storage, placed, title, visible ? WindowShown::Yes : WindowShown::No, definition, behind,
        hasCloseBox ? CloseBox::With : CloseBox::Without, referenceValue);
    if (window != nullptr && behind == kInFrontOfAll) RequestMenuBarRedraw();
    return window;
}

WindowPtr GetNewDialogCentered(int16_t id, WindowPtr behind) {
    // Put back at the end, so looking for variants and opening the dialog leave the caller's error
    // as it was.
    const ResultCode savedError = LastError;
    const DialogPtr dialog = toolbox::GetNewDialog(DialogForScreen(id), nullptr, behind);
    if (dialog != nullptr) {
        const Rect frame = GetFrameContentRect();
        const Rect& port = dialog->portRect;
        // The spare width is halved, but only a third of the spare height goes above the dialog,
        // after room for its title bar. In an 800 by 600 frame, a 400 by 280 dialog gets h = 200
        // and v = (600 - 280 - 20) / 3 + 20 = 120.
        const int h = (frame.right - frame.left - port.Width()) / 2;
        const int v =
            (frame.bottom - frame.top - port.Height() - kTitleStripHeight) / 3 + kTitleStripHeight;
        toolbox::MoveWindow(dialog, h, v, WindowSelection::Unchanged);
        if (!std::exchange(KeepNextDialogHidden, false)) toolbox::ShowWindow(dialog);
        ActivateWindow(dialog);
    }
    LastError = savedError;
    return dialog;
}

Rect StaggeredWindowRect(const Rect& wanted, int height, int width) {
    if (!wanted.IsEmpty()) {
        // Any overlap of the top 18 rows with the desktop is enough to keep the wanted place. An
        // empty rectangle means that no place is wanted.
        const Rect strip(wanted.top, wanted.left, wanted.top + kStaggerTitleStrip, wanted.right);
        if (!(toolbox::GetDesktopRegion() & Region(strip)).IsEmpty()) return wanted;
    }
    const Rect frame = GetFrameContentRect();
    const int top = frame.top + GetTitleBarHeight() + GetDesktopMenuBarHeight() + 2;
    Rect rect(top, frame.left + kStaggerStep, top + height, frame.left + width);
    const int listed = CountListedWindows();
    // With two windows listed, the new one goes 20 to the right and 36 down.
    rect = rect.Moved(kStaggerStep * listed, kStaggerDrop * listed);
    const Rect screen = toolbox::GetDesktopRegion().Bounds();
    // Pulls the rectangle back by what juts out on the right or below: a right edge of 1060 on a
    // screen ending at 1024 moves it 36 to the left.
    rect = rect.Moved(std::min(0, screen.right - rect.right),
                      std::min(0, screen.bottom - rect.bottom));
    return rect;
}

bool TrackGrowWindow(const EventRecord& mouseDown, Point minimum) {
    const WindowPtr window = toolbox::WindowFromPort(toolbox::GetPort());
    return window != nullptr && Grow(window, mouseDown, minimum, kLargestGrownSize);
}

bool TrackGrowWindowLimited(const EventRecord& mouseDown, Point minimum, Point maximum) {
    const WindowPtr window = toolbox::WindowFromPort(toolbox::GetPort());
    return window != nullptr && Grow(window, mouseDown, minimum, maximum);
}

void InvalidateWindowContent(WindowPtr window) {
    toolbox::SetPort(window);
    toolbox::InvalidateRect(window->portRect);
    if (window == BackgroundWindow) MainWindowChanged = true;
}

void DrawGrowIconOnly() {
    const WindowPtr window = toolbox::WindowFromPort(toolbox::GetPort());
    if (window == nullptr) return;
    const Rect& port = window->portRect;
    // DrawGrowIcon also draws the lines that set off the scroll bars; the clip lets only the 15 by
    // 15 corner through.
    const ScopedClip clip{Region(
        Rect(port.bottom - kGrowBoxSize, port.right - kGrowBoxSize, port.bottom, port.right))};
    const ScopedPen pen;
    toolbox::ResetPen();
    toolbox::DrawGrowIcon(window);
}

void DrawControlIfVisible(ControlRecord** control) {
    if (control != nullptr && (*control)->visible != 0) toolbox::DrawOneControl(control);
}

void SetControlInactive(ControlRecord** control, bool inactive) {
    if (control != nullptr)
        toolbox::HighlightControl(control, inactive ? kInactiveControl : kNoControlPart);
}

bool IsFrontFormWindow(WindowPtr window) {
    if (window == nullptr) return GetWindowProcess(toolbox::FrontWindow()) == CurrentProcessNumber;
    // From the front backwards, the first eligible window settles the answer. Hidden windows and
    // those unknown to the scheduler are passed over.
    for (WindowPtr each = toolbox::GetWindowList(); each != nullptr; each = each->next) {
        if (each->visible == 0 || FindSchedulerWindow(each) == nullptr) continue;
        if (IsWindowEligibleForFront(each)) return each == window;
    }
    return false;
}

PStringView TitleGivenByMethod(WindowPtr window) {
    if (window == nullptr || window != CurrentProcess->ownWindow) return {};
    // A view of the process's own string, good only while that title is not changed.
    return CurrentProcess->ownWindowTitle.View();
}

void SetWindowTitleIfChanged(WindowPtr window, PStringView title) {
    // The user process keeps the titles of its start-up screens until the structure's menus show:
    // in replace mode, or while the user environment's loop runs the menus' methods.
    const bool startUpScreens =
        CurrentProcessNumber == kFirstProcess && !MenuReplaceMode && UserLoopIdle;
    if (window == nullptr || startUpScreens) return;
    if (window->title.View() != title) toolbox::SetWindowTitle(window, title);
}

int16_t WindowTypeToDefinition(int type) {
    constexpr int16_t kDefinitions[] = {2, 1, 8, 9, 4, 11, 6, 3, 7, 30};
    // Type 5 picks entry 3, which is 9. Types outside 2 to 11 give 0, and the table needs one
    // entry for each type in that range.
    return type >= 2 && type <= 11 ? kDefinitions[type - 2] : 0;
}

MenuChoice MenuSelectFromEvent(const EventRecord& mouseDown) {
    if (static_cast<FourCharCode>(mouseDown.message) == kToolBarClick) {
        // For a tool bar click the choice is already made, so no menu is tracked.
        return MenuChoice::FromPacked(static_cast<int32_t>(mouseDown.when));
    }
    return toolbox::MenuSelect(mouseDown.where);
}

}  // namespace kz
