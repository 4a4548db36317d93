/*
 * Keeps the slot table, hands out process numbers, and reads or changes the state of one process
 * by its number. A number stands for the same position in ProcessTable and ProcessList, so both
 * grow and are emptied together. The setters only write fields of a slot and switch nothing; the
 * main loop acts on them later. FindSlot answers null for a free slot or a number out of range,
 * which turns a setter into a no-op.
 */
#include "shell/processes/process_table.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "platform/toolbox/date_time.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"

namespace kz {

// Never destroyed: the program may exit while processes are suspended.
std::vector<ProcessSlot*>& ProcessTable = *new std::vector<ProcessSlot*>;
ProcessSlot* CurrentSlot = nullptr;
bool SchedulerIsRunning = false;
bool InMainStackCall = false;
int BusyCount = 0;

namespace {

// Its creator may have yet to learn that it failed to start.
bool HoldsUnreadFailure(const ProcessRecord& record) {
    // The failure is kept only while some record, listed or spare, is still creating a process.
    // Once none is, nobody is left to read it and the number may be given out again.
    return record.startupFailed && record.slotNumber != 0 &&
           (SpareProcessRecord().creatingProcess ||
            std::ranges::any_of(ProcessList, &ProcessRecord::creatingProcess));
}

}  // namespace

ProcessNumber FindFreeProcessNumber() {
    for (ProcessNumber number = ProcessCount; number > 0; --number) {
        const ProcessRecord& record = *FindProcessRecord(number);
        if (!record.inUse && FindSlot(number) == nullptr && !HoldsUnreadFailure(record))
            return number;
    }
    // Tested before the increment below, which would overflow the number type. 0 belongs to no
    // process, so it can stand for failure.
    if (ProcessCount == std::numeric_limits<ProcessNumber>::max()) return 0;
    ProcessTable.push_back(new ProcessSlot);
    ProcessList.push_back(new ProcessRecord);
    // With three processes, both new entries land at index 3 and the number becomes 4, which keeps
    // number - 1 valid as the index in either vector.
    ProcessList.back()->number = ++ProcessCount;
    return ProcessCount;
}

void ForgetFreeProcessNumbers() {
    // RunUntilYield goes on using its slot after a main-stack call returns, so no slot may be
    // deleted during one.
    if (InMainStackCall || std::ranges::any_of(ProcessTable, &ProcessSlot::inUse) ||
        std::ranges::any_of(ProcessList, &ProcessRecord::inUse)) {
        return;
    }
    for (ProcessSlot* slot : ProcessTable) delete slot;
    for (ProcessRecord* record : ProcessList) delete record;
    ProcessTable.clear();
    ProcessList.clear();
    ProcessCount = 0;
}

void PauseProcess(int number) {
    if (ProcessSlot* slot = FindSlot(number)) slot->paused = true;
}

void ResumeProcess(int number) {
    ProcessSlot* const slot = FindSlot(std::abs(number));
    if (slot == nullptr) return;
    slot->paused = false;
    // 5 clears the pause and the delay of process 5, -5 only the pause. Waits for a word, a
    // counter or an event stay in both cases.
    if (number > 0) slot->wait.delay = 0;
}

void SetProcessDelay(int number, int32_t ticks) {
    ProcessSlot* const slot = FindSlot(number);
    if (slot == nullptr) return;
    slot->wait.delay = ticks;
    slot->wait.delayStart = toolbox::TickCount();
}

void SetProcessHalfRate(int number, int value) {
    if (ProcessSlot* slot = FindSlot(number)) slot->halfRate = value > 0;
}

void SetProcessWaitWord(int16_t* word) {
    if (CurrentSlot != nullptr) CurrentSlot->wait.word = word;
}

void SetProcessWaitCounter(const int32_t* counter) {
    if (CurrentSlot != nullptr) CurrentSlot->wait.counter = counter;
}

bool SetProcessWaitWordValue(int number, int16_t value, const int16_t* expected) {
    const ProcessSlot* const slot = FindSlot(number);
    if (slot == nullptr || slot->wait.word == nullptr) return false;
    if (expected != nullptr && slot->wait.word != expected) return false;
    *slot->wait.word = value;
    return true;
}

void ClearProcessWaitWord(int number) {
    if (ProcessSlot* slot = FindSlot(number)) slot->wait.word = nullptr;
}

ProcessState GetProcessState(int number) {
    if (number < 1 || number > ProcessCount) return ProcessState::NoSuchProcess;
    const ProcessSlot* const slot = FindSlot(number);
    if (slot == nullptr) return ProcessState::Ended;
    const ProcessWait& wait = slot->wait;
    // The order decides when several things hold a process: WaitForWord with a time-out sets a
    // word and a delay, and is reported as WaitingOnWord, not Delayed.
    if (slot->paused) return ProcessState::Paused;
    if (wait.forEvent) return slot->hidden ? ProcessState::Hidden : ProcessState::WaitingForEvent;
    if (wait.counter != nullptr) return ProcessState::WaitingOnCounter;
    if (wait.word != nullptr) return ProcessState::WaitingOnWord;
    if (wait.delay != 0) return ProcessState::Delayed;
    if (slot->hidden && slot->modalDepth > 0) return ProcessState::Hidden;
    return ProcessState::Ready;
}

int32_t GetProcessTime(int number, int32_t& recentTicks) {
    ProcessSlot* const slot = FindSlot(number);
    if (slot == nullptr) return 0;
    // The argument is read before it is overwritten. With 40 ticks counted, 0 receives 40 and
    // clears the count, -2 receives 40 and keeps it, -1 is left as it is. SwitchOut adds the
    // ticks, so a turn still going on is not included.
    const int32_t request = recentTicks;
    if (request != kSkipRecentTicks) {
        recentTicks = slot->ticksSinceQuery;
        if (request != kPeekRecentTicks) slot->ticksSinceQuery = 0;
    }
    return slot->totalTicks;
}

int32_t GetProcessDelayStart(int number) {
    const ProcessSlot* const slot = FindSlot(number);
    return slot != nullptr ? static_cast<int32_t>(slot->wait.delayStart) : 0;
}

int32_t GetProcessUniqueId(int number) {
    // The slot decides whether there is an answer and the record supplies it, so a record that
    // outlasts its slot gives 0.
    return FindSlot(number) != nullptr ? FindProcessRecord(number)->uniqueId : 0;
}

ProcessKind GetProcessKind(int number) {
    return FindSlot(number) != nullptr ? FindProcessRecord(number)->kind : ProcessKind::None;
}

int GetProcessModalDepth(int number) {
    const ProcessSlot* const slot = FindSlot(number);
    return slot != nullptr ? slot->modalDepth : 0;
}

bool IsProcessHalfRate(int number) {
    const ProcessSlot* const slot = FindSlot(number);
    return slot != nullptr && slot->halfRate;
}

bool IsProcessVisible(int number) {
    const ProcessSlot* const slot = FindSlot(number);
    return slot != nullptr && !slot->hidden;
}

void LockProcessUpdates(int number, UpdateLock change) {
    const int step = change == UpdateLock::Lock ? 1 : -1;
    if (number == kMainLoop) {
        // The main loop has no slot to hold a lock, so it shares the count that BusyScope raises.
        // Two locks need two unlocks.
        BusyCount += step;
    } else if (ProcessSlot* slot = FindSlot(number)) {
        slot->updateLock += step;
    }
}

}  // namespace kz
