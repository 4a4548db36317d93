/*
 * Answers system calls from the host's services and writes event reports as lines of text. Names,
 * paths and log lines pass between the Windows character set and the host's on the way. Apart from
 * the event source that a caller keeps and passes back, the calls share no state and need no
 * order.
 */
#include "platform/win32/system.h"

#include <cstdio>

#include "platform/host/address_space.h"
#include "platform/host/clock.h"
#include "platform/host/file_system.h"
#include "platform/host/system_info.h"
#include "platform/win32/host_text.h"

namespace kz::win32 {
namespace {

using namespace std::string_literals;

const char* NameOf(EventType type) {
    switch (type) {
        case EventType::Success: return "success";
        case EventType::Error: return "error";
        case EventType::Warning: return "warning";
        default: return "information";
    }
}

// The buffer cuts a result at 63 characters; the date with its blank takes 20 and the event code
// 11.
template <typename... Numbers>
std::string Formatted(const char* format, Numbers... numbers) {
    char text[64];
    std::snprintf(text, sizeof text, format, numbers...);
    return text;
}

// "%1" to "%9" become the strings of those numbers (nothing when there is no such string) and "%%"
// a percent sign, as a message file's texts are filled in.
std::string WithInserts(std::string_view message, std::span<const std::string> strings) {
    std::string text;
    for (size_t at = 0; at < message.size(); ++at) {
        // A percent sign at the very end sees a null here and is kept as it stands.
        const char next = at + 1 < message.size() ? message[at + 1] : '\0';
        if (message[at] != '%' || !(next == '%' || (next >= '1' && next <= '9'))) {
            text += message[at];
            continue;
        }
        ++at;
        if (next == '%') {
            text += '%';
        } else if (const size_t index = static_cast<size_t>(next - '1'); index < strings.size()) {
            // With two strings, "%2" gives the second, at index 1, and "%5" adds nothing.
            text += strings[index];
        }
    }
    return text;
}

}  // namespace

SystemVersion GetVersionExA() {
    return {};
}

SystemInformation GetSystemInfo() {
    constexpr uint32_t kPentiumOrLater = 586;
    return {.processorType = kPentiumOrLater, .pageSize = static_cast<uint32_t>(host::PageSize())};
}

std::string GetComputerNameA() {
    return FromHostText(host::MachineName());
}

std::string GetUserNameA() {
    return FromHostText(host::UserName());
}

SystemTime GetLocalTime() {
    using namespace std::chrono;
    // Seconds and milliseconds come from one reading, so they belong together. Rounding down keeps
    // the remainder between 0 and 999.
    const auto now = floor<milliseconds>(host::Time().WallTime());
    const auto second = floor<seconds>(now);
    return {.calendar = TbSecs2Date(DateSecondsFromHostTime(second.count())),
            .millisecond = static_cast<int16_t>((now - second).count())};
}

uint32_t GetTickCount() {
    return MillisecondCount();
}

int64_t QueryPerformanceCounter() {
    return host::Time().Uptime().count();
}

int64_t QueryPerformanceFrequency() {
    // One million to the second, so the counter above has to count microseconds.
    return std::micro::den;
}

void* VirtualAlloc(size_t size) {
    return host::AllocatePages(size);
}

void VirtualFree(void* start, size_t size) {
    host::FreePages(start, size);
}

bool ShellExecuteA(std::string_view pathOrUrl) {
    // Only text with "://" goes to the desktop as it is; anything else must convert to a host path
    // and exist.
    if (pathOrUrl.find("://") != std::string_view::npos) {
        return host::OpenWithDesktop(ToHostText(pathOrUrl));
    }
    const auto [code, path] = ToHostPath(pathOrUrl);
    return code == kNoError && host::Exists(path) && host::OpenWithDesktop(path);
}

EventSource RegisterEventSourceA(std::string_view name) {
    return {std::string(name)};
}

void ReportEventA(const EventSource& source, EventType type, uint32_t eventId,
                  std::span<const std::string> strings, std::string_view message) {
    const CalendarTime now = GetLocalTime().calendar;
    std::string line = Formatted("%04d-%02d-%02d %02d:%02d:%02d ", now.year, now.month, now.day,
                                 now.hour, now.minute, now.second);
    line += source.name + ": ";
    if (message.empty()) {
        line += NameOf(type) + Formatted(" 0x%08X", eventId);
        for (const std::string& text : strings) {
            // The first string is known by its address, so two strings give ": first; second".
            line += (&text == strings.data() ? ": " : "; ") + text;
        }
    } else {
        // The string literal suffix is needed because two plain character pointers cannot be
        // added.
        if (type == EventType::Warning || type == EventType::Error) line += NameOf(type) + ": "s;
        line += WithInserts(message, strings);
    }
    host::WriteDiagnostic(ToHostText(line));
}

}  // namespace kz::win32
