// The scrambling of passwords and of the users' resources in a structure. It keeps them from being
// read at a glance; it is not encryption.
#pragma once

#include <string>
#include <string_view>

#include "platform/byte_io.h"

namespace kz {

enum class KeyUse { Passwords = 1, UsersAndGroups = 2 };

// The setting PasswordKey or UsersKey of section [Keys] in KZ.INI, by default the item of string
// list 10140. All programs that share a structure must agree on both.
std::string ScramblingKey(KeyUse use);

// Doing it twice restores the bytes. Only the key's first 15 characters count.
void XorBufferWithKey(MutableByteSpan bytes, std::string_view key);

}  // namespace kz
