/*
 * Runs a chart document in a window of its own and puts the document back in its host afterwards.
 * Opening saves the document's host fields in a list and overwrites them with the window's;
 * closing disposes the window and copies the saved fields back, so the two calls must come in
 * pairs. Between them an event loop handles each event, does the redraw and menu work the event
 * left behind, and uses the waits without an event for idle work and the cursor. The loop only
 * ends the run: its callers close the window afterwards. Most functions reach the shared state
 * through CurrentGlobals, which may be null, and draw in the port that a ScopedPort has made
 * current.
 */
#include "chart/editor/chart_window.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <ranges>
#include <utility>
#include <vector>

#include "chart/array_chart.h"
#include "chart/chart_results.h"
#include "chart/chart_services.h"
#include "chart/document/clipboard.h"
#include "chart/document/documents.h"
#include "chart/document/graph_creation.h"
#include "chart/document/menu_state.h"
#include "chart/document/selection.h"
#include "chart/draw/areas.h"
#include "chart/draw/tool_row.h"
#include "chart/draw/view.h"
#include "chart/editor/editor_menus.h"
#include "chart/editor/page_setup.h"
#include "chart/editor/palette_menus.h"
#include "chart/editor/rulers.h"
#include "chart/editor/tools.h"
#include "chart/engine/engine_calls.h"
#include "chart/graph/array_graph.h"
#include "chart/graph/graph_messages.h"
#include "chart/support/busy_cursor.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/cursors.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/scrap.h"
#include "platform/toolbox/windows.h"

