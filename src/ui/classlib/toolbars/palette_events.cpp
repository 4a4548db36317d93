// The area events of a floating palette.
#include "api/engine_bridge.h"
#include "api/plugin_areas.h"
#include "foundation/classlib/system/system_services.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/windows.h"
#include "ui/classlib/commands/command_target.h"
#include "ui/classlib/commands/key_event.h"
#include "ui/classlib/commands/named_command.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/drawing/offscreen_port.h"
#include "ui/classlib/events/cursor_manager.h"
#include "ui/classlib/events/interface_services.h"
#include "ui/classlib/events/tip_controller.h"
#include "ui/classlib/panes/native_control_pane.h"
#include "ui/classlib/toolbars/floating_palette.h"

namespace kz {

namespace {

// Area event codes beyond those of plugin_areas.h.
namespace area_event {
constexpr int16_t kIdle = 0;
constexpr int16_t kMouseDown = 1;
constexpr int16_t kMouseUp = 2;
constexpr int16_t kKeyDown = 3;
constexpr int16_t kKeyUp = 4;
constexpr int16_t kAutoKey = 5;
constexpr int16_t kSelect = 21;
constexpr int16_t kDeselect = 22;
constexpr int16_t kAreaChanged = 25;
constexpr int16_t kFirstEdit = 30;
constexpr int16_t kLastEdit = 35;
constexpr int16_t kFocusByKeyboard = 38;
constexpr int16_t kEditMenuQuery = 43;
constexpr int16_t kPageChanged = 71;
constexpr int16_t kFirstIgnored = 80;
constexpr int16_t kLastIgnored = 81;
}  // namespace area_event

// The edit command of each edit event from 30: Undo, Cut, Copy, Paste, Clear, Select All.
constexpr int32_t kEditCommandOfEvent[] = {1, 3, 4, 5, 6, 7};
constexpr int16_t kContextModifier = 0x1000;
// Update events with these time fields draw; others are not the palette's.
constexpr int32_t kDrawnUpdate = 0;
constexpr int32_t kRedrawnUpdate = 2;
constexpr int32_t kSelectionEvent = 1;
constexpr int16_t kGainFocusByKeyboard = 1;
// A deselect event with this message leaves the focus where it is.
constexpr int32_t kDeselectKeepingFocus = 1;
// A page change carries the new page in the low word of its time field.
constexpr int32_t kPageOfEventMask = 0xFFFF;
// The look index a palette takes when its area loads.
constexpr int16_t kLoadedLook = 2;

bool IsUndo(int32_t command) {
    return command == 1;
}

}  // namespace

void FloatingPalette::Touch() {
    UpdateContentsAll(1);
    if (TheTipController != nullptr) TheTipController->SetTipFlag(1);
}

void FloatingPalette::HandleAreaEvent(PaletteAreaEvent& area) {
    AreaEvent& event = *area.event;
    const ScopedPort kept;
    TakeVisibleBounds();
    switch (event.what) {
        case area_event::kIdle: Idle(event); break;
        case area_event::kMouseDown: Mouse(event, MouseTransition::Down); break;
        case area_event::kMouseUp: Mouse(event, MouseTransition::Up); break;
        case area_event::kKeyDown:
        case area_event::kAutoKey: Key(event); break;
        case area_event::kKeyUp: KeyUp(); break;
        case kAreaUpdateEvent: UpdateWhenDrawn(event); break;
        case kAreaLoadEvent: Load(area); break;
        case kAreaReleaseEvent: Close(event); break;
        case kAreaCursorEvent: MouseMoved(event); break;
        case kAreaQueryEvent: AnswerFocusQuery(event); break;
        case area_event::kSelect: Select(event); break;
        case area_event::kDeselect: Deselect(event); break;
        case area_event::kAreaChanged: AreaChanged(event); break;
        case area_event::kFocusByKeyboard: FocusByKeyboard(event); break;
        case area_event::kEditMenuQuery: UpdateEditCommands(false); break;
        case area_event::kPageChanged: PageChanged(event); break;
        default: EditOrRefuse(event); break;
    }
}

// What the engine lets the palette draw, in the form window's coordinates.
void FloatingPalette::TakeVisibleBounds() {
    const Rect clip = toolbox::GetClip().Bounds();
    visibleBounds_.SetBounds(clip.left, clip.top, clip.Width(), clip.Height());
}

void FloatingPalette::KeyUp() {
    keyPending_ = false;
    target_->FocusIdle();
}

void FloatingPalette::UpdateWhenDrawn(AreaEvent& event) {
    if (event.when == kDrawnUpdate || event.when == kRedrawnUpdate) {
        Update(event);
    } else {
        event.modifiers = palette_answer::kNotTaken;
    }
}

void FloatingPalette::Load(PaletteAreaEvent& area) {
    SetLook(kLoadedLook);
    OnAreaInit(0, 0);
    if (area.slot != nullptr) *area.slot = this;
    SetHighlightedAll(true);
    SetDeadline();
}

void FloatingPalette::MouseMoved(AreaEvent& event) {
    if (event.where.h - GetH() != lastMouseH_ || event.where.v - GetV() != lastMouseV_)
        Hover(event);
}

void FloatingPalette::AnswerFocusQuery(AreaEvent& event) const {
    event.message = IsEnabled() ? palette_answer::kTakesFocus : palette_answer::kHandled;
}

void FloatingPalette::Select(AreaEvent& event) {
    Touch();
    if (event.when == kSelectionEvent) {
        selected_ = true;
        SetHighlightedAll(true);
    }
    if (IsEnabled()) {
        OnGainFocus();
    } else {
        event.modifiers = palette_answer::kNotTaken;
    }
}

void FloatingPalette::Deselect(AreaEvent& event) {
    Touch();
    if (event.when == kSelectionEvent) {
        selected_ = false;
        SetHighlightedAll(false);
    }
    if (!CanLoseFocus()) {
        event.message = palette_answer::kFocusKept;
    } else if (event.message != kDeselectKeepingFocus) {
        OnLoseFocus(nullptr);
    }
}

void FloatingPalette::FocusByKeyboard(AreaEvent& event) {
    if (event.modifiers == kGainFocusByKeyboard) {
        OnGainFocus();
    } else if (CanLoseFocus()) {
        OnLoseFocus(nullptr);
    } else {
        event.message = palette_answer::kFocusKept;
    }
}

void FloatingPalette::PageChanged(const AreaEvent& event) {
    if (OnPage() && page_ != 0) SetShown((event.when & kPageOfEventMask) == page_);
}

// The edit events run their edit command; the ignored ones pass; the palette does not take any
// other.
void FloatingPalette::EditOrRefuse(AreaEvent& event) {
    if (event.what >= area_event::kFirstEdit && event.what <= area_event::kLastEdit) {
        EditCommand(kEditCommandOfEvent[event.what - area_event::kFirstEdit]);
    } else if (event.what < area_event::kFirstIgnored || event.what > area_event::kLastIgnored) {
        event.modifiers = palette_answer::kNotTaken;
    }
}

// Idle: keys, hover, focus, then the collected invalidations once their deadline has passed.
void FloatingPalette::Idle(AreaEvent& event) {
    if (keyPending_) {
        SetDeadline();
        keyPending_ = SystemServices::IsAnyKeyDown(SystemServices::Modifiers::Ignore);
        if (!keyPending_) target_->FocusIdle();
    }
    if (hovered_ != nullptr) {
        const int32_t h = event.where.h;
        const int32_t v = event.where.v;
        const bool inside =
            h >= GetH() && h <= GetH() + GetWidth() && v >= GetV() && v <= GetV() + GetHeight();
        if (!inside) {
            hovered_->MouseExited(
                PanePoint(h - hovered_->GetWindowH(), v - hovered_->GetWindowV()));
            lastMouseH_ = lastMouseV_ = -1;
            hovered_ = nullptr;
            if (TheCursorManager != nullptr) TheCursorManager->SetCursor(-1);
        }
    }
    if (selected_ && IsFocused()) target_->EnsureFocus();
    UpdateContentsAll(0);
    if (redrawDeadline_ == 0 ||
        static_cast<int32_t>(SystemServices::GetTicks() - redrawDeadline_) < 0)
        return;
    if (IsFocused()) UpdateEditCommands(false);
    if (!invalid_.IsEmpty() && GetNativeWindow() != nullptr) {
        const ScopedPort inWindow(GetNativeWindow());
        toolbox::InvalidateRegion(invalid_.GetRegion());
        invalid_.Clear();
    }
    redrawDeadline_ = 0;
}

namespace {

// The engine draws a form's page into a world of its own and copies that to the window once the
// page is done, so what a palette drew into the window meanwhile would be covered. The world is
// drawn in the window's coordinates; a world placed otherwise is not one to draw into.
Port* EngineWorldFor(WindowRecord* window) {
    Port* current = toolbox::GetPort();
    if (window == nullptr || current == nullptr || current == window || toolbox::IsWindow(current))
        return nullptr;
    return current->portRect.TopLeft() == window->portRect.TopLeft() ? current : nullptr;
}

}  // namespace

// The palette draws itself and its children where the engine draws, clipped to what the engine
// asks to be drawn and to what the palette had collected.
void FloatingPalette::Update(AreaEvent& event) {
    KeepUndrawnInvalidations(toolbox::GetClip());
    if (host_ != nullptr) host_->SyncBounds();
    const Rect& rect = event.area;
    if (rect.left != GetH() || rect.top != GetV() || rect.right - rect.left != GetWidth()) {
        MoveTo(rect.left, rect.top);
        ResizeTo(rect.right - rect.left, GetHeight());
    }
    invalid_.Clear();
    redrawDeadline_ = 0;
    if (Port* world = EngineWorldFor(host_ != nullptr ? host_->GetNativeWindow() : nullptr)) {
        const ScopedPort inWorld(world);
        OffscreenPort port(toolbox::GetCurrentDeviceContext());
        const int16_t look = TheBridge != nullptr ? TheBridge->GetInterfaceLook() : int16_t{-1};
        port.SetLook(look);
        port.PushOrigin(GetH(), GetV());
        Render(port);
        port.PopOrigin();
        port.EndDrawing();
        toolbox::ReleaseCurrentDeviceContext();
        return;
    }
    GdiPort* port = GetPort();
    if (port == nullptr) return;
    Render(*port);
    ReleasePort();
}

// The engine shows only what its update covers, and an update may come before the collected
// invalidations are due: a row hidden from its menu, whose closing asks for an update of what the
// menu covered, would otherwise leave the rest of the new layout undrawn. While the window updates,
// its visible region is what the update shows.
void FloatingPalette::KeepUndrawnInvalidations(const Region& clip) {
    WindowRecord* window = GetNativeWindow();
    if (invalid_.IsEmpty() || window == nullptr) return;
    const Region undrawn = invalid_.GetRegion() - (clip & window->visibleRegion);
    if (undrawn.IsEmpty()) return;
    const ScopedPort inWindow(GetNativeWindow());
    toolbox::InvalidateRegion(undrawn);
}

void FloatingPalette::Mouse(AreaEvent& event, MouseTransition transition) {
    Touch();
    mouseDown_ = transition == MouseTransition::Down;
    mouseModifiers_ = static_cast<uint16_t>(event.modifiers);
    PanePoint point(event.where.h - GetH(), event.where.v - GetV());
    const MouseButton button =
        (event.modifiers & kContextModifier) != 0 ? MouseButton::Context : MouseButton::Main;
    MouseEvent(point, button, transition);
    if (transition == MouseTransition::Down && TheSystem != nullptr)
        TheSystem->RecordClick(event.where, static_cast<uint32_t>(event.when));
    if (transition == MouseTransition::Up) mouseDown_ = SystemServices::IsMouseButtonDown();
    SetDeadline();
}

void FloatingPalette::Key(AreaEvent& event) {
    EventRecord record{
        .what = event.what == area_event::kAutoKey ? EventKind::AutoKey : EventKind::KeyDown,
        .message = event.message,
        .when = static_cast<uint32_t>(event.when),
        .where = event.where,
        .modifiers = static_cast<EventModifiers>(event.modifiers)};
    const KeyEvent key(record);
    keyPending_ = true;
    if (event.message == 0) return;
    Touch();
    const KeyDispatch answer = target_->DispatchKey(key, tabMovesFocus_);
    bool handled = answer == KeyDispatch::Handled;
    if (answer == KeyDispatch::NotHandled) handled = HandleKey(key) || RunKeyBinding(key);
    switch (answer) {
        case KeyDispatch::LeaveToNextWindow: event.message = palette_answer::kTabLeft; break;
        case KeyDispatch::NotHandled:
            event.message = handled ? palette_answer::kHandled : palette_answer::kKeyNotTaken;
            break;
        case KeyDispatch::Handled: event.message = palette_answer::kHandled; break;
        default: event.message = palette_answer::kShiftTabLeft; break;
    }
    SetDeadline();
}

void FloatingPalette::Hover(AreaEvent& event) {
    const PanePoint local(event.where.h - GetH(), event.where.v - GetV());
    if (mouseDown_ && hovered_ != nullptr && hovered_->WantsMouseDrag()) {
        UpdateContentsAll(1);
        hovered_->MouseDraggedAt(PanePoint(lastMouseH_ + GetWindowH() - hovered_->GetWindowH(),
                                           lastMouseV_ + GetWindowV() - hovered_->GetWindowV()));
    }
    lastMouseH_ = local.GetH();
    lastMouseV_ = local.GetV();
    Pane* under = FindPaneAt(local);
    if (under == this) under = nullptr;
    const auto inPane = [&](const Pane& pane) {
        return PanePoint(event.where.h - pane.GetWindowH(), event.where.v - pane.GetWindowV());
    };
    if (under != hovered_ && hovered_ != nullptr) hovered_->MouseExited(inPane(*hovered_));
    if (under != nullptr) under->TrackMouseOver(inPane(*under), under != hovered_);
    hovered_ = under;
}

void FloatingPalette::Close(AreaEvent& event) {
    Touch();
    target_->Deactivate();
    const bool forced = event.message == palette_answer::kForcedClose;
    if (forced || CanClose(true)) {
        OnAreaClose();
        Dispose();
        closed_ = true;
    } else {
        event.message = palette_answer::kCloseRefused;
    }
}

void FloatingPalette::AreaChanged(const AreaEvent& event) {
    const Rect& rect = event.area;
    if (rect.left == GetH() && rect.top == GetV() && rect.right - rect.left == GetWidth() &&
        rect.bottom - rect.top == GetHeight())
        return;
    if (host_ != nullptr) host_->SyncBounds();
    MoveTo(rect.left, rect.top);
    ResizeTo(rect.right - rect.left, rect.bottom - rect.top);
}

// Undo goes to a focused pane with a selection, else to the palette when it has one; the other
// edit commands to the focused pane alone.
void FloatingPalette::EditCommand(int32_t command) {
    NamedCommand* named = GetCommandAt(command);
    if (named == nullptr || !named->IsEnabled()) return;
    Pane* focus = FocusedPane(message::kGetFocus);
    if (focus == this) focus = nullptr;
    Pane* target = focus;
    if (IsUndo(command)) {
        target = focus != nullptr && focus->HasSelection() ? focus
                 : HasSelection()                          ? this
                                                           : nullptr;
    }
    if (target == nullptr) return;
    UpdateContentsAll(1);
    if (target == this) {
        static_cast<void>(HandleCommand(this, command, 0));
    } else {
        static_cast<void>(target->HandleMessage(this, command, 0));
    }
    SetDeadline();
}

}  // namespace kz
