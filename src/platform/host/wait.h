// The one wait: it sleeps on the display, the watched sockets and the signals together.
#pragma once

#include <chrono>
#include <cstdint>

namespace kz::host {

enum class Readiness { Read, Write, ReadOrWrite };

// A watched descriptor ends every wait for as long as it is ready, so its owner must serve it or
// stop watching it. Watching one again changes what it is watched for.
void WatchDescriptor(int descriptor, Readiness readiness = Readiness::Read);
void UnwatchDescriptor(int descriptor);

// From now on SIGTERM and SIGINT end the wait instead of the program.
void CatchQuitSignals();
// Whether one has come since the last call.
bool TakeQuitSignal();

// From now on SIGUSR1 asks for the program's window to come to the front, and ends the wait.
void CatchFrontRequests();
// Whether one has come since the last call.
bool TakeFrontRequest();
// Asks the running copy of the program with that process id to come to the front: a copy that
// has not called CatchFrontRequests must not be asked. False when it cannot be reached.
bool SendFrontRequest(uint32_t programId);

enum class WaitScope { Everything, DisplayOnly };
enum class WakeReason { Timeout, Display, Descriptor, Signal };

WakeReason WaitForActivity(std::chrono::milliseconds timeout,
                           WaitScope scope = WaitScope::Everything);

}  // namespace kz::host
