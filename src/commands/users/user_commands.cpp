// Reading and changing the users and groups of the open structure, testing passwords and
// memberships, and logging in again. Every change is on the disk when the command returns. While an
// external module answers for the users, the commands that read or write the tables do nothing.
#include <string>
#include <vector>

#include "commands/array_results.h"
#include "commands/command_handlers.h"
#include "db/files/structure_file.h"
#include "db/files/user_records.h"
#include "db/files/user_tables.h"
#include "editors/users/access.h"
#include "editors/users/current_user.h"
#include "editors/users/login.h"
#include "editors/users/users_editor.h"
#include "language/text/collation.h"
#include "language/variables/variable_access.h"
#include "shell/shell_services.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

constexpr RuntimeErrorItem kChangeUsersErrorItem = 106;
constexpr RuntimeErrorItem kReadUserErrorItem = 107;
constexpr RuntimeErrorItem kReadGroupErrorItem = 108;
// Given when the current user may not make the change, such as someone who neither owns the group
// nor has a reserved number.
constexpr ResultCode kNotForThisUser = -9937;

// Passed in place of a user or group number, these ask for a new record: -1 appends it to
// UserTables[0], -2 to UserTables[1].
constexpr int32_t kNewInFirstTable = -1;
constexpr int32_t kNewInSecondTable = -2;
// Longer names of users, groups and startup methods are cut to this before they are stored.
constexpr size_t kLongestStoredName = 31;
constexpr size_t kLongestComparedPassword = 30;

// The header is written only after the tables were saved, and both must succeed. Commands that
// return a number turn false into 0.
bool SaveTables() {
    if (!SaveUsersAndGroups()) return false;
    return WriteStructureHeader() == kNoError;
}

// Member lists mix users and groups in one range of numbers, and this test tells them apart. The
// base itself and its negative still count as user numbers; groups begin one step beyond them on
// either side.
bool IsGroupReference(int32_t number) {
    return number > kGroupReferenceBase || number < -kGroupReferenceBase;
}

// The numbers of a number array, from element 1; none, with the error raised, for another kind.
std::optional<std::vector<int32_t>> GetParamNumbers(Frame frame, int index) {
    const ArrayValue* array = GetParamArray(frame, index);
    if (array == nullptr) return std::nullopt;
    if (array->type != ValueType::RealArray && array->type != ValueType::IntegerArray &&
        array->type != ValueType::LongintArray) {
        RaiseSyntaxError(SyntaxError::WrongDeclaredType);
        return std::nullopt;
    }
    // An array with no elements gives an empty vector, not nullopt, so callers can tell "no
    // entries" from a failed parameter.
    std::vector<int32_t> numbers;
    for (int32_t element = 1; element <= array->data.count; ++element) {
        numbers.push_back(
            static_cast<int32_t>(GetValueCellQuantity(ViewArrayElement(*array, element))));
    }
    return numbers;
}

void GetCurrentUserNameCommand(Frame frame) {
    SetResultText(frame, GetCurrentUserName().View());
}

// Does nothing, without an error, for user 0 or a number beyond the first table's count. Negative
// numbers pass that test and are left to GetUserRecord.
void ChangePasswordCommand(Frame frame) {
    if (PassModuleActive) return;
    const int16_t user = CurrentUserNumber;
    if (user == 0 || user > static_cast<int>(UserTables[0].users.size())) return;
    UserRecord* record = GetUserRecord(user);
    if (record == nullptr) return;
    // The record is changed in place and only the encoded form is kept; SaveTables then puts it on
    // the disk.
    record->password = EncodePassword(GetParamText(frame, parameters::ChangePassword::kPassword));
    (void)SaveTables();
}

// OK becomes 1 only when the editor reports true. With an external module active, OK keeps the
// value it had.
void EditUsersAndGroupsCommand(Frame) {
    if (PassModuleActive) return;
    SetOKVariable(false);
    if (RunUsersAndGroupsEditor()) SetOKVariable(true);
}

void ChangeCurrentUserCommand(Frame) {
    // Set first, so that when passwords are off and no module is active the command succeeds
    // without a login. An active module goes through Login even if passwords are off.
    SetOKVariable(true);
    if (!PassModuleActive && !PasswordsAreOn()) return;
    const LoginResult result = Login(LoginOccasion::ChangeOfUser);
    // Raises the error and then also falls into the next test, so OK is 0 in this case too.
    if (result == LoginResult::NobodyToAsk) RaiseNotAvailable();
    if (result != LoginResult::Accepted) SetOKVariable(false);
}

