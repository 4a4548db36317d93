// What the scheduler and the quit sequence ask of the web server.
//
// Sockets end the main loop's sleep through host::WatchDescriptor. The loop then polls, and stays
// awake while a process's wait is over or the listener has work.
#pragma once

#include "shell/processes/process_creation.h"

namespace kz {

struct ProcessRecord;

// Once in every pass of the main loop: advances the transfers and looks for a new connection.
void PollNetwork();

// The listener has a turn only while this is true: it is busy or told to stop, or a connection
// waits to be handed over.
bool WebListenerHasWork();
// Ends the listener's wait on a word as well.
bool IsWebListenerStopping();
// Just before its turn: moves a waiting connection into the hand-over fields or, when the server
// is stopping, forgets it.
void PrepareWebListenerTurn();

// Gives a new record the connection that is being handed over, and marks both records when a web
// context creates a process.
void InheritWebConnection(ProcessRecord& created, ProcessRecord& creator);

// In a method process that was started from a web context: serves the browser, with `runMethod` as
// its method, and clears `startupPending`. Yields: it waits for the browser's request, runs the
// method and serves the requests that follow.
void RunWebRequest(const ProcessBody& runMethod);

// Yields until the listener and every connection process have ended.
void StopWebServer();
void UnloadNetComponents();

}  // namespace kz
