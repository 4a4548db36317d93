/*
 * Runs a row of menu buttons that behaves like a menu bar inside a tool bar. A press goes from
 * MouseEvent to TrackMenuButton, which opens the button's menu and, while it is open, replaces the
 * window's procedure so that the mouse can slide to another button. The state for that lives in
 * one file-wide record, because a window procedure gets no pointer to the bar. The same buttons
 * can also lend their menus to a MenuBar, during which they, or the whole row, are hidden;
 * ReleaseMenuBar undoes this and has to run before the buttons go away.
 */
#include "ui/classlib/toolbars/dock_bar.h"

#include <algorithm>

#include "foundation/classlib/class_library.h"
#include "foundation/classlib/system/system_services.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/windows.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/controls/buttons.h"
#include "ui/classlib/controls/control_resources.h"
#include "ui/classlib/drawing/port_variants.h"
#include "ui/classlib/events/interface_services.h"
#include "ui/classlib/events/tip_controller.h"
#include "ui/classlib/menus/menu.h"
#include "ui/classlib/menus/menu_bar.h"
#include "ui/classlib/toolbars/tool_bar.h"

namespace kz {

namespace {

constexpr FourCharCode kMenuBarResource = "XMBA"_code;
constexpr int32_t kCloseButtonMargin = 4;
constexpr int32_t kCloseButtonTop = 3;
// The command the close button takes from its resource.
constexpr int32_t kCommandOfResource = 0;
constexpr uint8_t kMenuBarFontRole = 0;
constexpr uint8_t kMenuFontRole = 1;

bool IsLine(DockSide side) {
    return side == DockSide::Top || side == DockSide::Bottom;
}

// What the bar whose menu is open shares with its window's procedure.
struct MenuSliding {
    std::vector<MenuButtonControl*> otherButtons;
    int32_t originH = 0;
    int32_t originV = 0;
    win32::Window* window = nullptr;
    win32::WindowProcedure savedProcedure = nullptr;
    bool switched = false;
};

// Filled by SlidingScope and reset when it ends. A second scope inside the first would overwrite
// the saved procedure, so scopes must not nest.
MenuSliding sliding;

// Installs the idle procedure on the bar's window for as long as a button's menu is open.
class SlidingScope {
public:
    SlidingScope(DockBar& bar, std::vector<MenuButtonControl*> otherButtons)
        : window_(bar.GetHwnd()) {
        // Filled before the procedure is installed, because DockBarMenuIdleProc reads it from its
        // first message on.
        sliding = {.otherButtons = std::move(otherButtons), .window = window_};
        bar.GetAbsoluteOrigin(sliding.originH, sliding.originV);
        if (window_ != nullptr)
            sliding.savedProcedure = win32::SetWindowProcedure(window_, DockBarMenuIdleProc);
    }
    ~SlidingScope() {
        // The saved procedure is read from the record here, so the record can be cleared only
        // after this call.
        if (window_ != nullptr) win32::SetWindowProcedure(window_, sliding.savedProcedure);
        sliding = {};
    }
    SlidingScope(const SlidingScope&) = delete;
    SlidingScope& operator=(const SlidingScope&) = delete;