// The last group of that name, k of the first table or -k of the second; 0 for none.
int32_t FindLastGroupNamed(std::string_view name) {
    int32_t found = 0;
    for (size_t table = 0; table < UserTables.size(); ++table) {
        const std::vector<GroupRecord>& groups = UserTables[table].groups;
        for (size_t index = 0; index < groups.size(); ++index) {
            const auto number = static_cast<int32_t>(index + 1);
            // The search goes on after a match, so a later one replaces it and the second table
            // wins. A name found at index 2 of the first table and index 0 of the second gives -1.
            if (SameText(groups[index].name.View(), name)) found = table == 0 ? number : -number;
        }
    }
    return found;
}

// A name that matches no user or no group gives false, not an error, and UserIsMemberOf is then
// not called. Deleted users are searched as well.
void UserInGroupCommand(Frame frame) {
    if (PassModuleActive) return SetResultBoolean(frame, false);
    const int16_t user = FindLastUserNamed(
        PString31(GetParamText(frame, parameters::UserInGroup::kUser)), DeletedUsers::Include);
    const int32_t group = FindLastGroupNamed(GetParamText(frame, parameters::UserInGroup::kGroup));
    SetResultBoolean(frame, user != 0 && group != 0 && UserIsMemberOf(user, group));
}

// Both list commands use the GetGroupList positions, so their names and numbers parameters must
// stay in the same places. The numbers are stored only if the names were.
void StoreLists(Frame frame, const std::vector<std::string>& names,
                const std::vector<int32_t>& numbers) {
    if (StoreTextArrayParam(frame, parameters::GetGroupList::kNames, names))
        (void)StoreNumberArrayParam(frame, parameters::GetGroupList::kNumbers, numbers);
}

// Names and numbers grow together, so the same element of both arrays describes the same user.
// Deleted users are not filtered out. With an external module active the loops do not run, and
// empty lists are stored.
void GetUserListCommand(Frame frame) {
    std::vector<std::string> names;
    std::vector<int32_t> numbers;
    for (size_t table = 0; table < UserTables.size() && !PassModuleActive; ++table) {
        for (size_t index = 0; index < UserTables[table].users.size(); ++index) {
            names.emplace_back(UserTables[table].users[index].name.View());
            numbers.push_back(UserNumberAt(table, index));
        }
    }
    StoreLists(frame, names, numbers);
}

// Works like the user list, but the numbers are group references, the form in which GetGroupRecord
// looks a group up.
void GetGroupListCommand(Frame frame) {
    std::vector<std::string> names;
    std::vector<int32_t> numbers;
    for (size_t table = 0; table < UserTables.size() && !PassModuleActive; ++table) {
        for (size_t index = 0; index < UserTables[table].groups.size(); ++index) {
            names.emplace_back(UserTables[table].groups[index].name.View());
            numbers.push_back(GroupReferenceAt(table, index));
        }
    }
    StoreLists(frame, names, numbers);
}

// The groups of both tables that list the user themselves; the reserved users belong to all.
std::vector<int32_t> GroupsListing(int16_t user) {
    std::vector<int32_t> groups;
    // User 0 is treated like the two reserved users here, so these three get every group even
    // where no member list names them.
    const bool everywhere = user == 0 || user == kDesignerUser || user == kAdministratorUser;
    for (size_t table = 0; table < UserTables.size(); ++table) {
        for (size_t index = 0; index < UserTables[table].groups.size(); ++index) {
            const std::vector<int16_t>& members = UserTables[table].groups[index].members;
            // Only the user's own number is looked for; a group that contains another group
            // holding the user does not count.
            if (everywhere || std::ranges::find(members, user) != members.end())
                groups.push_back(GroupReferenceAt(table, index));
        }
    }
    return groups;
}

