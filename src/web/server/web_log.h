// The web log: one line for each connection served, in the common log format of web servers,
// without the time zone. Lines are gathered in memory and written in blocks.
//
// Nothing that a browser sends can start a line of its own: control characters in the request
// line and the user name are written as "_". Context ids, which are the credential of a context
// after its log-in, are written as "-".
#pragma once

#include <cstdint>
#include <string>

#include "platform/toolbox/date_time.h"

namespace kz {

struct WebConnection;

struct WebLogRecord {
    bool valid = false;
    uint32_t clientAddress = 0;
    std::string userName;
    CalendarTime time;
    std::string requestLine;
    int32_t status = 200;
    int64_t bytes = 0;
};

// When the setting asks for it; a file that cannot be opened leaves the log closed.
void OpenWebLog();
void CloseWebLog();
// The host path of the log file, whether or not it is open.
std::string WebLogPath();

// A record started while the log is closed stays invalid: no line is written for it.
void StartLogRecord(WebLogRecord& record, const WebConnection& web);
void CompleteLogRecord(WebLogRecord& record, const WebConnection& web);
void WriteLogLine(const WebLogRecord& record);
// Writes when forced or when 2048 bytes have gathered; answers the bytes written.
size_t FlushWebLog(bool force);

// The line as it is written, with its line end.
std::string FormatLogLine(const WebLogRecord& record);

}  // namespace kz
