#include "print/print_job.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include "debugger/process_hooks.h"
#include "foundation/last_error.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/drawing/offscreen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/printing.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/windows.h"
#include "print/job_windows.h"
#include "print/print_process_state.h"
#include "print/printer_reservation.h"
#include "print/process_hooks.h"
#include "print/progress_procedure.h"
#include "shell/menus/application_menu.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/shims/printing.h"
#include "shell/startup/main_routine.h"
#include "shell/windows/window_utilities.h"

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
    const ResultCode error = toolbox::PrintError();
    if (error != kNoError) PrintJob().aborted = true;
    return error;
}

// The depth of the pages recorded for the preview, which draw as on a colour printer.
constexpr int kPreviewDepth = 32;

// The structure's choice of what a job shows while it prints to the printer, a word of its
// custom settings: a progress window that follows the pages and takes a cancel, the default;
// nothing at all; or, for any other value, the window alone, which then neither follows nor
// cancels. The preview is always shown.
constexpr size_t kPrintProgressOffset = 70;
// The structure's page offsets, in points.
constexpr size_t kHorizontalPageOffset = 64;
constexpr size_t kVerticalPageOffset = 66;
constexpr int16_t kProgressWindow = 0;
constexpr int16_t kNoProgressWindow = 1;

int16_t PrintProgressMode() {
    return CustSetting16(kPrintProgressOffset);
}

void OpenJobWindows() {
    PrintJobState& job = PrintJob();
    ++job.jobNesting;
    job.pageCounter = 0;
    job.progress = kNoProgress;
    job.aborted = false;
    job.preview = CurrentPrintState().preview;
    if (!job.preview && PrintProgressMode() == kNoProgressWindow) {
        job.progress = 0;
        return;
    }
    if (!job.preview && HasPrintProgressProcedure()) {
        SendPrintProgress(PrintProgressMessage::JobOpens);
        PrintIdle();
        job.progress = 0;
        return;
    }
    const Rect page = ReadPrintRecord(EnginePrintRecord()).page;
    if (job.preview) {
        OpenPreviewWindow(page);
    } else {
        OpenProgressWindow(page);
    }
    PrintIdle();
    job.progress = 0;
}

// A page of the preview is drawn into a world of its own and recorded as it is drawn. The world
// stands for the printer meanwhile, so that the page looks as it will print.
bool OpenPreviewPage() {
    PrintJobState& job = PrintJob();
    const Rect page = ReadPrintRecord(EnginePrintRecord()).page;
    GraphicsWorld* world = toolbox::NewGraphicsWorld(kPreviewDepth, page);
    if (world == nullptr) {
        toolbox::SetPrintError(kMemoryFull);
        job.aborted = true;
        return false;
    }
    toolbox::SetPort(world);
    job.pagePicture = toolbox::OpenPicture(page);
    if (job.pagePicture == nullptr) {
        toolbox::SetPort(toolbox::GetDesktopPort());
        toolbox::DisposeGraphicsWorld(world);
        toolbox::SetPrintError(kMemoryFull);
        job.aborted = true;
        return false;
    }
    job.port = PrinterPort = world;
    return true;
}

// Ends the recording of the preview's page and answers its picture, which the caller owns.
Handle ClosePreviewPage() {
    PrintJobState& job = PrintJob();
    auto* world = static_cast<GraphicsWorld*>(job.port);
    if (world == nullptr) return nullptr;
    Port* const current = toolbox::GetPort();
    toolbox::SetPort(world);
    toolbox::ClosePicture();
    toolbox::SetPort(current == world ? toolbox::GetDesktopPort() : current);
    if (PrinterPort == world) PrinterPort = nullptr;
    toolbox::DisposeGraphicsWorld(world);
    job.port = nullptr;
    return std::exchange(job.pagePicture, nullptr);
}

// The first word of the structure's settings, taken modulo 256, lets the menus and the windows be
// used while a job prints.
constexpr size_t kWindowsWhilePrintingOffset = 0;
constexpr uint8_t kWindowsUsable = 1;

bool WindowsUsableWhilePrinting() {
    return static_cast<uint8_t>(CustSetting16(kWindowsWhilePrintingOffset)) == kWindowsUsable;
}

// Where the structure allows it, a click on the menu bar goes to the application's menus and one
// on a system window to the system, and a window behind comes forward. True when the click was
// taken here.
bool TakeWindowClick(const EventRecord& event, const WindowHit& hit) {
    if (!WindowsUsableWhilePrinting()) return false;
    switch (hit.part) {
        case WindowPart::MenuBar: HandleAppMenuChoice(MenuSelectFromEvent(event)); return true;
        case WindowPart::SystemWindow: toolbox::SystemClick(event, hit.window); return true;
        case WindowPart::Content:
            if (hit.window != toolbox::FrontWindow()) toolbox::SelectWindow(hit.window);
            return false;
        default: return false;
    }
}