// A deleted user is handled like one that does not exist: the variables receive the fields of a
// blank record, and the error comes only at the end. A caller therefore never keeps values left
// from an earlier user after that error.
void GetUserPropertiesCommand(Frame frame) {
    if (PassModuleActive) return;
    const int32_t number = GetParamLong(frame, parameters::GetUserProperties::kUser);
    const UserRecord* record = IsUserDeleted(number) ? nullptr : GetUserRecord(number);
    const UserRecord shown = record != nullptr ? *record : UserRecord{};
    if (!SetParamVariableText(frame, parameters::GetUserProperties::kName, shown.name.View()) ||
        !SetParamVariableText(frame, parameters::GetUserProperties::kStartupMethod,
                              shown.startupMethod.View()) ||
        !SetParamVariableText(frame, parameters::GetUserProperties::kPassword,
                              {}) ||  // The stored password never leaves the tables.
        !SetParamVariableLong(frame, parameters::GetUserProperties::kLogIns, shown.loginCount) ||
        !SetParamVariableDate(frame, parameters::GetUserProperties::kLastLogIn, shown.lastLogin)) {
        return;
    }
    if (HasParam(frame, parameters::GetUserProperties::kGroups)) {
        // The cast is reached only when a record was found for the number; otherwise the group
        // list is empty.
        const std::vector<int32_t> groups = record != nullptr
                                                ? GroupsListing(static_cast<int16_t>(number))
                                                : std::vector<int32_t>{};
        if (!StoreNumberArrayParam(frame, parameters::GetUserProperties::kGroups, groups)) return;
    }
    if (record == nullptr) RaiseRuntimeError(kReadUserErrorItem, kNoSuchUserOrGroup);
}

// Pairs the error with the result 0, so that a command can refuse and return in one statement.
void RefuseChange(Frame frame, ResultCode code) {
    RaiseRuntimeError(kChangeUsersErrorItem, code);
    SetResultLong(frame, 0);
}

// Takes the user out of every group's list, then puts them in each listed group that exists.
void ReplaceMemberships(int16_t user, const std::vector<int32_t>& groups) {
    for (UserTable& table : UserTables) {
        for (GroupRecord& group : table.groups) {
            // Removes one entry per group, which is enough as long as a list names a user once;
            // the test before push_back below keeps to that.
            if (const auto found = std::ranges::find(group.members, user);
                found != group.members.end())
                group.members.erase(found);
        }
    }
    for (const int32_t reference : groups) {
        // Numbers that are not group references are passed over without an error.
        if (!IsGroupReference(reference)) continue;
        GroupRecord* group = GetGroupRecord(reference);
        // Also covers a reference given twice: the second time the user is already in the list and
        // is not added again.
        if (group == nullptr || std::ranges::find(group->members, user) != group->members.end())
            continue;
        group->members.push_back(user);
    }
}

// All refusals come before the first change to the tables, so a refused call leaves them as they
// were. Keep new checks above the point where a record is appended.
void SetUserPropertiesCommand(Frame frame) {
    if (PassModuleActive) return SetResultLong(frame, 0);
    if (!IsReservedUserNumber(CurrentUserNumber)) return RefuseChange(frame, kNotForThisUser);
    const int32_t number = GetParamLong(frame, parameters::SetUserProperties::kUser);
    // Cut before the uniqueness test, so the name compared is the name that will be stored.
    const PString31 name(
        GetParamText(frame, parameters::SetUserProperties::kName).substr(0, kLongestStoredName));
    const bool isNew = number == kNewInFirstTable || number == kNewInSecondTable;
    if (!isNew && IsUserDeleted(number)) return RefuseChange(frame, kNoSuchUserOrGroup);
    // An existing user who keeps the same name skips the uniqueness test; a new user always takes
    // it, with 0 as the number because none has been assigned yet.
    const bool renamed = isNew || GetUserRecord(number)->name.View() != name.View();
    if (renamed && !IsUserNameUnique(name, isNew ? 0 : number))
        return RefuseChange(frame, kNoSuchUserOrGroup);
    // Stays empty when the parameter is absent, which leaves memberships alone. An array with no
    // elements is different: it takes the user out of all groups.
    std::optional<std::vector<int32_t>> groups;
    if (HasParam(frame, parameters::SetUserProperties::kGroups)) {
        groups = GetParamNumbers(frame, parameters::SetUserProperties::kGroups);
        if (!groups) return SetResultLong(frame, 0);
    }

    int16_t user = static_cast<int16_t>(number);
    if (isNew) {
        const size_t table = number == kNewInFirstTable ? 0 : 1;
        std::vector<UserRecord>& users = UserTables[table].users;
        users.emplace_back();
        // The number comes from the position in the table. The new record is the last one, hence
        // size minus one.
        user = UserNumberAt(table, users.size() - 1);
    }
    // Looked up only after the append, because a growing vector can move its records and leave an
    // earlier reference dangling.
    UserRecord& record = *GetUserRecord(user);
    record.name = name;
    record.startupMethod.Assign(GetParamText(frame, parameters::SetUserProperties::kStartupMethod)
                                    .substr(0, kLongestStoredName));
    // An option marker in place of the password keeps the present one, so the other properties can
    // be changed without knowing it.
    if (!IsOptionMarkerParam(frame, parameters::SetUserProperties::kPassword))
        record.password =
            EncodePassword(GetParamText(frame, parameters::SetUserProperties::kPassword));
    record.loginCount =
        static_cast<int16_t>(GetParamLong(frame, parameters::SetUserProperties::kLogIns));
    record.lastLogin = GetParamDate(frame, parameters::SetUserProperties::kLastLogIn);
    if (groups) ReplaceMemberships(user, *groups);
    // For a new user this is how the caller learns the assigned number; 0 means that saving
    // failed.
    SetResultLong(frame, SaveTables() ? user : 0);
}

