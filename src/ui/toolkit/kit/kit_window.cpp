/*
 * Runs a window made of kit items: it owns them, draws them, and routes clicks, keys, focus and
 * idle time to them. AttachWindow ties the object to a toolbox window, loads the items and then
 * registers the procedures through which the scheduler delivers updates and clicks. Clicks go
 * through the event handler, and item lookup runs from the last item to the first, the reverse of
 * drawing. The focus is kept as an index, while the tracked, saved and active text items are bare
 * pointers that must be cleared when their item goes. Items are numbered from 1 for callers and
 * from 0 inside items_.
 */
#include "ui/toolkit/kit/kit_window.h"

#include <algorithm>

#include "forms/runtime/drawing/offscreen_nest.h"
#include "foundation/window/windows.h"
#include "platform/ref32.h"
#include "platform/toolbox/cursors.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/drawing/pen.h"
#include "shell/processes/scheduler.h"
#include "shell/processes/windows/window_registry.h"
#include "shell/shims/windows.h"
#include "shell/win32/native_windows.h"
#include "ui/toolkit/drawing/emboss.h"
#include "ui/toolkit/kit/control_items.h"
#include "ui/toolkit/kit/edit_text_item.h"
#include "ui/toolkit/kit/item_registry.h"
#include "ui/toolkit/kit/simple_items.h"
#include "ui/toolkit/kit/window_event_handler.h"

namespace kz {
namespace {

constexpr int kPlacementMargin = 10;

// The data pointer is the KitWindow that AttachWindow registered; the destructor withdraws the
// procedure, so the pointer does not outlive the object.
void KitWindowUpdateProc(void* data, WindowPtr /*window*/) {
    auto* window = static_cast<KitWindow*>(data);
    if (!window->AcceptsSchedulerEvents()) return;
    ScopedPort port(window->GetToolboxWindow());
    window->Update();
}

void KitWindowClickProc(const EventRecord& event, void* data) {
    auto* window = static_cast<KitWindow*>(data);
    if (!window->AcceptsSchedulerEvents()) return;
    ScopedPort port(window->GetToolboxWindow());
    window->GetEventHandler()->Dispatch(&event, window);
}

// A rectangle whose title strip would not lie on the desktop goes to the top left corner of the
// screen, below the menu bar and room for the title bar.
void PlaceOnScreen(Rect& rect) {
    if (rect.IsEmpty()) rect = {0, 0, kDefaultWindowSide, kDefaultWindowSide};
    const int titleHeight = GetTitleBarHeight();
    const Rect titleStrip{rect.top - titleHeight, rect.left, rect.top, rect.right};
    const Region& desktop = toolbox::GetDesktopRegion();
    // The strip must lie wholly on the desktop: if part of it sticks out, the intersection differs
    // from the strip and the window is moved.
    if ((desktop & Region(titleStrip)) == Region(titleStrip)) return;
    // The offsets cancel the old position. With a menu bar of 20 and a title bar of 22, any
    // rectangle ends up with left 10 and top 42, its size unchanged.
    rect = rect.Moved(kPlacementMargin - rect.left,
                      GetDesktopMenuBarHeight() + titleHeight - rect.top);
}

// The cast rests on the class id alone, so a class that answers either of these ids must derive
// from ScrollBarItem.
ScrollBarItem* AsScrollBar(PaneBase* item) {
    if (item == nullptr) return nullptr;
    const FourCharCode id = item->GetClassId();
    return id == "vScr"_code || id == "hScr"_code ? static_cast<ScrollBarItem*>(item) : nullptr;
}

}  // namespace

KitWindow::KitWindow() = default;

KitWindow::~KitWindow() {
    if (window_ != nullptr) {
        // The procedures hold a bare pointer to this object, so they are withdrawn before anything
        // is torn down. The window's reference is cleared only if the window still exists and
        // still refers to this object.
        static_cast<void>(SetWindowUpdateProc(window_, {}));
        static_cast<void>(SetWindowClickProc(window_, {}));
        if (toolbox::IsWindow(window_) && FromToolboxWindow(window_) == this)
            toolbox::SetWindowReference(window_, 0);
    }
    // Cleared before the items are destroyed, so that GetFocusItem answers null and no text item
    // is deactivated after it is gone.
    activeTextItem_ = nullptr;
    focusIndex_ = -1;
    while (!items_.empty()) items_.pop_back();
}

KitWindow* KitWindow::FromToolboxWindow(WindowPtr window) {
    // The order matters: the kind may be read only from a live window, and only the kit's kind
    // means that the reference holds a KitWindow.
    if (window == nullptr || !toolbox::IsWindow(window) || window->kind != kKitWindowKind)
        return nullptr;
    return Ref32<KitWindow>::FromValue(toolbox::GetWindowReference(window)).Get();
}

ResultCode KitWindow::AttachWindow(WindowPtr window) {
    window_ = window;
    // The reference is set before the kind, so a window marked as a kit window already leads to
    // its object.
    toolbox::SetWindowReference(window, Ref32<KitWindow>(this).Value());
    window->kind = kKitWindowKind;
    if (handler_ == nullptr) handler_ = std::make_unique<WindowEventHandler>(this);
    focusIndex_ = -1;
    // Only a hidden window is placed and sized; one that is already visible stays where it is.
    if (window->visible == 0) {
        Rect rect;
        int width = 0, height = 0;
        GetDefaultRect(rect, width, height);
        // An empty default rectangle falls back to the width and height. If those are 0 as well,
        // PlaceOnScreen supplies the default side.
        if (rect.IsEmpty())
            rect = {0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)};
        PlaceOnScreen(rect);
        toolbox::MoveWindow(window, rect.left, rect.top, WindowSelection::Unchanged);
        toolbox::SizeWindow(window, rect.Width(), rect.Height(), NewArea::Valid);
    }
    BeforeItems();
    ScopedPort port(window);
    // A failure skips ItemsLoaded but not the rest: the window still gets its layout, focus and
    // procedures, and the code is returned at the end.
    const ResultCode loaded = LoadItems(window->portRect);
    if (loaded == 0) ItemsLoaded(window->portRect);
    toolbox::SetMinimumWindowSize(window, sizeLimits_.left, sizeLimits_.top);
    Layout();
    static_cast<void>(FocusNext());
    // Registered last, so that no update or click is delivered before the items are loaded and
    // laid out.
    static_cast<void>(SetWindowUpdateProc(window, {KitWindowUpdateProc, this}));
    static_cast<void>(SetWindowClickProc(window, {KitWindowClickProc, this}));
    return loaded;
}