    bool Switched() const { return sliding.switched; }

private:
    win32::Window* window_;
};

bool IsLeftKeyDown() {
    return win32::GetKeyState(VirtualKey::LeftButton).down;
}

// Older systems report the button's state only while it is down.
bool LooksAtIdle(win32::Message message, uintptr_t wParam) {
    if (message != win32::Message::EnterIdle || wParam != win32::kIdleInMenu) return false;
    // Without a system object the newer behaviour is assumed, and the idle message is looked at
    // whether or not the button is down.
    const int32_t osKind = TheSystem != nullptr ? TheSystem->GetOsKind() : os_kind::kNt5;
    return osKind > os_kind::kNt3 || IsLeftKeyDown();
}

// The button whose menu is open is not in the list, so resting on it finds nothing and its menu
// stays open.
MenuButtonControl* OtherButtonAt(const PanePoint& inBar) {
    for (MenuButtonControl* button : sliding.otherButtons) {
        if (button->ContainsPoint(inBar)) return button;
    }
    return nullptr;
}

// The press closes the open menu; arriving through the window it opens the other button's.
void PostSlideTo(Point inWindow) {
    // Tells TrackMenuButton that the menu was closed by a slide, not by a press of the user's.
    sliding.switched = true;
    const intptr_t where = win32::PackPoint(inWindow);
    // If the button is held, a release is posted ahead of the press, so that the two arrive as a
    // complete new click.
    if (IsLeftKeyDown())
        win32::PostMessage(sliding.window, win32::Message::LeftUp, win32::kLeftButtonHeld, where);
    win32::PostMessage(sliding.window, win32::Message::LeftDown, win32::kLeftButtonHeld, where);
}

bool SlideToButtonUnderMouse() {
    const Point cursor = win32::GetCursorPos();
    // The cursor must be over the bar's own window; over the open menu or another window nothing
    // happens.
    if (sliding.window == nullptr || win32::WindowFromPoint(cursor) != sliding.window) return false;
    const Point inWindow = win32::ScreenToClient(sliding.window, cursor);
    // The buttons are placed relative to the bar: with the bar's origin at (10, 4), the window
    // point (60, 12) becomes (50, 8).
    const PanePoint inBar(inWindow.h - sliding.originH, inWindow.v - sliding.originV);
    if (OtherButtonAt(inBar) == nullptr) return false;
    PostSlideTo(inWindow);
    return true;
}

}  // namespace

intptr_t DockBarMenuIdleProc(win32::Window* window, win32::Message message, uintptr_t wParam,
                             intptr_t lParam) {
    if (LooksAtIdle(message, wParam) && SlideToButtonUnderMouse()) return 0;
    // There is no saved procedure until SetWindowProcedure has returned, so a message arriving
    // during that call gets the default handling.
    if (sliding.savedProcedure == nullptr)
        return win32::DefWindowProc(window, message, wParam, lParam);
    return sliding.savedProcedure(window, message, wParam, lParam);
}

// If the description cannot be read, the constructor stops early and leaves a row without items,
// texts or close button.
DockBar::DockBar(ToolBar* toolBar, GdiPort* port, ResourceFile* file, int16_t resourceId)
    : ToolBarRow(toolBar, resourceId, Unfilled{}) {
    const auto description =
        ReadMenuBarDescription(LoadControlResource(file, kMenuBarResource, resourceId));
    if (!description) return;
    TakeDescription(*description, file);
    closeButtonFlag_ = (description->flags & row_flag::kCloseButton) != 0;
    if (file != nullptr) {
        ResolveControlTitle(*file, description->firstText, firstText_);
        ResolveControlTitle(*file, description->secondText, secondText_);
    }
    MakeItems(port, file, description->items);
    // The close button is made after the items, which makes it the last child; the copying
    // constructor finds it by that position.
    if (closeButtonFlag_) {
        SetBuilding(true);
        closeButton_ =
            new ButtonControl(this, port, ApplicationResources, kCloseButtonId, kCommandOfResource);
        SetBuilding(false);
    }
    FinishBuilding(*description);
}

// Only the flag and the two texts are copied here. An installed menu bar, the hidden buttons and
// the remembered button are not, so the copy starts without them.
DockBar::DockBar(ContainerPane* parent, GdiPort* port, const DockBar& templateBar, int32_t process)
    : ToolBarRow(parent, port, templateBar, process),
      closeButtonFlag_(templateBar.closeButtonFlag_),
      firstText_(templateBar.firstText_),
      secondText_(templateBar.secondText_) {
    // Children are numbered from 1, so the count is the index of the last one. The cast gives null
    // if that child is no ButtonControl.
    if (templateBar.closeButton_ != nullptr && CountChildren() != 0)
        closeButton_ = dynamic_cast<ButtonControl*>(GetChildAt(CountChildren()));
}

DockBar::~DockBar() {
    // The menu bar borrows the buttons' menus, so it is taken down here, before the base classes
    // are destroyed.
    ReleaseMenuBar();
}

Pane* DockBar::Clone(ContainerPane* parent, GdiPort* port) {
    return new DockBar(parent, port, *this, GetProcess());
}

bool DockBar::IsCountedItem(const Pane* child) const {
    return child != closeButton_ && ToolBarRow::IsCountedItem(child);
}

void DockBar::LayOutItems() {
    ToolBarRow::LayOutItems();
    // Keeps the button at the right end: in a bar 300 wide, a button 12 wide goes to 300 - 12 - 4
    // = 284.
    if (closeButton_ != nullptr)
        closeButton_->MoveTo(GetWidth() - closeButton_->GetWidth() - kCloseButtonMargin,
                             kCloseButtonTop);
}

void DockBar::MoveTo(int32_t x, int32_t y) {
    ToolBar* toolBar = GetToolBar();
    if (toolBar != nullptr && IsLine(GetSide())) {
        // On a line the bar starts at 0 and takes the tool bar's full width, whatever x was asked
        // for. On a column both x and the width are left alone.
        if (GetWidth() != toolBar->GetWidth())
            ContainerPane::ResizeTo(toolBar->GetWidth(), GetHeight());
        x = 0;
    }
    ToolBarRow::MoveTo(x, y);
}

// The menus open beside the bar on a column and below it on a line; they measure the bar at the
// width it has on that side.
DockSide DockBar::SetSide(DockSide side) {
    const DockSide old = ToolBarRow::SetSide(side);
    if (CountChildren() == 0) return old;
    if (closeButton_ != nullptr) closeButton_->SetShown(IsLine(side));
    ToolBar* toolBar = GetToolBar();
    const int32_t width = GetWidth();
    const int32_t sideWidth =
        IsLine(side) && toolBar != nullptr ? toolBar->GetWidth() : GetVerticalThickness();
    // The width is changed only while the buttons read it and is put back after the loop, so the
    // bar's real size is the same on return.
    StoreSize(sideWidth, GetHeight());
    for (MenuButtonControl* button : DisplayedMenuButtons())
        button->SetPopupSide(static_cast<uint8_t>(side));
    StoreSize(width, GetHeight());
    return old;
}

void DockBar::SaveState(ResourceFile& file) {
    SaveStateOf(file, kMenuBarResource);
}

void DockBar::SetCloseButton(bool shown) {
    // Compares with the button itself, not the flag, so asking for the present state does nothing
    // and no second button is made.
    if (shown == (closeButton_ != nullptr)) return;
    closeButtonFlag_ = shown;
    if (shown) {
        BitmapPort port;
        closeButton_ = new ButtonControl(this, &port, ApplicationResources, kCloseButtonId,
                                         kCommandOfResource);
    } else {
        ButtonControl* button = closeButton_;
        // The member is cleared before the delete, so that code run by the destruction, such as
        // IsCountedItem or LayOutItems, does not reach a half-destroyed button.
        closeButton_ = nullptr;
        delete button;
    }
    LayOutItems();
}

// The buttons come in child order, which need not be their order on screen; InstallMenuBar sorts
// them for that reason.
std::vector<MenuButtonControl*> DockBar::DisplayedMenuButtons() const {
    std::vector<MenuButtonControl*> buttons;
    for (BaseObject* object : GetChildren()) {
        auto* button = dynamic_cast<MenuButtonControl*>(object);
        if (button != nullptr && button->IsDisplayed()) buttons.push_back(button);
    }
    return buttons;
}

// Counts displayed controls that are neither grip, close button nor menu button. Panes that are
// not controls do not count, so a row with only such panes beside its menu buttons can be hidden
// whole.
bool DockBar::HasOtherItems() const {
    for (BaseObject* object : GetChildren()) {
        const auto* pane = static_cast<const Pane*>(object);
        if (pane == GetGrip() || pane == closeButton_ || !pane->IsDisplayed()) continue;
        if (pane->IsControl() && dynamic_cast<const MenuButtonControl*>(pane) == nullptr)
            return true;
    }
    return false;
}

// Input -------------------------------------------------------------------------------------------

void DockBar::MouseEvent(PanePoint& point, MouseButton button, MouseTransition transition) {
    if (IsBuilding()) return;
    if (button == MouseButton::Context || transition == MouseTransition::Up) {
        ToolBarRow::MouseEvent(point, button, transition);
        return;
    }
    TrackMenuButton(point);
}

// A press that closes a menu arrives after the menu has returned; when it lands on the button
// whose menu it closed, it must not open that menu again.
void DockBar::TrackMenuButton(const PanePoint& point) {
    MenuButtonControl* last = lastMenuButton_;
    // The memory lasts for one press. If a press on a button is ignored because its menu has just
    // closed, the next press on it opens the menu again.
    lastMenuButton_ = nullptr;
    Pane* hitPane = ChildAt(point);
    auto* hit = dynamic_cast<MenuButtonControl*>(hitPane);
    if (hitPane != nullptr && hit == nullptr) {
        // The child expects a point relative to its own corner.
        PanePoint local(point.GetH() - hitPane->GetH(), point.GetV() - hitPane->GetV());
        hitPane->MouseEvent(local, MouseButton::Main, MouseTransition::Down);
        return;
    }
    if (hit == nullptr) {
        // The row's MouseEvent takes a point it may change, so it gets a copy.
        PanePoint routed(point);
        ToolBarRow::MouseEvent(routed, MouseButton::Main, MouseTransition::Down);
        return;
    }
    if (hit == last) return;
    std::vector<MenuButtonControl*> others = DisplayedMenuButtons();
    // Leaves only the buttons to which a slide may go.
    std::erase(others, hit);
    {
        const SlidingScope scope(*this, std::move(others));
        hit->Click(PanePoint(point.GetH() - hit->GetH(), point.GetV() - hit->GetV()));
        int32_t h = 0;
        int32_t v = 0;
        GetLocalMouse(h, v);
        // The left button still being down over the same button means that the press which closed
        // the menu has yet to arrive here. After a slide the posted press is meant for another
        // button, so nothing is remembered.
        if (SystemServices::IsLeftButtonDown() && !scope.Switched() &&
            hit->ContainsPoint(PanePoint(h, v)))
            lastMenuButton_ = hit;
    }
    if (TheTipController != nullptr) TheTipController->SetTipFlag(1);
    LeaveHoverPane();
}

// The mouse may have gone anywhere while the menu owned it; the pane it was over is left, so that
// no tip of it shows late.
void DockBar::LeaveHoverPane() {
    ToolBar* toolBar = GetToolBar();
    Pane* hovered = nullptr;
    // The tool bar answers the message by writing the pane into hovered; it stays null when the
    // mouse was over none.
    if (toolBar == nullptr ||
        !toolBar->HandleMessage(this, message::kGetHoverPane, AsMessageData(&hovered)) ||
        hovered == nullptr)
        return;
    int32_t h = 0;
    int32_t v = 0;
    hovered->GetLocalMouse(h, v);
    hovered->MouseExited(PanePoint(h, v));
}

// The application's menu bar ----------------------------------------------------------------------

MenuBar* DockBar::InstallMenuBar() {
    if (menuBar_ != nullptr) return menuBar_.get();
    menuBar_ = std::make_unique<MenuBar>(this, nullptr, 0);
    menuBar_->SetFirstText(firstText_);
    menuBar_->SetSecondText(secondText_);
    // Collected before anything is hidden, because DisplayedMenuButtons skips buttons that are not
    // displayed.
    std::vector<MenuButtonControl*> buttons = DisplayedMenuButtons();
    const bool others = HasOtherItems();
    // With other controls in the row, only the menu buttons and the close button are hidden and
    // the row stays. Otherwise the row is hidden as a whole and hiddenWhole_ records which way to
    // undo.
    if (others) {
        if (closeButton_ != nullptr) closeButton_->SetShown(false);
    } else {
        hiddenWhole_ = true;
        Pane::SetShown(false);
    }
    // The menus must appear in the order of the buttons on screen; buttons that compare equal keep
    // their child order.
    std::stable_sort(buttons.begin(), buttons.end(), [](const Pane* a, const Pane* b) {
        return ComparePanesByPosition(a, b, nullptr) < 0;
    });
    for (MenuButtonControl* button : buttons) {
        if (others) {
            button->SetShown(false);
            hiddenMenuButtons_.push_back(button);
        }
        // A button without a menu is hidden like the others but adds nothing to the menu bar.
        if (Menu* menu = button->GetMenu()) {
            menu->SetFontRole(kMenuBarFontRole);
            menuBar_->AddMenu(menu, MenuOwnership::Borrowed);
        }
    }
    menuBar_->Show();
    return menuBar_.get();
}

// Undoes InstallMenuBar and does nothing if no bar is installed, so the destructor can call it at
// any time.
void DockBar::ReleaseMenuBar() {
    if (menuBar_ == nullptr) return;
    menuBar_->Hide();
    // The menu bar goes before the menus are reset below, so it no longer uses them when their
    // native side is released.
    menuBar_.reset();
    for (MenuButtonControl* button : hiddenMenuButtons_) button->SetShown(true);
    hiddenMenuButtons_.clear();
    if (hiddenWhole_) {
        hiddenWhole_ = false;
        Pane::SetShown(true);
    } else if (closeButton_ != nullptr) {
        // On a column the close button stays hidden, as SetSide would have it.
        closeButton_->SetShown(IsLine(GetSide()));
    }
    // Has to follow the showing above, since buttons still hidden would be passed over and their
    // menus would keep the menu bar's font role.
    for (MenuButtonControl* button : DisplayedMenuButtons()) {
        if (Menu* menu = button->GetMenu()) {
            menu->SetFontRole(kMenuFontRole);
            menu->ReleaseNative(false);
        }
    }
}

}  // namespace kz
