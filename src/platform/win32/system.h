// The system's version, time, memory, names and event log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/toolbox/date_time.h"

namespace kz::win32 {

enum class WindowsFamily : uint32_t { Win32s = 0, Windows95 = 1, Nt = 2 };

// The layer behaves as version 5 of the NT family.
struct SystemVersion {
    WindowsFamily family = WindowsFamily::Nt;
    uint32_t major = 5;
    uint32_t minor = 0;
};
SystemVersion GetVersionExA();

struct SystemInformation {
    uint32_t processorType = 0;
    uint32_t pageSize = 0;
};
SystemInformation GetSystemInfo();

std::string GetComputerNameA();
std::string GetUserNameA();

struct SystemTime {
    CalendarTime calendar;  // with its days of the week counted from 1, not from 0
    int16_t millisecond = 0;
};
SystemTime GetLocalTime();

// Milliseconds; wraps after 49 days.
uint32_t GetTickCount();
int64_t QueryPerformanceCounter();
int64_t QueryPerformanceFrequency();

// Whole pages of zeros, or null. The host has no working set to size, so they cannot be locked in.
void* VirtualAlloc(size_t size);
void VirtualFree(void* start, size_t size);

// Opens a document or a URL with the program that the user's desktop has for it.
bool ShellExecuteA(std::string_view pathOrUrl);

enum class EventType : uint16_t { Success = 0, Error = 1, Warning = 2, Information = 4 };

struct EventSource {
    std::string name;
};
EventSource RegisterEventSourceA(std::string_view name);
// The log is standard error, one line to an event. `message` is the event's text from the
// source's message file, in which %1 to %9 stand for the strings:
//   "2001-09-09 01:46:40 KZ: warning: Process 12 could not finish its transaction."
// Success and information carry no severity word. Without a text the line gives the code and the
// strings: "2001-09-09 01:46:40 KZ: warning 0x80000001: first; second".
void ReportEventA(const EventSource& source, EventType type, uint32_t eventId,
                  std::span<const std::string> strings, std::string_view message = {});

}  // namespace kz::win32