// Takes ownership of the item. Index -1 appends; an existing index replaces the item there.
int KitWindow::AddItem(PaneBase* item, int index) {
    const int count = CountItems();
    if (index == -1) {
        items_.emplace_back(item);
        index = count;
    } else if (index >= 0 && index < count) {
        // The old item is let go of, not deleted, so whoever replaces an item must hold the old
        // one already, as ReplaceItem does.
        static_cast<void>(items_[static_cast<size_t>(index)].release());
        items_[static_cast<size_t>(index)].reset(item);
    }
    item->SetIndex(index);
    return index;
}

void KitWindow::Update() {
    if (window_ == nullptr || DrawMinimizedWindowIcon(window_)) return;
    // BeginUpdate narrows the visible region to the part that needs drawing, and DrawItems reads
    // that region to skip items outside it. EndUpdate restores it.
    toolbox::BeginUpdate(window_);
    DrawItems();
    toolbox::EndUpdate(window_);
}

void KitWindow::HandleKey(const EventRecord& event) {
    PaneBase* focus = GetFocusItem();
    // The focus item has the first say; only a key it declines reaches the window's own Tab,
    // Return and Escape.
    if (focus != nullptr && focus->HandleKey(event.Character(), event.modifiers)) return;
    static_cast<void>(HandleKeyDown(event.Character(), event.modifiers));
}

bool KitWindow::DoMenuCommand(int16_t menu, int16_t /*item*/, EventModifiers /*modifiers*/) {
    return menu == 1;
}

void KitWindow::ContentClick(const EventRecord& event) {
    // GlobalToLocal converts by the current port, so the window's port must be set first.
    ScopedPort port(window_);
    ClickItem(toolbox::GlobalToLocal(event.where), event.modifiers);
}

