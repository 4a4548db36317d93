// The layer types with the host's own keyboard, which delivers characters already composed, so it
// has no layouts of its own to load and no input method whose mode could be set.
#include "platform/win32/keyboard.h"

namespace kz::win32 {

bool LoadKeyboardLayoutA(std::string_view, uint32_t) {
    return false;
}

void ImmSetConversionMode(Window*, uint32_t) {}

}  // namespace kz::win32
