// Calls made in a fixed context, and the hooks that have nothing to do on this platform.
#pragma once

#include <array>
#include <cstdint>

#include "platform/handle.h"
#include "platform/pstring.h"

namespace kz {

// Stores the default where there is still 0 or null, and answers what is there.
template <typename T>
T DefaultIfZero(T fallback, T& value) {
    if (value == T{}) value = fallback;
    return value;
}

// Makes the engine's resource file current for the call, and the previous one after it.
void CallWithEngineResourceFile(void* parameter, void (*procedure)(void* parameter));

template <typename Target, typename First, typename Second, typename Procedure>
auto CallProcedureWithTarget(Target target, First first, Second second, Procedure procedure) {
    return procedure(first, target, first, second);
}

void YieldIfSliceUsed();

// These do nothing unless the running process shows a thermometer.
void ProgressSetTemporaryTitle(PStringView title);
void ProgressRestoreTitle();

// Shows at most 80 characters in the users and groups dialog. Yields.
void ShowUsersDialogText(void* dialog, int16_t mode, PStringView text, int32_t extra);
// The handle holds a length-prefixed string.
void ShowUsersDialogTextLocked(void* dialog, int16_t mode, Handle text, int32_t extra);

constexpr bool AlwaysTrue() {
    return true;
}

struct OptionsRecord {
    struct Group {
        int32_t first;
        int32_t second;
        int16_t code;
    };

    int32_t reference;
    std::array<bool, 6> flags;
    std::array<Group, 4> groups;
    bool groupsInUse;
    uint8_t tag;
};

// Leaves the reference, the groups' codes and the tag as they are.
OptionsRecord& InitOptionsRecord(OptionsRecord& options);

// Code resources and drivers hold machine code of another processor, which is never run.
inline void CallCodeResource(void* /*block*/, int32_t /*selector*/, int16_t /*id*/, bool /*flag*/) {
}
inline void CallCodeResourceEntry(void*, void*, void*, void*) {}
inline void CallDriverCode(void* /*code*/, int32_t /*selector*/, void* /*block*/) {}

inline void LogEntryHook(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
inline void StartupHook() {}
inline void InitHook() {}
inline void NetworkListHook(void*, void*) {}

}  // namespace kz
