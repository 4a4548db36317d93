// Time and randomness that a test controls. Each is in force for as long as it exists.
#pragma once

#include <chrono>
#include <random>

#include "platform/host/clock.h"

namespace kz::test {

// Stands still unless it is advanced or slept on. It starts at 2001-09-09 01:46:40 UTC.
class FakeClock final : public host::Clock {
public:
    FakeClock() { host::ReplaceTime(this); }
    ~FakeClock() override { host::ReplaceTime(nullptr); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    void Advance(std::chrono::microseconds duration) {
        uptime_ += duration;
        wallTime_ += duration;
    }
    void SetWallTime(std::chrono::sys_seconds time) { wallTime_ = time.time_since_epoch(); }
    void SetZoneOffset(std::chrono::seconds offset) { zoneOffset_ = offset; }
    // Lets a loop that polls the clock come to an end.
    void AdvanceAtEachReading(std::chrono::microseconds step) { step_ = step; }

    std::chrono::microseconds Uptime() override {
        Advance(step_);
        return uptime_;
    }
    std::chrono::microseconds WallTime() override { return wallTime_; }
    std::chrono::seconds ZoneOffset(std::chrono::seconds) override { return zoneOffset_; }
    void Sleep(std::chrono::microseconds duration) override { Advance(duration); }

private:
    // Going on from the real count, on a tick, keeps times that were stored earlier in the past.
    std::chrono::microseconds uptime_ =
        std::chrono::ceil<std::chrono::seconds>(host::Time().Uptime());
    std::chrono::microseconds wallTime_ = std::chrono::seconds(1'000'000'000);
    std::chrono::seconds zoneOffset_{0};
    std::chrono::microseconds step_{0};
};

class SeededRandomness final : public host::RandomSource {
public:
    explicit SeededRandomness(uint64_t seed) : generator_(seed) { host::ReplaceRandomness(this); }
    ~SeededRandomness() override { host::ReplaceRandomness(nullptr); }
    SeededRandomness(const SeededRandomness&) = delete;
    SeededRandomness& operator=(const SeededRandomness&) = delete;

    uint64_t Next() override { return generator_(); }

private:
    std::mt19937_64 generator_;
};

}  // namespace kz::test
