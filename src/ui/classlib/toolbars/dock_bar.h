// The menu-bar row of a tool bar: a row of menu buttons, read from an 'XMBA', that opens a
// button's menu on a press and can stand in as the application's menu bar. It may end with a
// close button, shown while the bar is docked on the top or bottom edge.
//
// A press on a menu button whose menu the same press has just closed does not reopen it: the
// button over which the left button was still down when its menu closed is remembered.
//
// Nothing here yields; a menu's choice may run code that does.
#pragma once

#include <cstdint>
#include <memory>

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

protected:
    bool IsCountedItem(const Pane* child) const override;

private:
    std::vector<MenuButtonControl*> DisplayedMenuButtons() const;
    bool HasOtherItems() const;

    bool closeButtonFlag_ = false;
    ButtonControl* closeButton_ = nullptr;
    Text255 firstText_;
    Text255 secondText_;
    std::unique_ptr<MenuBar> menuBar_;
    std::vector<MenuButtonControl*> hiddenMenuButtons_;
    bool hiddenWhole_ = false;
    MenuButtonControl* lastMenuButton_ = nullptr;
};

}  // namespace kz
