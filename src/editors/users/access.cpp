/*
 * Decides what the current user may use, from the pass module while one is active, and otherwise
 * from the user number, the full access grant and the groups in the two user tables.
 * SetCurrentUser sets the user number and the grant together, and a grant to one user counts only
 * while that user is the current one. The checks answer without telling the user anything; the two
 * report functions at the end show the alert.
 */
#include "editors/users/access.h"

#include <vector>

#include "db/files/structure.h"
#include "db/files/structure_file.h"
#include "db/files/user_records.h"
#include "editors/process_hooks.h"
#include "editors/users/current_user.h"
#include "editors/users/login.h"
#include "foundation/resources.h"
#include "language/alerts.h"
#include "language/errors.h"
#include "platform/toolbox/date_time.h"
#include "shell/preferences.h"
#include "shell/processes/switched_globals.h"

namespace kz {
namespace {

// Who may use everything: everyone while passwords are off, else the one user it was granted to.
// Tying it to the user means that a process which takes another user, as one that serves a browser
// does, never keeps a right that was granted to its creator's user. Switched with the process.
constexpr int16_t kNoFullAccess = INT16_MIN;
struct FullAccessGrant {
    bool everyone = false;
    int16_t user = kNoFullAccess;
};
FullAccessGrant FullAccess;
KZ_SWITCHED_GLOBAL(FullAccess, Inherited);

// A grant made to user 5 stops counting as soon as the process's user becomes 7, without anyone
// having to withdraw it.
bool HasFullAccess() {
    return FullAccess.everyone || FullAccess.user == CurrentUserNumber;
}

constexpr FourCharCode kUserModeGroupPreference = "umod"_code;

constexpr int16_t kAccessTextsList = 56;
constexpr int16_t kAccessDeniedItem = 5;
constexpr int16_t kAccessDeniedReasonItem = 6;
constexpr int16_t kAccessDeniedQuietReasonItem = 7;

size_t UserCount() {
    return UserTables[0].users.size() + UserTables[1].users.size();
}

// A depth-first search through the groups that a group lists. Each group is entered once, so a
// group that contains itself, directly or through others, ends the search instead of looping.
class MembershipSearch {
public:
    // The marks are sized from the tables here, so the tables must not change while a search runs.
    explicit MembershipSearch(int16_t user) : user_(user) {
        for (size_t table = 0; table < visited_.size(); ++table) {
            visited_[table].assign(UserTables[table].groups.size(), false);
        }
    }

