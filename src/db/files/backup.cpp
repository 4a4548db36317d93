#include "db/files/backup.h"

#include "db/engine/flush_process.h"
#include "db/files/close_database.h"
#include "shell/processes/process_creation.h"
#include "shell/processes/process_record.h"
#include "shell/processes/process_table.h"
#include "shell/processes/scheduler.h"

namespace kz {
namespace {

constexpr int kTimeSlice = 1;

struct LogWriteLock {
    ProcessNumber owner = 0;
    int depth = 0;
};
LogWriteLock LogLock;

ProcessNumber RunningProcess() {
    return CurrentProcess ? CurrentProcess->number : ProcessNumber{0};
}

// A process that has ended holds nothing.
bool OwnerIsGone() {
    return LogLock.owner != 0 && FindSlot(LogLock.owner) == nullptr;
}

void RunBackupProcedure(int kind) {
    BackupFlags.hookActive = true;
    // The process that started it goes on at once.
    CurrentProcess->startupPending = false;
    ScheduledBackupHooks[static_cast<size_t>(kind - 1)]();
    BackupFlags.hookActive = false;
    BackupFlags.requested = false;
}

}  // namespace

ResultCode StartScheduledBackup(int kind) {
    if (kind != 1 && kind != 2) return kBackupPrevented;
    if (!StructureOpen || BackupFlags.frozen || QuitInProgress ||
        !ScheduledBackupHooks[static_cast<size_t>(kind - 1)]) {
        return kBackupPrevented;
    }
    if (BackupFlags.hookActive) return kBackupAlreadyRunning;
    if (RequestCacheFlushAndWait() != kNoError) return kBackupPrevented;
    const ProcessNumber started = NewProcess([kind] { RunBackupProcedure(kind); }, kTimeSlice,
                                             GetProcessStackSize(StackKind::Backup), "Backup");
    return started != 0 ? kNoError : kBackupPrevented;
}

void AcquireLogWriteLock() {
    const ProcessNumber self = RunningProcess();
    while (LogLock.owner != 0 && LogLock.owner != self && !OwnerIsGone()) YieldToScheduler();
    if (LogLock.owner != self) LogLock = {self, 0};
    ++LogLock.depth;
}

void ReleaseLogWriteLock() {
    if (LogLock.owner != RunningProcess() || LogLock.depth == 0) return;
    if (--LogLock.depth == 0) LogLock.owner = 0;
}

ProcessNumber LogWriteLockOwner() {
    return OwnerIsGone() ? ProcessNumber{0} : LogLock.owner;
}

}  // namespace kz
