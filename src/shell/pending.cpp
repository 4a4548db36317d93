// Stand-ins for what is declared but not written yet.
#include "shell/processes/scheduler.h"
#include "shell/shell_services.h"

namespace kz {

WindowRecord* BackgroundPictureWindow = nullptr;
bool NativeWindowsEnabled = false;

int16_t SendModelessDialogEvent(WindowRecord*, const EventRecord&) {
    return 0;
}

}  // namespace kz
