// Small settings, kept as resources by type and id.
#pragma once

#include <cstdint>

#include "platform/four_char_code.h"
#include "platform/toolbox/memory.h"

namespace kz {

enum class PreferenceStore { PreferenceFile, Structure };

// A copy of the whole resource; null when there is none.
OwnedHandle GetPreferenceHandle(FourCharCode type, int16_t id, PreferenceStore store);

int32_t GetPreferenceLong(FourCharCode type, int16_t id, int32_t fallback);
[[nodiscard]] ResultCode SetPreferenceLong(FourCharCode type, int16_t id, int32_t value);

}  // namespace kz
