// What the probe library and the test program pass each other: addresses in four-byte slots.
#pragma once

#include <cstdint>

#include "platform/handle.h"

namespace kz::test {

struct ProbeBlock {
    Ref32<int32_t> onStack;
    Ref32<int32_t> inStaticData;
    Handle32 handle;
    Ref32<int32_t(ProbeBlock*)> function;
};
static_assert(sizeof(ProbeBlock) == 16);

}  // namespace kz::test
