// Making and closing windows, their order, and which of them is active.
#include <algorithm>
#include <deque>
#include <memory>
#include <utility>

#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/layer.h"
#include "platform/toolbox/layer/internal.h"
#include "platform/win32/tree_control.h"
#include "platform/win32/window_tree.h"

namespace kz {
namespace {

constexpr int16_t kPictureBoxWindow = 255;
// A family of definitions covers its base number and the 15 after it.
constexpr int kVariantsOfDefinition = 16;
constexpr size_t kRetiredRecords = 32;

// The state shared by this file. The chain starts at first and runs from front to back through
// each record's next. The other pointers do not own their windows, and CloseWindowItself clears
// whichever of them names the one being closed.
struct WindowList {
    WindowPtr first = nullptr;
    // Follows ActivateFrontWindow at once, whereas the program hears of the change later through
    // the two fields below.
    WindowPtr active = nullptr;
    // Each of these holds at most one activation change that NextActivateEvent has still to
    // report.
    WindowPtr toActivate = nullptr;
    WindowPtr toDeactivate = nullptr;
    // The window that TbFindWindow names for a click at kResizedWindowClick.
    WindowPtr resized = nullptr;
} list;

// The families are tested before the single definitions, and what matches neither is taken as a
// set of document window bits.
FrameStyle FrameStyleOf(int16_t definition, bool hasCloseBox) {
    const auto isVariantOf = [&](int16_t base) {
        return definition >= base && definition < base + kVariantsOfDefinition;
    };
    if (isVariantOf(kPaletteWindow) || isVariantOf(kOtherPaletteWindow)) {
        return {FrameKind::Palette, hasCloseBox};
    }
    if (isVariantOf(kRoundedWindow)) return {FrameKind::Titled, hasCloseBox};
    switch (definition) {
        case kDialogBoxWindow: return {FrameKind::Rounded};
        case kPlainBoxWindow: return {FrameKind::Line};
        case kShadowBoxWindow:
        case kDropDownWindow:
        case kPictureBoxWindow: return {FrameKind::Shadowed};
        default:
            // A negative definition is treated as kZoomDocumentWindow. After that one bit grants
            // the zoom box, and another takes away sizing.
            const int variant = definition < 0 ? kZoomDocumentWindow : definition;
            return {FrameKind::Titled, hasCloseBox, (variant & kZoomDocumentWindow) != 0,
                    (variant & kFixedDocumentWindow) == 0};
    }
}

// Dialog definitions are tested first, so they use the dialog class even in MDI mode. A class
// without a procedure falls back to LayerWindowProcedure.
win32::WindowProcedure ProcedureFor(int16_t definition) {
    const StartupRecord& startup = LayerStartup();
    const bool isDialog = definition == kDialogBoxWindow || definition == kMovableDialogWindow;
    const bool isMdi = (startup.flags & kMdiModeFlag) != 0;
    const win32::WindowProcedure procedure =
        win32::ProcedureOfClass(isDialog ? startup.dialogWindowClass
                                : isMdi  ? startup.mdiWindowClass
                                         : startup.plainWindowClass);
    return procedure != nullptr ? procedure : LayerWindowProcedure;
}

// Palettes, tips and drop-down lists leave the window behind them active.
bool TakesActivation(WindowPtr window) {
    const FrameKind kind = window->native->onDesktop->Style().kind;
    return window->visible != 0 && kind != FrameKind::Palette && kind != FrameKind::Shadowed;
}

// Has to run after any change to the order or visibility of windows. It highlights the front
// window that can be active and notes which events the program is owed.
void ActivateFrontWindow() {
    WindowPtr front = list.first;
    while (front != nullptr && !TakesActivation(front)) front = front->next;
    const WindowPtr previous = std::exchange(list.active, front);
    // Done even when the active window stays the same, so its highlight is put back if something
    // else turned it off. A null front is ignored by TbHiliteWindow.
    TbHiliteWindow(front, true);
    if (previous == front) return;

    TbHiliteWindow(previous, false);
    // The program need not hear of the end of an activation that it never heard of.
    if (previous != nullptr && previous != list.toActivate) list.toDeactivate = previous;
    // Replaces an activation not yet reported. If A is active and B and then C come to the front
    // before any event is taken, the program hears that A went inactive and C became active, and
    // nothing of B.
    list.toActivate = front;
}

// Walks the links themselves rather than the records, so the head needs no special case. A window
// that is not in the list is left as it is.
void Unlink(WindowPtr window) {
    WindowPtr* link = &list.first;
    while (*link != nullptr && *link != window) link = &(*link)->next;
    if (*link == window) *link = std::exchange(window->next, nullptr);
}

// Gives the window the place in the list that its native window has among its siblings.
void Relink(WindowPtr window) {
    // Makes the function fit for new and listed windows alike, and keeps a window from being
    // linked twice.
    Unlink(window);
    WindowPtr inFront = nullptr;
    // Climbs from sibling to sibling towards the front until one belongs to a listed window.
    // Native windows without a record are passed over, and if none has one the window becomes the
    // first.
    for (win32::Window* sibling = window->native; sibling != nullptr && inFront == nullptr;) {
        sibling = win32::GetWindow(sibling, win32::Relative::Previous);
        inFront = TbWindowFromHWND(sibling);
    }
    WindowPtr& link = inFront != nullptr ? inFront->next : list.first;
    // The new record takes over what the link pointed to, and the link then points to the record.
    window->next = std::exchange(link, window);
}

void SetVisible(WindowPtr window, bool visible) {
    window->native->onDesktop->SetVisible(visible);
    SyncWindowGeometry(window);
}

// Queued events and other processes may still name a window that has just closed. Keeping its
// record for a while stops a new window from getting the address, and with it what was meant for
// the old.
void Retire(WindowPtr window) {
    // The queue itself is never deleted, so the records still in it are not destroyed at exit.
    static auto* const retired = new std::deque<std::unique_ptr<WindowRecord>>;
    // Ownership passes to the queue here. The 33rd record to arrive causes the oldest to be
    // deleted.
    retired->emplace_back(window);
    if (retired->size() > kRetiredRecords) retired->pop_front();
}

// Closing from the program and destruction of the native window both lead here. The order of steps
// matters, because close actions and the native window can call back into this code.
void CloseWindowItself(WindowPtr window) {
    // Actions run from the newest to the oldest. Each is taken off before it runs, so one that
    // closes the window itself is not run twice, and the window is checked again after each.
    while (TbIsWindow(window) && !window->closeActions.empty()) {
        const auto action = window->closeActions.back();
        window->closeActions.pop_back();
        action(window);
    }
    if (!TbIsWindow(window)) return;

    // From here on TbIsWindow denies the window, so nested calls that check it do nothing.
    Unlink(window);
    // Clearing active as well means that ActivateFrontWindow below sees no previous window and
    // owes no deactivation for the closed one.
    for (WindowPtr* held : {&list.active, &list.toActivate, &list.toDeactivate, &list.resized}) {
        if (*held == window) *held = nullptr;
    }
    // Only events that carry a window are compared: updates, activations and the click that stands
    // for a resize. Ordinary mouse and key events stay queued.
    RemoveQueuedEvents([&](const EventRecord& event) {
        const bool namesWindow = event.what == EventKind::Update ||
                                 event.what == EventKind::Activate ||
                                 event.where == kResizedWindowClick;
        return namesWindow && event.Window() == window;
    });
    if (TbGetPort() == window) TbSetPort(nullptr);
    window->visible = 0;
    window->hilited = false;
    window->surface = {};
    window->visibleRegion = window->updateRegion = {};
    // The pointer is cleared before the call. When the destruction is reported to
    // FollowNativeWindow, it finds no record and returns.
    win32::DestroyWindow(std::exchange(window->native, nullptr));
    // Storage supplied by the caller remains the caller's to free.
    if (window->ownsRecord) Retire(window);
    ActivateFrontWindow();
}

// Called through the native window's changed hook, to carry over changes made on the native side.
void FollowNativeWindow(win32::Window* native) {
    const WindowPtr window = TbWindowFromHWND(native);
    if (window == nullptr) return;
    // The native window is going away by itself, so the record is closed without passing through
    // CloseWindowTrap.
    if (native->beingDestroyed) return CloseWindowItself(window);
    const Rect before = window->portRect;
    Relink(window);
    SyncWindowGeometry(window);
    // The port keeps its origin, so a difference here means a new size. A mere move does not cause
    // a redraw.
    if (window->portRect != before) InvalidateGlobal(window, window->contentRegion);
}

// Builds the record and its native window, then sets order, title and highlight while the window
// is still hidden, so it appears complete.
WindowPtr NewWindowItself(WindowRecord* storage, const Rect& bounds, PStringView title,
                          bool visible, int16_t definition, WindowPtr behind, bool hasCloseBox,
                          int32_t referenceValue) {
    EnsureDesktop();
    const FrameStyle style = FrameStyleOf(definition, hasCloseBox);
    const WindowPtr window = storage != nullptr ? storage : new WindowRecord;
    // Decides whether closing the window will retire the record or leave it to the caller.
    window->ownsRecord = storage == nullptr;
    window->definition = definition;
    window->hasCloseBox = hasCloseBox;
    window->hasZoomBox = style.zoomBox;
    window->referenceValue = referenceValue;
    window->native =
        win32::CreateDesktopWindow(LayerStartup().client, ProcedureFor(definition), style, bounds);
    window->native->changed = FollowNativeWindow;

    // The window must be listed before the calls below, since each of those that checks TbIsWindow
    // would otherwise ignore it.
    Relink(window);
    // A null behind puts the new window at the back.
    TbSendBehind(window, behind);
    TbSetWTitle(window, title);
    // Palettes are highlighted from the start, because ActivateFrontWindow never picks them. Other
    // windows wait for their turn.
    TbHiliteWindow(window, style.kind == FrameKind::Palette);
    SetVisible(window, visible);
    ActivateFrontWindow();
    return window;
}

// Counts palettes and drop-down windows too, so the result can differ from the active window.
WindowPtr FrontWindowItself() {
    WindowPtr window = list.first;
    while (window != nullptr && window->visible == 0) window = window->next;
    return window;
}

void SelectWindowItself(WindowPtr window) {
    TbBringToFront(window);
    ActivateFrontWindow();
}

// One body serves both traps. Asking for the state that the window already has does nothing, not
// even a new choice of active window.
template <bool Visible>
void ShowOrHideItself(WindowPtr window) {
    if (!TbIsWindow(window) || (window->visible != 0) == Visible) return;
    SetVisible(window, Visible);
    ActivateFrontWindow();
}

// Translates a hit on the frame into the part that the program is told of.
WindowPart PartOf(WindowPtr window, HitArea area) {
    if (IsSizingArea(area)) return WindowPart::Grow;
    if (area == HitArea::CloseBox) return WindowPart::GoAway;
    if (area == HitArea::ZoomBox) {
        // The same box means opposite things: it enlarges a window in the normal state and
        // restores one in any other.
        return window->native->state == win32::WindowState::Normal ? WindowPart::ZoomOut
                                                                   : WindowPart::ZoomIn;
    }
    const bool hasTitleBar = window->native->onDesktop->Style().TitleBarHeight() != 0;
    // With a title bar, whatever is left outside the client area drags the window. Without one,
    // the frame counts as content.
    return area != HitArea::Client && hasTitleBar ? WindowPart::Drag : WindowPart::Content;
}

}  // namespace

// Both ways of making a window start with the same function but have separate traps.
constinit Trap<decltype(TbNewWindow)> NewWindowTrap(NewWindowItself);
constinit Trap<decltype(TbNewCWindow)> NewCWindowTrap(NewWindowItself);
constinit Trap<decltype(TbCloseWindow)> CloseWindowTrap(CloseWindowItself);
constinit Trap<decltype(TbFrontWindow)> FrontWindowTrap(FrontWindowItself);
constinit Trap<decltype(TbSelectWindow)> SelectWindowTrap(SelectWindowItself);
constinit Trap<decltype(TbShowWindow)> ShowWindowTrap(ShowOrHideItself<true>);
constinit Trap<decltype(TbHideWindow)> HideWindowTrap(ShowOrHideItself<false>);

void TbInitWindows() {
    EnsureDesktop();
}

WindowPtr TbNewWindow(WindowRecord* storage, const Rect& bounds, PStringView title, bool visible,
                      int16_t definition, WindowPtr behind, bool hasCloseBox,
                      int32_t referenceValue) {
    return NewWindowTrap(storage, bounds, title, visible, definition, behind, hasCloseBox,
                         referenceValue);
}

WindowPtr TbNewCWindow(WindowRecord* storage, const Rect& bounds, PStringView title, bool visible,
                       int16_t definition, WindowPtr behind, bool hasCloseBox,
                       int32_t referenceValue) {
    return NewCWindowTrap(storage, bounds, title, visible, definition, behind, hasCloseBox,
                          referenceValue);
}

void TbCloseWindow(WindowPtr window) {
    CloseWindowTrap(window);
}

// Ignores anything that is not a window before the trap is reached, whereas TbCloseWindow hands on
// whatever it gets.
void TbDisposeWindow(WindowPtr window) {
    if (TbIsWindow(window)) CloseWindowTrap(window);
}

// The loop ends because destroying a native window reaches FollowNativeWindow, whose close takes
// the record off the list. Without that hook the first window would stay first for ever.
void TbCloseLayerWindows() {
    while (list.first != nullptr) win32::DestroyWindow(list.first->native);
}

WindowPtr TbFrontWindow() {
    return FrontWindowTrap();
}

void TbSelectWindow(WindowPtr window) {
    SelectWindowTrap(window);
}

void TbShowWindow(WindowPtr window) {
    ShowWindowTrap(window);
}

void TbHideWindow(WindowPtr window) {
    HideWindowTrap(window);
}

WindowPtr TbGetWindowList() {
    return list.first;
}

// The address is only compared with the listed windows and never followed, so a pointer to a
// window already closed may be asked about.
bool TbIsWindow(const void* address) {
    return TbWindowFromPort(static_cast<const Port*>(address)) != nullptr;
}

WindowPtr TbWindowFromPort(const Port* port) {
    WindowPtr window = list.first;
    while (window != nullptr && window != port) window = window->next;
    return window;
}

WindowPtr TbWindowFromHWND(win32::Window* native) {
    WindowPtr window = list.first;
    while (window != nullptr && window->native != native) window = window->next;
    return window;
}

win32::Window* TbGetWindowHWND(WindowPtr window) {
    return TbIsWindow(window) ? window->native : nullptr;
}

win32::Window* TbCreateChildHWND(int kind, win32::Window* parent, const Rect& rect,
                                 uint32_t style) {
    if (kind != kTreeControlKind || !win32::IsWindow(parent)) return nullptr;
    win32::Window* child = win32::CreateWindowEx(
        {.className = win32::kTreeControlClass, .style = style, .rect = rect, .parent = parent});
    if (child != nullptr && (style & win32::kVisibleStyle) != 0)
        win32::ShowWindow(child, win32::ShowCommand::Show);
    return child;
}

// Points that stand for something other than a mouse position are handled first, before any window
// is searched for.
WindowHit TbFindWindow(Point global) {
    if (global == kResizedWindowClick && list.resized != nullptr) {
        return {WindowPart::Grow, list.resized};
    }
    if (IsSyntheticMenuClick(global)) return {WindowPart::MenuBar};

    win32::Window* native = win32::WindowFromPoint(global);
    // A hit in a child control is credited to the nearest ancestor that has a place on the
    // desktop.
    while (native != nullptr && native->parent != nullptr && !native->onDesktop) {
        native = native->parent;
    }
    // Asked by message, so the window's own procedure has a say in what was hit.
    const auto area = static_cast<HitArea>(
        win32::SendMessage(native, win32::Message::HitTest, 0, win32::PackPoint(global)));
    if (const WindowPtr window = TbWindowFromHWND(native)) return {PartOf(window, area), window};
    return {area == HitArea::Menu ? WindowPart::MenuBar : WindowPart::Desktop};
}

// Anything that is not a listed window clears the note.
void SetResizedWindow(WindowPtr window) {
    list.resized = TbIsWindow(window) ? window : nullptr;
}

void TbBringToFront(WindowPtr window) {
    TbSendBehind(window, kInFrontOfAll);
}

// Changes the order only. Callers that want the active window to follow must call
// ActivateFrontWindow afterwards, as SelectWindowItself does.
void TbSendBehind(WindowPtr window, WindowPtr behind) {
    if (!TbIsWindow(window)) return;
    // Null means behind all others. The list cannot be empty here, as the window itself is in it.
    if (behind == nullptr) {
        for (behind = list.first; behind->next != nullptr;) behind = behind->next;
    }
    // A value that is not a listed window, such as kInFrontOfAll, becomes a null native window.
    win32::PlaceBehind(window->native, TbGetWindowHWND(behind));
    // The list takes its order from the native siblings rather than from the argument, so the two
    // cannot disagree.
    Relink(window);
}

// Sets the look of the frame and the record's flag, and queues no event.
void TbHiliteWindow(WindowPtr window, bool hilited) {
    if (!TbIsWindow(window)) return;
    window->hilited = hilited;
    window->native->onDesktop->SetActive(hilited);
}

void TbSetWTitle(WindowPtr window, PStringView title) {
    if (!TbIsWindow(window)) return;
    window->title = title;
    win32::SetWindowText(window->native, MacToWindowsText(window->title));
}

// If the current port is not a window, turning capture on passes null, just as turning it off
// does.
void TbCaptureMouse(bool on) {
    win32::SetCapture(on ? TbGetWindowHWND(TbWindowFromPort(TbGetPort())) : nullptr);
}

// A pending deactivation is reported before the activation that goes with it.
std::optional<EventRecord> NextActivateEvent(Removal removal) {
    WindowPtr& pending = list.toDeactivate != nullptr ? list.toDeactivate : list.toActivate;
    if (pending == nullptr) return std::nullopt;
    EventRecord event = MakeEvent(EventKind::Activate);
    event.SetWindow(pending);
    // The slots are told apart by address, since it is the slot and not the window that decides
    // the kind of event.
    if (&pending == &list.toActivate) event.modifiers |= kActivating;
    // Clears the chosen slot through the reference. Without Take the same event is returned next
    // time.
    if (removal == Removal::Take) pending = nullptr;
    return event;
}

}  // namespace kz
