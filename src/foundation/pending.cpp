// Stand-ins for calls into parts of the foundation that are not written yet.
#include "foundation/classlib/class_resource_flipper.h"

namespace kz {

// Without the class library nobody reads its resources, and unconverted bytes keep as they are.
void FlipClassResource(SwapDirection, FourCharCode, int32_t, uint8_t*) {}

}  // namespace kz
