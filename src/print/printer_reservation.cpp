#include "print/printer_reservation.h"

#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"

namespace kz {

namespace {

// The holder by number and by the unique id of its run, so that a number reused by a later process
// does not inherit the printer.
struct Holder {
    ProcessNumber number = 0;
    int32_t uniqueId = 0;
};

Holder Held;

}  // namespace

ProcessNumber PrinterHolder() {
    const ProcessRecord* process = FindLiveProcess(Held.number);
    if (process == nullptr || process->uniqueId != Held.uniqueId) Held = {};
    return Held.number;
}

ProcessNumber TryReservePrinter() {
    const ProcessNumber holder = PrinterHolder();
    if (holder != 0) return holder;
    Held = {CurrentProcessNumber, CurrentProcess->uniqueId};
    return 0;
}

ProcessNumber ReservePrinter() {
    const ProcessNumber before = PrinterHolder();
    if (before == CurrentProcessNumber) return before;
    WaitUntil([] { return PrinterHolder() == 0; });
    Held = {CurrentProcessNumber, CurrentProcess->uniqueId};
    return before;
}

void ForgetPrinterHolder() {
    Held = {};
}

}  // namespace kz
