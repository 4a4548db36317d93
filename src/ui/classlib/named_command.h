// The model object behind a control or a menu item: a command id and the name that menus, tips and
// the undo text show. A radio group is a leader command and its members, in order; the leader does
// not own them.
#pragma once

#include <cstdint>

#include "foundation/classlib/containers/object_list.h"
#include "foundation/classlib/text/strings.h"

namespace kz {

class NamedCommand final : public BaseObject {
public:
    // Enabled, with no leader and no members.
    NamedCommand(int32_t id, const String& name, bool radioLeader);

    int32_t GetId() const { return id_; }
    void GetName(String& name) const { name.SetText(name_.Run()); }
    bool IsEnabled() const { return enabled_; }
    bool IsRadioLeader() const { return radioLeader_; }

    // For a member of a radio group.
    void SetRadioLeader(NamedCommand* leader) { leader_ = leader; }
    NamedCommand* GetRadioLeader() const { return leader_; }
    // For a leader: appended after the members it has.
    void AddRadioMember(NamedCommand* member) { members_.Add(member); }
    const ObjectList& GetRadioMembers() const { return members_; }

private:
    int32_t id_;
    Text255 name_;
    bool enabled_ = true;
    bool radioLeader_;
    NamedCommand* leader_ = nullptr;
    ObjectList members_;
};

}  // namespace kz
