// What opening a structure asks of the log-in and the optional external password module, which
// the users' editors implement. The user records and the opening read the module's state through
// this header, so that neither depends on the dialogs.
#pragma once

#include "platform/result_code.h"

namespace kz {

// Set while an external module answers for users and groups.
extern bool PassModuleActive;

enum class ModuleRegistration { Register, Skip };
// Loads the module if there is one. A structure that names none registers the one found. Fails
// when the structure names a module that is not there or that answers with another identifier.
[[nodiscard]] ResultCode PasswordModule(
    ModuleRegistration registration = ModuleRegistration::Register);

// Only at the opening may a user be let in without the dialog.
enum class LoginOccasion { Opening, ChangeOfUser };
enum class LoginResult { Accepted, Cancelled, NobodyToAsk };

// Lets the default user in, or the one whom the open request named, when their password allows;
// otherwise asks with a log-in dialog. Holding Shift at the opening always asks. Cancelling brings
// the previous user back. NobodyToAsk when a dialog is needed and cannot be shown. Can yield.
[[nodiscard]] LoginResult Login(LoginOccasion occasion);

// Instead of a log-in, while passwords are off: everyone may use everything.
void GrantFullAccessToEveryone();

}  // namespace kz
