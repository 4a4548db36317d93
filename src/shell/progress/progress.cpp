#include "shell/progress.h"

#include "foundation/call_wrappers.h"

#include "foundation/resources.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/processes/switched_globals.h"
#include "shell/progress/progress_state.h"

namespace kz {

bool UserInterrupt = false;
KZ_SWITCHED_GLOBAL(UserInterrupt, Cleared);

namespace {

ProgressProcessState& OwnState() {
    return *CurrentProcess->progress;
}

struct KindTitle {
    ProgressKind kind;
    int16_t list;
    int16_t item;
};

constexpr ProgressKind Kind(int number) {
    return static_cast<ProgressKind>(number);
}

constexpr KindTitle kKindTitles[] = {
    {Kind(6), 58, 1},    {Kind(7), 25, 5},   {Kind(8), 25, 6},   {Kind(22), 25, 6},
    {Kind(10), 39, 7},   {Kind(12), 144, 1}, {Kind(15), 101, 9}, {Kind(18), 138, 5},
    {Kind(19), 138, 7},  {Kind(20), 171, 1}, {Kind(21), 178, 2}, {Kind(23), 175, 2},
    {Kind(24), 2000, 5}, {Kind(25), 25, 20}, {Kind(27), 25, 21},
};

}  // namespace

PString255 DefaultProgressTitle(ProgressKind kind) {
    for (const KindTitle& entry : kKindTitles) {
        if (entry.kind == kind) return GetIndStringCached(entry.list, entry.item);
    }
    return {};
}

void ProgressSetTemporaryTitle(PStringView title) {
    if (CurrentProcess == nullptr) return;
    if (ThermometerBase* thermometer = OwnState().thermometer.get()) {
        thermometer->SetTemporaryTitle(title);
    }
}

void ProgressRestoreTitle() {
    if (CurrentProcess == nullptr) return;
    if (ThermometerBase* thermometer = OwnState().thermometer.get()) thermometer->RestoreTitle();
}

void BeginProgress(PStringView title, ProgressKind kind, ProgressFlags flags, int32_t look) {
    ++OpenProgressCount;
    ProgressProcessState& state = OwnState();
    const PString255 shown = title.empty() ? DefaultProgressTitle(kind) : PString255(title);
    if (state.nesting > 0) {
        if (state.thermometer) state.thermometer->Restart(shown, kind, flags);
    } else if (CurrentProcess->progressAllowed) {
        state.thermometer.reset(new ThermometerWindow(shown, kind, flags, look));
    }
    ++state.nesting;
}

void BeginProgressDefault(PStringView title, ProgressKind kind) {
    const ProgressFlags flags =
        kind == ProgressKind::InBackground ? kProgressAtBottomRight | kProgressBehindAll : 0;
    BeginProgress(title, kind, flags, kDefaultProgressLook);
}

void UpdateProgress(int32_t current, int32_t total) {
    ProgressProcessState& state = OwnState();
    if (state.thermometer) state.thermometer->Advance(current, total);
    SwitchToSchedulerIfDue();
}

void KeepProgressAlive() {
    ProgressProcessState& state = OwnState();
    if (state.thermometer) state.thermometer->Advance(0, kKeepProgressTotal, false);
    SwitchToSchedulerIfDue();
}

void EndProgress() {
    ProgressProcessState& state = OwnState();
    if (OpenProgressCount > 0) --OpenProgressCount;
    if (--state.nesting < 1) {
        state.nesting = 0;
        state.thermometer.reset();
    }
}

void SetProgressMessagesOff(bool off) {
    OwnState().messagesOff = off;
}

void SetProgressRect(const Rect& rect) {
    OwnState().rect = rect;
}

}  // namespace kz
