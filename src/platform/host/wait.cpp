/*
 * Sleeps in a single ppoll on the watched descriptors and the display's, then names the first
 * cause of waking that it finds. The signal handlers only set flags, which stay set until
 * TakeQuitSignal or TakeFrontRequest clears them. Until then a wait does not sleep, so the caller
 * must take what Signal announces.
 */
#include "platform/host/wait.h"

#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <vector>

#include "platform/host/audio.h"
#include "platform/host/clock.h"
#include "platform/host/display.h"
#include "platform/scope_guard.h"

namespace kz::host {
namespace {

using std::chrono::milliseconds;

// How often a display without a descriptor is looked at.
constexpr milliseconds kDisplayPollInterval{10};
constexpr int kQuitSignals[] = {SIGTERM, SIGINT};
constexpr int kFrontSignal = SIGUSR1;

// Holds at most one entry for a descriptor, since WatchDescriptor removes the old one first.
std::vector<pollfd> watched;
volatile sig_atomic_t quitSignalled = 0;
volatile sig_atomic_t frontRequested = 0;

bool IsSignalled() {
    return quitSignalled != 0 || frontRequested != 0;
}

short EventsFor(Readiness readiness) {
    if (readiness == Readiness::Read) return POLLIN;
    return readiness == Readiness::Write ? POLLOUT : POLLIN | POLLOUT;
}

// The signals are held back until the sleep begins, so that one cannot slip in after the test.
void Sleep(std::vector<pollfd>& descriptors, milliseconds timeout) {
    sigset_t held;
    sigset_t usual;
    sigemptyset(&held);
    for (const int signal : kQuitSignals) sigaddset(&held, signal);
    sigaddset(&held, kFrontSignal);
    pthread_sigmask(SIG_BLOCK, &held, &usual);
    const ScopeExit release([&] { pthread_sigmask(SIG_SETMASK, &usual, nullptr); });

    // Catches a signal that came before the block. A later one stays pending until ppoll puts the
    // usual mask back for the length of its sleep.
    if (IsSignalled()) return;
    // 1500 ms becomes 1 s and 500000000 ns.
    const timespec limit{timeout.count() / 1000, timeout.count() % 1000 * 1'000'000};
    // The result is not needed: after a timeout or an interruption revents is still 0, and the
    // caller reads the flags.
    ppoll(descriptors.data(), descriptors.size(), &limit, &usual);
}

}  // namespace

void WatchDescriptor(int descriptor, Readiness readiness) {
    UnwatchDescriptor(descriptor);
    watched.push_back({descriptor, EventsFor(readiness), 0});
}

void UnwatchDescriptor(int descriptor) {
    std::erase_if(watched, [&](const pollfd& entry) { return entry.fd == descriptor; });
}

void CatchQuitSignals() {
    struct sigaction action {};
    action.sa_handler = [](int) { quitSignalled = 1; };
    // Interrupted reads and writes resume, but ppoll is not restarted after a handler, so the wait
    // still ends.
    action.sa_flags = SA_RESTART;
    for (const int signal : kQuitSignals) sigaction(signal, &action, nullptr);
}

bool TakeQuitSignal() {
    if (quitSignalled == 0) return false;
    quitSignalled = 0;
    return true;
}

void CatchFrontRequests() {
    struct sigaction action {};
    action.sa_handler = [](int) { frontRequested = 1; };
    action.sa_flags = SA_RESTART;
    sigaction(kFrontSignal, &action, nullptr);
}

bool TakeFrontRequest() {
    if (frontRequested == 0) return false;
    frontRequested = 0;
    return true;
}

bool SendFrontRequest(uint32_t programId) {
    const auto process = static_cast<pid_t>(programId);
    // Zero or a negative number would make kill address a group of processes; an id above
    // 2147483647 turns negative here.
    return process > 0 && kill(process, kFrontSignal) == 0;
}

WakeReason WaitForActivity(milliseconds timeout, WaitScope scope) {
    ReleaseIdleAudio();
    // The display's library may have read ahead, leaving its socket quiet.
    if (DisplayHasInput()) return WakeReason::Display;

    std::vector<pollfd> descriptors;
    // A copy, so the display's entry and the results of ppoll stay out of the watched list.
    if (scope == WaitScope::Everything) descriptors = watched;
    const std::optional<int> display = DisplayDescriptor();
    if (display) descriptors.push_back({*display, POLLIN, 0});
    // Without a descriptor to sleep on, a wait of 200 ms is cut to 10 and reports Display so that
    // the caller looks; one of 5 ms runs out as Timeout.
    const bool mustLookAgain = HasDisplay() && !display && timeout > kDisplayPollInterval;
    timeout = std::max(mustLookAgain ? kDisplayPollInterval : timeout, milliseconds{0});

    // A test's clock passes only when it is slept on.
    Sleep(descriptors, IsTimeReplaced() ? milliseconds{0} : timeout);
    if (IsSignalled()) return WakeReason::Signal;
    for (const pollfd& entry : descriptors) {
        if (entry.revents == 0) continue;
        // One that was closed while watched would end every wait from now on.
        if ((entry.revents & POLLNVAL) != 0) UnwatchDescriptor(entry.fd);
        return entry.fd == display ? WakeReason::Display : WakeReason::Descriptor;
    }
    // The replaced clock moves on only when nothing ended the wait early.
    if (IsTimeReplaced()) Time().Sleep(timeout);
    return mustLookAgain ? WakeReason::Display : WakeReason::Timeout;
}

}  // namespace kz::host
