// What the engine keeps for a backup plug-in.
#pragma once

#include <array>
#include <functional>

#include "platform/result_code.h"
#include "shell/processes/process_number.h"

namespace kz {

struct BackupState {
    // The plug-in wants a backup made; the scheduled backup clears it when it has run.
    bool requested = false;
    // Every process but the plug-in's and the flush process is paused.
    bool frozen = false;
    // A scheduled backup's procedure is running.
    bool hookActive = false;
};
inline BackupState BackupFlags;

// The procedures of the kinds of scheduled backup, numbered from 1; empty until a plug-in installs
// them.
constexpr int kScheduledBackupKinds = 2;
inline std::array<std::function<void()>, kScheduledBackupKinds> ScheduledBackupHooks;

constexpr ResultCode kBackupAlreadyRunning = -1;
constexpr ResultCode kBackupPrevented = -2;
constexpr ResultCode kAlreadyFrozen = -9959;

// The freeze that a backup works under. Every process other than the running one and the
// cache-flush process is paused, after those that have a transaction open, paused or not, have
// been let run until they close it, and after the holder of the log write lock has let go of it.
// Then the cache is written out. Capturing events is suspended meanwhile. Fails with
// kAlreadyFrozen, or with the flush's failure after thawing again. Yields.
[[nodiscard]] ResultCode FreezeDatabase();

// Ends the freeze: the processes that it paused go on, those that were paused before it stay
// paused, and the process that captured events captures them again. Does nothing when the
// database is not frozen. Does not yield.
void ThawDatabase();

// Flushes the cache and runs procedure 1 to kScheduledBackupKinds in a process of its own; other
// numbers do nothing.
// Prevented while no database is open, while it is frozen or the program is quitting, and when
// there is no such procedure. Yields.
[[nodiscard]] ResultCode StartScheduledBackup(int kind);

// Held by a process that must not be frozen while it works on the log's file. It nests, and a
// process that ends lets go of it. The engine's own entries are written without yielding, so they
// need no lock. Acquiring can yield.
void AcquireLogWriteLock();
void ReleaseLogWriteLock();
// 0 while it is free.
ProcessNumber LogWriteLockOwner();

}  // namespace kz
