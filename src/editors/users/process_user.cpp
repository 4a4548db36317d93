/*
 * Gives each process its own CurrentUserNumber, and answers for another process from its stored
 * value or by switching to it.
 */
#include "editors/users/process_user.h"

#include "editors/users/access.h"
#include "editors/users/current_user.h"
#include "shell/processes/switched_globals.h"

namespace kz {

KZ_SWITCHED_GLOBAL(CurrentUserNumber, Inherited);

int16_t GetProcessUserNumber(int process) {
    const int16_t* const user = SwitchedValueOf(process, CurrentUserNumber);
    return user != nullptr ? *user : int16_t{0};
}

bool ProcessUserInGroup(int32_t group, int process) {
    // Tested before the switch, which needs a process that exists.
    if (SwitchedValueOf(process, CurrentUserNumber) == nullptr) return false;
    const ProcessSwitcher borrowed(process);
    return CurrentUserInGroup(group);
}

}  // namespace kz
