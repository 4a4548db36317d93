#include "foundation/process_calls.h"

#include <deque>
#include <map>
#include <ranges>

#include "shell/processes/process_record.h"

namespace kz {

namespace {

struct PendingCall {
    ProcessCall procedure;
    void* argument;
    int32_t packed;
};

using PendingCallList = std::deque<PendingCall>;

std::map<ProcessNumber, PendingCallList> PendingCalls;

}  // namespace

void NotifyRegisteredProcesses(void* argument, int16_t x, int16_t y) {
    if (RegisteredProcessCalls == nullptr) return;
    const int32_t packed = y << 16 | static_cast<uint16_t>(x);
    const auto entries = RegisteredProcessCalls->Items<ProcessCallRegistration>();
    for (const ProcessCallRegistration& entry : entries | std::views::reverse) {
        if (entry.argument != argument || FindLiveProcess(entry.process) == nullptr) continue;
        PendingCalls[entry.process].push_back({entry.procedure, argument, packed});
    }
}

// A call may yield or queue more calls, so the list is looked up afresh each time.
void RunPendingCalls() {
    for (;;) {
        const auto list = PendingCalls.find(CurrentProcess->number);
        if (list == PendingCalls.end() || list->second.empty()) return;
        const PendingCall call = list->second.front();
        list->second.pop_front();
        call.procedure(call.argument, call.packed);
    }
}

void DiscardPendingCalls() {
    PendingCalls.erase(CurrentProcess->number);
    if (RegisteredProcessCalls == nullptr) return;
    for (int32_t index = RegisteredProcessCalls->GetCount() - 1; index >= 0; --index) {
        const auto& entry = RegisteredProcessCalls->Items<ProcessCallRegistration>()[index];
        if (entry.process == CurrentProcess->number) RegisteredProcessCalls->RemoveAt(index);
    }
}

}  // namespace kz
