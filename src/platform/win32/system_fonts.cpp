#include "platform/win32/system_fonts.h"

namespace kz::win32 {

namespace {

// The layer draws every piece of the system in one sans-serif face of eight points.
constexpr int kSystemFontHeight = -11;

}  // namespace

std::optional<SystemFont> GetSystemFont(SystemFontKind) {
    return SystemFont{"MS Sans Serif", kSystemFontHeight, 400, false, 96};
}

}  // namespace kz::win32
