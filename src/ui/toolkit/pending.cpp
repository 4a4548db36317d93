// Stand-ins for what is declared but not written yet.
#include "ui/toolkit/opening_hooks.h"

namespace kz {

void SelectCurrentLook(uint8_t) {}

}  // namespace kz
