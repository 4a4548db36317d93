// Stand-ins for what is declared but not written yet.
#include "debugger/debugger_texts.h"
#include "debugger/process_hooks.h"
#include "foundation/resources.h"
#include "language/alerts.h"
#include "shell/processes/process_creation.h"
#include "shell/processes/scheduler.h"

namespace kz {
namespace {

constexpr int32_t kNoticeStackSize = 32000;

// The process that tells the user, while it waits for the answer. Its number alone could
// already belong to another process.
struct NoticeProcess {
    ProcessNumber number = 0;
    int32_t uniqueId = 0;
};
NoticeProcess ExplorerNotice;

void TellExplorerIsMissing() {
    ShowAttentionAlert(GetIndStringCached(kDebuggerTextsListId, kExplorerNotAvailableItem));
}

}  // namespace

// No debugger window is ever open.
void HideDebuggerWindow() {}

// The explorer's window is not written. Its task would run in a process of its own, and so does
// the notice that takes its place: the key is read by the main loop, which cannot wait for an
// answer. A second press while the notice is shown brings nothing more.
void OpenRuntimeExplorer() {
    if (ExplorerNotice.number != 0 &&
        GetProcessUniqueId(ExplorerNotice.number) == ExplorerNotice.uniqueId) {
        return;
    }
    const ProcessNumber number =
        NewProcess(TellExplorerIsMissing, -1, -kNoticeStackSize,
                   GetIndStringCached(kDebuggerTextsListId, kExplorerProcessItem));
    ExplorerNotice = {number, number != 0 ? GetProcessUniqueId(number) : 0};
}

void ReleaseDebuggerState() {}

}  // namespace kz
