// Stand-ins for what is declared but not written yet.
#include "debugger/process_hooks.h"

namespace kz {

// No debugger window is ever open.
void HideDebuggerWindow() {}

void ReleaseDebuggerState() {}

}  // namespace kz
