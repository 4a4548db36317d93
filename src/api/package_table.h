// What the rest of the engine asks of the table of loaded packages. Packages count from 1, in the
// order they were loaded.
#pragma once

#include <cstdint>

namespace kz {

// Whether the package, at its initialisation, declared an interface recent enough to be sent the
// initialisation event of its areas before their load event. False for no such package.
bool PackageTakesAreaInitEvents(int16_t package);

}  // namespace kz
