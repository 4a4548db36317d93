/*
 * Writes the changed pages of the cache to the data file, either from a process that looks about
 * once a second whether a flush is due, or at once in the process of a caller that needs the
 * result. Both ways go through FlushCache, which writes page by page, letting others run in
 * between, and then commits.
 */
#include "db/engine/flush_process.h"

#include "db/engine/data_file.h"
#include "db/engine/errors.h"
#include "db/engine/store/store.h"
#include "db/files/structure.h"
#include "language/errors.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/date_time.h"
#include "shell/processes/process_end.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"

namespace kz {
namespace {

using storage::OpenStore;

constexpr int32_t kTicksPerMinute = 3600;
constexpr int32_t kTicksBetweenLooks = 60;

uint32_t LastFlushTicks = 0;
bool FlushRequested = false;
bool StopRequested = false;

bool IsFlushDue() {
    // A period of 5 minutes gives 18000 ticks; a period of 0 leaves only flushes that are asked
    // for.
    const int32_t period = StructureHeader.flushPeriodMinutes * kTicksPerMinute;
    return FlushRequested || (period > 0 && TicksSince(LastFlushTicks) > period);
}

// Writing a page out is safe at any time, so most of the work is done while the others go on
// running. Only what they change meanwhile is left for the commit, which does not yield.
ResultCode FlushCache() {
    // Cleared before the work starts, so that a request arriving while pages are written stays set
    // and brings another flush. The period also restarts here, even if the flush fails.
    FlushRequested = false;
    LastFlushTicks = toolbox::TickCount();
    if (!HasUnflushedChanges()) return kNoError;

    FlushInProgress = true;
    const ScopeExit done([] { FlushInProgress = false; });
    for (const storage::PageId page : OpenStore->pager.Cache().DirtyPages()) {
        if (const ResultCode error = OpenStore->pager.Cache().WriteOut(page)) return error;
        SwitchToSchedulerIfDue();
        // Another process may have closed the file during the switch, and the next round would
        // then go through a null OpenStore.
        if (!OpenStore) return kNoError;
    }
    return FlushDataFile();
}

void FlushOrTellUser() {
    if (const ResultCode error = FlushCache()) {
        ShowErrorMessage(database_message::kFlushingCache, error);
    }
}

}  // namespace

bool FlushInProgress = false;

void CacheFlushProcessBody() {
    CurrentProcess->startupPending = false;
    StopRequested = false;
    LastFlushTicks = toolbox::TickCount();
    while (!StopRequested) {
        if (IsFlushDue()) {
            FlushOrTellUser();
        } else {
            DelayCurrentProcess(kTicksBetweenLooks);
        }
    }
    FlushOrTellUser();
    // Has to come before the exit, which does not return.
    FlushProcessNumber = 0;
    ExitCurrentProcess();
}

void RequestCacheFlush() {
    FlushRequested = true;
    // The flag makes the flush due; resuming only cuts the delay between looks short.
    ResumeProcess(FlushProcessNumber);
}

ResultCode RequestCacheFlushAndWait() {
    const ResultCode error = FlushCache();
    if (error) RaiseRuntimeError(database_message::kFlushingCache, error);
    return error;
}

void StopFlushProcess() {
    StopRequested = true;
    // One wake-up may not be enough, as the process can wait again before it ends, so it is
    // resumed on every round.
    while (FindLiveProcess(FlushProcessNumber)) {
        ResumeProcess(FlushProcessNumber);
        YieldToScheduler();
    }
    FlushProcessNumber = 0;
}

}  // namespace kz
