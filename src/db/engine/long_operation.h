// Work on many records: it lets the other processes run, shows a thermometer once it has taken a
// while, and ends at the first failure or when the user stops it.
#pragma once

#include <cstdint>

#include "db/engine/numbers.h"
#include "platform/result_code.h"
#include "platform/scope_guard.h"

namespace kz {

class LongOperation {
public:
    // A step that runs a method counts as this much, so that Stop is noticed after each.
    static constexpr int32_t kSlowStep = 1024;

    // The title is that item of the database's texts, followed by the table's name.
    LongOperation(int16_t titleItem, TableNumber table);
    ~LongOperation();
    LongOperation(const LongOperation&) = delete;
    LongOperation& operator=(const LongOperation&) = delete;

    // Starts the thermometer over for a phase of that many steps.
    void Expect(int32_t steps);

    // While one exists, phases and steps are part of a single step and leave the thermometer alone.
    class [[nodiscard]] Aside {
    public:
        explicit Aside(LongOperation& operation) : aside_(operation.aside_, true) {}

    private:
        ScopedValue<bool> aside_;
    };

    // Whether to go on. Can yield, after which no bytes of a stored record are good any more.
    bool Advance(int32_t steps = 1, int32_t effort = 0) {
        if (!aside_) done_ += steps;
        if ((effortLeft_ -= steps + effort) <= 0) Pause();
        return Ok();
    }

    // Keeps the first failure, and answers whether there has been none.
    bool Note(ResultCode error) {
        if (Ok()) result_ = error;
        return Ok();
    }
    bool Ok() const { return result_ == kNoError; }
    // kUserCancelled when it was stopped.
    [[nodiscard]] ResultCode Result() const { return result_; }

    // Raises the failure, unless it was a stop or has been raised already, and answers Ok().
    bool Finish();

private:
    void Pause();
    void HideThermometer();

    int16_t titleItem_;
    TableNumber table_;
    uint32_t startTicks_;
    int64_t done_ = 0;
    int32_t expected_ = 0;
    int32_t effortLeft_ = kSlowStep;
    bool aside_ = false;
    bool shown_ = false;
    ResultCode result_ = kNoError;
};

}  // namespace kz
