// The few events that the engine reports to the system's log.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <variant>

#include "platform/pstring.h"

namespace kz {

// The top two bits give the severity.
enum class LogEvent : uint32_t {
    // With the structure's name.
    DatabaseOpened = 2,
    WebServerStarted = 3,
    WebServerStopped = 4,
    // With the structure's name and the data file's cache in KB.
    CacheSize = 12,
    // With the package file and why it was refused.
    PackageRefused = 0x80000009,
    // With what is wrong and the routine's name.
    RoutineDeclarationProblem = 0x8000000D,
    // With the other engine's name or address and why it was refused.
    PeerRefused = 0x8000000E,
    // With the process number.
    TransactionProblem = 0x80000001,
    // With a method's text.
    MethodInformation = 0x40000008,
    MethodWarning = 0x80000006,
    MethodError = 0xC0000007,
};

using LogArgument = std::variant<int32_t, PStringView>;

// Without a message file, the one named after the source is registered.
void StartEventLog(PStringView source, PStringView messageFile = {});
void StopEventLog();
// Does nothing unless the log is started.
void WriteEventLogEntry(LogEvent event, std::initializer_list<LogArgument> arguments);

}  // namespace kz