void GetGroupPropertiesCommand(Frame frame) {
    if (PassModuleActive) return;
    const GroupRecord* group =
        GetGroupRecord(GetParamLong(frame, parameters::GetGroupProperties::kGroup));
    // A missing group is shown as a blank record with owner 0, so the variables are overwritten
    // before the error at the end is raised.
    const GroupRecord shown = group != nullptr ? *group : GroupRecord{.owner = 0};
    if (!SetParamVariableText(frame, parameters::GetGroupProperties::kName, shown.name.View()) ||
        !SetParamVariableLong(frame, parameters::GetGroupProperties::kOwner, shown.owner)) {
        return;
    }
    if (HasParam(frame, parameters::GetGroupProperties::kMembers)) {
        // Members are held as 16-bit numbers and widened here for the array parameter.
        const std::vector<int32_t> members(shown.members.begin(), shown.members.end());
        if (!StoreNumberArrayParam(frame, parameters::GetGroupProperties::kMembers, members))
            return;
    }
    if (group == nullptr) RaiseRuntimeError(kReadGroupErrorItem, kNoSuchUserOrGroup);
}

// What a new member list keeps: groups and users that exist.
std::vector<int16_t> ExistingMembers(const std::vector<int32_t>& numbers) {
    // Numbers without a record are dropped silently, while order and repeats are kept: if 3 and 4
    // exist and 99 does not, the list 4, 99, 3, 4 becomes 4, 3, 4.
    std::vector<int16_t> members;
    for (const int32_t number : numbers) {
        const bool exists = IsGroupReference(number) ? GetGroupRecord(number) != nullptr
                                                     : GetUserRecord(number) != nullptr;
        if (exists) members.push_back(static_cast<int16_t>(number));
    }
    return members;
}

// Like the user command, it makes its checks and reads the member array before changing a table. A
// new group needs no special rights, while an existing one can be changed only by its owner or a
// reserved user.
void SetGroupPropertiesCommand(Frame frame) {
    if (PassModuleActive) return SetResultLong(frame, 0);
    const int32_t number = GetParamLong(frame, parameters::SetGroupProperties::kGroup);
    const bool isNew = number == kNewInFirstTable || number == kNewInSecondTable;
    if (!isNew) {
        // A user number is refused here as if the group did not exist, instead of being passed to
        // GetGroupRecord.
        const GroupRecord* group = IsGroupReference(number) ? GetGroupRecord(number) : nullptr;
        if (group == nullptr) return RefuseChange(frame, kNoSuchUserOrGroup);
        if (group->owner != CurrentUserNumber && !IsReservedUserNumber(CurrentUserNumber))
            return RefuseChange(frame, kNotForThisUser);
    }
    std::optional<std::vector<int32_t>> members;
    if (HasParam(frame, parameters::SetGroupProperties::kMembers)) {
        members = GetParamNumbers(frame, parameters::SetGroupProperties::kMembers);
        if (!members) return SetResultLong(frame, 0);
    }

    int32_t reference = number;
    if (isNew) {
        const size_t table = number == kNewInFirstTable ? 0 : 1;
        std::vector<GroupRecord>& groups = UserTables[table].groups;
        // The current user owns the group from the start and stays its owner if the owner
        // parameter is not accepted below.
        groups.push_back(GroupRecord{.owner = CurrentUserNumber});
        reference = GroupReferenceAt(table, groups.size() - 1);
    }
    // Taken after the append for the same reason as a user's record: push_back can move the
    // groups.
    GroupRecord& group = *GetGroupRecord(reference);
    group.name.Assign(
        GetParamText(frame, parameters::SetGroupProperties::kName).substr(0, kLongestStoredName));
    const int32_t owner = GetParamLong(frame, parameters::SetGroupProperties::kOwner);
    // An owner number that counts as deleted is ignored and the group keeps the owner it has; the
    // rest of the change still goes ahead.
    if (!IsUserDeleted(owner)) group.owner = static_cast<int16_t>(owner);
    // Replaces the whole list and does not add to it; without the parameter the members stay as
    // they are.
    if (members) group.members = ExistingMembers(*members);
    SetResultLong(frame, SaveTables() ? reference : 0);
}

