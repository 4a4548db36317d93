// What the opening of a database asks of the dialog toolkit.
#pragma once

#include <cstdint>

namespace kz {

// The byte of the structure's 'Look' resource.
void SelectCurrentLook(uint8_t setting);

}  // namespace kz
