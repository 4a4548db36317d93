/*
 * Answers requests for time and random numbers from the operating system, unless a replacement is
 * in force. Callers go through Time and Randomness, which follow two pointers; these start at the
 * host's own objects and return to them when the replacement is null.
 */
#include "platform/host/clock.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <ctime>
#include <thread>

#include "platform/check.h"

namespace kz::host {
namespace {

using std::chrono::duration_cast;
using std::chrono::microseconds;
using std::chrono::seconds;

class NativeClock final : public Clock {
public:
    microseconds Uptime() override {
        // Fixed at the first call, one hour before it, so uptime counts from that call and not
        // from the start of the program.
        static const auto origin = std::chrono::steady_clock::now() - std::chrono::hours(1);
        return duration_cast<microseconds>(std::chrono::steady_clock::now() - origin);
    }

    microseconds WallTime() override {
        return duration_cast<microseconds>(std::chrono::system_clock::now().time_since_epoch());
    }

    seconds ZoneOffset(seconds wallTime) override {
        // The offset includes daylight saging time if it applies at that moment. Should the
        // conversion fail, the zeroed record gives an offset of 0.
        const time_t time = wallTime.count();
        tm local{};
        localtime_r(&time, &local);
        return seconds(local.tm_gmtoff);
    }

    void Sleep(microseconds duration) override { std::this_thread::sleep_for(duration); }
};

class NativeRandomSource final : public RandomSource {
public:
    uint64_t Next() override {
        if (remaining_ == 0) Refill();
        return batch_[--remaining_];
    }

private:
    void Refill() {
        // The batch is 32 times 8, or 256 bytes, so the answer is either all of it or -1 with
        // errno set. A signal that interrupts the wait only causes another try.
        while (getrandom(batch_.data(), sizeof batch_, 0) != sizeof batch_) {
            if (errno != EINTR) Fatal("the host has no source of random numbers");
        }
        remaining_ = batch_.size();
    }

    // The kernel never cuts a request of up to 256 bytes short.
    std::array<uint64_t, 32> batch_{};
    size_t remaining_ = 0;
};

constinit NativeClock HostClock;
constinit NativeRandomSource HostRandomSource;
Clock* CurrentClock = &HostClock;
RandomSource* CurrentRandomSource = &HostRandomSource;

}  // namespace

Clock& Time() {
    return *CurrentClock;
}

RandomSource& Randomness() {
    return *CurrentRandomSource;
}

void ReplaceTime(Clock* replacement) {
    CurrentClock = replacement != nullptr ? replacement : &HostClock;
}

bool IsTimeReplaced() {
    return CurrentClock != &HostClock;
}

void ReplaceRandomness(RandomSource* replacement) {
    CurrentRandomSource = replacement != nullptr ? replacement : &HostRandomSource;
}

}  // namespace kz::host
