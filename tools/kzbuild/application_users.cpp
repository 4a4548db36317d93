// The "users" and "groups" sections. Passwords never stand in a source: a user's password is read
// from the environment variable that the source names.
//
// A user or group "made by others" goes into the second table, where the users dialog keeps what
// users other than the designer make: its users are numbered from -11 down, its groups are access
// groups -1, -2 and so on. Names are looked up in both tables.
#include <cstdlib>

#include "db/files/user_records.h"
#include "kzbuild/application_parts.h"
#include "kzbuild/tool_io.h"
#include "platform/toolbox/character_sets.h"

namespace kz::build {
namespace {

constexpr size_t kDesignersTable = 0;
constexpr size_t kOthersTable = 1;

size_t TableOf(const Node& source) {
    return source.Get("made by others", false) ? kOthersTable : kDesignersTable;
}

EncodedPassword ReadPassword(const Node& variable) {
    const char* value = std::getenv(variable.Source().c_str());
    if (value == nullptr) {
        variable.Fail("the environment variable " + variable.Source() + " is not set");
    }
    const std::string password = Utf8ToMacRoman(value);
    if (password.empty() || password.size() > 15) {
        variable.Fail("a password has 1 to 15 characters");
    }
    return EncodePassword(password);
}

void ReadUsers(const Node& users) {
    for (const Node& source : users.Items()) {
        const Node& name = source.Keys("user")["name"];
        UserRecord user;
        user.name = name.Text(kMaxUserNameLength);
        if (user.name.empty()) name.Fail("a user needs a name");
        if (FindUserNumber(user.name.ToString()) != 0) name.FailAsDuplicateName("users");
        if (const Node* variable = source.Find("password variable")) {
            user.password = ReadPassword(*variable);
        }
        user.startupMethod = source.GetText("startup method", 31);
        UserTables[TableOf(source)].users.push_back(user);
    }
    if (UserTables[kDesignersTable].users.empty() && !UserTables[kOthersTable].users.empty()) {
        users.Fail("the first user that others did not make is the designer; write one");
    }
}

// A group's number as a member of a group: 15000 + k for group k of the first table, -15000 - k
// for group k of the second.
int16_t MemberReference(int16_t accessGroup) {
    return static_cast<int16_t>(accessGroup > 0 ? kGroupReferenceBase + accessGroup
                                                : -kGroupReferenceBase + accessGroup);
}

NamedGroups NameGroups(const Node& groups) {
    NamedGroups named;
    for (const Node& source : groups.Items()) {
        const Node& name = source.Keys("group")["name"];
        const size_t table = TableOf(source);
        GroupRecord& group = UserTables[table].groups.emplace_back();
        group.name = name.Text(kMaxUserNameLength);
        if (group.name.empty()) name.Fail("a group needs a name");
        if (FindUserNumber(group.name.ToString()) != 0) {
            name.Fail("a user is named " + name.Source() +
                      "; give the group a name of its own, since members name users and groups "
                      "alike");
        }
        const auto count = static_cast<int16_t>(UserTables[table].groups.size());
        const int16_t number = table == kDesignersTable ? count : static_cast<int16_t>(-count);
        if (!named.groups.emplace(group.name.ToString(), number).second) {
            name.FailAsDuplicateName("groups");
        }
    }
    return named;
}

GroupRecord& GroupOf(const NamedGroups& named, const Node& source) {
    const int16_t number = named.Find(&source["name"]);
    const size_t table = number > 0 ? kDesignersTable : kOthersTable;
    return UserTables[table].groups[static_cast<size_t>(number > 0 ? number : -number) - 1];
}

// A member is a user or a group, so the closest name is sought among both.
[[noreturn]] void RefuseUnknownMember(const Node& member, const NamedGroups& named) {
    std::vector<std::string> names = UserNames();
    for (const auto& [group, number] : named.groups) names.push_back(MacRomanToUtf8(group));
    member.Fail(NoSuchName("user or group", member.Source(), names));
}

// Members may be groups that come later in the list.
void ReadMembers(const Node& groups, const NamedGroups& named) {
    for (const Node& source : groups.Items()) {
        GroupRecord& group = GroupOf(named, source);
        if (const Node* owner = source.Find("owner")) {
            group.owner = FindUserNumber(owner->Text());
            if (group.owner == 0) owner->Fail(NoSuchName("user", owner->Source(), UserNames()));
        }
        const Node* members = source.Find("members");
        if (!members) continue;
        for (const Node& member : members->OneOrMore()) {
            const int16_t user = FindUserNumber(member.Text());
            if (user == 0 && !named.groups.contains(member.Text()))
                RefuseUnknownMember(member, named);
            group.members.push_back(user != 0 ? user : MemberReference(named.Find(&member)));
        }
    }
}

}  // namespace

int16_t FindUserNumber(const std::string& name) {
    for (size_t table = 0; table < UserTables.size(); ++table) {
        const std::vector<UserRecord>& users = UserTables[table].users;
        for (size_t u = 0; u < users.size(); ++u) {
            if (users[u].name == name) return UserNumberAt(table, u);
        }
    }
    return 0;
}

std::vector<std::string> UserNames() {
    std::vector<std::string> names;
    for (const UserTable& table : UserTables) {
        for (const UserRecord& user : table.users) {
            names.push_back(MacRomanToUtf8(user.name.ToString()));
        }
    }
    return names;
}

NamedGroups ReadUsersAndGroups(const Node* users, const Node* groups) {
    UserTables = {};
    NamedGroups named;
    if (users) ReadUsers(*users);
    if (groups) {
        named = NameGroups(*groups);
        ReadMembers(*groups, named);
    }
    if (users) {
        for (const Node& source : users->Items()) {
            const int16_t number = FindUserNumber(source["name"].Text(kMaxUserNameLength));
            GetUserRecord(number)->defaultGroup = named.Find(source.Find("default group"));
        }
    }
    return named;
}

}  // namespace kz::build
