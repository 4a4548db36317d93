/*
 * Paces long work: Advance in the header counts effort and calls Pause when a portion is used up,
 * and Pause yields, updates the thermometer and notes a stop. Finish takes the thermometer away
 * and raises the failure that was kept.
 */
#include "db/engine/long_operation.h"

#include <algorithm>
#include <utility>

#include "db/engine/errors.h"
#include "db/files/structure.h"
#include "foundation/resources.h"
#include "language/errors.h"
#include "platform/toolbox/date_time.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/progress.h"

namespace kz {
namespace {

constexpr int32_t kTicksBeforeThermometer = 30;

}  // namespace

LongOperation::LongOperation(int16_t titleItem, TableNumber table)
    : titleItem_(titleItem), table_(table), startTicks_(toolbox::TickCount()) {}

LongOperation::~LongOperation() {
    HideThermometer();
}

void LongOperation::Expect(int32_t steps) {
    if (aside_) return;
    done_ = 0;
    expected_ = steps;
}

void LongOperation::Pause() {
    effortLeft_ = kSlowStep;
    if (!shown_ && TicksSince(startTicks_) >= kTicksBeforeThermometer) {
        PString255 title = GetIndStringCached(database_text::kList, titleItem_);
        title.Append(TableName(table_));
        // Cleared so that an interrupt from before the thermometer appeared does not stop this
        // operation.
        UserInterrupt = false;
        BeginProgressDefault(title);
        shown_ = true;
    }
    if (shown_) {
        UpdateProgress(static_cast<int32_t>(std::min<int64_t>(done_, expected_)), expected_);
    } else {
        SwitchToSchedulerIfDue();
    }
    // An interrupt counts only while the thermometer is shown, but an abort of the process counts
    // at once.
    if ((shown_ && UserInterrupt) || CurrentProcess->abortRequested) Note(kUserCancelled);
}

void LongOperation::HideThermometer() {
    // The exchange lets the destructor follow Finish without ending the progress twice.
    if (std::exchange(shown_, false)) EndProgress();
}

bool LongOperation::Finish() {
    HideThermometer();
    if (!Ok() && result_ != kUserCancelled && result_ != ErrorVariable) {
        RaiseErrorWithText(database_message::kReadingTable, result_, PString31(TableName(table_)));
    }
    return Ok();
}

}  // namespace kz
