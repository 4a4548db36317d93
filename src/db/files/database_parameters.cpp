/*
 * Reads and changes numbered settings through one function that returns the value from before the
 * call. The number decides where a value lives: table values and process options sit in two maps
 * that are emptied when the database closes, the web settings go to the preferences, and the cache
 * size is measured on request.
 */
#include "db/files/database_parameters.h"

#include <algorithm>
#include <map>
#include <utility>

#include "db/engine/data_file.h"
#include "db/files/structure.h"
#include "shell/preferences.h"
#include "shell/processes/process_record.h"

namespace kz {
namespace {

constexpr int32_t kMaxTableValue = 100000;
constexpr int32_t kMaxWebValue = 32767;
constexpr FourCharCode kWebPreferenceType = "wprs"_code;
// What a value outside 0 to 3 sets.
constexpr int32_t kFallbackProcessOption = 2;

struct WebPreference {
    int16_t id;
    int32_t fallback;
};

// The caller passes only the two web parameters, so the second branch stands for
// MaxIdleWebProcesses.
WebPreference WebPreferenceOf(DatabaseParameter parameter) {
    return parameter == DatabaseParameter::WebProcessPoolSize ? WebPreference{-1, 0}
                                                              : WebPreference{-2, 10};
}

// The values by table and parameter, for as long as the structure is open.
std::map<std::pair<int, int>, int32_t>& TableValues() {
    static std::map<std::pair<int, int>, int32_t> values;
    return values;
}

std::map<ProcessNumber, int32_t>& ProcessOptions() {
    static std::map<ProcessNumber, int32_t> options;
    return options;
}

}  // namespace

// The web settings are preferences and are not touched here.
void ForgetDatabaseParameters() {
    TableValues().clear();
    ProcessOptions().clear();
}

int32_t GetSetDatabaseParameter(int table, DatabaseParameter parameter,
                                std::optional<int32_t> newValue) {
    const int number = static_cast<int>(parameter);
    if (number >= static_cast<int>(DatabaseParameter::FirstOfTable) &&
        number <= static_cast<int>(DatabaseParameter::LastOfTable)) {
        if (!IsTableNumber(table)) return 0;
        // Looking a value up creates it as 0, so a first read gives 0. Setting 250000 stores
        // 100000 and returns the earlier value.
        int32_t& value = TableValues()[{table, number}];
        const int32_t old = value;
        if (newValue) value = std::clamp(*newValue, 0, kMaxTableValue);
        return old;
    }
    switch (parameter) {
        case DatabaseParameter::WebProcessPoolSize:
        case DatabaseParameter::MaxIdleWebProcesses: {
            const auto [id, fallback] = WebPreferenceOf(parameter);
            const int32_t old = GetPreferenceLong(kWebPreferenceType, id, fallback);
            if (newValue) {
                DiscardResult(SetPreferenceLong(kWebPreferenceType, id,
                                                std::clamp(*newValue, 0, kMaxWebValue)),
                              "a setting that cannot be kept is asked for again next time");
            }
            return old;
        }
        case DatabaseParameter::ProcessOption: {
            const ProcessNumber process = CurrentProcess ? CurrentProcess->number : 0;
            // Calls made outside a process share the entry for number 0.
            auto [entry, added] = ProcessOptions().try_emplace(process, 0);
            const int32_t old = entry->second;
            // Out of range is not clamped here: -1 and 9 both become 2, while 3 stays 3.
            if (newValue)
                entry->second =
                    *newValue >= 0 && *newValue <= 3 ? *newValue : kFallbackProcessOption;
            return old;
        }
        // A new value is ignored, and a size too large for int32_t is given as INT32_MAX.
        case DatabaseParameter::CacheSize:
            return static_cast<int32_t>(
                std::min<int64_t>(CacheStatistics(CacheGroup::All).bytes, INT32_MAX));
        default: return 0;
    }
}

}  // namespace kz
