// What the process bodies and the quit sequence ask of the built-in commands.
#pragma once

#include <cstdint>

#include "platform/result_or.h"

namespace kz {

// How many bytes wait at a serial port's input.
ResultOr<int32_t> CountSerialInput(int16_t inputReference);

void ReleaseSystemState();

}  // namespace kz
