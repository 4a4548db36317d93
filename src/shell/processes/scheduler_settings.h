// How long the main loop sleeps while it waits for events.
#pragma once

#include <cstdint>

#include "platform/result_code.h"

namespace kz {

constexpr int32_t kSleepUnitsPerTick = 256;

struct SchedulerSettings {
    // In sleep units.
    int32_t maxTime = 2048;  // With nothing to do.
    int32_t minTime = 0;     // With a process ready.
    int32_t stepTime = 64;   // Growth from one wait for the network to the next.
    // While processes are busy, the ticks that must pass after a fetch that found no event.
    int32_t ticksBetween = 1;
};

extern SchedulerSettings CurrentSchedulerSettings;

// From KZ.INI.
void ReadSchedulerPreferences();

// From and to the structure's 'schd' resource, which does not hold the step.
[[nodiscard]] ResultCode LoadSchedulerSettings();
[[nodiscard]] ResultCode SaveSchedulerSettings();

}  // namespace kz
