#include "db/files/backup.h"

#include <algorithm>
#include <vector>

#include "db/engine/flush_process.h"
#include "db/engine/records/transactions.h"
#include "db/files/close_database.h"
#include "shell/processes/events/event_dispatch.h"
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

// A process by number and by the unique id of its run, so that a number reused during a freeze
// is not taken for the process it names now.
struct ProcessRun {
    ProcessNumber number = 0;
    int32_t uniqueId = 0;
    bool operator==(const ProcessRun&) const = default;
};

struct FreezeRecord {
    ProcessNumber capture = 0;
    std::vector<ProcessRun> pausedBefore;
};
FreezeRecord Freeze;

template <typename Visit>
void ForEachLiveProcess(Visit visit) {
    for (int number = 1; number <= ProcessCount; ++number) {
        if (const ProcessRecord* process = FindLiveProcess(number)) {
            visit(ProcessRun{process->number, process->uniqueId});
        }
    }
}

// The processes that a freeze stops: all but the one that freezes and the one that flushes.
bool IsBystander(ProcessNumber number) {
    return number != CurrentProcessNumber && number != FlushProcessNumber;
}

bool IsPaused(ProcessNumber number) {
    return GetProcessState(number) == ProcessState::Paused;
}

// A paused process that is inside a transaction would hold its records locked for the whole
// backup, so it runs until it closes the transaction and is paused again at the end.
void NotePausedProcesses() {
    Freeze.pausedBefore.clear();
    ForEachLiveProcess([](ProcessRun run) {
        if (!IsPaused(run.number)) return;
        Freeze.pausedBefore.push_back(run);
        if (ProcessInTransaction(run.number)) ResumeProcess(-run.number);
    });
}

void LetOpenTransactionsFinish() {
    for (bool waiting = true; waiting;) {
        waiting = false;
        ForEachLiveProcess([&](ProcessRun run) {
            if (!IsBystander(run.number) || !ProcessInTransaction(run.number)) return;
            ResumeProcess(-run.number);
            waiting = true;
        });
        if (waiting) YieldToScheduler();
    }
}

void WaitForLogWriters() {
    for (ProcessNumber owner = LogWriteLockOwner(); owner != 0 && owner != CurrentProcessNumber;
         owner = LogWriteLockOwner()) {
        YieldToScheduler();
    }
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
    if (kind < 1 || kind > kScheduledBackupKinds) return kBackupPrevented;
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

ResultCode FreezeDatabase() {
    if (BackupFlags.frozen) return kAlreadyFrozen;
    Freeze.capture = GetCapturingProcess();
    SetEventCaptureProcess(0);
    BackupFlags.frozen = true;
    NotePausedProcesses();
    LetOpenTransactionsFinish();
    WaitForLogWriters();
    ForEachLiveProcess([](ProcessRun run) {
        if (IsBystander(run.number)) PauseProcess(run.number);
    });
    if (const ResultCode error = RequestCacheFlushAndWait()) {
        ThawDatabase();
        return error;
    }
    return kNoError;
}

void ThawDatabase() {
    if (!BackupFlags.frozen) return;
    ForEachLiveProcess([](ProcessRun run) {
        if (std::ranges::find(Freeze.pausedBefore, run) == Freeze.pausedBefore.end()) {
            ResumeProcess(-run.number);
        }
    });
    if (FindLiveProcess(Freeze.capture) != nullptr) SetEventCaptureProcess(Freeze.capture);
    Freeze = {};
    BackupFlags.frozen = false;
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
