// Stand-ins for what is declared but not written yet.

#include "ui/classlib/toolbars/tool_bar.h"

namespace kz {

// The tool bars dialog is not written yet: nothing changes, as when the user cancels it.
void ToolBar::RunToolBarsDialog() {}

}  // namespace kz
