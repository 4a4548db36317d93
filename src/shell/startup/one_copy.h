// One running copy of the program for each settings folder: two copies would share the preference
// files, the registry and the frame's place without knowing of each other.
#pragma once

#include <cstdint>
#include <optional>

namespace kz {

// Claims the settings folder for this run; the claim ends with the program, however it ends. When
// another copy holds it, asks that copy to bring its window to the front, answers its process id
// and claims nothing.
std::optional<uint32_t> ClaimSettingsFolder();

}  // namespace kz
