// Check boxes, push buttons and menu buttons. Each shows the long value of its command as a look
// state (0 off, 1 on, 2 mixed, -100 pressed while held) and draws through the port's look.
//
// A press is tracked by polling the mouse until the button is released (the polling calls take
// the input, present the screen and pace the loop), drawing the pressed state while the pointer is
// inside. What a press changes goes into the command with the control as source, and then the
// command id climbs the message chain.
//
// Radio groups of buttons: a group command's long value is the command id of the member that is
// on. Members are chained (previous, next) by whoever builds them; the first member bound to a
// group without a value becomes its selection.
//
// Every call that sends a message may run engine code that yields; the rest does not.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "ui/classlib/controls/control.h"

namespace kz {

class GdiPort;
class IconShape;
enum class IconMode : int16_t;
class Menu;
class ResourceFile;

class CheckBoxControl final : public Control {
public:
    // From 'XCHK'; a missing resource gives (0, 0), 120 by 20.
    CheckBoxControl(ContainerPane* parent, GdiPort* port, ResourceFile* file, int16_t resourceId,
                    int32_t commandId);
    // Unbound, at (0, 0), 120 by 20.
    explicit CheckBoxControl(ContainerPane* parent);

    void Draw(GdiPort& port) override;
    // Tracks the press; on a release inside, the next value goes into the command and the
    // command id climbs. 0 -> 1 -> (2 when mixed is allowed) -> 0.
    void Click(const PanePoint& point) override;
    // Makes the command's value a long.
    void UpdateFromCommand() override;
    Pane* Clone(ContainerPane* parent, GdiPort* port) override;
    void CopyFrom(ContainerPane* parent, const Pane& source, GdiPort* port) override;
    FourCharCode GetKindCode() const override { return "XCHK"_code; }
    // Measures the title again in the new look's font.
    void LookChanged() override;

    bool AllowsMixed() const { return allowsMixed_; }
    void SetAllowsMixed(bool allows) { allowsMixed_ = allows; }

private:
    // Fits the width to the title, never narrower than the width the resource asked for.
    void FitTitle(GdiPort* port);

    bool allowsMixed_ = false;
    int32_t minimumWidth_ = 0;
    // While a press is tracked, the state drawn in place of the command's.
    std::optional<int16_t> trackedState_;
};

class ButtonControl final : public Control {
public:
    // From 'XBUT'; a missing resource gives (0, 0), 60 by 20.
    ButtonControl(ContainerPane* parent, GdiPort* port, ResourceFile* file, int16_t resourceId,
                  int32_t commandId);
    // Without a resource: the icon (adopted, may be null) and the title (may be null) set the size.
    ButtonControl(ContainerPane* parent, GdiPort* port, std::unique_ptr<IconShape> icon,
                  const String* title, int32_t commandId);
    // Leaves its group and deletes the icons it owns.
    ~ButtonControl() override;

    void Draw(GdiPort& port) override;
    void Click(const PanePoint& point) override;
    Pane* Clone(ContainerPane* parent, GdiPort* port) override;
    void CopyFrom(ContainerPane* parent, const Pane& source, GdiPort* port) override;
    FourCharCode GetKindCode() const override { return "XBUT"_code; }
    // Measures the title again in the new look's font.
    void LookChanged() override;

    // Each tracks a press until release and answers whether the click should act.
    virtual bool TrackPress(const PanePoint& point);
    virtual bool TrackGroup(const PanePoint& point);
    virtual bool TrackToggle(const PanePoint& point);

    // 0 leaves the group.
    void BindGroup(int32_t groupId);
    int32_t GetGroupId() const;
    NamedCommand* GetGroupCommand() const { return groupCommand_; }
    void SetNextInGroup(ButtonControl* next) { nextInGroup_ = next; }
    void SetPreviousInGroup(ButtonControl* previous) { previousInGroup_ = previous; }
    ButtonControl* GetNextInGroup() const { return nextInGroup_; }
    ButtonControl* GetPreviousInGroup() const { return previousInGroup_; }
    void SetAutoRepeat(bool repeat) { autoRepeat_ = repeat; }
    bool GetAutoRepeat() const { return autoRepeat_; }
    void SetToggles(bool toggles) { toggles_ = toggles; }
    bool IsBoldTitle() const { return boldTitle_; }
    void SetBoldTitle(bool bold);
    const IconShape* GetIcon() const { return icon_.get(); }

