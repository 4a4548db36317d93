// What the scheduler asks of the forms about the windows that a process's methods opened.
#include <algorithm>

#include "commands/screen/process_windows.h"
#include "forms/process_hooks.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_record.h"

namespace kz {

void CloseProcessWindowsDownTo(int level) {
    const int kept = std::max(level, 0);
    while (ProcessWindowDepth() > kept) {
        // The entry is taken off first, so that closing cannot find it again.
        WindowRecord* const window = CurrentProcessWindow();
        PopProcessWindow();
        if (window == nullptr || !TbIsWindow(window)) continue;
        TbDisposeWindow(window);
        if (ProcessWindow == window) {
            WindowRecord* const below = CurrentProcessWindow();
            ProcessWindow = below != nullptr ? below : CurrentProcess->ownWindow;
        }
    }
}

}  // namespace kz