namespace kz::chart {
namespace {

// Not owned. RunChartWindow sets it on every pass and clears it at its end, so an outer loop gets
// its own document back on its next pass after an inner loop has finished.
ChartDocument* CurrentEventDocument = nullptr;

// The window's place: the desktop below the menu bar, less room for the title bar, inset.
constexpr int kWindowInset = 10;
constexpr int kTitleBarHeight = 20;
// A dragged window keeps this far inside the desktop.
constexpr int kDragInset = 4;
// In ticks this is more than a year, so in practice only an event ends the wait.
constexpr uint32_t kNoSleepLimit = 0x7FFFFFFF;
// With a ruler shown the loop comes back every tick, so that the markers follow the pointer.
constexpr uint32_t kRulerSleep = 1;

constexpr int16_t kDefaultPaletteFontSize = 12;
constexpr uint8_t kTextPointerMode = 1;

// A cursor that GetCursor does not find is replaced by the arrow, so the pointer never keeps the
// shape of the place it came from.
void ShowCursor(int id) {
    const Cursor* cursor = toolbox::GetCursor(id);
    toolbox::SetCursor(cursor != nullptr ? *cursor : ArrowCursor());
}

// What the document had in its host, given back when the window closes.
struct HostLayout {
    // The key of the entry: it is compared by address and not followed.
    ChartDocument* document = nullptr;
    Port* port = nullptr;
    Rect frameRect;
    Rect viewRect;
    Rect windowContentRect;
    int16_t scrollBarWidth = 0;
    uint8_t toolStripShown = 0;
    // The host's controls are only hidden while the window is open. These handles are what brings
    // the same controls back.
    ControlRecord** verticalScrollBar = nullptr;
    ControlRecord** horizontalScrollBar = nullptr;
};
// Holds one entry for each document whose window is open: KeepHostLayout adds it and
// TakeHostLayout removes it.
std::vector<HostLayout> HostLayouts;

// Finding an entry also removes it, so it can be given back once. With no entry the result is an
// empty layout, whose null port makes CloseChartWindow skip the redrawing in the host.
HostLayout TakeHostLayout(ChartDocument& document) {
    const auto found = std::ranges::find(HostLayouts, &document, &HostLayout::document);
    if (found == HostLayouts.end()) return {};
    HostLayout layout = *found;
    HostLayouts.erase(found);
    return layout;
}

void HideHostScrollBars(const ChartDocument& document) {
    for (ControlRecord** bar : {document.verticalScrollBar, document.horizontalScrollBar}) {
        if (bar != nullptr) toolbox::HideControl(bar);
    }
}

// Has to run before anything in the document is changed for the window, because it reads the
// host's values from the same fields.
void KeepHostLayout(ChartDocument& document) {
    HostLayouts.push_back({.document = &document,
                           .port = document.port,
                           .frameRect = document.frameRect,
                           .viewRect = document.viewRect,
                           .windowContentRect = document.windowContentRect,
                           .scrollBarWidth = document.scrollBarWidth,
                           .toolStripShown = document.settings.toolStripShown,
                           .verticalScrollBar = document.verticalScrollBar,
                           .horizontalScrollBar = document.horizontalScrollBar});
    HideHostScrollBars(document);
    // CloseChartWindow disposes whatever these two fields hold, so the host's handles must not
    // stay in them.
    document.verticalScrollBar = document.horizontalScrollBar = nullptr;
}

// Restores fields only; showing the controls and redrawing are left to the caller. The window's
// own scroll bars must be disposed before this, since their handles are overwritten here.
void GiveBackHostLayout(ChartDocument& document, const HostLayout& layout) {
    document.port = layout.port;
    document.frameRect = layout.frameRect;
    document.viewRect = layout.viewRect;
    document.windowContentRect = layout.windowContentRect;
    document.scrollBarWidth = layout.scrollBarWidth;
    document.settings.toolStripShown = layout.toolStripShown;
    document.verticalScrollBar = layout.verticalScrollBar;
    document.horizontalScrollBar = layout.horizontalScrollBar;
}

// In global coordinates. A desktop of top 20, left 0, bottom 480, right 640 is inset to 30, 10,
// 470, 630, and the title bar then moves the top to 50. The bottom stays, so the content loses
// those 20 pixels in height.
Rect ChartWindowBounds() {
    const Rect desktop = toolbox::GetDesktopRegion().Bounds();
    Rect bounds = desktop.Inset(kWindowInset, kWindowInset);
    bounds.top = static_cast<int16_t>(bounds.top + kTitleBarHeight);
    return bounds;
}

// The view fills the window: the content is its port rectangle, with no in-area menu bar.
void LayOutInWindow(ChartDocument& document) {
    const Rect port = document.window->portRect;
    document.viewRect = port;
    // One pixel larger on each side, so the frame's edge lies outside the port: 0, 0, 400, 600
    // becomes -1, -1, 401, 601.
    document.frameRect = port.Inset(-1, -1);
    // The host's setting is kept in its HostLayout and returns when the window closes.
    document.settings.toolStripShown = 0;
    ApplyDisplayOptions(document);
}

// Windows that are already invisible are not recorded, so closing the chart window does not bring
// them up. The list is complete before the first window is hidden, so the walk does not depend on
// what hiding does to the window list.
void HideOtherWindows(ChartDocument& document) {
    for (WindowPtr window = toolbox::GetWindowList(); window != nullptr; window = window->next) {
        if (window == document.window || window->visible == 0) continue;
        document.hiddenWindows.push_back(window);
    }
    for (WindowPtr window : document.hiddenWindows) toolbox::HideWindow(window);
}

// Back to front, so that the window that was in front is in front again.
void ShowHiddenWindows(ChartDocument& document) {
    for (WindowPtr window : std::views::reverse(document.hiddenWindows)) {
        // A window may have been closed while it was hidden; its pointer is checked against the
        // existing windows before it is used.
        if (!toolbox::IsWindow(window)) continue;
        toolbox::ShowWindow(window);
        toolbox::SelectWindow(window);
    }
    document.hiddenWindows.clear();
}

// The editor's clipboard is emptied when the system's changed behind it.
void FollowSystemClipboard(ChartGlobals& globals) {
    // The scrap's count changes whenever its contents are replaced. Testing for a different count,
    // not a larger one, also works when the 16-bit number wraps, and storing it makes each change
    // clear the clipboard once.
    const int16_t count = toolbox::GetScrapInfo().count;
    if (count == globals.scrapCount) return;
    ClearChartClipboard(globals);
    globals.scrapCount = count;
}

// The null test matters once the window is closed: document.window is null then, and a null window
// would otherwise match it.
bool IsChartWindow(const ChartDocument& document, const WindowRecord* window) {
    return window != nullptr && window == document.window;
}

// Any window gets its title bar highlighted or dimmed, but only the chart's window changes the
// document's state.
void ActivateChartWindow(ChartDocument& document, bool active, WindowPtr window) {
    toolbox::HighlightWindow(window, active);
    if (!IsChartWindow(document, window)) return;
    const ScopedPort port(window);
    document.inBackground = active ? 0 : 1;
    // Opening already sets `active` to 1, so the activate event that follows does not enter the
    // edit state a second time. Repeated events of the same kind are dropped in the same way.
    if (active != (document.active != 0)) {
        EnterEditState(document, active ? EditState::Enter : EditState::Leave);
    }
    if (active) {
        ReinstateEditorMenuBar(document);
        document.menusDirty = 1;
        UpdateMenus(document);
    }
}

void UpdateChartWindow(ChartDocument& document, WindowPtr window) {
    const ScopedPort port(window);
    // BeginUpdate limits drawing to the part that needs it and empties the update region. Without
    // this pair the same update event would keep coming back.
    toolbox::BeginUpdate(window);
    {
        // The inner block puts the old clip back before EndUpdate restores the visible region.
        const ScopedClip clip(window->portRect);
        toolbox::EraseRect(window->portRect);
        DrawArea(document);
    }
    toolbox::EndUpdate(window);
}

// A new size or place of the window: the view follows and is drawn again.
void WindowResized(ChartDocument& document) {
    const ScopedPort port(document.window);
    // The whole port is marked, not just the newly exposed strip, because the layout moves with
    // the size. Nothing is drawn yet: the update event comes later and finds the new rectangles.
    toolbox::InvalidateRect(document.window->portRect);
    LayOutInWindow(document);
}

void GrowChartWindow(ChartDocument& document, Point where) {
    const Rect desktop = toolbox::GetDesktopRegion().Bounds();
    // Not a place but a pair of sizes: top and left are the smallest height and width, bottom and
    // right the largest.
    const Rect limits{kMinimumWindowHeight, kMinimumWindowWidth, desktop.Height(), desktop.Width()};
    const Point size = toolbox::GrowWindow(document.window, where, limits);
    // GrowWindow returns zero when the size did not change, so no redraw is caused.
    if (size.h == 0 && size.v == 0) return;
    toolbox::SizeWindow(document.window, size.h, size.v, NewArea::Invalidated);
    WindowResized(document);
}

void ContentClick(ChartDocument& document, WindowPtr window, const EventRecord& event) {
    const Point where = event.where;
    if (!IsChartWindow(document, window)) return toolbox::SelectWindow(window);
    // A click in a window that is behind only brings it to the front; the document does not see
    // that click.
    if (toolbox::FrontWindow() != window) return toolbox::SelectWindow(window);
    const ScopedPort port(window);
    // The conversion uses the current port, so the ScopedPort has to come before it.
    const Point local = toolbox::GlobalToLocal(where);
    // The scroll bars are asked first, and a click they take does not go on to the drawing.
    if (ClickScrollBars(document, local)) return;
    DocumentClick(document, local, ClickKeysOf(event.modifiers));
}

bool HasScrollBar(const ChartDocument& document) {
    return ShowsHorizontalScrollBar(document) || ShowsVerticalScrollBar(document);
}

void MouseDown(ChartDocument& document, const EventRecord& event) {
    ChartGlobals* globals = CurrentGlobals();
    const WindowHit hit = toolbox::FindWindow(event.where);
    switch (hit.part) {
        case WindowPart::MenuBar:
            if (globals != nullptr) globals->commandOrigin = CommandOrigin::MenuWithMouse;
            if (const MenuChoice choice = toolbox::MenuSelect(event.where)) {
                // The menu's id goes in the upper 16 bits and the item in the lower: menu 129,
                // item 3 gives 129 * 65536 + 3 = 8454147.
                RunMenuChoice(document, static_cast<int32_t>(choice.menuId) << 16 | choice.item);
            }
            return;
        case WindowPart::Content:
            if (!IsChartWindow(document, hit.window)) return;
            // Counted before the click is handled, so that the double and triple click flags
            // already describe this click.
            CountClicks(document, event.when, event.where);
            return ContentClick(document, hit.window, event);
        case WindowPart::Drag:
            toolbox::DragWindow(hit.window, event.where,
                                toolbox::GetDesktopRegion().Bounds().Inset(kDragInset, kDragInset));
            return;
        case WindowPart::Grow:
            if (!IsChartWindow(document, hit.window)) return;
            // The corner resizes the window only while at least one scroll bar is shown; otherwise
            // it belongs to the content and is treated as an ordinary click there.
            if (!HasScrollBar(document)) {
                CountClicks(document, event.when, event.where);
                return ContentClick(document, hit.window, event);
            }
            return GrowChartWindow(document, event.where);
        case WindowPart::GoAway:
            if (!toolbox::TrackGoAway(hit.window, event.where)) return;
            if (IsChartWindow(document, hit.window)) {
                // The window is not closed here. Clearing `running` lets the loop finish this
                // event and return, and RunChartWindowUntilClosed can then still ask about changes
                // and go on with the same window.
                document.running = 0;
            } else {
                toolbox::CloseWindow(hit.window);
            }
            return;
        case WindowPart::ZoomIn:
        case WindowPart::ZoomOut:
            if (!toolbox::TrackZoomBox(hit.window, event.where, hit.part)) return;
            toolbox::ZoomWindow(hit.window, hit.part, WindowSelection::Unchanged);
            if (IsChartWindow(document, hit.window)) WindowResized(document);
            return;
        default: return;
    }
}

void FollowFrontWindow(ChartDocument& document) {
    const WindowPtr front = toolbox::FrontWindow();
    const int16_t kind = front != nullptr ? front->kind : 0;
    // Only the kind is compared, so going from one window to another of the same kind leaves the
    // menus alone. No front window counts as kind 0, which switches the editing menus off.
    if (kind == document.frontWindowKind) return;
    document.frontWindowKind = kind;
    SetEditingMenus(document, kind == kChartWindowKind ? EditingMenus::On : EditingMenus::Off);
}

void FinishEvent(ChartDocument& document) {
    // However many changes one event made, the drawing area is invalidated once here and drawn by
    // a later update event.
    if (document.redrawPending != 0) {
        document.redrawPending = 0;
        const ScopedPort port(document.window);
        toolbox::InvalidateRect(document.drawRect);
    }
    if (document.selectionChanged[0] != 0 || document.selectionChanged[1] != 0) {
        document.selectionChanged = {};
        // Has to be set before UpdateMenus below, so that a changed selection shows in the menus
        // after the same event.
        document.menusDirty = 1;
    }
    UpdateMenus(document);
    FollowFrontWindow(document);
}

// The cursor over the window: the tool's inside the drawing area, else the arrow.
void TrackCursor(ChartDocument& document) {
    if (document.inBackground != 0 || toolbox::FrontWindow() != document.window) return;
    const ScopedPort port(document.window);
    // GetMouse answers in the coordinates of the current port, which must be the window's for the
    // tests that follow.
    const Point pointer = toolbox::GetMouse();
    if (!document.window->portRect.Contains(pointer)) return;
    FollowPointerWithMarkers(document, pointer);
    if (document.drawRect.Contains(pointer)) return SetToolCursor(document);
    toolbox::SetCursor(ArrowCursor());
}

// Reached both from a null event and from a wait that ended without an event; in the background it
// does nothing.
void IdleWork(ChartDocument& document) {
    if (document.inBackground != 0) return;
    const ScopedPort port(document.window);
    TrackTips(document, std::nullopt);
    EditIdle(document);
}

// The window's place in the host and its menus; what OpenInChartWindow sets up.
void EnterChartWindow(ChartDocument& document, WindowPtr window) {
    // Must stay first: the lines below overwrite the fields it saves.
    KeepHostLayout(document);
    document.savedHostKind = document.hostKind;
    document.hostKind = HostKind::OwnWindow;
    // FollowFrontWindow recognizes the chart window by this kind.
    window->kind = kChartWindowKind;
    document.window = window;
    document.port = window;
    document.scrollBarWidth = kWindowScrollBarWidth;
    const ScopedPort port(window);
    LayOutInWindow(document);
    MakeScrollBars(document, window);
    PlaceScrollBars(document);
    SetUpScrollBars(document);
    // The first layout gives the document the window's rectangles before the bars are made and
    // placed. This second one applies the display options again now that the bars exist.
    LayOutInWindow(document);
}

// A chart made for a window of its own shows everything that edits it.
void ShowEditingDecorations(ChartDocument& document) {
    // Called before the window is opened, so the layout made there already uses these settings.
    // With the rulers on, SleepTime also brings the loop back every tick.
    ChartSettings& settings = document.settings;
    settings.viewFlag2 = 1;
    settings.viewFlag3 = 1;
    settings.scrollBarsShown = {1, 1};
    settings.scrollBarsEnabled = 1;
    settings.rulersShown = {1, 1};
}

ResultCode AddArrayGraph(ChartDocument& document, const ArrayChartData& data) {
    GraphFromData graph = GraphDataOfArrays(data);
    ResultOr<ChartObject*> made = MakeGraphObject(document, graph);
    if (!made.Ok()) return made.code;
    return AddGraphObject(document, GraphPlacement::Once, made.value);
}

}  // namespace

// Does not return until the window is closed. The checks come before the document is made, so they
// leave nothing to release; once it exists, success and failure both go through the two closing
// calls at the end.
ResultCode OpenArrayChartWindow(const ArrayChartData& data) {
    ChartGlobals* globals = CurrentGlobals();
    if (globals == nullptr || globals->ready == 0) return kNotAvailable;
    if (data.groupLabels.empty() || data.seriesNames.empty() || !data.IsComplete()) {
        return kNotEnoughData;
    }
    ResultOr<ChartDocument*> made = NewOffscreenDocument(*globals);
    if (!made.Ok()) return made.code;
    ChartDocument* document = made.value;
    document->hostKind = HostKind::Host;
    document->frameRect = ChartWindowBounds();
    TakeEnginePrintRecord(*document);
    NewDocumentView(*document, ContentFromArea(*document));
    ShowEditingDecorations(*document);
    ResultCode code = OpenInChartWindow(*document);
    if (code == kNoError) {
        TitleEngineChartWindow(*document);
        const ScopedPort port(document->window);
        code = AddArrayGraph(*document, data);
        // The chart as it was made is nothing the user would be asked to keep.
        document->modified = 0;
    }
    if (code == kNoError) RunChartWindowUntilClosed(*document);
    // Returns at once if opening failed, since hostKind is then still Host. It must come before
    // CloseDocumentRecord because it still works on the document.
    CloseChartWindow(*document);
    CloseDocumentRecord(*globals, document);
    return code;
}

ChartDocument* EventDocument() {
    return CurrentEventDocument;
}

void SetEventDocument(ChartDocument* document) {
    CurrentEventDocument = document;
}

ResultCode OpenInChartWindow(ChartDocument& document) {
    ChartGlobals* globals = CurrentGlobals();
    if (globals == nullptr) return kNotAvailable;
    // A document already in its own window counts as opened and gets no second window.
    if (document.hostKind == HostKind::OwnWindow) return kNoError;
    // Made invisible, so that layout, scroll bars and menus are ready before the user sees it. Up
    // to the null test below, the document has not been touched and a failure needs no undoing.
    WindowPtr window = toolbox::NewColorWindow(
        nullptr, ChartWindowBounds(), PString255(document.fileName), WindowShown::No,
        kZoomDocumentWindow, kInFrontOfAll, CloseBox::With, 0);
    if (window == nullptr) return kNoWindow;
    document.activeBeforeWindow = document.active;
    globals->paletteFont = 0;
    globals->paletteFontSize = 0;
    EnterChartWindow(document, window);
    InstallPaletteMenus(*globals, HostKind::OwnWindow);
    InstallEditorMenuBar(document);
    document.frontWindowKind = kChartWindowKind;
    document.inBackground = 0;
    document.active = 1;
    document.menusDirty = 1;
    // Needs document.window to be set, as that is the window it leaves out.
    HideOtherWindows(document);
    toolbox::ShowWindow(window);
    toolbox::SelectWindow(window);
    {
        const ScopedPort port(window);
        toolbox::InvalidateRect(window->portRect);
    }
    UpdateOptionItems(document);
    return kNoError;
}

// A second call does nothing, because the first one cleared document.window.
void CloseChartWindow(ChartDocument& document) {
    if (document.hostKind != HostKind::OwnWindow || document.window == nullptr) return;
    ChartGlobals* globals = CurrentGlobals();
    // Put back before the palette menus are installed below, which are chosen by this kind.
    document.hostKind = document.savedHostKind;
    RemoveEditorMenuBar(document);
    if (globals != nullptr) {
        globals->paletteFont = globals->appFont;
        globals->paletteFontSize = kDefaultPaletteFontSize;
        InstallPaletteMenus(*globals, document.hostKind);
    }
    WindowPtr window = std::exchange(document.window, nullptr);
    // These are the window's own bars. They go while their window still exists, and before
    // GiveBackHostLayout puts the host's handles in the same fields.
    for (ControlRecord** bar : {document.verticalScrollBar, document.horizontalScrollBar}) {
        if (bar != nullptr) toolbox::DisposeControl(bar);
    }
    toolbox::DisposeWindow(window);
    GiveBackHostLayout(document, TakeHostLayout(document));
    ShowHiddenWindows(document);
    // A document without a host port has nothing to show again or redraw.
    if (document.port != nullptr) {
        const ScopedPort port(document.port);
        for (ControlRecord** bar : {document.verticalScrollBar, document.horizontalScrollBar}) {
            if (bar != nullptr) toolbox::ShowControl(bar);
        }
        ApplyDisplayOptions(document);
        toolbox::InvalidateRect(document.frameRect);
    }
    document.active = document.activeBeforeWindow;
    if (document.port != nullptr) {
        const ScopedPort port(document.port);
        // Runs only after `active` has its earlier value again, hence separately from the
        // redrawing above.
        UpdateOptionItems(document);
    }
    // The caller may release the document next, as OpenArrayChartWindow does, so EventDocument
    // must not go on returning it.
    if (CurrentEventDocument == &document) CurrentEventDocument = nullptr;
}

// Normally returns with the window still open; the caller closes it or runs the loop again.
// Without a window the loop is not entered.
void RunChartWindow(ChartDocument& document) {
    ChartGlobals* globals = CurrentGlobals();
    document.running = document.window != nullptr ? 1 : 0;
    while (document.running != 0) {
        // Nobody can answer: the window is shown and closed again at once.
        if (!toolbox::UserCanAnswer()) {
            document.running = 0;
            break;
        }
        // A close request is answered between events, at the start of a pass, and not inside the
        // handler of the event that made it.
        if (document.closeRequested != 0) {
            AnswerCloseRequest(document);
            break;
        }
        // A method stopped the process, or the program quits without asking the window first: the
        // process ends at its next wait, so the window closes now, while its chart can still be
        // kept.
        if (ChartEpProcessAskedToEnd()) {
            document.running = 0;
            break;
        }
        if (globals != nullptr) FollowSystemClipboard(*globals);
        SetEventDocument(&document);
        EventRecord event;
        if (toolbox::WaitNextEvent(kEveryEvent, event, SleepTime(document))) {
            // A process asked to stop leaves its window.
            if (event.what == EventKind::Abort) {
                document.running = 0;
                break;
            }
            // Cleared before each event, so that a value found afterwards comes from this event.
            document.lastAction = 0;
            HandleChartEvent(document, event);
            // Handling the event may have closed the window, and FinishEvent would then work with
            // a null one.
            if (document.window == nullptr) break;
            FinishEvent(document);
        } else {
            IdleWork(document);
            TrackCursor(document);
        }
    }
    SetEventDocument(nullptr);
}

void AnswerCloseRequest(ChartDocument& document) {
    // Without a Cancel the window always closes.
    bool cancelled = false;
    ConfirmSaveChanges(document, CancelChoice::NotAllowed, cancelled);
    document.closeConfirmed = 1;
    document.closeRequested = 0;
    document.running = 0;
}

// After each run the user is asked about changes. If ConfirmSaveChanges answers false,
// RunChartWindow starts again and sets `running` back to 1, since the window is still open. With
// no user to answer, the question is left out.
void RunChartWindowUntilClosed(ChartDocument& document) {
    for (;;) {
        RunChartWindow(document);
        if (document.window == nullptr || !toolbox::UserCanAnswer()) return;
        // A process that must end cannot keep its window for the user: the question has no Cancel.
        const bool ending = ChartEpProcessAskedToEnd();
        const CancelChoice cancel = ending ? CancelChoice::NotAllowed : CancelChoice::Allowed;
        bool cancelled = false;
        // The question comes first in the condition, so it is also put when the process is ending;
        // its answer just no longer keeps the window.
        if (ConfirmSaveChanges(document, cancel, cancelled) || ending) return;
    }
}

// Puts no question of its own after the run: the document is not closed here but goes back to its
// host with its changes.
void OpenInEditorWindow(ChartDocument& document) {
    if (OpenInChartWindow(document) != kNoError) return;
    RunChartWindow(document);
    CloseChartWindow(document);
}

void HandleChartEvent(ChartDocument& document, const EventRecord& event) {
    // The editor draws and invalidates in the current port, which is the chart window's.
    const ScopedPort port(document.window);
    switch (event.what) {
        case EventKind::Null: return IdleWork(document);
        case EventKind::MouseDown: return MouseDown(document, event);
        case EventKind::KeyDown:
        case EventKind::AutoKey: HandleKey(document, event.message, event.modifiers); return;
        case EventKind::Update: {
            WindowPtr window = event.Window();
            if (IsChartWindow(document, window)) return UpdateChartWindow(document, window);
            // The program's other windows are hidden while the chart window runs: their
            // updates are taken without drawing.
            if (!toolbox::IsWindow(window)) return;
            toolbox::BeginUpdate(window);
            toolbox::EndUpdate(window);
            return;
        }
        case EventKind::Activate: {
            WindowPtr window = event.Window();
            if (!toolbox::IsWindow(window)) return;
            return ActivateChartWindow(document, (event.modifiers & kActivating) != 0, window);
        }
        default: return;
    }
}

// Uses the flags left by the previous click. Four quick clicks in one place give single, double,
// triple and single again, and a fifth is a double. Distance and time are measured from the click
// just before, not from the first of the series. The state is in the globals and so is shared by
// all documents.
void CountClicks(ChartDocument& document, uint32_t when, Point where) {
    (void)document;
    ChartGlobals* globals = CurrentGlobals();
    if (globals == nullptr) return;
    const Point last = globals->lastClickPoint;
    const bool near =
        std::abs(where.h - last.h) <= kClickSlop && std::abs(where.v - last.v) <= kClickSlop;
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ticks.
    const bool within = near && when - globals->lastClickTime <= toolbox::GetDoubleClickTime();
    // Both of these read the old flags, so they must be worked out before the flags are written
    // below.
    const bool wasTriple = globals->tripleClick != 0 && within;
    const bool triple = globals->doubleClick != 0 && within && !wasTriple;
    globals->tripleClick = triple ? 1 : 0;
    globals->doubleClick = within && !triple && !wasTriple ? 1 : 0;
    globals->lastClickTime = when;
    globals->lastClickPoint = where;
}

// The shortest need wins: a shown ruler asks for every tick, which also serves a blinking caret.
uint32_t SleepTime(const ChartDocument& document) {
    if (document.inBackground != 0) return kNoSleepLimit;
    const auto& rulers = document.settings.rulersShown;
    if (rulers[0] != 0 || rulers[1] != 0) return kRulerSleep;
    // Waking twice per caret interval keeps a blink at most half an interval late: an interval of
    // 32 ticks gives a sleep of 16.
    if (document.editObject != nullptr) return toolbox::GetCaretTime() / 2;
    return kNoSleepLimit;
}

void SetToolCursor(ChartDocument& document) {
    const ChartGlobals* globals = CurrentGlobals();
    if (globals == nullptr) return;
    const auto tool = static_cast<size_t>(document.settings.currentTool);
    // A negative tool number becomes a huge one in the cast, so this one test catches both ends of
    // the range.
    if (tool >= globals->toolTable.size()) return toolbox::SetCursor(ArrowCursor());
    const ToolEntry& entry = globals->toolTable[tool];
    // pointerMode is looked at only for tools of the pointer class; the others get the cross
    // whatever it holds.
    if (entry.toolClass != ToolClass::Pointer) return ShowCursor(kCrossCursor);
    if (entry.pointerMode == kTextPointerMode) return ShowCursor(kIBeamCursor);
    toolbox::SetCursor(ArrowCursor());
}

// The caller must have made the window's port current, as IdleWork does, because the pointer is
// read in that port's coordinates.
void EditIdle(ChartDocument& document) {
    if (document.editObject != nullptr) TextIdle(document);
    // Text being edited is served even without a chart window; the markers need one.
    if (document.window == nullptr) return;
    const Point pointer = toolbox::GetMouse();
    if (document.window->portRect.Contains(pointer)) FollowPointerWithMarkers(document, pointer);
}

}  // namespace kz::chart
