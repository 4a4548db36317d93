/*
 * Routes events for one kit window and carries a drag between its panes. RunModal alternates an
 * idle pass with a fetched event, and both go through Dispatch, where a null event stands for the
 * idle pass. A drag runs from StartDrag through DragMove to Drop, sharing one DragRecord in which
 * FindDropTarget keeps the target, hilite and accepted flavour. StartDrag and Drop must balance,
 * since they begin and end the window's tracking and raise and lower nesting_.
 */
#include "ui/toolkit/kit/window_event_handler.h"

#include "foundation/window/windows.h"
#include "platform/toolbox/cursors.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/menus.h"
#include "shell/processes/events/process_events.h"
#include "shell/processes/process_record.h"
#include "shell/windows/window_utilities.h"
#include "ui/toolkit/kit/kit_window.h"

namespace kz {
namespace {

constexpr int32_t kModalSleepTicks = 3;
constexpr int kDragCursor = 601;

bool IsStopRequested() {
    return CurrentProcess != nullptr && CurrentProcess->abortRequested;
}

}  // namespace

bool DragRecord::HasFlavor(FourCharCode flavor) const {
    for (auto it = flavors_.rbegin(); it != flavors_.rend(); ++it) {
        if (*it == flavor) return true;
    }
    return false;
}

// The target test matters: after a refusal hilite still holds the frame of the pane that refused,
// while target is null.
bool DragRecord::StillOverTarget(Point point) const {
    return target != nullptr && hilite.Contains(point);
}

// Takes the highlight down, hands the target and its flavour to the caller, and resets the record.
// The flavour is copied out first because the reset overwrites it.
PaneBase* DragRecord::EndTarget(FourCharCode& flavor) {
    PaneBase* ended = target;
    flavor = acceptedFlavor;
    if (ended != nullptr) {
        ended->DragLeave(hilite);
        ended->DrawDragHilite(*this);
    }
    hilite = Region();
    target = nullptr;
    acceptedFlavor = kRejectFlavor;
    return ended;
}

WindowEventHandler::~WindowEventHandler() = default;

// A mouse down belongs to the window under it, while releases and keys go to the front window
// wherever the pointer is. Posted application messages get null; they carry their own target.
WindowPtr WindowOfEvent(const EventRecord& event) {
    switch (event.what) {
        case EventKind::MouseDown: return toolbox::FindWindow(event.where).window;
        case EventKind::MouseUp:
        case EventKind::KeyDown:
        case EventKind::AutoKey: return toolbox::FrontWindow();
        case EventKind::Update:
        case EventKind::Activate: return event.Window();
        default: return nullptr;
    }
}

void WindowEventHandler::Dispatch(const EventRecord* event, KitWindow* window) {
    if (event == nullptr) {
        lastEvent_ = {};
        lastEvent_.when = toolbox::TickCount();
        lastEvent_.where = toolbox::GetGlobalMouse();
        if (FrontDocumentWindow() == window_->GetToolboxWindow()) IdleTrack();
        ScopedPort port(window_->GetToolboxWindow());
        window_->Idle();
        return;
    }
    lastEvent_ = *event;
    switch (event->what) {
        case EventKind::MouseDown: DispatchMouseDown(*event, window); break;
        case EventKind::MouseUp: DoMouseUp(window != nullptr ? window : window_, *event); break;
        case EventKind::KeyDown:
        case EventKind::AutoKey: {
            KitWindow* target = window != nullptr ? window : window_;
            if (menuKeys_ && (event->modifiers & kCommandKey) != 0) {
                // Menus are brought up to date before the key is looked up, so the lookup sees
                // their current state. A command key that matches no item goes on to DoKeyDown as
                // an ordinary key.
                target->AdjustMenus();
                const MenuChoice choice = toolbox::MenuKey(event->Character());
                if (choice) {
                    DoMenuChoice(target, choice.Packed(), event->modifiers);
                    break;
                }
            }
            DoKeyDown(target, *event);
            break;
        }
        case EventKind::Update:
            if (window != nullptr) DoUpdate(window, *event);
            break;
        case EventKind::Activate:
            if (window != nullptr) DoActivate(window, *event);
            break;
        case EventKind::Application:
            if (const auto message = TakePostedMessage(*event); message && message->target)
                message->target->ListenToMessage(message->sender, message->what, message->first,
                                                 message->second);
            break;
        default: break;
    }
}

void WindowEventHandler::DispatchMouseDown(const EventRecord& event, KitWindow* window) {
    const WindowHit hit = toolbox::FindWindow(event.where);
    KitWindow* target = window != nullptr ? window : window_;
    // These parts can be handled without a kit window: a press in the content of another window
    // just selects it. The parts in the second switch need one.
    switch (hit.part) {
        case WindowPart::MenuBar: {
            target->AdjustMenus();
            const MenuChoice choice = MenuSelectFromEvent(event);
            DoMenuChoice(target, choice.Packed(), event.modifiers);
            return;
        }
        case WindowPart::SystemWindow: toolbox::SystemClick(event, hit.window); return;
        case WindowPart::Content:
            if (window != nullptr) {
                DoContentClick(window, event);
            } else if (hit.window != nullptr) {
                toolbox::SelectWindow(hit.window);
            }
            return;
        default: break;
    }
    if (window == nullptr) return;
    switch (hit.part) {
        case WindowPart::Drag: DoDrag(window, event); break;
        case WindowPart::Grow: DoGrow(window, event); break;
        case WindowPart::GoAway: DoGoAway(window, event); break;
        case WindowPart::ZoomIn:
        case WindowPart::ZoomOut: DoZoom(window, event, hit.part); break;
        default: break;
    }
}

void WindowEventHandler::IdleTrack() {
    ScopedPort port(window_->GetToolboxWindow());
    const Point mouse = toolbox::GetMouse();
    // The button is polled here, so a drag moves and drops even if no mouse event arrives.
    if (drag_ != nullptr) {
        if (toolbox::IsButtonDown()) {
            DragMove(mouse);
        } else {
            Drop(mouse);
        }
        return;
    }
    // A button found up while the window still tracks means that the release has not reached it,
    // so one is made from the current time and position to let the tracking finish.
    if (window_->IsTracking() && !toolbox::IsButtonDown()) {
        EventRecord release;
        release.what = EventKind::MouseUp;
        release.when = toolbox::TickCount();
        release.where = toolbox::GetGlobalMouse();
        window_->MouseUp(release);
    }
    window_->TrackMouse(mouse);
}

int32_t WindowEventHandler::RunModal() {
    for (;;) {
        Dispatch(nullptr, window_);
        EventRecord event;
        // StartDrag raises nesting_, so during a drag the loop does not sleep and the outline
        // keeps up with the mouse. Otherwise it waits up to 3 ticks, a twentieth of a second.
        if (GetEventFilteredSleep(kEveryEvent, event, nesting_ < 1 ? kModalSleepTicks : 0,
                                  FloatingFilterUse::Ask)) {
            Dispatch(&event, KitWindowOf(WindowOfEvent(event)));
        }
        if (window_->GetDismissCode() != 0) return window_->GetDismissCode();
        if (IsStopRequested()) return 1;
    }
}

void WindowEventHandler::DoUpdate(KitWindow* window, const EventRecord& event) {
    WindowPtr updated = event.Window();
    toolbox::SetPort(updated);
    if (updated != window->GetToolboxWindow()) return;
    window->Update();
    toolbox::ClipRect(updated->portRect);
}

void WindowEventHandler::DoKeyDown(KitWindow* window, const EventRecord& event) {
    ScopedPort port(window->GetToolboxWindow());
    window->HandleKey(event);
}

// The choice may be empty when it comes from the menu bar, as only the key path tests it first.
// The menu title stays highlighted until the command has returned.
void WindowEventHandler::DoMenuChoice(KitWindow* window, int32_t choice, EventModifiers modifiers) {
    const MenuChoice menu = MenuChoice::FromPacked(choice);
    static_cast<void>(window->DoMenuCommand(menu.menuId, menu.item, modifiers));
    toolbox::HighlightMenu(0);
}

void WindowEventHandler::DoGoAway(KitWindow* window, const EventRecord& event) {
    if (toolbox::TrackGoAway(window->GetToolboxWindow(), event.where)) window->CloseBoxClicked();
}

void WindowEventHandler::DoGrow(KitWindow* window, const EventRecord& event) {
    WindowPtr toolboxWindow = window->GetToolboxWindow();
    const Point size = toolbox::GrowWindow(toolboxWindow, event.where, {100, 100, 1000, 1000});
    if (size.h == 0 && size.v == 0) return;
    toolbox::SizeWindow(toolboxWindow, size.h, size.v, NewArea::Valid);
    ScopedPort port(toolboxWindow);
    // The whole port is invalidated here, which is why SizeWindow need not mark the new area. The
    // call acts on the current port, so the port is set first.
    toolbox::InvalidateRect(toolboxWindow->portRect);
    window->Grown();
}

void WindowEventHandler::DoZoom(KitWindow* window, const EventRecord& event, WindowPart part) {
    WindowPtr toolboxWindow = window->GetToolboxWindow();
    if (!TrackZoomBoxIfEnabled(toolboxWindow, event.where, part)) return;
    toolbox::ZoomWindow(toolboxWindow, part, WindowSelection::Unchanged);
    ScopedPort port(toolboxWindow);
    toolbox::InvalidateRect(toolboxWindow->portRect);
    window->Zoomed();
}

void WindowEventHandler::DoContentClick(KitWindow* window, const EventRecord& event) {
    window->ContentClick(event);
}

void WindowEventHandler::DoMouseUp(KitWindow* window, const EventRecord& event) {
    // A drag in progress claims the release whichever window it was sent to. Its place is turned
    // into the drag window's local coordinates, hence the port set first.
    if (drag_ != nullptr) {
        ScopedPort port(window_->GetToolboxWindow());
        Drop(toolbox::GlobalToLocal(event.where));
        return;
    }
    window->MouseUp(event);
}

void WindowEventHandler::DoActivate(KitWindow* window, const EventRecord& event) {
    window->ActivateWindow((event.modifiers & kActivating) != 0);
}

void WindowEventHandler::StartDrag(Point point, PaneBase* source) {
    if (const Cursor* cursor = toolbox::GetCursor(kDragCursor)) toolbox::SetCursor(*cursor);
    dragSource_ = source;
    window_->BeginTracking();
    drag_ = std::make_unique<DragRecord>(point);
    source->AddDragFlavors(point, *drag_);
    ++nesting_;
}

void WindowEventHandler::DragMove(Point point) {
    if (drag_ == nullptr) return;
    WindowPtr toolboxWindow = window_->GetToolboxWindow();
    ScopedPort port(toolboxWindow);
    ScopedClip clip(Region(toolboxWindow->portRect));
    if (!toolboxWindow->portRect.Contains(point) || point == drag_->lastPoint) return;
    // The old outline comes off before FindDropTarget changes a highlight, and the new one goes on
    // after it, so the two drawings do not mix.
    if (drag_->outlineShown) dragSource_->DrawDragOutline(drag_->lastPoint, *drag_, false);
    drag_->outlineShown = true;
    static_cast<void>(FindDropTarget(dragSource_, point));
    dragSource_->DrawDragOutline(point, *drag_, true);
    drag_->lastPoint = point;
}

// DrawDragHilite is called once when a pane becomes the target and once when it stops being one,
// with nothing to tell the two apart but the record, so the calls must stay paired. While the
// point stays inside the target's hilite, the pane is not asked again.
bool WindowEventHandler::FindDropTarget(PaneBase* /*source*/, Point point) {
    DragRecord& drag = *drag_;
    if (drag.target != nullptr) {
        if (drag.hilite.Contains(point)) return true;
        drag.target->DragLeave(drag.hilite);
        drag.hilite = Region();
    }
    PaneBase* item = window_->FindItemAt(point);
    if (item == nullptr) {
        if (drag.target != nullptr) drag.target->DrawDragHilite(drag);
        drag.target = nullptr;
        return false;
    }
    if (drag.target != nullptr && drag.target != item) {
        drag.target->DrawDragHilite(drag);
        drag.target = nullptr;
    }
    drag.hilite = Region(item->GetFrame());
    const FourCharCode flavor = item->AcceptDrag(point, dragSource_, drag.hilite, drag);
    // The pane must name a flavour that the source offers; another answer counts as a refusal.
    if (flavor != kRejectFlavor && drag.HasFlavor(flavor)) {
        drag.acceptedFlavor = flavor;
        if (drag.target != item) item->DrawDragHilite(drag);
        drag.target = item;
        return true;
    }
    if (drag.target == item) item->DrawDragHilite(drag);
    drag.target = nullptr;
    return false;
}

void WindowEventHandler::Drop(Point point) {
    if (drag_ == nullptr) return;
    DragMove(point);
    toolbox::SetCursor(ArrowCursor());
    ScopedPort port(window_->GetToolboxWindow());
    if (drag_->outlineShown) dragSource_->DrawDragOutline(drag_->lastPoint, *drag_, false);
    FourCharCode flavor = kRejectFlavor;
    PaneBase* target = drag_->EndTarget(flavor);
    if (target != nullptr) {
        void* data = nullptr;
        int32_t length = 0;
        // The data is disposed by the source that supplied it, after the target has received it,
        // and only if it was supplied.
        if (dragSource_->GetDragData(flavor, data, length)) {
            static_cast<void>(target->ReceiveDrop(dragSource_, point, data, length, flavor));
            dragSource_->DisposeDragData(flavor, data);
        }
    }
    // The source hears of the end whether or not a pane took the drop. The record is passed to it,
    // so it is freed only afterwards.
    dragSource_->EndDrag(point, *drag_);
    window_->EndTracking();
    drag_.reset();
    dragSource_ = nullptr;
    if (nesting_ > 0) --nesting_;
}

// Other windows yield null, so Dispatch skips their updates and activations, while keys and
// releases fall back to window_.
KitWindow* WindowEventHandler::KitWindowOf(WindowPtr window) {
    if (window == nullptr || window != window_->GetToolboxWindow()) return nullptr;
    return KitWindow::FromToolboxWindow(window);
}

}  // namespace kz
