/*
 * Finds the current user's name, from the pass module when that is active, and gives an empty name
 * when there is no user record.
 */
#include "db/files/user_records.h"
#include "editors/users/current_user.h"
#include "editors/users/login.h"
#include "shell/shell_services.h"

namespace kz {

PString80 GetCurrentUserName() {
    if (PassModuleActive) return PassModuleGetUserName(CurrentUserNumber);
    if (CurrentUserNumber == 0 || CurrentUserNumber == -1) return {};
    const UserRecord* user = GetUserRecord(CurrentUserNumber);
    return user != nullptr ? PString80(user->name.View()) : PString80();
}

}  // namespace kz
