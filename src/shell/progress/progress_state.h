// A process's share of the thermometer.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/geometry.h"
#include "shell/progress/thermometer.h"

namespace kz {

struct ProgressProcessState {
    int16_t nesting = 0;
    // Null while nothing is begun, or when there was no memory for it.
    std::unique_ptr<ThermometerBase> thermometer;
    bool messagesOff = false;
    // Where the last thermometer was; empty for the usual place.
    Rect rect;
};

}  // namespace kz