void KitWindow::MouseUp(const EventRecord& event) {
    ScopedPort port(window_);
    ReleaseItem(toolbox::GlobalToLocal(event.where), event.modifiers);
}

void KitWindow::ActivateWindow(bool active) {
    // A minimised window is zoomed back before its items are activated.
    if (active && IsWindowMinimised(window_))
        toolbox::ZoomWindow(window_, WindowPart::ZoomIn, WindowSelection::Unchanged);
    ActivateItems(active);
}

void KitWindow::Idle() {
    SwitchToSchedulerIfDue();
    IdleFocusItem();
}

void KitWindow::TrackMouse(Point point) {
    // While an item is tracking the mouse the cursor is left alone, and the item gets the point
    // even when it lies outside its frame.
    if (tracking_) {
        if (trackedItem_ != nullptr) trackedItem_->TrackWhileDown(point);
        return;
    }
    AdjustCursor(point, 0);
}

void KitWindow::DrawItems() {
    if (window_ == nullptr) return;
    ScopedPort port(window_);
    // A copy: the region's numbers follow the port's origin.
    const Rect visible = window_->visibleRegion.Bounds();
    // Inside the nest the current port is the offscreen image that stands for the window.
    bool nested = offscreenDrawing_;
    if (nested) BeginOffscreenNestRect(visible);
    // The area of the natively backed items is collected first, because the main pass must leave
    // it out and the last pass draws only there.
    Region native;
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        Region region;
        if ((*it)->GetNativeRegion(region)) native |= region;
    }
    {
        ScopedClip clip(Region(CurrentPort().portRect));
        static_cast<void>(PaintLookBackground(CurrentPort().portRect, nullptr));
        toolbox::SetBackgroundColor(kWhiteColor);
    }
    {
        ScopedClip clip(Region(visible) - native);
        // Drawn from first to last, so a later item covers an earlier one where they overlap.
        for (const auto& item : items_) {
            Rect drawRect;
            item->GetDrawRect(drawRect);
            if (drawRect.Intersection(visible).IsEmpty()) continue;
            ScopedClip itemClip;
            item->Draw();
        }
    }
    if (nested) {
        EndOffscreenNest();
        nested = false;
    }
    // Items backed by native controls draw again on the window itself, so that the copied
    // image neither paints over nor hides them.
    if (!native.IsEmpty()) {
        ScopedClip clip(native);
        for (const auto& item : items_) {
            if (Region(item->GetFrame()).IsEmpty() ||
                (native & Region(item->GetFrame())).IsEmpty()) {
                continue;
            }
            if (item->CanDraw()) item->DrawSelf();
        }
    }
    if (nested) EndOffscreenNest();
    toolbox::ClipRect(window_->portRect);
}

void KitWindow::ActivateItems(bool active) {
    for (const auto& item : items_) item->SetWindowActive(active);
    if (active) {
        // SetFocusItem can refuse, for instance when the item is no longer active; the window then
        // has no focus.
        if (savedFocusItem_ != nullptr) static_cast<void>(SetFocusItem(savedFocusItem_));
        savedFocusItem_ = nullptr;
    } else {
        // The focus is remembered before it is dropped, so that the next activation can give it
        // back.
        savedFocusItem_ = GetFocusItem();
        static_cast<void>(SetFocusItem(nullptr));
    }
}

void KitWindow::IdleFocusItem() {
    if (PaneBase* focus = GetFocusItem()) static_cast<void>(focus->Idle());
}

void KitWindow::AdjustCursor(Point point, EventModifiers modifiers) {
    // Only the front document window sets the cursor, so windows behind it do not fight over its
    // shape.
    if (FrontDocumentWindow() != window_) return;
    PaneBase* item = FindItemAt(point);
    if (item != nullptr && item->WantsCursor()) {
        item->AdjustCursor(point, modifiers);
    } else {
        toolbox::SetCursor(ArrowCursor());
    }
}

// The five edit commands below come through here. The answer is false without a focus item or when
// that item does not obey.
bool KitWindow::ObeyFocusCommand(int32_t command) {
    PaneBase* focus = GetFocusItem();
    return focus != nullptr && focus->ObeyCommand(command, 0, this);
}