// A click or a key of the job: the progress procedure's when it shows the job, else the job
// window's. True when it cancels the job.
bool JobEventCancels(EventRecord& event) {
    if (event.what == EventKind::MouseDown) {
        const WindowHit hit = toolbox::FindWindow(event.where);
        if (TakeWindowClick(event, hit)) return false;
        if (PrintProgressProcedureOpen()) {
            return IsPrintProgressClick(hit.window) && OfferToPrintProgress(event);
        }
    } else if (PrintProgressProcedureOpen()) {
        return (event.what != EventKind::Update || IsPrintProgressUpdate(event)) &&
               OfferToPrintProgress(event);
    }
    return HasJobWindow() && JobWindowCancels(event);
}

// The clicks and keys of the job, and the job window's updates, taken while the job runs. An
// update for another window stops the look, for its owner to take; so does a window that stays
// invalid.
void TakeJobEvents() {
    constexpr EventMask kTaken = kMouseDownMask | kKeyDownMask | kAutoKeyMask | kUpdateMask;
    constexpr int kMostEvents = 16;
    EventRecord event;
    for (int taken = 0; taken < kMostEvents && toolbox::EventAvailable(kTaken, event); ++taken) {
        if (event.what == EventKind::Update && !IsJobWindowEvent(event) &&
            !IsPrintProgressUpdate(event)) {
            return;
        }
        if (!toolbox::GetNextEvent(kTaken, event)) return;
        if (JobEventCancels(event)) AbortPrintJob();
    }
}

// Named before the job's own windows open: by its caller, else after the window in front.
std::string DocumentName() {
    const PrintJobState& job = PrintJob();
    if (!job.documentName.empty()) return job.documentName;
    const WindowPtr front = toolbox::FrontWindow();
    return front != nullptr ? std::string(toolbox::GetWindowTitle(front).View()) : std::string();
}

// The host shows the name, in its own characters.
std::string HostDocumentName() {
    return MacRomanToUtf8(DocumentName());
}

}  // namespace

PrintJobState& PrintJob() {
    static PrintJobState job;
    return job;
}

Handle EnginePrintRecord() {
    if (PrintRecord == nullptr) {
        PrintRecord = toolbox::NewHandleClear(kPrintRecordSize);
        if (PrintRecord != nullptr) toolbox::SetDefaultPrintRecord(PrintRecord);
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
        ResourceFileAtOpening = toolbox::CurrentResourceFile();
        toolbox::OpenPrinting();
        ManagerOpen = true;
    }
    LastError = toolbox::PrintError();
    return LastError;
}

void BeginPrintJob(Port*& port) {
    PrintJobState& job = PrintJob();
    port = nullptr;
    if (!OwnsPrinting() && OpenPrinting() != kNoError) return;
    if (!job.begun) {
        toolbox::SetPrintDocumentName(HostDocumentName());
        OpenJobWindows();
        job.owner = CurrentProcessNumber;
        job.begun = true;
    }
    if (job.preview) {
        if (!OpenPreviewPage()) return;
    } else {
        if (!CurrentProcess->printing) {
            PrinterPort = nullptr;
            job.port = OpenPrintDocument(EnginePrintRecord());
            if (job.port == nullptr || NotePrintError() != kNoError) return;
        }
        OpenPrintPage(job.port);
        if (NotePrintError() != kNoError) return;
    }
    job.pageClosed = false;
    job.progress = kNewPageProgress;
    ++job.pageCounter;
    if (job.preview) {
        toolbox::SetPort(job.port);
        toolbox::SetClip(job.port->portRect);
    } else {
        SetPrinterPageOrigin(*job.port);
    }
    PrintIdle();
    port = job.port;
    job.progress = 0;
    CurrentProcess->printing = true;
}

void SetPrinterPageOrigin(Port& page) {
    const Rect paper = ReadPrintRecord(EnginePrintRecord()).page;
    toolbox::SetPort(&page);
    toolbox::SetOrigin(paper.left + CustSetting16(kHorizontalPageOffset),
                       paper.top + CustSetting16(kVerticalPageOffset));
    toolbox::SetClip(page.portRect);
}

void EndPrintJob(Port*& port) {
    PrintJobState& job = PrintJob();
    if (job.pageClosed || job.port == nullptr) return;
    if (job.preview) {
        HideDebuggerWindow();
        const Handle picture = ClosePreviewPage();
        port = nullptr;
        job.pageClosed = true;
        job.progress = 0;
        if (picture != nullptr) AddPreviewPage(picture);
        UpdatePreviewButtons();
        RunPreviewPage();
        return;
    }
    ClosePrintPage(job.port);
    DiscardResult(NotePrintError(), "the error stays in the print error");
    job.pageClosed = true;
    job.progress = 0;
    port = job.port;
}

