/*
 * Holds back a progress bar until a task has run long enough: Perform adds up amounts until the
 * due tick, then starts the bar and passes on the sum.
 */
#include "ui/classlib/events/progress_action.h"

#include "foundation/classlib/system/system_services.h"
#include "ui/classlib/toolbars/item_group.h"

namespace kz {

DelayedProgressAction::DelayedProgressAction(ToolBarItemGroup* group, ResourceFile* file,
                                             int16_t progressId, int32_t first, int32_t second,
                                             int32_t delayTicks)
    : group_(group != nullptr && group->IsDisplayed() ? group : nullptr),
      file_(file),
      progressId_(progressId),
      first_(first),
      second_(second),
      dueTick_(SystemServices::GetTicks() + static_cast<uint32_t>(delayTicks)) {}

DelayedProgressAction::~DelayedProgressAction() {
    if (started_ && group_ != nullptr) group_->StopProgress();
}

// Ticks wrap; the difference tells whether the due tick has passed.
bool DelayedProgressAction::Perform(int32_t amount) {
    if (group_ == nullptr) return false;
    if (started_) {
        group_->SetProgress(amount);
        return false;
    }
    // With a due tick of 5, just past the wrap, and a clock at 0xFFFFFFFB the difference is -10,
    // so the bar still waits.
    if (static_cast<int32_t>(SystemServices::GetTicks() - dueTick_) < 0) {
        pending_ += amount;
        return false;
    }
    group_->StartProgress(file_, progressId_, static_cast<int16_t>(first_), second_);
    // Two earlier calls of 10 and this one hand over 30 at once.
    group_->SetProgress(pending_ + amount);
    pending_ = 0;
    started_ = true;
    return false;
}

}  // namespace kz
