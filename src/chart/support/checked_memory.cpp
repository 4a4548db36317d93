/*
 * Guards the memory manager's calls with a test of the handle or addresses they are given.
 * CheckHandle is the common gate: it asks ChartHandleValid and passes a failure to Report, which
 * drops it, so callers learn of a failure only from a returned value or the memory error. Blocks
 * made or resized here come back locked, and disposal undoes the lock first.
 */
#include "chart/support/checked_memory.h"

#include <string>

#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"

namespace kz::chart {
namespace {

// The message number that every report of these calls goes under.
constexpr int kMemoryReport = 59;

// Whether a failed test stays unreported. Reports are for debugging, and off in this system.
bool QuietReport(int message) {
    static_cast<void>(message);
    return true;
}

// A failed test: the report, when it is not quiet, goes to the debugging log.
void Report(const std::string& text) {
    if (QuietReport(kMemoryReport)) return;
    static_cast<void>(text);
}

bool CheckHandle(Handle handle) {
    if (ChartHandleValid(handle)) return true;
    Report("Not a Handle");
    return false;
}

}  // namespace

bool ChartHandleValid(Handle handle) {
    return handle != nullptr && IsLiveHandle(handle);
}

bool ChartHandleLocked(Handle handle) {
    // Validity is tested first so that the state of a disposed handle is never asked for.
    return ChartHandleValid(handle) && (toolbox::GetHandleState(handle) & kHandleLocked) != 0;
}

bool ChartResourceHandle(Handle handle) {
    return ChartHandleValid(handle) && toolbox::HomeResourceFile(handle) != kNoResourceFile;
}

Handle ChartNewHandle(int32_t size) {
    const Handle handle = toolbox::NewHandleClear(size);
    if (!ChartHandleValid(handle)) {
        Report("Impossible d'allouer la handle " + std::to_string(toolbox::MemoryError()));
        return nullptr;
    }
    toolbox::LockHandle(handle);
    return handle;
}

void ChartSetHandleSize(Handle handle, int32_t size) {
    if (!CheckHandle(handle)) return;
    // The block is unlocked because a locked one cannot move to find room. It is locked again
    // below even when the resize fails.
    toolbox::UnlockHandle(handle);
    const ResultCode code = toolbox::SetHandleSize(handle, size);
    toolbox::LockHandle(handle);
    if (code != kNoError) Report("Impossible d'allouer la handle " + std::to_string(code));
}

void ChartDisposeHandle(Handle handle) {
    if (!CheckHandle(handle)) return;
    if (ChartHandleLocked(handle)) toolbox::UnlockHandle(handle);
    // A resource has to go through the resource manager, whose map would otherwise still refer to
    // the disposed block.
    if (ChartResourceHandle(handle)) {
        toolbox::ReleaseResource(handle);
    } else {
        toolbox::DisposeHandle(handle);
    }
}

void ChartLockHandle(Handle handle) {
    if (CheckHandle(handle)) toolbox::LockHandle(handle);
}

void ChartUnlockHandle(Handle handle) {
    if (CheckHandle(handle)) toolbox::UnlockHandle(handle);
}

ResultCode ChartHandToHand(Handle& handle) {
    if (!CheckHandle(handle)) return kNotAHandle;
    const Handle copy = toolbox::CopyHandle(handle);
    if (copy == nullptr) {
        const ResultCode code = toolbox::MemoryError();
        Report("Impossible d'allouer la handle " + std::to_string(code));
        return code;
    }
    // The caller's handle changes only once the copy exists. The original block is not disposed
    // of, so whoever owns it must still hold its handle elsewhere.
    handle = copy;
    return kNoError;
}

void ChartMoveBytes(const void* source, void* destination, int32_t count) {
    if (source == nullptr) Report("srcPtr 0");
    if (destination == nullptr) Report("destPtr 0");
    if (count <= 0) Report("byteCount <= 0 " + std::to_string(count));
    // The reports above do not stop the call, so the conditions are tested again before any byte
    // moves.
    if (source != nullptr && destination != nullptr && count > 0) {
        toolbox::BlockMove(source, destination, count);
    }
}

}  // namespace kz::chart
