// Deciding who the user is.
#pragma once

#include "platform/four_char_code.h"
#include "platform/pstring.h"
#include "platform/result_code.h"

namespace kz {

// Resource 0 of this type names the external password module that the structure needs.
constexpr FourCharCode kPasswordModuleType = "PWxx"_code;
constexpr ResultCode kWrongPasswordModule = -9936;

// Set while an external module answers for users and groups.
extern bool PassModuleActive;

// The module's name for its entry `index`, counted from 1; empty when it has none.
PString80 PassModuleGetUserName(int16_t index);

// Loads the module if there is one. Fails when the structure names one that is not there.
[[nodiscard]] ResultCode PasswordModule();

// Only at the opening may a user be let in without the dialog.
enum class LoginOccasion { Opening, ChangeOfUser };
enum class LoginResult { Accepted, Cancelled, NobodyToAsk };

// Can yield.
[[nodiscard]] LoginResult Login(LoginOccasion occasion);

// Instead of a log-in, while passwords are off.
void GrantFullAccessToEveryone();

}  // namespace kz
