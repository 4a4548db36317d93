// The one way out of an open database.
#pragma once

namespace kz {

// From the end of the exit method to the end of the sequence.
extern bool QuitSequenceRunning;

enum class QuitManner {
    AskFirst,  // Processes get 600 ticks to end by themselves.
    Force,
};

// Runs the exit method, stops the indexing and the web server, ends every process, has the cache
// written and closes the database. A process that calls it is ended too, but for its stack: it must
// go on to ExitProgram or KillCurrentProcess. One that calls it during a quit does not return.
// Yields.
void QuitApplication(QuitManner manner = QuitManner::AskFirst);

// Runs the database's exit method in a process of its own and waits for it, once for each quit.
void RunExitMethod();

}  // namespace kz
