// Which processes run next, and how long the main loop may sleep before they do.
#pragma once

#include <cstdint>

namespace kz {

// Gives one turn to each process that is due, in the order of their numbers.
void RunSchedulingRound();
// Forgets the rounds so far: the next is a first one, as at the program's start.
void ResetSchedulingRounds();

// From most to least idle.
enum class Activity {
    None,             // Nothing to do until an event comes or a delay runs out.
    AwaitingNetwork,  // A process waits on a counter.
    Polling,          // A process polls for events, and none has come.
    Ready,            // A process could run now.
};

struct Outlook {
    Activity activity = Activity::None;
    int32_t ticksToNextDelay = INT32_MAX;
};

Outlook SurveyProcesses();

// The time to pass to the next wait for events. Successive waits for the network grow longer.
int32_t NextSleepTicks(const Outlook& outlook);

}  // namespace kz
