// Stand-ins for what is declared but not written yet.
#include "debugger/call_chain.h"
#include "debugger/opening_hooks.h"
#include "debugger/process_hooks.h"

namespace kz {

void LoadDebugLists() {}
void BuildFieldChangeWordsOfAllProcesses() {}

void CallChainOnProcessCreated() {}
void CallChainOnProcessEnded() {}
void HideDebuggerWindow() {}
void OpenRuntimeExplorer() {}
void ReleaseDebuggerState() {}

void PushProjectMethodFrame(int) {}
void PushDatabaseMethodFrame(int) {}
void PushTriggerFrame(int) {}
void PopCallFrame() {}
void StartCallFrame(MethodContext&) {}
void EndCallFrame() {}
void NoteFreeStack(int32_t) {}

}  // namespace kz
