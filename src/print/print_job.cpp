#include "print/print_job.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "foundation/last_error.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/printing.h"
#include "platform/toolbox/resources.h"
#include "print/print_process_state.h"
#include "print/printer_reservation.h"
#include "print/process_hooks.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/shims/printing.h"

namespace kz {
namespace {

// Whether OpenPrinting opened the manager for the owner, so that ReleasePrinter closes it.
bool ManagerOpen = false;
ResourceFileRef ResourceFileAtOpening = kNoResourceFile;

bool OwnsPrinting() {
    return PrintJob().held && std::abs(PrintJob().owner) == CurrentProcessNumber;
}

// Keeps the printing error after a call of the manager; a failure aborts the job.
ResultCode NotePrintError() {
    const ResultCode error = TbPrError();
    if (error != kNoError) PrintJob().aborted = true;
    return error;
}

void OpenJobWindows() {
    PrintJobState& job = PrintJob();
    ++job.jobNesting;
    job.pageCounter = 0;
    job.progress = kNoProgress;
    job.aborted = false;
    PrintIdle();
    job.progress = 0;
}

}  // namespace

PrintJobState& PrintJob() {
    static PrintJobState job;
    return job;
}

Handle EnginePrintRecord() {
    if (PrintRecord == nullptr) {
        PrintRecord = TbNewHandleClear(kPrintRecordSize);
        if (PrintRecord != nullptr) TbPrDefault(PrintRecord);
    }
    return PrintRecord;
}

ResourceFileRef PrintingResourceFile() {
    return ResourceFileAtOpening;
}

ResultCode OpenPrinting() {
    PrintJobState& job = PrintJob();
    if (!OwnsPrinting()) {
        ReservePrinter();
        if (CurrentProcess->abortRequested && PrinterHolder() != CurrentProcessNumber) {
            return LastError = kPrintAborted;
        }
        job =
            PrintJobState{.owner = static_cast<ProcessNumber>(-CurrentProcessNumber), .held = true};
    }
    if (!ManagerOpen) {
        ResourceFileAtOpening = TbCurResFile();
        TbPrOpen();
        ManagerOpen = true;
    }
    LastError = TbPrError();
    return LastError;
}

void BeginPrintJob(Port*& port) {
    PrintJobState& job = PrintJob();
    port = nullptr;
    if (!OwnsPrinting() && OpenPrinting() != kNoError) return;
    if (!job.begun) {
        OpenJobWindows();
        job.owner = CurrentProcessNumber;
        job.begun = true;
    }
    if (!CurrentProcess->printing) {
        PrinterPort = nullptr;
        job.port = OpenPrintDocument(EnginePrintRecord());
        if (job.port == nullptr || NotePrintError() != kNoError) return;
    }
    OpenPrintPage(job.port);
    if (NotePrintError() != kNoError) return;
    job.pageClosed = false;
    ++job.pageCounter;
    TbSetPort(job.port);
    TbSetClip(job.port->portRect);
    PrintIdle();
    port = job.port;
    job.progress = 0;
    CurrentProcess->printing = true;
}

void EndPrintJob(Port*& port) {
    PrintJobState& job = PrintJob();
    if (job.pageClosed || job.port == nullptr) return;
    ClosePrintPage(job.port);
    DiscardResult(NotePrintError(), "the error stays in the print error");
    job.pageClosed = true;
    job.progress = 0;
    port = job.port;
}

void ClosePrintPort(Port*& port) {
    PrintJobState& job = PrintJob();
    if (job.port != nullptr) {
        if (job.aborted) TbPrSetError(kPrintAborted);
        ClosePrintDocument(job.port);
        if (TbPrError() != kNoError && !job.aborted) job.aborted = true;
    }
    job.port = nullptr;
    port = nullptr;
    CurrentProcess->printing = false;
}

void CloseJobWindows() {
    PrintJobState& job = PrintJob();
    job.jobNesting = static_cast<int16_t>(std::max(0, job.jobNesting - 1));
}

void ReleasePrinter() {
    if (OwnsPrinting()) {
        if (ManagerOpen) {
            TbPrClose();
            ManagerOpen = false;
        }
        PrintJob() = PrintJobState{};
    }
    // A package may hold the printer without a job of the engine's.
    if (PrinterHolder() == CurrentProcessNumber) ForgetPrinterHolder();
}

void ClosePrintSession() {
    if (!OwnsPrinting()) return;
    PrintJobState& job = PrintJob();
    job.aborted = true;
    Port* port = job.port;
    if (!job.pageClosed) EndPrintJob(port);
    ClosePrintPort(port);
    if (job.begun) CloseJobWindows();
    ReleasePrinter();
    CurrentProcess->printing = false;
}

void EndProcessPrinting() {
    if (PrintJob().begun && PrintJob().owner == CurrentProcessNumber) ClosePrintSession();
}

ProcessNumber PrintingOwner() {
    return PrintJob().owner;
}

void PrintIdle() {
    SwitchToSchedulerIfDue();
    if (CurrentProcess->abortRequested || CurrentProcess->interrupted) AbortPrintJob();
}

bool PageSetupDialog(Handle printRecord) {
    return TbPrStlDialog(printRecord);
}

bool PrintJobDialog(Handle printRecord, PreviewChoice preview) {
    PrintProcessState& print = CurrentPrintState();
    if (preview == PreviewChoice::NotOffered) print.preview = false;
    TbPrSetPreviewOption(preview == PreviewChoice::Offered ? std::optional(print.preview)
                                                           : std::nullopt);
    const bool accepted = TbPrJobDialog(printRecord);
    if (const std::optional<bool> chosen = TbPrGetPreviewOption(); accepted && chosen) {
        print.preview = *chosen;
    }
    TbPrSetPreviewOption(std::nullopt);
    return accepted;
}

void AbortPrintJob() {
    PrintJob().aborted = true;
    TbPrSetError(kPrintAborted);
}

ResultCode PrintError() {
    return TbPrError();
}

}  // namespace kz
