/*
 * Decides which processes get a turn and how long the main loop may sleep afterwards. A round
 * offers each slot a turn, which it takes if nothing holds it back and its wait is over.
 * SurveyProcesses applies the same two tests without running anything and reduces the table to an
 * Outlook, from which NextSleepTicks derives the sleep. The rounds share the half-rate phase and
 * the exclusion timer, and the growing network sleep carries over from one call of NextSleepTicks
 * to the next.
 */
#include "shell/processes/scheduling_round.h"

#include <algorithm>
#include <optional>

#include "platform/toolbox/date_time.h"
#include "shell/processes/events/event_queue.h"
#include "shell/processes/process_record.h"
#include "shell/processes/process_table.h"
#include "shell/processes/scheduler.h"
#include "shell/processes/scheduler_settings.h"
#include "web/process_hooks.h"

namespace kz {
namespace {

constexpr uint32_t kLongestExclusionTicks = 900;

// Flipped at the start of a round, so the first round leaves half-rate processes out and the
// second one includes them.
bool HalfRateRound = true;
std::optional<uint32_t> ExclusionStart;
int32_t NetworkSleep = 0;  // In the unit of the settings.

// The start is kept for as long as some process is exclusive, even if the exclusivity passes
// directly from one process to another.
void UpdateExclusionTimer() {
    if (ExclusiveProcess == 0) {
        ExclusionStart.reset();
    } else if (!ExclusionStart) {
        ExclusionStart = toolbox::TickCount();
    }
}

bool IsExcluded(const ProcessSlot& slot) {
    if (ExclusiveProcess == 0 || ExclusiveProcess == slot.number) return false;
    if (slot.number == FlushProcessNumber && !FlushProcessSuspended) return false;
    // Exclusivity lapses after 900 ticks, so that one process cannot keep the others from running
    // for good.
    return !ExclusionStart || toolbox::TickCount() - *ExclusionStart <= kLongestExclusionTicks;
}

bool IsHeldBack(const ProcessSlot& slot) {
    // Not even a quit may run a process that another is in the middle of ending.
    if (slot.beingEnded) return true;
    return !QuitInProgress && (slot.paused || IsExcluded(slot));
}

// 0 or less once the delay has run out. A delay lasts at least its whole ticks.
int64_t TicksLeft(const ProcessWait& wait) {
    // The extra tick covers the partly elapsed one at the start: a delay of 5 begun at tick 100
    // has 1 left at tick 105 and runs out at 106.
    return int64_t{wait.delay} + 1 - (toolbox::TickCount() - wait.delayStart);
}

bool IsDelayOver(const ProcessWait& wait) {
    return QuitInProgress || (wait.delay != 0 && TicksLeft(wait) <= 0);
}

bool IsAborted(const ProcessSlot& slot) {
    return FindProcessRecord(slot.number)->abortRequested;
}

// The first kind of wait that is set decides alone, in the order condition, word, counter, delay.
// What else ends a wait differs by kind: a quit ends a delay but not a wait on a condition or
// counter, and a kill ends a wait on a condition.
bool IsWaitOver(ProcessSlot& slot) {
    const ProcessWait& wait = slot.wait;
    const bool isListener = slot.number == WebListenerProcessNumber;
    if (wait.condition != nullptr) return slot.killRequested || (*wait.condition)();
    if (wait.word != nullptr) {
        return *wait.word == 0 || IsDelayOver(wait) || IsAborted(slot) ||
               (isListener && IsWebListenerStopping());
    }
    if (wait.counter != nullptr) return *wait.counter <= 0 || IsAborted(slot);
    if (wait.delay != 0) return IsDelayOver(wait) || (wait.forEvent && HasEventsToTake(slot));
    // With no wait set, an ordinary process is always due, but the web listener needs work, a quit
    // or a kill.
    return !isListener || QuitInProgress || slot.killRequested || WebListenerHasWork();
}

// Answers whether the turn created a process.
bool OfferTurn(ProcessSlot& slot) {
    if (!slot.inUse || IsHeldBack(slot)) return false;
    if (slot.halfRate && !HalfRateRound && !QuitInProgress) return false;
    if (!IsWaitOver(slot)) return false;
    // A delay that has been served must not count again at the next look. A wait on a counter
    // keeps its delay, which IsWaitOver does not consult for it.
    if (slot.wait.counter == nullptr) slot.wait.delay = 0;
    if (slot.number == WebListenerProcessNumber) PrepareWebListenerTurn();
    return RunProcess(slot);
}

// A process that waits for an event has a turn in every round, to be given a null event, but that
// is no reason to stay awake.
Activity ActivityOf(ProcessSlot& slot) {
    const ProcessWait& wait = slot.wait;
    if (!IsWaitOver(slot)) {
        return wait.counter != nullptr ? Activity::AwaitingNetwork : Activity::None;
    }
    if (!wait.forEvent || wait.delay != 0 || slot.killRequested || HasEventsToTake(slot)) {
        return Activity::Ready;
    }
    return wait.counted || QuitInProgress || IsAborted(slot) ? Activity::Polling : Activity::None;
}

}  // namespace

void RunSchedulingRound() {
    HalfRateRound = !HalfRateRound;
    // The size is read again at each step, because a turn can create a process.
    for (size_t index = 0; index < ProcessTable.size(); ++index) {
        // A creator goes on at once, so that creating does not cost it its turn.
        do {
            UpdateExclusionTimer();
        } while (OfferTurn(*ProcessTable[index]));
    }
    UpdateExclusionTimer();
}

void ResetSchedulingRounds() {
    HalfRateRound = true;
    ExclusionStart.reset();
    NetworkSleep = 0;
}

Outlook SurveyProcesses() {
    Outlook outlook;
    for (ProcessSlot* slot : ProcessTable) {
        if (!slot->inUse || IsHeldBack(*slot)) continue;
        outlook.activity = std::max(outlook.activity, ActivityOf(*slot));
        // Nothing ranks above Ready. Stopping here may leave ticksToNextDelay too large, which
        // does no harm because NextSleepTicks ignores it for Ready.
        if (outlook.activity == Activity::Ready) break;
        if (slot->wait.delay != 0 && slot->wait.counter == nullptr) {
            outlook.ticksToNextDelay = static_cast<int32_t>(
                std::clamp<int64_t>(TicksLeft(slot->wait), 0, outlook.ticksToNextDelay));
        }
    }
    return outlook;
}

int32_t NextSleepTicks(const Outlook& outlook) {
    const SchedulerSettings& settings = CurrentSchedulerSettings;
    // Any other activity thereby restarts the growth of the network sleep from 0.
    const int32_t networkSleep = std::exchange(NetworkSleep, 0);
    int32_t sleep = 0;
    switch (outlook.activity) {
        case Activity::Ready: return settings.minTime / kSleepUnitsPerTick;
        // At least one tick, so that polling does not turn into a busy loop when minTime is 0.
        case Activity::Polling: sleep = std::max(settings.minTime, kSleepUnitsPerTick); break;
        case Activity::None: sleep = std::max(settings.maxTime, kSleepUnitsPerTick); break;
        case Activity::AwaitingNetwork:
            sleep = networkSleep;
            // With a step of 64 successive waits are 0, 64, 128, 192 and 256 units, so the fifth
            // is the first to sleep a whole tick. Growth stops at 2048, or 8 ticks, by default. A
            // step of 0 still grows by 1.
            NetworkSleep =
                sleep < settings.maxTime ? sleep + std::max(settings.stepTime, 1) : sleep;
            break;
    }
    return std::min(sleep / kSleepUnitsPerTick, outlook.ticksToNextDelay);
}

}  // namespace kz