void DeleteUserCommand(Frame frame) {
    if (PassModuleActive) return;
    const int32_t number = GetParamLong(frame, parameters::DeleteUser::kUser);
    // Only a reserved user may delete, and the designer and administrator cannot be deleted by
    // anyone.
    if (!IsReservedUserNumber(CurrentUserNumber) || number == kDesignerUser ||
        number == kAdministratorUser) {
        return RaiseRuntimeError(kChangeUsersErrorItem, kNotForThisUser);
    }
    UserRecord* record = GetUserRecord(number);
    if (record == nullptr) return RaiseRuntimeError(kChangeUsersErrorItem, kNoSuchUserOrGroup);
    // The record is marked, not erased. User numbers come from table positions, so erasing one
    // would shift the numbers of the users after it and break the member lists that hold them.
    record->deleted = true;
    (void)SaveTables();
}

// Answers false while an external module is active, without looking at the tables.
void IsUserDeletedCommand(Frame frame) {
    SetResultBoolean(frame, !PassModuleActive && IsUserDeleted(GetParamLong(
                                                     frame, parameters::IsUserDeleted::kUser)));
}

void ValidatePasswordCommand(Frame frame) {
    if (PassModuleActive) return SetResultBoolean(frame, false);
    const int32_t user = GetParamLong(frame, parameters::ValidatePassword::kUser);
    if (IsUserDeleted(user)) {
        // The result is set before the error is raised, so the command has a defined answer in
        // that case too.
        SetResultBoolean(frame, false);
        return RaiseRuntimeError(kReadUserErrorItem, kNoSuchUserOrGroup);
    }
    // Only the first 30 characters count: a typed password of 35 loses its last five before it is
    // encoded.
    EncodedPassword typed =
        EncodePassword(GetParamText(frame, parameters::ValidatePassword::kPassword)
                           .substr(0, kLongestComparedPassword));
    SetResultBoolean(frame, UserPasswordEquals(user, typed));
    // Done last because the comparison above still needs the encoded password.
    typed.Clear();
}

constexpr CommandHandlerEntry kHandlers[] = {
    {Command::GetCurrentUserName, GetCurrentUserNameCommand},
    {Command::ChangePassword, ChangePasswordCommand},
    {Command::EditUsersAndGroups, EditUsersAndGroupsCommand},
    {Command::ChangeCurrentUser, ChangeCurrentUserCommand},
    {Command::UserInGroup, UserInGroupCommand},
    {Command::GetUserList, GetUserListCommand},
    {Command::GetGroupList, GetGroupListCommand},
    {Command::GetUserProperties, GetUserPropertiesCommand},
    {Command::SetUserProperties, SetUserPropertiesCommand},
    {Command::GetGroupProperties, GetGroupPropertiesCommand},
    {Command::SetGroupProperties, SetGroupPropertiesCommand},
    {Command::DeleteUser, DeleteUserCommand},
    {Command::IsUserDeleted, IsUserDeletedCommand},
    {Command::ValidatePassword, ValidatePasswordCommand},
};

}  // namespace

// The table has static storage, so the returned span stays valid for the whole run.
std::span<const CommandHandlerEntry> UserCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
