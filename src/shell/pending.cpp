// Stand-ins for what is declared but not written yet.
#include "db/files/data_segments.h"
#include "language/errors.h"
#include "shell/processes/scheduler.h"
#include "shell/shell_services.h"

namespace kz {

std::optional<std::string> AskForDataSegmentPath(PStringView) {
    RaiseNotAvailable();
    return std::nullopt;
}

WindowRecord* BackgroundPictureWindow = nullptr;
bool NativeWindowsEnabled = false;

int16_t MainResourceFile() {
    return -1;
}
int16_t SendModelessDialogEvent(WindowRecord*, const EventRecord&) {
    return 0;
}

}  // namespace kz
