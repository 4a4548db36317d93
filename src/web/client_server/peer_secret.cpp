/*
 * Reads the secret from the profile afresh at each call, and compares two secrets over the longer
 * length with no early exit.
 */
#include "web/client_server/peer_secret.h"

#include <algorithm>
#include <cstdint>

#include "platform/win32/profile.h"

namespace kz {

std::string ConfigurationSecret() {
    return win32::GetPrivateProfileString("Configuration transfer", "Secret", "", "KZ.INI");
}

bool SecretsMatch(std::string_view given, std::string_view expected) {
    const size_t length = std::max(given.size(), expected.size());
    // Length counts on its own: the shorter side is padded with zeros, so "ab" would otherwise
    // equal "ab" and a zero byte.
    uint32_t difference = given.size() != expected.size() ? 1 : 0;
    for (size_t index = 0; index < length; ++index) {
        const auto one = static_cast<uint8_t>(index < given.size() ? given[index] : 0);
        const auto other = static_cast<uint8_t>(index < expected.size() ? expected[index] : 0);
        difference |= static_cast<uint32_t>(one ^ other);
    }
    return difference == 0 && !expected.empty();
}

}  // namespace kz
