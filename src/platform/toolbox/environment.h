// What the layer says about itself.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/four_char_code.h"
#include "platform/result_or.h"

namespace kz {

constexpr ResultCode kUnknownGestaltSelector = -5551;

// Knows 'sysv' (the system version), 'dllv' (the layer's version) and 'vm  ' (bit 0: virtual
// memory is on). Services that are absent, 'qtim' and 'icmp' among them, are unknown.
ResultOr<int32_t> TbGestalt(FourCharCode selector);

struct SystemEnvironment {
    int16_t systemVersion = 0;  // one hexadecimal digit to a place: 0x0750 is 7.5
    bool hasColorDrawing = false;
};
SystemEnvironment TbSysEnvirons();

// Debugging messages go to standard error, and only while they are switched on.
void EnableDebugStrings(bool enabled);
void TbDebugStr(std::string_view message);

// The routines above under whole-word names, which the folders above the platform layer call.
namespace toolbox {

inline ResultOr<int32_t> Gestalt(FourCharCode selector) {
    return TbGestalt(selector);
}
inline SystemEnvironment GetSystemEnvironment() {
    return TbSysEnvirons();
}

}  // namespace toolbox

}  // namespace kz
