/*
 * Releases what the engine holds for a process and leaves a small remnant of its record.
 * EndProcess leads to ReleaseProcess in either case: directly when the process ends itself, or
 * through EndOtherProcess, which borrows the other's globals and afterwards marks its slot to be
 * killed. The stack is freed separately, by KillCurrentProcess or FreeOtherProcessSlot. The
 * teardown order matters, as later steps rely on what earlier ones have let go and clear what
 * earlier ones still read.
 */
#include "shell/processes/process_end.h"
#include "shell/menus/process_menus.h"

#include <utility>

#include "api/process_hooks.h"
#include "db/engine/process_state.h"
#include "db/engine/records/transactions.h"
#include "debugger/process_hooks.h"
#include "forms/process_hooks.h"
#include "foundation/process_calls.h"
#include "platform/check.h"
#include "platform/toolbox/windows.h"
#include "print/process_hooks.h"
#include "shell/processes/main_loop.h"
#include "shell/processes/process_bodies.h"
#include "shell/processes/process_record.h"
#include "shell/processes/process_table.h"
#include "shell/processes/scheduler.h"
#include "shell/resources/file_io.h"
#include "shell/resources/semaphores.h"
#include "shell/shell_services.h"

namespace kz {

bool FastQuit = false;

namespace {

// The fields are zeroed before anything is closed, so a second call finds nothing to do. A port
// with one reference for both directions is closed once. The test against SerialPortCall needs its
// number, so ForgetRoles must run later.
void CloseSerialPort(ProcessRecord& record) {
    const int16_t input = std::exchange(record.serialInput, 0);
    const int16_t output = std::exchange(record.serialOutput, 0);
    if (record.number == SerialPortCall.number) return;  // It only borrows the port.
    if (input != 0)
        DiscardResult(CloseFile(input), "the process has ended; nobody is left to tell");
    if (output != 0 && output != input)
        DiscardResult(CloseFile(output), "the process has ended; nobody is left to tell");
}

void ReleaseUserInterface(const ProcessRecord& record) {
    CloseProcessWindowsDownTo(0);
    if (FastQuit) return;
    HideDebuggerWindow();
    // A web process leaves the screen's menu bar alone, but the bars it took are counted.
    if (record.isWebProcess) return ReleaseProcessMenuBars();
    RemoveProcessMenus();
    RequestMenuBarRedraw();
}

// Those that use others go first.
void ReleaseShares(ProcessRecord& record) {
    // This is the reverse of the order in which ProcessRecord declares the shares, the same as its
    // destructor would follow. A new share needs its place in both.
    record.web.Reset();
    record.print.Reset();
    record.forms.Reset();
    record.progress.Reset();
    record.menus.Reset();
    record.debugger.Reset();
    record.plugins.Reset();
    record.commands.Reset();
    record.language.Reset();
    if (record.database.IfMade()) ReleaseDatabaseState();
}

void DisposeOwnWindow(ProcessRecord& record) {
    const WindowPtr window = std::exchange(record.ownWindow, nullptr);
    // The first process's is the background window, which outlives it.
    if (window == nullptr || record.number == kFirstProcess) return;
    if (ProcessWindow == window) ProcessWindow = nullptr;
    // Earlier steps of the teardown may have disposed of the window already, hence the check
    // before it is disposed of here.
    if (toolbox::IsWindow(window)) toolbox::DisposeWindow(window);
}

// The assignment copies just the ProcessRemnant part, Renew resets everything, and the part is
// then put back. The unique id lies outside it and is carried over by hand, because a creator
// waiting in NewProcess compares it. Clearing inUse gives up the number, so it comes last.
void ShrinkProcessRecordToRemnant(ProcessRecord& record) {
    const ProcessRemnant remnant = record;
    const int32_t uniqueId = record.uniqueId;
    Renew(record);
    static_cast<ProcessRemnant&>(record) = remnant;
    record.uniqueId = uniqueId;
    record.inUse = false;
}

// The number is about to be reused.
void ForgetRoles(ProcessNumber process) {
    for (ProcessNumber* role : {&UserProcessNumber, &FlushProcessNumber, &WebListenerProcessNumber,
                                &EventCall.number, &SerialPortCall.number}) {
        if (*role == process) *role = 0;
    }
}

// The record is current.
void ReleaseProcess(ProcessRecord& record) {
    // From here on FindLiveProcess answers null, so a nested EndProcess for the same number, from
    // a hook or during a yield, does nothing.
    record.ended = true;
    EndProcessPrinting();
    CloseExternalWindowsOf(record.number);
    // Whoever is handed a semaphore must not find the records still locked.
    if (record.database.IfMade()) CancelTransaction();
    ReleaseProcessSemaphores(record.number);
    BroadcastProcessEnded(record.number);
    CloseSerialPort(record);
    // A process whose slot could not be started comes through here without one, and has no windows
    // or menus to give back.
    if (FindSlot(record.number) != nullptr) ReleaseUserInterface(record);
    DiscardPendingCalls();
    CallChainOnProcessEnded();
    ReleaseShares(record);
    DisposeOwnWindow(record);
    ForgetRoles(record.number);
    ShrinkProcessRecordToRemnant(record);
    --LiveProcessCount;
}

void LoadGlobalsOf(ProcessRecord& record, const ProcessSlot* slot) {
    if (slot != nullptr) {
        slot->globals.Load();
    } else {
        // Without a slot there are no saved globals to load, so those of the Cleared kind are
        // emptied instead of keeping the caller's values.
        SavedGlobals cleared;
        cleared.Clear(SwitchedKind::Cleared);
        cleared.Load(SwitchedKind::Cleared);
    }
    // Set after the load, because both are switched globals themselves and loading could replace
    // them.
    CurrentProcess = &record;
    CurrentProcessNumber = record.number;
    NoProcessSwitch = true;
}

void EndOtherProcess(ProcessRecord& record) {
    // Puts the caller's globals back on every return from this function.
    const SwitchedGlobalsScope ownGlobals;
    ProcessSlot* const slot = FindSlot(record.number);
    LoadGlobalsOf(record, slot);
    if (slot == nullptr) return ReleaseProcess(record);

    slot->ending = true;
    slot->beingEnded = true;
    slot->wait = {};  // It may wait on something that is about to be freed.
    ReleaseProcess(record);
    // The kill is requested only once the release is complete, as the release may yield. Lifting
    // the pause lets the slot get the turn in which it is freed.
    slot->beingEnded = false;
    slot->paused = false;
    slot->killRequested = true;
}

}  // namespace

void EndProcess(int number) {
    ProcessRecord* const record = FindLiveProcess(number);
    if (record == nullptr) return;
    // The main loop has no slot, so whatever it ends counts as another process.
    if (CurrentSlot == nullptr || CurrentSlot->number != number) return EndOtherProcess(*record);
    CurrentProcess = record;
    CurrentProcessNumber = record->number;
    ReleaseProcess(*record);
}

void ExitCurrentProcess() {
    // Needs a running slot. If the record has already ended, EndProcess does nothing and the kill
    // still follows.
    KZ_ASSERT(CurrentSlot != nullptr);
    EndProcess(CurrentSlot->number);
    KillCurrentProcess();
}

void ForceEndProcess(ProcessNumber number) {
    EndProcess(number);
    // A record that is still in use is half-way through its end, on a stack that is still needed.
    const ProcessRecord* const record = FindProcessRecord(number);
    // ReleaseProcess sets ended at its start and clears inUse near its end. If inUse is still set
    // here, EndProcess returned early because another call is in between the two.
    if (record != nullptr && !record->inUse) FreeOtherProcessSlot(number);
}

}  // namespace kz
