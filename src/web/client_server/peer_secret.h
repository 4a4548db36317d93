// The secret that two engines must share before either serves the other: the same value in both
// engines' settings (KZ.INI, section "Configuration transfer", key "Secret").
#pragma once

#include <string>
#include <string_view>

namespace kz {

// Empty when none is set, and then no peer is accepted.
std::string ConfigurationSecret();

// Whether the two are equal, taking as long whatever they hold, so that the time of a refusal
// tells nothing of how much of a guess was right. An empty expected secret matches nothing.
bool SecretsMatch(std::string_view given, std::string_view expected);

}  // namespace kz
