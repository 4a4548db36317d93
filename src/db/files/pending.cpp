// Stand-ins for what is declared but not written yet.
#include "db/files/log/log_file.h"
#include "language/errors.h"

namespace kz {

// No structure can have a log yet, so there is none to resume or close.
ResultCode OpenOrCreateLogFile(std::string_view) {
    RaiseNotAvailable();
    return kNotAvailable;
}
ResultCode CloseLogFile() {
    return kNoError;
}
std::string LogFilePath() {
    return {};
}
std::string StoredLogName() {
    return {};
}
ResultCode ResumeLogFile(const std::string&) {
    return kNotAvailable;
}
void ReleaseLogFile() {}

}  // namespace kz
