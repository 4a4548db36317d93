// The menu-bar row of a tool bar: a row of menu buttons, read from an 'XMBA', that opens a
// button's menu on a press and can stand in as the application's menu bar. It may end with a
// close button, shown while the bar is docked on the top or bottom edge.
//
// A press on a menu button whose menu the same press has just closed does not reopen it: the
// button over which the left button was still down when its menu closed is remembered.
//
// While a button's menu is open the user may slide to the bar's other menu buttons: the bar's
// window runs DockBarMenuIdleProc, which, when the menu waits with the mouse over another menu
// button, posts a press there. The press closes the open menu, and once it arrives through the
// window the bar tracks the other button. One bar tracks at a time.
//
// Nothing here yields; a menu's choice may run code that does.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/win32/messages.h"
#include "ui/classlib/toolbars/tool_bar_row.h"

namespace kz {

class ButtonControl;
class MenuBar;
class MenuButtonControl;

class DockBar final : public ToolBarRow {
public:
    static constexpr int16_t kCloseButtonId = 9054;

    DockBar(ToolBar* toolBar, GdiPort* port, ResourceFile* file, int16_t resourceId);
    // The copy a floating window shows.
    DockBar(ContainerPane* parent, GdiPort* port, const DockBar& templateBar, int32_t process);
    ~DockBar() override;

    bool IsMenuBar() const override { return true; }
    DockSide SetSide(DockSide side) override;
    void SaveState(ResourceFile& file) override;
    void LayOutItems() override;
    // Docked top or bottom the bar spans the tool bar.
    void MoveTo(int32_t x, int32_t y) override;
    Pane* Clone(ContainerPane* parent, GdiPort* port) override;
    void MouseEvent(PanePoint& point, MouseButton button, MouseTransition transition) override;

    void SetCloseButton(bool shown);
    ButtonControl* GetCloseButton() const { return closeButton_; }
    // Answers the bar installed already, if any.
    MenuBar* InstallMenuBar();
    void ReleaseMenuBar();
    void TrackMenuButton(const PanePoint& point);
    const Text255& GetFirstText() const { return firstText_; }
    const Text255& GetSecondText() const { return secondText_; }
    // The button over which the left button was still down when its menu closed.
    const MenuButtonControl* GetLastMenuButton() const { return lastMenuButton_; }

protected:
    bool IsCountedItem(const Pane* child) const override;

private:
    std::vector<MenuButtonControl*> DisplayedMenuButtons() const;
    bool HasOtherItems() const;
    void LeaveHoverPane();

    bool closeButtonFlag_ = false;
    ButtonControl* closeButton_ = nullptr;
    Text255 firstText_;
    Text255 secondText_;
    std::unique_ptr<MenuBar> menuBar_;
    std::vector<MenuButtonControl*> hiddenMenuButtons_;
    bool hiddenWhole_ = false;
    MenuButtonControl* lastMenuButton_ = nullptr;
};

// The procedure of the tracking bar's window while a menu button's menu is open; every message it
// does not take goes on to the window's own procedure.
intptr_t DockBarMenuIdleProc(win32::Window* window, win32::Message message, uintptr_t wParam,
                             intptr_t lParam);

}  // namespace kz
