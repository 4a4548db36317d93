// The model object behind a control or a menu item: a command id, the name that menus, tips and
// the undo text show, an enabled flag, a value, the choices a drop-down list offers, a radio
// group, and the observers told when any of these change.
//
// A radio group is a leader command and its members, in order; the leader does not own them. The
// leader's value is the id of the member that is on; each member's value is 1 (on), 0 (off) or
// 2 (mixed). A leader value of kMixedRadioValue makes every member show 2.
//
// Observers: the bound panes (controls, told through Control::MarkDirty), the listeners (menus,
// command_observers.h) and the menu bars. None is owned. A command
// that is destroyed unlinks itself from all of them, from its leader and from its members, so no
// one calls it afterwards.
//
// Observers are told at once, inside the call that made the change. Nothing here yields.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/classlib/containers/object_list.h"
#include "foundation/classlib/text/strings.h"
#include "ui/classlib/panes/redraw.h"

namespace kz {

class ValueBase;
class Pane;
class Control;
class Menu;
class MenuBar;

// A checkable command's or a radio member's value.
namespace command_value {
constexpr int32_t kOff = 0;
constexpr int32_t kOn = 1;
constexpr int32_t kMixed = 2;
}  // namespace command_value

// The value of a radio leader whose members all show the mixed state.
constexpr int32_t kMixedRadioValue = -98;

// Whether NamedCommand::SetValue takes the value it is given (which the caller then no longer
// owns) or keeps a copy.
enum class Adoption : uint8_t { Copy, Adopt };

class NamedCommand final : public BaseObject {
public:
    // Enabled, with no value, no choices, no leader and no members.
    NamedCommand(int32_t id, const String& name, bool radioLeader);
    explicit NamedCommand(int32_t id);
    ~NamedCommand() override;
    NamedCommand(const NamedCommand&) = delete;
    NamedCommand& operator=(const NamedCommand&) = delete;

    int32_t GetId() const { return id_; }
    void GetName(String& name) const { name.SetText(name_.Run()); }
    const String& GetNameText() const { return name_; }
    bool IsEnabled() const { return enabled_; }
    // Owned by the command; null without a value.
    ValueBase* GetValue() const { return value_.get(); }
    ValueBase* GetChoices() const { return choices_; }

    // The value's long, 0 without a value.
    int32_t GetLong() const;
    // The value formatted as text; cleared without a value.
    void GetText(String& text) const;
    // Without a value, or with a null one.
    bool IsNull() const;

    // Every observer but `source` hears of the change first, without a redraw; then the group
    // rules apply; then the command keeps `value` (adopting it, or a copy) unless it is its own
    // value already, in which case it stops there. With `notify` set every observer, the source
    // too, hears of it again with that redraw flag.
    void SetValue(Pane* source, ValueBase* value, Adoption adoption, Redraw notify);
    // Notifies only when something changed. Commands of a radio group go through SetValue.
    void SetLong(Pane* source, int32_t number, Redraw notify);
    void SetText(Pane* source, const String& text, Redraw notify);
    void ClearValue(Pane* source, Redraw notify);
    // Gives every bound control Control::SetEnabled before notifying.
    void SetEnabled(bool enabled, Redraw notify);
    // Tells the listeners and menu bars, not the bound panes.
    void SetName(const String& name);
    // `choices` is an array value; the command frees it later unless it is borrowed.
    void SetChoices(ValueBase* choices, bool borrowed);
    // Copies the 1-based element of the choices into the value, making a value of the element
    // kind when needed. Nothing without choices.
    void SelectChoice(Pane* source, int32_t index, Redraw notify);
    // The 1-based position of `value` (the current value when null) among the choices; 0 without
    // choices, without a value, or when it is not there.
    int32_t FindChoice(const ValueBase* value) const;

    // Bound controls except `source` are marked dirty, then the listeners and menu bars are told.
    void NotifyChanged(Pane* source, Redraw redraw);

    // A control binds itself when it is given the command's id (Control::BindCommand).
    void BindPane(Control* pane);
    void UnbindPane(Control* pane);
    const std::vector<Control*>& GetBoundPanes() const { return boundPanes_; }
    void AddListener(Menu* menu);
    void RemoveListener(Menu* menu);
    const std::vector<Menu*>& GetListeners() const { return listeners_; }
    void AddMenuBar(MenuBar* bar);
    void RemoveMenuBar(MenuBar* bar);
    const std::vector<MenuBar*>& GetMenuBars() const { return menuBars_; }

    bool IsRadioLeader() const { return radioLeader_; }
    // For a member of a radio group.
    void SetRadioLeader(NamedCommand* leader) { leader_ = leader; }
    NamedCommand* GetRadioLeader() const { return leader_; }
    // For a leader only: appended after the members it has.
    void AddRadioMember(NamedCommand* member);
    const ObjectList& GetRadioMembers() const { return members_; }
    // A member that goes away leaves its leader's list.
    void RemoveRadioMember(NamedCommand* member);

private:
    void ReplaceValue(std::unique_ptr<ValueBase> value);
    void ApplyLeaderValue(int32_t number);
    void ApplyMemberValue(ValueBase* value, int32_t number);
    void SetLongInPlace(int32_t number);

    int32_t id_;
    Text255 name_;
    bool enabled_ = true;
    bool radioLeader_;
    bool choicesBorrowed_ = false;
    std::unique_ptr<ValueBase> value_;
    ValueBase* choices_ = nullptr;
    // Each holds an observer once.
    std::vector<Control*> boundPanes_;
    std::vector<Menu*> listeners_;
    std::vector<MenuBar*> menuBars_;
    NamedCommand* leader_ = nullptr;
    ObjectList members_;
};

}  // namespace kz
