// The print job: one for the whole program. Every kind of printed output goes through it, so only
// one process prints at a time. A job runs through these states, by the sign of the owner:
//
//   0    nobody prints
//   -n   process n has taken the printer (OpenPrinting) and not begun a job
//   +n   process n has begun a job: its pages are being made
//
//   OpenPrinting -> BeginPrintJob / EndPrintJob for each page -> ClosePrintPort
//                -> CloseJobWindows -> ReleasePrinter
//
// ClosePrintSession goes from any state to 0 for the owner, and EndProcessPrinting calls it when
// a process, a web request or a dialog ends. Callers draw each page into the port that
// BeginPrintJob hands out, call PrintIdle often and stop when the job is aborted.
#pragma once

#include <cstdint>
#include <string>

#include "platform/handle.h"
#include "platform/result_code.h"
#include "platform/toolbox/resources.h"
#include "shell/processes/process_number.h"

namespace kz {

struct Port;

// What the printing code of the callers reads and sets while a job runs.
struct PrintJobState {
    ProcessNumber owner = 0;  // signed, as above
    // Whether `owner` holds the printer: also true for the main loop, which has number 0.
    bool held = false;
    bool begun = false;
    // The job's pages are recorded for the preview window instead of going to the printer; taken
    // from the process's preview flag when the job begins.
    bool preview = false;
    Port* port = nullptr;  // the page being drawn; null when none is open
    // In the preview, the picture that the open page is recorded into.
    Handle pagePicture = nullptr;
    bool pageClosed = true;
    bool aborted = false;
    // The vertical position reached on the page; kNewPageProgress when a page begins, and
    // kNoProgress while the job is being set up.
    int16_t progress = -1;
    int16_t pageCounter = 0;  // pages begun, from 1
    // Where the next detail printed by itself goes on the page.
    int16_t detailPosition = 0;
    int16_t jobNesting = 0;
    // What the job's document is called where a queue lists it, as the caller that prints names
    // it; empty for the title of the window in front when the job begins.
    std::string documentName;
};

constexpr int16_t kNoProgress = -1;
constexpr int16_t kNewPageProgress = -2;

PrintJobState& PrintJob();

// The engine's print record, made at start-up; the layer's defaults until then.
Handle EnginePrintRecord();

// The layer's resource file that was current when the printing manager was opened; kNoResourceFile
// while nobody holds the printer.
ResourceFileRef PrintingResourceFile();

// Takes the printer for the running process, waiting while another holds it, and opens the
// printing manager. The manager's error, also left in LastError. Yields while it waits.
[[nodiscard]] ResultCode OpenPrinting();

// Opens a page on the printer, beginning the job first when the process has not begun one, and
// gives its port in `port`; null when none could be opened (the print error says why). A job that
// begins opens its window: the preview when the process's preview flag is set, else the progress.
// In the preview the page is recorded, to be shown when it ends. Waits, yielding, while another
// process owns the printer.
void BeginPrintJob(Port*& port);
// Makes the printer's page the current port, with its origin at the page rectangle's top left
// moved by the structure's page offsets, so that a positive offset takes the printout that far
// left or up (to make up for a printer that places it further in), and clipped to the page.
void SetPrinterPageOrigin(Port& page);
// Ends the page that is open. Nothing when it is closed already. In the preview the page is shown,
// and this returns once the user asks for the next page or gives up the job. Can yield.
void EndPrintJob(Port*& port);
// Ends the printer document: it is written unless the job was aborted.
void ClosePrintPort(Port*& port);
// Closes the job's window, freeing the pages of the preview. Can yield.
void CloseJobWindows();
// Closes the printing manager and frees the printer, for its owner only.
void ReleasePrinter();
// Ends everything the running process has open in printing: the page and the document, which is
// written unless the job was given up or the process is being stopped, and the job's window. Can
// yield.
void ClosePrintSession();
// A page that the running process left open is ended, with its document, and the printer given
// back, before a job of its own begins. Nothing when the process has no open page. Can yield.
void FinishOwnOpenPage();
// Runs between parts of a page: lets the other processes have their turn when this one's is up,
// brings the progress window up to the job's progress and takes the user's clicks and keys in it;
// a cancel there, or a process that was asked to stop, aborts the job. Yields.
void PrintIdle();

// The layer's page set-up and print dialogs on a print record, shown by one process at a time.
// Whether the user accepted. Offering the preview lets the user set the process's preview flag.
// Can yield.
enum class PreviewChoice : bool { NotOffered, Offered };
bool PageSetupDialog(Handle printRecord);
bool PrintJobDialog(Handle printRecord, PreviewChoice preview);

// Gives up the job: the error is kept, and the document will not be written.
void AbortPrintJob();

// The error of the last printing call; 0 while the job goes well, kPrintAborted after a cancel.
[[nodiscard]] ResultCode PrintError();

}  // namespace kz
