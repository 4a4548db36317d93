/*
 * Creates processes by pairing a record, which holds what the engine knows, with a scheduler slot
 * of the same number, which runs the body. NewProcess fills the record, announces it while it is
 * briefly current, starts the slot with the globals saved at that moment, and may then wait for
 * the body to report that it has started. CreateProcessSlot starts a slot without a record, and
 * AdoptRunningProcess supplies one later from within that process.
 */
#include "shell/processes/process_creation.h"

#include <cstdlib>

#include "api/process_hooks.h"
#include "debugger/process_hooks.h"
#include "foundation/last_error.h"
#include "platform/byte_io.h"
#include "platform/check.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "shell/processes/process_end.h"
#include "shell/processes/process_record.h"
#include "shell/processes/process_table.h"
#include "shell/processes/scheduler.h"
#include "shell/shell_services.h"
#include "web/process_hooks.h"

namespace kz {
namespace {

constexpr size_t kLongestName = 30;

int32_t LastUniqueId = 0;

// Renew leaves a record that counts as ended and unused, so both flags are set after it. The fresh
// unique id is what tells this process from an earlier holder of the number.
ProcessRecord& NewProcessRecord(ProcessNumber number, PStringView name) {
    ProcessRecord& record = *FindProcessRecord(number);
    Renew(record);
    record.ended = false;
    record.inUse = true;
    record.number = number;
    record.slotNumber = number;
    record.name = name.substr(0, kLongestName);
    record.uniqueId = ++LastUniqueId;
    ++LiveProcessCount;
    return record;
}

// With the new record current.
void AnnounceProcess() {
    CallChainOnProcessCreated();
    BroadcastProcessCreated(CurrentProcess->number);
}

// The absolute value of INT32_MIN does not fit in an int32_t, so the largest value stands in for
// it.
int32_t Magnitude(int32_t value) {
    return value == INT32_MIN ? INT32_MAX : std::abs(value);
}

ProcessNumber FailCreation() {
    LastError = kMemoryFull;
    return 0;
}

}  // namespace

int32_t GetProcessStackSize(StackKind kind) {
    const Handle resource = toolbox::GetResource("KSTK"_code, static_cast<ResourceId>(kind));
    if (resource == nullptr) return kDefaultStackSize;
    ByteReader reader(HandleBytes(resource), kNativeOrder);
    const int32_t size = reader.I32();
    return reader.Ok() ? size : kDefaultStackSize;
}

ProcessNumber NewProcess(ProcessBody body, int timeSlice, int32_t stackSize, PStringView name,
                         StartResourceFile resourceFile) {
    const ProcessNumber number = SchedulerIsRunning ? FindFreeProcessNumber() : 0;
    if (number == 0) return FailCreation();

    const ScopedValue creating(CurrentProcess->creatingProcess, true);
    ProcessRecord& record = NewProcessRecord(number, name);
    const int32_t uniqueId = record.uniqueId;
    // The signs serve as flags and Magnitude removes them below: a stackSize of -40000 asks for
    // 40000 and hides the process from the lists, and a timeSlice of -1 means 1 without waiting.
    record.shownInLists = stackSize >= 0;
    record.startupPending = timeSlice >= 0;
    InheritWebConnection(record, *CurrentProcess);

    SlotRequest request{
        .number = number,
        .body = std::move(body),
        .timeSlice = Magnitude(timeSlice),
        .stackSize = Magnitude(stackSize),
        .resourceFile = resourceFile == StartResourceFile::Creators ? toolbox::CurrentResourceFile()
                                                                    : MainResourceFile(),
    };
    {
        const SwitchedGlobalsScope ownGlobals;
        const BusyScope busy;
        NoProcessSwitch = true;
        CurrentProcess = &record;
        AnnounceProcess();
        // Saved last, so that the new process starts with the globals as the hooks left them. The
        // creator's own come back when the scope closes.
        request.globals.Save();
    }
    if (!StartProcessSlot(request)) {
        // EndProcess undoes the count and the announcement. The remnant keeps slotNumber, so it is
        // cleared afterwards, and LastError is set last so that nothing done while ending can
        // replace it.
        EndProcess(number);
        record.slotNumber = 0;
        return FailCreation();
    }

    WaitUntil(
        [&] { return record.uniqueId != uniqueId || !record.startupPending || record.ended; });
    // During the wait the process may have ended and its number gone to another, whose
    // startupFailed says nothing about this one. If it merely ended, the flag is still there in
    // the remnant.
    if (record.uniqueId != uniqueId || !record.startupFailed) return number;
    record.slotNumber = 0;
    return 0;
}

ProcessNumber CreateProcessSlot(ProcessBody body, int timeSlice, int32_t stackSize) {
    SlotRequest request{FindFreeProcessNumber(), std::move(body), timeSlice, stackSize,
                        MainResourceFile()};
    request.globals.Save();
    // Until the process adopts a record it works on the spare one, not on its creator's.
    request.globals.ValueOf(CurrentProcess) = &SpareProcessRecord();
    return request.number != 0 && StartProcessSlot(request) ? request.number : 0;
}

ProcessNumber AdoptRunningProcess(PStringView name) {
    KZ_ASSERT(CurrentSlot != nullptr && !FindProcessRecord(CurrentSlot->number)->inUse);
    CurrentProcess = &NewProcessRecord(CurrentSlot->number, name);
    AnnounceProcess();
    return CurrentSlot->number;
}

}  // namespace kz
