// Deciding who the user is: the log-in when a structure opens or the user asks to change, the
// checks that need no dialog, and the optional external module that can take both over.
#pragma once

#include <cstdint>
#include <optional>

#include "db/files/login_hooks.h"
#include "platform/four_char_code.h"
#include "platform/pstring.h"
#include "platform/result_code.h"
#include "platform/result_or.h"

namespace kz {

// Resource 0 of this type names the external password module that the structure needs.
constexpr FourCharCode kPasswordModuleType = "PWxx"_code;
constexpr ResultCode kWrongPasswordModule = -9936;
constexpr ResultCode kNoSuchUserOrGroup = -9979;

// --- The external module: a shared library in the program's or the structure's folder.

// At quit.
void PassModuleClose();

// The module's name for its entry `index`, counted from 1; empty when it has none.
PString80 PassModuleGetUserName(int16_t index);
// Whether the module lets the user pass every check.
bool PassModuleGrantsEverything(int16_t user);
bool PassModuleUserInGroup(int16_t user, int32_t group);
// 0 when the module cannot tell.
int32_t PassModuleUserCount();
// The user whom the module's own log-in let in; none when it was refused or cancelled.
std::optional<int16_t> PassModuleLogin();

// --- The log-in

// Whether the last log-in was cancelled.
bool LoginWasCancelled();

// The open request named a user; the next log-in at the opening tries them before any dialog. The
// password is as typed: it is encoded at once and the copy kept is wiped after the attempt.
void SupplyLoginCredentials(PStringView name, PStringView password);

// What the log-in dialogs accept, from what was typed. A deleted user is never let in.
// The user of that name whose password it is.
std::optional<int16_t> AcceptTypedLogin(PStringView name, PStringView password);
// The user chosen from the list, 0 when none was, with the password typed.
std::optional<int16_t> AcceptListLogin(int16_t chosenUser, PStringView password);

// A check of a user name and a password that shows nothing, for those who authenticate a user
// without a dialog, as the web server does: the user's number; kNoSuchUserOrGroup when no user who
// is not deleted has that name, kAccessDenied when the password is not theirs.
ResultOr<int16_t> CheckUserPassword(PStringView name, PStringView password);

}  // namespace kz
