#include "foundation/classlib/base_object.h"

#include "platform/result_code.h"

namespace kz {

Status BaseObject::ReadFrom(Stream&, int32_t) {
    return kNotImplemented;
}

Status BaseObject::WriteTo(Stream&, int32_t) {
    return kNotImplemented;
}

Status BaseObject::ReadFromSwapStream(SwapStream&, int32_t) {
    return kNoError;
}

Status BaseObject::WriteToSwapStream(SwapStream&) {
    return kNoError;
}

}  // namespace kz
