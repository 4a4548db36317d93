// Runs the steps of reading or writing a record through a stream until the first one fails.
#pragma once

#include "foundation/classlib/base_object.h"

namespace kz {

// `first` is a status already had; each of `rest` is called only while all went well.
template <typename... Steps>
[[nodiscard]] ResultCode ChainSteps(ResultCode first, Steps... rest) {
    ResultCode status = first;
    ((status = status != 0 ? status : rest()), ...);
    return status;
}

}  // namespace kz
