// Stand-ins for what is declared but not written yet.
#include "shell/processes/process_record.h"
#include "web/opening_hooks.h"
#include "web/process_hooks.h"

namespace kz {

void ReadWebSettings() {}
bool StartWebServer(WebStartReport) {
    return false;
}

void PollNetwork() {}
bool WebListenerHasWork() {
    return false;
}
bool IsWebListenerStopping() {
    return false;
}
void PrepareWebListenerTurn() {}
void InheritWebConnection(ProcessRecord&, ProcessRecord&) {}
void RunWebRequest(const ProcessBody&) {
    CurrentProcess->startupFailed = true;
}
void StopWebServer() {}
void UnloadNetComponents() {}

}  // namespace kz
