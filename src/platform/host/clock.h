// The seam through which time and randomness are reached (tests/support/fake_clock.h).
#pragma once

#include <chrono>
#include <cstdint>

namespace kz::host {

class Clock {
public:
    virtual ~Clock() = default;

    // Never goes back. It starts at an hour, so that a stored time of 0 is always long ago.
    virtual std::chrono::microseconds Uptime() = 0;
    // From 1970, UTC.
    virtual std::chrono::microseconds WallTime() = 0;
    // What local time is ahead of UTC at that wall time.
    virtual std::chrono::seconds ZoneOffset(std::chrono::seconds wallTime) = 0;
    // Stops the whole program, every process included.
    virtual void Sleep(std::chrono::microseconds duration) = 0;
};

class RandomSource {
public:
    virtual ~RandomSource() = default;

    // From the host's own source these bits are fit for secrets.
    virtual uint64_t Next() = 0;
};

// The ones in force: the host's own unless a test has replaced them.
Clock& Time();
RandomSource& Randomness();

// Null puts the host's own back. The caller keeps ownership.
void ReplaceTime(Clock* replacement);
void ReplaceRandomness(RandomSource* replacement);
bool IsTimeReplaced();

}  // namespace kz::host
