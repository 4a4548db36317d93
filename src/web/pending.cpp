// Stand-ins for what is declared but not written yet.
#include "shell/processes/process_record.h"
#include "web/process_hooks.h"
#include "web/server/replies.h"
#include "web/server/web_contexts.h"

namespace kz {

void RunWebRequest(const ProcessBody&) {
    CurrentProcess->startupFailed = true;
}

ProcessNumber StartWebContext(std::string_view, ResultCode& error) {
    error = kNotAvailable;
    return 0;
}

ResultCode ServePictureUrl(std::string_view, size_t) {
    return kNotAvailable;
}

}  // namespace kz
