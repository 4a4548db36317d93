// The "users" and "groups" sections. Passwords never stand in a source: a user's password is read
// from the environment variable that the source names.
#include <cstdlib>

#include "db/files/user_records.h"
#include "kzbuild/application_parts.h"
#include "platform/toolbox/character_sets.h"

namespace kz::build {
namespace {

int16_t FindUser(const UserTable& table, const std::string& name) {
    for (size_t u = 0; u < table.users.size(); ++u) {
        if (table.users[u].name == name) return static_cast<int16_t>(u + 1);
    }
    return 0;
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

}  // namespace

NamedGroups ReadUsersAndGroups(const Node* users, const Node* groups) {
    UserTable table;
    NamedGroups named;
    if (users) {
        for (const Node& source : users->Items()) {
            const Node& name = source.Keys("user")["name"];
            UserRecord& user = table.users.emplace_back();
            user.name = name.Text(kMaxUserNameLength);
            if (user.name.empty()) name.Fail("a user needs a name");
            if (FindUser(table, user.name.ToString()) != static_cast<int16_t>(table.users.size())) {
                name.FailAsDuplicateName("users");
            }
            if (const Node* variable = source.Find("password variable")) {
                user.password = ReadPassword(*variable);
            }
            user.startupMethod = source.GetText("startup method", 31);
        }
    }
    if (groups) {
        for (const Node& source : groups->Items()) {
            const Node& name = source.Keys("group")["name"];
            GroupRecord& group = table.groups.emplace_back();
            group.name = name.Text(kMaxUserNameLength);
            if (group.name.empty()) name.Fail("a group needs a name");
            const auto number = static_cast<int16_t>(table.groups.size());
            if (!named.groups.emplace(group.name.ToString(), number).second) {
                name.FailAsDuplicateName("groups");
            }
        }
        // Members may be groups that come later in the list.
        size_t index = 0;
        for (const Node& source : groups->Items()) {
            GroupRecord& group = table.groups[index++];
            if (const Node* owner = source.Find("owner")) {
                group.owner = FindUser(table, owner->Text());
                if (group.owner == 0) owner->Fail("no user is named so");
            }
            const Node* members = source.Find("members");
            if (!members) continue;
            for (const Node& member : members->OneOrMore()) {
                if (const int16_t user = FindUser(table, member.Text())) {
                    group.members.push_back(user);
                } else {
                    group.members.push_back(
                        static_cast<int16_t>(kGroupReferenceBase + named.Find(&member)));
                }
            }
        }
    }
    if (users) {
        size_t index = 0;
        for (const Node& source : users->Items()) {
            table.users[index++].defaultGroup = named.Find(source.Find("default group"));
        }
    }
    UserTables = {std::move(table), UserTable{}};
    return named;
}

}  // namespace kz::build
