/*
 * Finds the key for passwords or for users in the settings, and applies a key to a buffer by XOR.
 */
#include "shell/resources/scrambling.h"

#include "platform/toolbox/resources.h"
#include "platform/win32/profile.h"

namespace kz {

std::string ScramblingKey(KeyUse use) {
    constexpr ResourceId kDefaultKeys = 10140;
    const CurrentResourceFileScope programFile(0);
    return win32::GetPrivateProfileString(
        "Keys", use == KeyUse::Passwords ? "PasswordKey" : "UsersKey",
        toolbox::GetIndexedString(kDefaultKeys, static_cast<int>(use)), "KZ.INI");
}

void XorBufferWithKey(MutableByteSpan bytes, std::string_view key) {
    constexpr size_t kLongestKey = 15;
    key = key.substr(0, kLongestKey);
    // Without this the modulus below would divide by zero; an empty key leaves the bytes as they
    // are.
    if (key.empty()) return;
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] ^= static_cast<uint8_t>(key[i % key.size()]);
}

}  // namespace kz