    void ForgetCommand(NamedCommand& command) override;

private:
    // Sizes the button around its icon and title: icon plus 4, title width plus 16, at least the
    // minimums, and 16 for what stays 0.
    void FitAround(GdiPort* port);
    void LoadIcons(GdiPort* port, ResourceFile& file, int16_t iconId, bool iconList, int32_t& width,
                   int32_t& height);
    IconShape* IconForState(int16_t state, IconMode& mode) const;
    void DrawTitle(GdiPort& port, int16_t state, int32_t iconWidth);
    // Sets the command's value object in place, without telling anyone, and draws at once.
    void ShowState(int32_t state);
    ButtonControl* GroupHead();
    // Draws a member of the group in the state given, at once.
    static void ShowMemberState(ButtonControl* member, int32_t state);

    NamedCommand* groupCommand_ = nullptr;
    ButtonControl* previousInGroup_ = nullptr;
    ButtonControl* nextInGroup_ = nullptr;
    // Shared by clones: only the template's constructor loads them.
    std::shared_ptr<IconShape> icon_;
    std::shared_ptr<IconShape> pressedIcon_;
    std::shared_ptr<IconShape> mixedIcon_;
    std::shared_ptr<IconShape> disabledIcon_;
    bool boldTitle_ = false;
    // What the size is fitted from: the icon's room and the resource's minimums.
    int32_t iconWidth_ = 0;
    int32_t iconHeight_ = 0;
    int32_t minimumWidth_ = 0;
    int32_t minimumHeight_ = 0;
    bool autoRepeat_ = false;
    bool toggles_ = false;
    bool noFrame_ = false;

    // The button cloned last from a group member that has a successor: cloning a group's members
    // in chain order chains the clones.
    static ButtonControl* lastGroupClone_;
};

// Which side of the button a menu button's menu opens on: 0, 1 and 3 to the right, any other below.
constexpr uint8_t kPopupBelow = 255;

class MenuButtonControl final : public Control {
public:
    // From 'XMBU'. The menu is made by kind: 'FONT', 'FNTT', 'HCOL', 'HPAT' or 'TEXT'; any other
    // leaves the button without a menu, and its click pops up nothing.
    MenuButtonControl(ContainerPane* parent, GdiPort* port, ResourceFile* file, int16_t resourceId,
                      int32_t commandId);
    explicit MenuButtonControl(ContainerPane* parent);
    ~MenuButtonControl() override;

    void Draw(GdiPort& port) override;
    // Shows the button pressed while its menu runs.
    void Click(const PanePoint& point) override;
    void SetLook(int16_t look) override;
    Pane* Clone(ContainerPane* parent, GdiPort* port) override;
    void CopyFrom(ContainerPane* parent, const Pane& source, GdiPort* port) override;
    FourCharCode GetKindCode() const override { return "XMBU"_code; }

    void SetPopupSide(uint8_t side);
    uint8_t GetPopupSide() const { return popupSide_; }
    Menu* GetMenu() const { return menu_.get(); }
    int16_t GetNaturalWidth() const { return naturalWidth_; }

private:
    void MakeMenu(GdiPort* port, ResourceFile* file, FourCharCode kind, int32_t commandId,
                  int16_t menuId);

    // A clone shares its template's menu, which lives as long as the last of them; the menu
    // sends its choices to the button that popped it up.
    std::shared_ptr<Menu> menu_;
    int16_t naturalWidth_ = 0;
    uint8_t popupSide_ = kPopupBelow;
};

}  // namespace kz
