// The web server: its start and stop, the listener process that receives accepted connections,
// and the hand-over of each to a connection process, pooled or new.
//
// States: stopped -> starting (the listener configures and publishes the components) -> running
// -> stopping (the web processes are told to end) -> stopped. A start that cannot listen, on a
// busy port for instance, ends in stopped again and reports failure.
#pragma once

#include <cstdint>

#include "db/files/opening_hooks.h"
#include "shell/processes/process_number.h"
#include "web/process_hooks.h"
#include "web/server/web_connection.h"

namespace kz {

// At most this many connections are served at once, contexts and idle processes apart; a connection
// beyond it is answered 503, with a page that asks the browser to try again.
constexpr int kMostWebConnections = 256;

struct WebStatistics {
    int32_t connections = 0;
    int32_t contextsStarted = 0;
    int32_t unused = 0;  // Shown, never counted.
    int32_t refusedPasswords = 0;
};
extern WebStatistics WebServerStatistics;

bool IsWebServerRunning();
bool IsWebServerStopping();
// The running process has been told to stop, or the server to stop serving.
bool IsCurrentProcessStopping();

// The web processes other than the listener that are alive and waiting in the pool.
int CountIdlePooledProcesses();
// The one that has waited longest; 0 when none.
ProcessNumber PickIdlePooledProcess();
// For the memory purge: ends the idle pooled processes.
void EndIdlePooledProcesses();

// Closes the running process's connection, waiting for the component. Yields.
void CloseCurrentConnection();

}  // namespace kz