void ClosePrintPort(Port*& port) {
    PrintJobState& job = PrintJob();
    if (job.port != nullptr && !job.preview) {
        if (job.aborted) toolbox::SetPrintError(kPrintAborted);
        ClosePrintDocument(job.port);
        if (toolbox::PrintError() != kNoError && !job.aborted) job.aborted = true;
    }
    job.port = nullptr;
    port = nullptr;
    CurrentProcess->printing = false;
}

void CloseJobWindows() {
    PrintJobState& job = PrintJob();
    job.jobNesting = static_cast<int16_t>(std::max(0, job.jobNesting - 1));
    CloseJobWindow();
    SendPrintProgress(PrintProgressMessage::JobCloses);
}

void ReleasePrinter() {
    if (OwnsPrinting()) {
        // A job given up without its windows closing still ends for the package that showed it.
        SendPrintProgress(PrintProgressMessage::JobCloses);
        if (ManagerOpen) {
            toolbox::ClosePrinting();
            ManagerOpen = false;
        }
        ResourceFileAtOpening = kNoResourceFile;
        PrintJob() = PrintJobState{};
    }
    // A package may hold the printer without a job of the engine's.
    if (PrinterHolder() == CurrentProcessNumber) ForgetPrinterHolder();
}

void ClosePrintSession() {
    if (!OwnsPrinting()) return;
    PrintJobState& job = PrintJob();
    // A process that is being stopped leaves no half-made document behind.
    if (CurrentProcess->abortRequested) AbortPrintJob();
    Port* port = job.port;
    if (job.preview) {
        // The page that was being recorded is not shown.
        if (!job.pageClosed) toolbox::KillPicture(ClosePreviewPage());
        job.pageClosed = true;
    } else if (!job.pageClosed) {
        EndPrintJob(port);
    }
    ClosePrintPort(port);
    if (job.begun) CloseJobWindows();
    ReleasePrinter();
    CurrentProcess->printing = false;
}

void FinishOwnOpenPage() {
    PrintJobState& job = PrintJob();
    if (!job.begun || job.owner != CurrentProcessNumber || job.pageClosed) return;
    Port* port = job.port;
    EndPrintJob(port);
    ClosePrintPort(port);
    ReleasePrinter();
}

void EndProcessPrinting() {
    if (PrintJob().begun && PrintJob().owner == CurrentProcessNumber) ClosePrintSession();
}

void ReleasePrintGlobals() {
    PrintJobState& job = PrintJob();
    if (job.preview) toolbox::KillPicture(ClosePreviewPage());
    CloseJobWindow();
    // The processes have ended, and with them their jobs: a document still open has no owner.
    if (PrinterPort != nullptr) {
        toolbox::SetPrintError(kPrintAborted);
        ClosePrintDocument(PrinterPort);
    }
    if (ManagerOpen) {
        toolbox::ClosePrinting();
        ManagerOpen = false;
    }
    job = PrintJobState{};
    ForgetPrinterHolder();
    if (PrintRecord != nullptr) {
        toolbox::DisposeHandle(PrintRecord);
        PrintRecord = nullptr;
    }
}

bool CurrentProcessOwnsPrinting() {
    return OwnsPrinting();
}

void PrintIdle() {
    PrintJobState& job = PrintJob();
    SwitchToSchedulerIfDue();
    if (CurrentProcess->abortRequested || CurrentProcess->interrupted) AbortPrintJob();
    if (PrintProgressProcedureOpen()) {
        if (job.progress == kNoProgress) return;
        SendPrintProgress(PrintProgressMessage::Progress);
        if (job.progress == kNewPageProgress) job.progress = 0;
        TakeJobEvents();
        return;
    }
    if (!HasJobWindow() || IsPreviewWindowOpen()) return;
    if (PrintProgressMode() != kProgressWindow) return;
    if (job.progress == kNewPageProgress) {
        ErasePageProgress();
        job.progress = 0;
    } else {
        DrawPageProgress();
    }
    TakeJobEvents();
}

bool PageSetupDialog(Handle printRecord) {
    return toolbox::PageSetupDialog(printRecord);
}

bool PrintJobDialog(Handle printRecord, PreviewChoice preview) {
    PrintProcessState& print = CurrentPrintState();
    if (preview == PreviewChoice::NotOffered) print.preview = false;
    toolbox::SetPrintPreviewOption(preview == PreviewChoice::Offered ? std::optional(print.preview)
                                                                     : std::nullopt);
    const bool accepted = toolbox::PrintJobDialog(printRecord);
    if (const std::optional<bool> chosen = toolbox::GetPrintPreviewOption(); accepted && chosen) {
        print.preview = *chosen;
    }
    toolbox::SetPrintPreviewOption(std::nullopt);
    return accepted;
}

void AbortPrintJob() {
    PrintJob().aborted = true;
    toolbox::SetPrintError(kPrintAborted);
}

ResultCode PrintError() {
    return toolbox::PrintError();
}

}  // namespace kz
