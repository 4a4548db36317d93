// Stand-ins for what is declared but not written yet.
#include "debugger/process_hooks.h"

namespace kz {

void HideDebuggerWindow() {}
void OpenRuntimeExplorer() {}
void ReleaseDebuggerState() {}

}  // namespace kz
