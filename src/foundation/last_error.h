#pragma once

#include "platform/result_code.h"

namespace kz {

// The result of the last memory, resource or file call made through a wrapper; callers test it
// right after the call. The scheduler keeps one for each process.
inline ResultCode LastError = kNoError;

}  // namespace kz