bool KitWindow::CutFocus() {
    return ObeyFocusCommand(kit_command::kCut);
}
bool KitWindow::CopyFocus() {
    return ObeyFocusCommand(kit_command::kCopy);
}
bool KitWindow::PasteFocus() {
    return ObeyFocusCommand(kit_command::kPaste);
}
bool KitWindow::SelectAllFocus() {
    return ObeyFocusCommand(kit_command::kSelectAll);
}
bool KitWindow::ClearFocus() {
    return ObeyFocusCommand(kit_command::kClear);
}

bool KitWindow::FocusByStep(int step) {
    const int count = CountItems();
    if (count == 0) return false;
    int at = focusIndex_;
    // Without a focus the walk starts just outside the list: a step of 1 begins at the first item,
    // and a step of -1 at the last.
    if (at < 0) at = step > 0 ? -1 : count;
    bool taken = false;
    for (int tries = 0; tries < count; ++tries) {
        // Adding count keeps the sum from going negative. With 4 items, a step of -1 from 0 gives
        // (0 - 1 + 4) % 4 = 3, and a step of 1 from 3 gives 0.
        at = (at + step + count) % count;
        // The last try comes back to the item that has the focus, and SetFocusItem accepts it
        // while it is active, so a lone focusable item keeps the focus and the answer is true.
        taken = SetFocusItem(items_[static_cast<size_t>(at)].get());
        if (taken) break;
    }
    return taken;
}

bool KitWindow::FocusNext() {
    return FocusByStep(1);
}

bool KitWindow::FocusPrevious() {
    return FocusByStep(-1);
}

// Passing null drops the focus and succeeds. An inactive item, or one that cannot take the focus,
// is refused and the present focus stays.
bool KitWindow::SetFocusItem(PaneBase* item) {
    if (item != nullptr && !item->IsActive()) return false;
    ScopedPort port(window_);
    PaneBase* old = GetFocusItem();
    if (item == nullptr) {
        focusIndex_ = -1;
        if (old != nullptr) old->LoseFocus();
        return true;
    }
    if (item->GetIndex() == focusIndex_) return true;
    if (!item->CanFocus()) return false;
    // The index changes before either item is told, so GetFocusItem already answers the new item
    // inside LoseFocus and TakeFocus.
    focusIndex_ = item->GetIndex();
    if (old != nullptr) old->LoseFocus();
    item->TakeFocus();
    return true;
}

void KitWindow::SetActiveTextItem(EditTextItem* item) {
    if (item == activeTextItem_) return;
    // The old item goes inactive before the new one becomes active, so two text items are not
    // active at once.
    if (activeTextItem_ != nullptr) activeTextItem_->SetTextActive(false);
    activeTextItem_ = item;
    if (item != nullptr) item->SetTextActive(true);
}

template <typename Item>
Item* KitWindow::AttachNew(Item* item, const Rect& rect, bool active, PStringView title,
                           const ItemStyle* style, int& index) {
    index = -1;
    if (item == nullptr) return nullptr;
    // Index -1 appends the item. From a result of 0 on the window owns it; a negative one leaves
    // it here to be deleted, so callers have nothing to free.
    index = item->Attach(this, rect, ActiveIf(active), title, style, -1);
    if (index >= 0) return item;
    delete item;
    return nullptr;
}

PaneBase* KitWindow::NewPushButton(const Rect& rect, bool active, PStringView title,
                                   const ItemStyle* style, int& index) {
    return AttachNew(new PushButtonItem, rect, active, title, style, index);
}

PaneBase* KitWindow::NewCheckBox(const Rect& rect, bool active, PStringView title,
                                 const ItemStyle* style, int& index) {
    return AttachNew(new CheckBoxItem, rect, active, title, style, index);
}

PaneBase* KitWindow::NewRadioButton(const Rect& rect, bool active, PStringView title,
                                    const ItemStyle* style, int& index) {
    return AttachNew(new RadioButtonItem, rect, active, title, style, index);
}

