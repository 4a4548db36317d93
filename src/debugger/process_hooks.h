// What the scheduler and the quit sequence ask of the debugger.
#pragma once

namespace kz {

// These three act on the current process.
void CallChainOnProcessCreated();
void CallChainOnProcessEnded();
void HideDebuggerWindow();

void OpenRuntimeExplorer();
void ReleaseDebuggerState();

}  // namespace kz
