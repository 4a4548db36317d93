// A package may show the progress of the print jobs in place of the engine's progress window, by
// installing a procedure. A job that begins tells it so, each idle step tells it how far the job
// has come, and the job's end tells it that too; the procedure cancels the job by clearing the
// kind of the event it was given. The preview is always the engine's own.
#pragma once

namespace kz {

enum class PrintProgressMessage { JobOpens, Progress, JobCloses };

// Whether a package's procedure shows the progress of the next job.
bool HasPrintProgressProcedure();
// Whether the procedure shows the progress of the job that runs.
bool PrintProgressProcedureOpen();
// Calls the procedure: the opening once for a job, the progress and the closing only after it.
// A procedure that cancels aborts the job. Runs the package's code, which can yield.
void SendPrintProgress(PrintProgressMessage message);

}  // namespace kz