ScrollBarItem* KitWindow::NewScrollBar(const Rect& rect, bool active, int16_t minimum,
                                       int16_t maximum, int& index) {
    ScrollBarItem* bar = AttachNew(new ScrollBarItem, rect, active, {}, nullptr, index);
    // The range is set after the item is attached, and only if that worked.
    if (bar != nullptr) bar->SetRange(minimum, maximum);
    return bar;
}

PaneBase* KitWindow::NewStaticText(const Rect& rect, bool active, PStringView title,
                                   const ItemStyle* style, int& index) {
    return AttachNew(new StaticTextItem, rect, active, title, style, index);
}

PaneBase* KitWindow::NewEditText(const Rect& rect, bool active, const ItemStyle* style,
                                 int& index) {
    return AttachNew(new EditTextItem, rect, active, {}, style, index);
}

PaneBase* KitWindow::NewPicture(const Rect& rect, bool active, int16_t id, const ItemStyle* style,
                                int& index) {
    PictureItem* item = AttachNew(new PictureItem, rect, active, {}, style, index);
    if (item != nullptr) item->SetPictureId(id);
    return item;
}

PaneBase* KitWindow::NewIcon(const Rect& rect, bool active, int16_t id, const ItemStyle* style,
                             int& index) {
    IconItem* item = AttachNew(new IconItem, rect, active, {}, style, index);
    if (item != nullptr) item->SetIconId(id);
    return item;
}

PaneBase* KitWindow::NewRect(const Rect& rect, bool active, const ItemStyle* style, int& index) {
    return AttachNew(new RectItem, rect, active, {}, style, index);
}

PaneBase* KitWindow::NewLine(const Rect& rect, bool active, const ItemStyle* style, int& index) {
    return AttachNew(new LineItem, rect, active, {}, style, index);
}

PaneBase* KitWindow::NewUserItem(const Rect& rect, bool active, const ItemStyle* style,
                                 int& index) {
    return AttachNew(new UserItem, rect, active, {}, style, index);
}

PaneBase* KitWindow::ReplaceItem(int itemNumber, FourCharCode classId) {
    PaneBase* old = GetItem(itemNumber);
    if (old == nullptr) return nullptr;
    PaneBase* item = NewItemOfClass(classId);
    if (item == nullptr) return nullptr;
    // The new item takes the element before the old one goes, and nothing keeps pointing at it.
    const Rect frame = old->GetFrame();
    const PaneActivation activation = ActiveIf(old->IsActive());
    ItemStyle style;
    // Read while the old item still holds the element, since the lookup goes by item number.
    GetItemStyle(itemNumber, style);
    // The element keeps a copy of the old pointer for AddItem to let go of.
    std::unique_ptr<PaneBase> retired = std::move(items_[static_cast<size_t>(itemNumber - 1)]);
    items_[static_cast<size_t>(itemNumber - 1)].reset(retired.get());
    // Attached at the old item's own index, so the new item takes over its number and its place in
    // the drawing order.
    if (item->Attach(this, frame, activation, {}, &style, itemNumber - 1) < 0) {
        // The element may hold either the old or the new pointer here. It is let go of without
        // deleting, because retired still owns the old item and the new one is deleted below.
        static_cast<void>(items_[static_cast<size_t>(itemNumber - 1)].release());
        items_[static_cast<size_t>(itemNumber - 1)] = std::move(retired);
        delete item;
        return nullptr;
    }
    // The old item lives until retired goes out of scope at the return, so its address is still
    // valid for these comparisons.
    if (trackedItem_ == old) trackedItem_ = nullptr;
    if (savedFocusItem_ == old) savedFocusItem_ = nullptr;
    if (activeTextItem_ == old) activeTextItem_ = nullptr;
    for (const auto& other : items_) {
        if (other->GetVerticalScrollBar() == old) other->SetVerticalScrollBar(nullptr);
        if (other->GetHorizontalScrollBar() == old) other->SetHorizontalScrollBar(nullptr);
        ScrollBarItem* bar = AsScrollBar(other.get());
        if (bar != nullptr && bar->GetTarget() == old) bar->SetTarget(nullptr);
    }
    return item;
}

