// Stand-ins for what is declared but not written yet.
#include "debugger/debugger_texts.h"
#include "debugger/process_hooks.h"
#include "foundation/resources.h"
#include "language/alerts.h"

namespace kz {

// No debugger window is ever open.
void HideDebuggerWindow() {}

// The explorer's window is not written. Its task would run in a process of its own, and so does
// the notice that takes its place: the key is read by the main loop, which cannot wait for an
// answer.
void OpenRuntimeExplorer() {
    ShowAttentionAlertApart(GetIndStringCached(kProgramTextsList, kExplorerProcessItem),
                            GetIndStringCached(kProgramTextsList, kExplorerNotAvailableItem));
}

void ReleaseDebuggerState() {}

}  // namespace kz
