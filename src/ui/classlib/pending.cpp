// Stand-ins for what is declared but not written yet.

#include "foundation/classlib/system/system_services.h"
#include "ui/classlib/events/progress_action.h"
#include "ui/classlib/toolbars/tool_bar.h"

namespace kz {

// Tool bars and their item groups are not written yet, so no group can be displayed and none is
// kept: the action collects nothing, shows no bar and never asks the task to stop, as it does for
// a group that is hidden.
DelayedProgressAction::DelayedProgressAction(ToolBarItemGroup*, ResourceFile* file,
                                             int16_t progressId, int32_t first, int32_t second,
                                             int32_t delayTicks)
    : file_(file),
      progressId_(progressId),
      first_(first),
      second_(second),
      dueTick_(SystemServices::GetTicks() + static_cast<uint32_t>(delayTicks)) {}

DelayedProgressAction::~DelayedProgressAction() = default;

bool DelayedProgressAction::Perform(int32_t) {
    return false;
}

// The tool bars dialog is not written yet: nothing changes, as when the user cancels it.
void ToolBar::RunToolBarsDialog() {}

}  // namespace kz