void KitWindow::SetItemScrollBars(int itemNumber, int horizontalBar, int verticalBar) {
    PaneBase* item = GetItem(itemNumber);
    if (item == nullptr) return;
    // -1 leaves the bar as it is. A number that names no scroll bar, such as 0, gives null and so
    // removes it.
    if (horizontalBar != -1) item->SetHorizontalScrollBar(AsScrollBar(GetItem(horizontalBar)));
    if (verticalBar != -1) item->SetVerticalScrollBar(AsScrollBar(GetItem(verticalBar)));
}

void KitWindow::SetItemTextByNumber(int itemNumber, const char* text) {
    if (PaneBase* item = GetItem(itemNumber)) item->SetText(text);
}

void KitWindow::SetItemValueByNumber(int itemNumber, int16_t value) {
    if (PaneBase* item = GetItem(itemNumber)) item->SetValue(value);
}

int16_t KitWindow::GetItemValueByNumber(int itemNumber) const {
    const PaneBase* item = GetItem(itemNumber);
    // -1 stands for a missing item, so a caller cannot tell it from an item whose value is -1.
    return item != nullptr ? item->GetValue() : int16_t{-1};
}

void KitWindow::SetItemEnabledByNumber(int itemNumber, bool enabled) {
    if (PaneBase* item = GetItem(itemNumber)) item->SetEnabled(enabled);
}

PaneBase* KitWindow::NewItemOfClass(FourCharCode classId) {
    const ItemFactory factory = ItemClasses().Lookup(classId);
    return factory != nullptr ? factory() : nullptr;
}

bool KitWindow::HandleKeyDown(uint8_t character, EventModifiers modifiers) {
    switch (character) {
        case key::kTab:
            // Tab counts as handled even when no item takes the focus.
            static_cast<void>((modifiers & kShiftKey) != 0 ? FocusPrevious() : FocusNext());
            return true;
        // Return and Escape only record the dismiss code; nothing is closed here.
        case key::kReturn: dismissCode_ = kDismissAccept; return true;
        case key::kEscape: dismissCode_ = kDismissCancel; return true;
        default: return false;
    }
}

PaneBase* KitWindow::GetItem(int itemNumber) const {
    if (itemNumber < 1 || itemNumber > CountItems()) return nullptr;
    return items_[static_cast<size_t>(itemNumber - 1)].get();
}

PaneBase* KitWindow::GetFocusItem() const {
    return focusIndex_ >= 0 ? GetItem(focusIndex_ + 1) : nullptr;
}

PaneBase* KitWindow::FindItemAt(Point point) const {
    // Searched from the last item, so where items overlap the one drawn on top gets the point.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if ((*it)->ContainsPoint(point)) return it->get();
    }
    return nullptr;
}

void KitWindow::ClickItem(Point point, EventModifiers modifiers) {
    PaneBase* item = FindItemAt(point);
    if (item == nullptr || !item->IsActive()) return;
    toolbox::ClipRect(window_->portRect);
    // The focus moves before the click is delivered. An item that refuses the focus still gets the
    // click.
    static_cast<void>(SetFocusItem(item));
    // Set before Click, so that an item that starts tracking is already known to TrackMouse and
    // ReleaseItem.
    trackedItem_ = item;
    item->Click(point, modifiers, false);
    // Click may have replaced the item, and ReplaceItem then clears trackedItem_; the comparison
    // keeps a deleted item from being called. If tracking has begun, the click is not over and
    // ReleaseItem delivers the rest.
    if (!tracking_ && trackedItem_ == item) item->Clicked(point, modifiers);
}

void KitWindow::ReleaseItem(Point point, EventModifiers modifiers) {
    if (trackedItem_ != nullptr) {
        toolbox::ClipRect(window_->portRect);
        // The item hears of the release only if it was tracking; tracking ends in either case.
        if (tracking_) trackedItem_->Click(point, modifiers, true);
    }
    EndTracking();
}

void KitWindow::EndTracking() {
    tracking_ = false;
    trackedItem_ = nullptr;
}

void KitWindow::SetItemFrameByNumber(int itemNumber, const Rect& rect, FrameRedraw redraw) {
    if (PaneBase* item = GetItem(itemNumber)) item->SetFrame(rect, redraw);
}

void KitWindow::DispatchToHandler(const EventRecord* event) {
    handler_->Dispatch(event, this);
}

}  // namespace kz
