/*
 * Hosts a palette's tool-bar rows in an area given by the engine, and links its panes with the
 * form that owns it. Attaching makes the command target first, then takes the host window, page
 * and place from the area event. HandleMessage parts the traffic: focus messages go to the command
 * target, edit commands to the focused pane, and most other positive codes to the owner, or to
 * HandleCommand when there is none. Gaining and losing focus show and hide the floating rows,
 * while deferred redraws gather in one shared area under a deadline.
 */
#include "ui/classlib/toolbars/floating_palette.h"

#include "api/bridge/controller/form_controller.h"
#include "api/engine_bridge.h"
#include "api/plugin_areas.h"
#include "foundation/classlib/class_library.h"
#include "foundation/classlib/handle_manager.h"
#include "foundation/classlib/resource_files/resource_file.h"
#include "foundation/classlib/system/system_services.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/windows.h"
#include "ui/classlib/commands/command_resources.h"
#include "ui/classlib/commands/command_target.h"
#include "ui/classlib/commands/key_event.h"
#include "ui/classlib/commands/named_command.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/events/clipboard.h"
#include "ui/classlib/events/interface_services.h"
#include "ui/classlib/looks/control_look.h"
#include "ui/classlib/panes/native_control_pane.h"
#include "ui/classlib/toolbars/floating_row.h"
#include "ui/classlib/toolbars/tool_bar_row.h"