    bool Contains(size_t table, size_t index) {
        // Also catches references to groups that do not exist, before the table is read with them.
        if (table >= visited_.size() || index >= visited_[table].size()) return false;
        if (visited_[table][index]) return false;
        // Marked before its members are followed; marking it afterwards would let a cycle recurse
        // without end.
        visited_[table][index] = true;
        for (const int16_t member : UserTables[table].groups[index].members) {
            if (member == user_) return true;
            // Members beyond the base are groups, counted from 1, and the sign picks the table:
            // base + 3 is index 2 of table 0, and -(base + 3) is index 2 of table 1.
            if (member > kGroupReferenceBase) {
                if (Contains(0, static_cast<size_t>(member - kGroupReferenceBase - 1))) return true;
            } else if (member < -kGroupReferenceBase) {
                if (Contains(1, static_cast<size_t>(-member - kGroupReferenceBase - 1)))
                    return true;
            }
        }
        return false;
    }

private:
    int16_t user_;
    std::array<std::vector<bool>, 2> visited_;
};

bool HasPrivilege() {
    if (PassModuleActive) return PassModuleGrantsEverything(CurrentUserNumber);
    return CurrentUserNumber == 0 || CurrentUserNumber == kDesignerUser || HasFullAccess();
}

void ShowAccessAlert(int16_t reasonItem) {
    PString255 message(GetIndStringCached(kAccessTextsList, kAccessDeniedItem).View());
    const PString255 reason = GetIndStringCached(kAccessTextsList, reasonItem);
    if (!message.empty() && !reason.empty()) message.Append(" ");
    message.Append(reason.View());
    ShowAttentionAlert(message);
}

}  // namespace

// Group 3 is index 2 of table 0 and group -3 is index 2 of table 1. Group 0 has no members here,
// while CurrentUserInGroup lets everyone pass for it, so a direct caller must handle 0 itself.
bool UserIsMemberOf(int16_t user, int32_t group) {
    if (user == -1 || group == 0) return false;
    MembershipSearch search(user);
    if (group > 0) return search.Contains(0, static_cast<size_t>(group - 1));
    // Widened first because the lowest 32-bit number cannot be negated in 32 bits.
    return search.Contains(1, static_cast<size_t>(-static_cast<int64_t>(group) - 1));
}

bool CurrentUserInGroup(int32_t group) {
    if (PassModuleActive) {
        return group == 0 || PassModuleGrantsEverything(CurrentUserNumber) ||
               PassModuleUserInGroup(CurrentUserNumber, group);
    }
    // This question can change the state: user 0 becomes the designer for good once there is more
    // than one user.
    if (CurrentUserNumber == 0 && UserCount() > 1) CurrentUserNumber = kDesignerUser;
    if (group == 0 || HasFullAccess() || !PasswordsAreOn()) return true;
    return UserIsMemberOf(CurrentUserNumber, group);
}

bool CurrentUserHasDesignAccess() {
    if (PassModuleActive) {
        return PassModuleGrantsEverything(CurrentUserNumber) ||
               CurrentUserInGroup(StructureHeader.designAccessGroup);
    }
    if (StructureResourceFile == kNoResFile) return false;
    // The setting counts only while no group is named, when group 0 would otherwise let everyone
    // in. With a group named, membership decides.
    if (StructureSettings.designerOnlyDesignAccess && StructureHeader.designAccessGroup == 0) {
        return CurrentUserNumber == 0 || CurrentUserNumber == kDesignerUser || HasFullAccess();
    }
    return CurrentUserInGroup(StructureHeader.designAccessGroup);
}

bool CurrentUserHasFullAccess() {
    return HasFullAccess();
}

// The process pop-up menu and the runtime explorer's key are tools of those who may design.
bool UserMayUseDesignerTools() {
    return CurrentUserHasDesignAccess();
}

bool CurrentUserMayUseUserMode() {
    const int32_t group = GetPreferenceLong(kUserModeGroupPreference, kStructurePreferenceId, 0);
    return group == 0 || HasPrivilege() || CurrentUserInGroup(group);
}

bool IsDesignerClassUser(int user) {
    if (PassModuleActive) return PassModuleGrantsEverything(static_cast<int16_t>(user));
    return user == 0 || user == kDesignerUser;
}

bool IsReservedUserNumber(int user) {
    if (PassModuleActive) return PassModuleGrantsEverything(static_cast<int16_t>(user));
    return user == 0 || user == kDesignerUser || user == kAdministratorUser;
}

void SetCurrentUser(int16_t user) {
    CurrentUserNumber = user;
    // With no users defined at all, any user number gets full access.
    const bool full = user == 0 || user == kDesignerUser || UserCount() == 0;
    // Replaces the whole grant, including one made to everyone, so GrantFullAccessToEveryone has
    // to come after this call to have an effect.
    FullAccess = {.everyone = false, .user = full ? user : kNoFullAccess};
    if (user == 0) return;
    if (UserRecord* record = GetUserRecord(user)) {
        // Each call for a user with a record counts as a login, even when the user was already the
        // current one.
        ++record->loginCount;
        const CalendarTime now = toolbox::SecondsToDate(toolbox::ReadDateTime());
        record->lastLogin = Date{.day = now.day, .month = now.month, .year = now.year};
    }
}

void GrantFullAccessToEveryone() {
    FullAccess.everyone = true;
}

void ReportAccessDenied() {
    ShowAccessAlert(kAccessDeniedReasonItem);
    ErrorVariable = kAccessDenied;
}

// Gives another reason text and does not set ErrorVariable, unlike ReportAccessDenied.
void ReportAccessDeniedQuietly() {
    ShowAccessAlert(kAccessDeniedQuietReasonItem);
}

}  // namespace kz
