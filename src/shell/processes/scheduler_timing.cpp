/*
 * Charges elapsed time to the current category and publishes the sums once a window has lasted
 * three seconds. SetTimingCategory drives it all: each call closes the stretch since the last one
 * and answers the old category, which TimedSection later puts back. No timer runs, so a window
 * ends only at a change of category.
 */
#include "shell/processes/scheduler_timing.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/host/clock.h"

namespace kz {

bool CollectTimings = false;
std::array<CategoryTiming, kTimingCategoryCount> SchedulerTimings;
std::array<int, 10> SchedulerOverheadHistory;

namespace {

using std::chrono::nanoseconds;

constexpr std::chrono::seconds kWindowLength{3};

struct TimingWindow {
    nanoseconds start;
    nanoseconds lastChange;
    std::array<CategoryTiming, kTimingCategoryCount> sums;

    CategoryTiming& operator[](TimingCategory category) {
        return sums[static_cast<size_t>(category)];
    }
};

TimingCategory CurrentCategory = TimingCategory::Scheduler;
std::optional<TimingWindow> OpenWindow;

void Publish(TimingWindow& window) {
    SchedulerTimings = window.sums;
    std::shift_left(SchedulerOverheadHistory.begin(), SchedulerOverheadHistory.end(), 1);
    // The window is at least three seconds long here, so the divisor is not zero; 0.6 of 3 seconds
    // gives 20.
    SchedulerOverheadHistory.back() = static_cast<int>(
        100 * window[TimingCategory::Scheduler].time / (window.lastChange - window.start));
}

void RecordChange(TimingCategory next) {
    const nanoseconds now = host::Time().Uptime();
    if (!OpenWindow) OpenWindow = {now, now};
    TimingWindow& window = *OpenWindow;
    // CurrentCategory is still the one being left, because SetTimingCategory replaces it only
    // afterwards.
    window[CurrentCategory].time += now - std::exchange(window.lastChange, now);
    if (now - window.start >= kWindowLength) {
        Publish(window);
        window = {now, now};
    }
    // Counted after a possible publication, so that the entry falls in the new window.
    ++window[next].entries;
}

}  // namespace

TimingCategory SetTimingCategory(TimingCategory category) {
    if (CollectTimings) {
        RecordChange(category);
    } else {
        // Otherwise the time spent with collection off would be charged once it is on again.
        OpenWindow.reset();
    }
    return std::exchange(CurrentCategory, category);
}

}  // namespace kz
