/*
 * Fills CurrentSchedulerSettings from KZ.INI or from the 'schd' resource, and writes it back to
 * that resource. In memory the sleep times count 256 units to a tick, while the resource holds
 * whole ticks in 16 bits, so loading multiplies and saving divides. Both resource methods go
 * through StoredSettings, whose size must stay at 26 bytes.
 */
#include "shell/processes/scheduler_settings.h"

#include <algorithm>
#include <cstring>

#include "platform/toolbox/memory.h"
#include "shell/resources/res_file.h"
#include "shell/shell_services.h"

namespace kz {

SchedulerSettings CurrentSchedulerSettings;

namespace {

constexpr FourCharCode kSettingsType = "schd"_code;
constexpr ResourceId kSettingsId = 1;

// All in ticks.
struct StoredSettings {
    int16_t ticksBetween = 0;
    int16_t maxTime = 0;
    int16_t minTime = 0;
    int16_t reserved[10] = {};
};
static_assert(sizeof(StoredSettings) == 26);

int32_t ToSleepUnits(int16_t ticks) {
    // Only the low byte counts, so the result lies between 0 and 65280: 8 ticks give 2048, 256
    // ticks give 0.
    return (ticks & 0xFF) * kSleepUnitsPerTick;
}

int16_t ToTicks(int32_t sleepUnits) {
    // Drops any part of a tick: 2048 units give 8, but 255 give 0.
    return static_cast<int16_t>(sleepUnits / kSleepUnitsPerTick);
}

int32_t ReadPreference(const char* key, int32_t fallback) {
    // The upper bound lets the values survive a save: 32767 units are 127 ticks, which fit the low
    // byte that ToSleepUnits reads.
    return std::clamp<int32_t>(ReadKzIniInt(key, fallback), 0, INT16_MAX);
}

}  // namespace

void ReadSchedulerPreferences() {
    constexpr SchedulerSettings kDefaults;
    CurrentSchedulerSettings = {
        .maxTime = ReadPreference("MAXTIME", kDefaults.maxTime),
        .minTime = ReadPreference("MINTIME", kDefaults.minTime),
        .stepTime = ReadPreference("STEPTIME", kDefaults.stepTime),
        .ticksBetween = ReadPreference("TICKSBETWEEN", kDefaults.ticksBetween),
    };
}

ResultCode LoadSchedulerSettings() {
    const Handle resource = ResFileGetResource(kSettingsType, kSettingsId);
    if (resource == nullptr) return ResFileLastError;
    // A longer resource is accepted and its tail ignored; with a shorter one the copy would read
    // past its end.
    if (HandleBytes(resource).size() < sizeof(StoredSettings)) return kResFileDamaged;
    StoredSettings stored;
    std::memcpy(&stored, *resource, sizeof stored);
    CurrentSchedulerSettings.ticksBetween = stored.ticksBetween;
    CurrentSchedulerSettings.maxTime = ToSleepUnits(stored.maxTime);
    CurrentSchedulerSettings.minTime = ToSleepUnits(stored.minTime);
    return kNoError;
}

ResultCode SaveSchedulerSettings() {
    const StoredSettings stored{
        .ticksBetween = static_cast<int16_t>(CurrentSchedulerSettings.ticksBetween),
        .maxTime = ToTicks(CurrentSchedulerSettings.maxTime),
        .minTime = ToTicks(CurrentSchedulerSettings.minTime),
    };
    const Handle resource = toolbox::NewHandle(sizeof stored);
    if (resource == nullptr) return kMemoryFull;
    std::memcpy(*resource, &stored, sizeof stored);
    // Until the resource is added the handle is still owned here, so a failure must dispose of it.
    if (const ResultCode error = ResFileAddResource(resource, kSettingsType, kSettingsId)) {
        toolbox::DisposeHandle(resource);
        return error;
    }
    return ResFileUpdateFile(ResFileHomeFile(resource));
}

}  // namespace kz
