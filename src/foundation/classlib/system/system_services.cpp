#include "foundation/classlib/system/system_services.h"

#include <cstdlib>

#include "platform/toolbox/date_time.h"

namespace kz {

int32_t SystemServices::GetRandom(int32_t low, int32_t high) {
    const int64_t spread = std::llabs(static_cast<int64_t>(high) - low);
    return static_cast<int32_t>(low + (((TbRandom() + 32768) * spread) >> 16));
}

}  // namespace kz
