#include "shell/event_log.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/resources.h"
#include "platform/win32/folders.h"
#include "platform/win32/registry.h"
#include "platform/win32/system.h"
#include "shell/win32/windows_text.h"

namespace kz {
namespace {

constexpr std::string_view kApplicationLogKey =
    "SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application";
constexpr uint32_t kAllEventTypes = 7;

// The texts of the events, item by the low word of their code. The message library that the
// source registers does not exist on this system, so the program's own resources carry them.
constexpr int16_t kEventMessages = 176;

class EventLogWriter {
public:
    // Tells the system where the texts of the source's events are.
    void RegisterSource(PStringView name, PStringView messageFile);
    // False when the source cannot be opened.
    bool Open(PStringView name);
    void Report(win32::EventType type, uint32_t event,
                std::initializer_list<LogArgument> arguments);

private:
    std::optional<win32::EventSource> source_;
};

// "Name.exe" gives "Name.dll".
std::string MessageLibraryOf(PStringView source) {
    std::string name = PStrToWinCStr(source);
    const size_t stop = name.find('.');
    return stop == std::string::npos ? name + ".dll" : name.substr(0, stop + 1) + "dll";
}

void EventLogWriter::RegisterSource(PStringView name, PStringView messageFile) {
    const std::optional<win32::RegistryKey> log =
        win32::RegOpenKeyExA(win32::LocalMachineKey(), kApplicationLogKey);
    if (!log) return;
    const std::optional<win32::RegistryKey> key = win32::RegCreateKeyExA(*log, PStrToWinCStr(name));
    if (!key) return;
    using Value = win32::RegistryValue;
    if (!messageFile.empty()) {
        win32::RegSetValueExA(*key, "EventMessageFile",
                              {Value::Type::ExpandableText, PStrToWinCStr(messageFile)});
        return;
    }
    win32::RegSetValueExA(*key, "EventMessageFile",
                          {Value::Type::ExpandableText,
                           win32::GetSystemDirectoryA() + "\\" + MessageLibraryOf(name)});
    win32::RegSetValueExA(*key, "TypesSupported", Value::Number(kAllEventTypes));
}

bool EventLogWriter::Open(PStringView name) {
    if (name.empty()) return false;
    source_ = win32::RegisterEventSourceA(PStrToWinCStr(name));
    return true;
}

// A number is reported as its decimal text, and a text in the system's character set.
std::string ArgumentText(const LogArgument& argument) {
    if (const auto* number = std::get_if<int32_t>(&argument)) return std::to_string(*number);
    return PStrToWinCStr(std::get<PStringView>(argument));
}

// Empty when the program's resources have no text for the event.
std::string MessageOf(uint32_t event) {
    const uint32_t item = event & 0xFFFF;
    if (item == 0 || item > INT16_MAX) return {};
    return PStrToWinCStr(GetIndStringCached(kEventMessages, static_cast<int16_t>(item)));
}

void EventLogWriter::Report(win32::EventType type, uint32_t event,
                            std::initializer_list<LogArgument> arguments) {
    if (!source_) return;
    std::vector<std::string> strings;
    strings.reserve(arguments.size());
    for (const LogArgument& argument : arguments) strings.push_back(ArgumentText(argument));
    win32::ReportEventA(*source_, type, event, strings, MessageOf(event));
}

win32::EventType TypeOf(LogEvent event) {
    // The top two bits of an event's number give its severity.
    enum class Severity : uint32_t { Success, Information, Warning, Error };
    constexpr int kSeverityShift = 30;
    switch (static_cast<Severity>(static_cast<uint32_t>(event) >> kSeverityShift)) {
        case Severity::Information: return win32::EventType::Information;
        case Severity::Warning: return win32::EventType::Warning;
        case Severity::Error: return win32::EventType::Error;
        default: return win32::EventType::Success;
    }
}

std::unique_ptr<EventLogWriter> Writer;

}  // namespace

void StartEventLog(PStringView source, PStringView messageFile) {
    Writer = std::make_unique<EventLogWriter>();
    Writer->RegisterSource(source, messageFile);
    static_cast<void>(Writer->Open(source));
}

void StopEventLog() {
    Writer.reset();
}

void WriteEventLogEntry(LogEvent event, std::initializer_list<LogArgument> arguments) {
    if (Writer) Writer->Report(TypeOf(event), static_cast<uint32_t>(event), arguments);
}

}  // namespace kz
