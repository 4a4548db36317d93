// Where the program's time goes, for the runtime explorer.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>

namespace kz {

enum class TimingCategory : uint8_t {
    Scheduler,
    RunningProcess,
    WaitingForEvents,
    Housekeeping,
    UpdateProcedures,
    MenusAndToolBar,
    EndingProcess,
};
constexpr size_t kTimingCategoryCount = 7;

struct CategoryTiming {
    std::chrono::nanoseconds time{};
    int32_t entries = 0;
};

// Nothing is measured unless this is set.
extern bool CollectTimings;

// By category, over the last completed window of three seconds.
extern std::array<CategoryTiming, kTimingCategoryCount> SchedulerTimings;

// The scheduler's own share of each of the last windows in percent, the newest last.
extern std::array<int, 10> SchedulerOverheadHistory;

// Answers the category that it replaces.
TimingCategory SetTimingCategory(TimingCategory category);

class [[nodiscard]] TimedSection {
public:
    explicit TimedSection(TimingCategory category) : outer_(SetTimingCategory(category)) {}
    ~TimedSection() { SetTimingCategory(outer_); }
    TimedSection(const TimedSection&) = delete;
    TimedSection& operator=(const TimedSection&) = delete;

private:
    TimingCategory outer_;
};

}  // namespace kz