namespace kz {

namespace {

// Invalidations wait this long to be flushed together.
constexpr uint32_t kRedrawDelayTicks = 2;
// Texts of the Edit menu's Undo and Redo items when the focused pane has nothing to name.
constexpr int16_t kEditTexts = 9002;
// Item numbers within the string list kEditTexts.
constexpr int16_t kNoUndoItem = 3;
constexpr int16_t kNoRedoItem = 4;
// Bits of the status that panes answer from GetCommandStatus. UpdateEditCommands passes the
// combined word on to the command table and to the engine's Edit menu.
constexpr uint32_t kUndoBit = 1u << 0;
constexpr uint32_t kRedoBit = 1u << 1;
constexpr uint32_t kPasteBit = 1u << 4;
constexpr uint32_t kUndoRedoBits = kUndoBit | kRedoBit;
// The look a palette takes when its area is made.
constexpr int16_t kAreaLook = 2;

// Whether the clipboard holds a kind that the pane accepts, trying the kinds from the last.
bool ClipboardOffersKindFor(const Pane& pane) {
    if (TheClipboard == nullptr) return false;
    // UpdateAvailability answers how many kinds there are, and they are numbered from 1. With none
    // the loop is skipped and the answer is false.
    for (int32_t n = TheClipboard->UpdateAvailability(); n >= 1; --n)
        if (pane.AcceptsClipboardType(TheClipboard->GetAvailableType(n))) return true;
    return false;
}

}  // namespace

// Construction ------------------------------------------------------------------------------------

FloatingPalette::FloatingPalette(FormController* owner, const String& areaName,
                                 PaletteAreaEvent* area)
    : ToolBar(nullptr), commands_(nullptr, 0), owner_(owner), standalone_(owner == nullptr) {
    areaName_.Assign(areaName);
    // A palette without an owner counts as standalone, and its messages end in HandleCommand
    // instead of the form.
    if (owner_ != nullptr) owner_->AddAreaPane(this);
    SetId(0);
    AttachToArea(area);
}

void FloatingPalette::AttachToArea(PaletteAreaEvent* area) {
    // The target comes before the early return below because CanLoseFocus, the focus methods and
    // HandleMessage use it without testing for null, even in a palette that got no area.
    target_ = std::make_unique<CommandTarget>(this);
    drawsBackground_ = true;
    process_ = CurrentEngineProcess();
    selected_ = true;
    SetLook(kInheritLook);
    if (area == nullptr || area->event == nullptr) return;
    AreaEvent& event = *area->event;
    Port* port = toolbox::GetPort();
    // The current port decides about the host: when it is a window, a pane wrapping that window
    // becomes the palette's parent. Otherwise host_ stays null, which the destructor and
    // kDrawSizeBox allow for.
    if (toolbox::IsWindow(static_cast<WindowRecord*>(port))) {
        host_ = std::make_unique<NativeControlPane>(static_cast<Pane*>(nullptr),
                                                    static_cast<WindowRecord*>(port));
        SetParent(host_.get());
    }
    if (area->slot != nullptr) *area->slot = this;
    // Keeps the low byte of the vertical coordinate: 0x0103 gives 3.
    areaFlag_ = static_cast<uint8_t>(event.where.v & 0xFF);
    if (event.what == kAreaLoadEvent) {
        // A load event carries the page data in its time and place fields; a time of -1 is taken
        // as 0.
        onPage_ = static_cast<int16_t>(event.when == -1 ? 0 : event.when);
        page_ = event.where.h;
    }
    // Off a page, the values just taken from the event are put back to neutral ones. On a page,
    // the object's name is kept for kWindowState, which hands it to GotoFormObject.
    if (!OnPage()) {
        page_ = -1;
        areaFlag_ = 0;
    } else if (area->areaName != nullptr) {
        objectName_.Assign(*area->areaName);
    }
    const Rect& rect = event.area;
    MoveTo(rect.left, rect.top);
    // Off a page the palette is one unit taller than its area: from top 10 to bottom 40 it is 31
    // high, on a page 30.
    ResizeTo(rect.right - rect.left, rect.bottom - rect.top + (OnPage() ? 0 : 1));
}

// The command target goes when this palette is its last sharer.
FloatingPalette::~FloatingPalette() {
    // The floating task ends and the panes are disposed of while the keys, the description and the
    // host still exist.
    EndFloatTask();
    Dispose();
    secondList_.RemoveAll(RemovedObjects::Destroy);
    keys_.RemoveAll(RemovedObjects::Destroy);
    if (dockDescription_ != nullptr) HandleManager::DisposeHandle(dockDescription_);
    if (host_ != nullptr) {
        // The palette leaves its host before the host is destroyed, so that it does not keep a
        // pointer to a dead parent.
        SetParent(nullptr);
        if (WindowRecord* window = host_->GetNativeWindow()) {
            // ValidateRect works on the current port, so the window is made current first. The
            // palette's rectangle then leaves the window's update region and causes no redraw
            // there.
            const ScopedPort inWindow(window);
            toolbox::ValidateRect(ToRect(GetH(), GetV(), GetWidth(), GetHeight()));
        }
        host_.reset();
    }
}

// Place and drawing -------------------------------------------------------------------------------

void FloatingPalette::MoveTo(int32_t x, int32_t y) {
    // An unchanged place returns early, so that repeated calls set no redraw going.
    if (x == GetH() && y == GetV()) return;
    ToolBar::MoveTo(x, y);
    InvalidateAll(Redraw::Later);
}

void FloatingPalette::Draw(GdiPort& port) {
    if (!drawsBackground_) {
        port.SetBackRole(color_role::kWhite);
        port.EraseArea(0, 0, GetWidth(), GetHeight());
        return;
    }
    DrawLookPart(port, look_part::kBackground, look_state::kNormal, nullptr);
    if (OnPage()) DrawLookPart(port, look_part::kSunkenFrame, look_state::kNormal, nullptr);
    // The inner frame surrounds what the docked rows leave free, and is left out when no side
    // takes up room. With a width of 400, a left side of 30 and a right side of 20, it starts at
    // 30 and is 350 wide.
    if (GetTopHeight() + GetBottomHeight() + GetLeftWidth() + GetRightWidth() != 0) {
        const RectShape content(GetLeftWidth(), GetTopHeight(),
                                GetWidth() - GetRightWidth() - GetLeftWidth(),
                                GetHeight() - GetBottomHeight() - GetTopHeight());
        DrawLookPart(port, look_part::kSunkenFrame, look_state::kNormal, &content);
    }
}

// A deadline that is already set stands: invalidations that keep coming, at every idle pass,
// would otherwise put the flush off for ever.
void FloatingPalette::SetDeadline() {
    // Zero stands for no deadline.
    if (redrawDeadline_ == 0) redrawDeadline_ = SystemServices::GetTicks() + kRedrawDelayTicks;
}

void FloatingPalette::InvalidateArea(int32_t x, int32_t y, int32_t width, int32_t height,
                                     Redraw when) {
    // An immediate redraw goes straight to the base class and leaves the gathered area and its
    // deadline alone.
    if (when == Redraw::Now) {
        ToolBar::InvalidateArea(x, y, width, height, when);
        return;
    }
    // Places are turned into window coordinates before they are joined, since InvalidateChild adds
    // the areas of other panes to the same union.
    invalid_.UnionRect(GetWindowH() + x, GetWindowV() + y, width, height);
    SetDeadline();
}

void FloatingPalette::InvalidateChild(Pane* child) {
    if (child == nullptr) return;
    invalid_.UnionRect(child->GetWindowH(), child->GetWindowV(), child->GetWidth(),
                       child->GetHeight());
    SetDeadline();
}

// The panes inside ask with an empty region: the palette's frame is where visibility starts, and
// the engine's clip, when one came with the event, narrows it.
void FloatingPalette::ClipToVisible(RegionShape& region) {
    region.SetToRect(GetWindowH(), GetWindowV(), GetWidth(), GetHeight());
    // Bounds with neither width nor height mean that the event brought no clip. Intersecting with
    // them would leave nothing visible.
    if (visibleBounds_.GetWidth() != 0 || visibleBounds_.GetHeight() != 0)
        region.IntersectRectShape(visibleBounds_);
}

// Focus -------------------------------------------------------------------------------------------

bool FloatingPalette::CanLoseFocus() {
    return target_->CanLoseFocus();
}

void FloatingPalette::SetActive(bool active) {
    SetActiveFlag(active);
}

void FloatingPalette::OnGainFocus() {
    // The flag is set and the target activated before UpdateEditCommands, which asks IsFocused
    // both to choose the pane to query and to decide whether the engine's menu is set.
    SetFocusedFlag(true);
    target_->Activate();
    UpdateEditCommands(true);
    // Each floating row returns to the state last requested for it. Remember::No goes with the
    // hiding in OnLoseFocus, so that a mere change of focus does not count as a request.
    for (ToolBarRow* row : RowsOn(DockSide::Floating))
        row->SetRowShown(row->IsRowShown(ShownState::Requested), Remember::No);
}

void FloatingPalette::OnLoseFocus(Pane*) {
    target_->Deactivate();
    SetFocusedFlag(false);
    for (ToolBarRow* row : RowsOn(DockSide::Floating)) row->SetRowShown(false, Remember::No);
}

// Mouse -------------------------------------------------------------------------------------------

void FloatingPalette::MouseEvent(PanePoint& point, MouseButton button, MouseTransition transition) {
    if (transition == MouseTransition::Down) {
        Pane* focus = target_->GetFocus();
        // A press elsewhere in the focused pane's window first asks that pane whether it can let
        // go, and a refusal swallows the press. Presses inside the pane, and a focus in another
        // window, skip the question.
        if (focus != nullptr && focus != this && focus->GetRootWindow() == GetRootWindow()) {
            const PanePoint inWindow(point.GetH() + GetWindowH(), point.GetV() + GetWindowV());
            // The right and bottom edges lie outside: a pane at 20 with a width of 10 covers 20 to
            // 29.
            const bool inside = inWindow.GetH() >= focus->GetWindowH() &&
                                inWindow.GetH() < focus->GetWindowH() + focus->GetWidth() &&
                                inWindow.GetV() >= focus->GetWindowV() &&
                                inWindow.GetV() < focus->GetWindowV() + focus->GetHeight();
            if (!inside && !focus->CanLoseFocus()) return;
        }
    }
    Pane* child = ChildAt(point);
    if (child == nullptr) return;
    // The child gets the point relative to itself: 50, 12 in the palette is 10, 2 in a child
    // placed at 40, 10.
    PanePoint local(point.GetH() - child->GetH(), point.GetV() - child->GetV());
    child->MouseEvent(local, button, transition);
}

// Commands and keys -------------------------------------------------------------------------------

void FloatingPalette::LoadCommands(ResourceFile& file, int16_t id) {
    commands_.LoadFromResource(file, id);
}

void FloatingPalette::LoadKeys(ResourceFile& file, int16_t id) {
    LoadKeyCommands(keys_, file, id);
}

NamedCommand* FloatingPalette::GetCommandAt(int32_t commandId) {
    return commands_.GetAt(commandId);
}

NamedCommand* FloatingPalette::AddCommand(int32_t number, const String& name) {
    return commands_.AddCommand(number, name);
}

void FloatingPalette::RemoveCommand(int32_t number) {
    commands_.RemoveCommand(number);
}

KeyCommand* FloatingPalette::FindKeyBinding(const KeyEvent& key) const {
    // The first match wins, so an earlier binding hides a later one for the same key.
    for (BaseObject* object : keys_) {
        auto* binding = static_cast<KeyCommand*>(object);
        if (binding->Equals(key)) return binding;
    }
    return nullptr;
}

KeyCommand* FloatingPalette::FindCommandByKey(int32_t commandId) {
    for (BaseObject* object : keys_) {
        auto* binding = static_cast<KeyCommand*>(object);
        if (binding->GetCommandId() == commandId) return binding;
    }
    return nullptr;
}

// A found binding counts as handled even when its command is missing or disabled.
bool FloatingPalette::RunKeyBinding(const KeyEvent& key) {
    KeyCommand* binding = FindKeyBinding(key);
    if (binding == nullptr) return false;
    NamedCommand* command = commands_.GetAt(binding->GetCommandId());
    if (command == nullptr || !command->IsEnabled()) return true;
    // A binding with a nonzero extra works as a switch. Its command's value flips between 0 and 1
    // before the message goes out, so that the handler finds the new value.
    if (binding->GetExtra() != 0)
        command->SetLong(this, command->GetLong() == 0 ? 1 : 0, Redraw::Now);
    static_cast<void>(HandleMessage(this, binding->GetCommandId(), 0));
    return true;
}

Pane* FloatingPalette::FocusedPane(int32_t query) {
    Pane* pane = nullptr;
    // The target answers by writing through the pointer in the message data. Without an answer the
    // result stays null.
    static_cast<void>(target_->HandleMessage(this, query, AsMessageData(&pane)));
    return pane;
}

// Message routing ---------------------------------------------------------------------------------

bool FloatingPalette::RouteEditCommand(Pane* sender, int32_t code, MessageData data) {
    Pane* focus = FocusedPane(message::kGetFocus);
    // The palette as its own focus is refused here, because its HandleMessage would route the same
    // edit command back to this method without end.
    if (focus == nullptr || focus == this) return false;
    return focus->HandleMessage(sender, code, data);
}

bool FloatingPalette::HandleMessage(Pane* sender, int32_t code, MessageData data) {
    // Several messages answer with the low byte of their data: 0x0100 gives false and 0x0001 gives
    // true.
    const auto lowByte = [&] { return (data & 0xFF) != 0; };
    if (code >= message::kGetCommandTarget && code <= message::kLostFocus)
        return target_->HandleMessage(sender, code, data);
    switch (code) {
        case message::kPaneLeaving:
            // The hovered pane is forgotten as it leaves, so that kGetHoverPane does not hand out
            // a pane that is gone.
            if (sender == hovered_) hovered_ = nullptr;
            return target_->HandleMessage(sender, code, data);
        case message::kDeactivateWindow:
            OnLoseFocus(nullptr);
            SetHighlightedAll(false);
            InvalidateAll(Redraw::Now);
            return lowByte();
        case message::kActivateWindow:
            SetHighlightedAll(true);
            OnGainFocus();
            InvalidateAll(Redraw::Now);
            return lowByte();
        case message::kWindowState:
            // Focus is asked for again after GotoFormObject, since going to the object may have
            // brought it to the palette.
            if (!IsFocused() && OnPage() && TheBridge != nullptr)
                TheBridge->GotoFormObject(objectName_, areaFlag_);
            return IsFocused();
        case message::kMayShowTip: return selected_;
        case message::kClose: return HandleCommand(sender, code, data);
        case message::kRefresh: UpdateContentsAll(1); return lowByte();
        case message::kGetHoverPane:
            if (data != 0) *FromMessageData<Pane*>(data) = hovered_;
            return true;
        case message::kDrawSizeBox:
            if (!OnPage() && host_ != nullptr) return host_->HandleMessage(sender, code, data);
            return true;
        case row_message::kToolBarsDialog: return ToolBar::HandleMessage(sender, code, data);
        default: break;
    }
    // Edit commands go to the focused pane alone. When it is missing or refuses, the answer is
    // false and the owner is not asked.
    if (code >= CommandTable::kUndo && code <= CommandTable::kLastEditCommand)
        return RouteEditCommand(sender, code, data);
    if (code <= 0) return false;
    if (owner_ == nullptr) return HandleCommand(sender, code, data);
    // The owner redraws its changed objects whether or not it handled the event, so the answer is
    // kept aside until then.
    const bool handled = owner_->HandleEngineEvent(sender, code, data);
    owner_->RedrawChangedObjects();
    return handled;
}

// The Edit menu -----------------------------------------------------------------------------------

void FloatingPalette::UpdateEditCommands(bool force) {
    Text255 undoText;
    Text255 redoText;
    // Without focus, the pane that would receive it by default is asked instead.
    Pane* pane = FocusedPane(IsFocused() ? message::kGetFocus : message::kGetDefaultFocus);
    uint32_t status = 0;
    if (pane != nullptr) {
        status = pane->GetCommandStatus();
        if ((status & kPasteBit) != 0 && !ClipboardOffersKindFor(*pane)) status &= ~kPasteBit;
        // Undo and Redo come from the pane if it has a selection, else from the palette if that
        // has one, else from nowhere.
        const Pane* source = pane->HasSelection()               ? pane
                             : (this != pane && HasSelection()) ? this
                                                                : nullptr;
        const uint32_t sourceBits =
            source != nullptr ? source->GetCommandStatus() & kUndoRedoBits : 0;
        // The pane's own Undo and Redo bits give way to those of the source. A status of 0x13
        // without a source becomes 0x10, which leaves Paste.
        status = (status & ~kUndoRedoBits) | sourceBits;
        if ((status & kUndoBit) != 0 && source != nullptr) source->GetUndoText(undoText);
        if ((status & kRedoBit) != 0 && source != nullptr) source->GetRedoText(redoText);
    }
    if (ApplicationResources != nullptr) {
        // The stock texts fill in just for the bits that are clear, and so do not overwrite a text
        // from the source.
        if ((status & kUndoBit) == 0)
            ApplicationResources->GetStringListItem(undoText, kEditTexts, kNoUndoItem);
        if ((status & kRedoBit) == 0)
            ApplicationResources->GetStringListItem(redoText, kEditTexts, kNoRedoItem);
    }
    // The command table is brought up to date even without focus. The engine's menu is set only
    // while the palette has focus, and then on a change or when forced, as OnGainFocus does.
    const bool changed = commands_.UpdateEditCommands(status, undoText, redoText, force);
    if (IsFocused() && (force || changed) && TheBridge != nullptr)
        TheBridge->SetEditMenu(static_cast<int32_t>(status), undoText, redoText);
}

}  // namespace kz
