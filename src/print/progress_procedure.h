// A package may show the progress of the print jobs in place of the engine's progress window, by
// installing a procedure. A job that begins tells it so, each idle step tells it how far the job
// has come, and the job's end tells it that too; between them it gets the clicks in its window or
// outside every window, and the keys. The procedure cancels the job by clearing the kind of the
// event it was given. It runs with the package's resource file current and, once it has named its
// window, with that window as the port. The preview is always the engine's own.
#pragma once

namespace kz {

struct EventRecord;
struct WindowRecord;

enum class PrintProgressMessage { JobOpens, Progress, JobCloses };

// Whether a package's procedure shows the progress of the next job.
bool HasPrintProgressProcedure();
// Whether the procedure shows the progress of the job that runs.
bool PrintProgressProcedureOpen();
// Calls the procedure: the opening once for a job, the progress and the closing only after it.
// A procedure that cancels aborts the job. Runs the package's code, which can yield.
void SendPrintProgress(PrintProgressMessage message);
// Whether the click, in that window (null outside every window), is the procedure's.
bool IsPrintProgressClick(const WindowRecord* window);
// Whether the update is for the procedure's window.
bool IsPrintProgressUpdate(const EventRecord& event);
// Gives the procedure a click, a key or an update of its window (drawn between the window's begin
// and end of update); true when it cancelled the job, which the caller then aborts. Can yield.
[[nodiscard]] bool OfferToPrintProgress(EventRecord& event);

}  // namespace kz
