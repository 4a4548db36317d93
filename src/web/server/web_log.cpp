/*
 * Keeps one text line for each recorded connection in memory and appends the lines to a file in
 * blocks. A record is started from the request, completed from the reply, and then formatted and
 * added to the lines held in `Log`. FlushWebLog is where those lines reach the file, at an offset
 * that `Log` keeps itself. The open file is the switch for the rest: without one, records stay
 * invalid and the writing calls do nothing.
 */
#include "web/server/web_log.h"

#include <memory>

#include "db/files/structure_file.h"
#include "platform/host/file_system.h"
#include "platform/toolbox/paths.h"
#include "web/http/http_text.h"
#include "web/http/reply_text.h"
#include "web/http/request.h"
#include "web/http/web_text.h"
#include "web/server/web_connection.h"
#include "web/server/web_settings.h"
#include "web/web_texts.h"

namespace kz {
namespace {

constexpr size_t kFlushThreshold = 2048;
constexpr size_t kMostLoggedText = 255;
// A status code has three digits.
constexpr int32_t kStatusCodeLimit = 1000;

struct LogState {
    std::unique_ptr<host::File> file;
    // The offset of the next write. It moves on only after a write that succeeded.
    uint64_t position = 0;
    std::string lines;
};
LogState Log;

enum class Spaces { Keep, Replace };

// Cuts first, then replaces byte by byte, so the length stays that of the cut text: "a\r\nb"
// becomes "a__b". The user name also loses its spaces, since a space separates the fields of a log
// line.
std::string Sanitized(std::string_view text, Spaces spaces) {
    std::string result(text.substr(0, kMostLoggedText));
    for (char& character : result) {
        const auto byte = static_cast<uint8_t>(character);
        if (byte < kFirstPrintableAscii || byte == kDeleteCharacter ||
            (character == ' ' && spaces == Spaces::Replace))
            character = '_';
    }
    return result;
}

// "%23%2312345.6" becomes "%23%23-.6", in either case of the escapes.
std::string WithoutContextIds(std::string line) {
    size_t from = 0;
    while (true) {
        size_t found = line.find("##", from);
        size_t markerLength = 2;
        const size_t escaped = FindNoCase(line, "%23%23", from);
        if (escaped != std::string::npos && (found == std::string::npos || escaped < found)) {
            found = escaped;
            markerLength = 6;
        }
        if (found == std::string::npos) return line;
        const size_t start = found + markerLength;
        // An optional sign and the digits after it go, and one "-" takes their place even where
        // there are none: "##-45/x" gives "##-/x" and "##a" gives "##-a".
        size_t end = start;
        if (end < line.size() && line[end] == '-') ++end;
        while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
        line.replace(start, end - start, "-");
        from = start + 1;
    }
}

}  // namespace

std::string WebLogPath() {
    const ResultOr<std::string> folder = HostPathOf("", StructureFolder);
    if (!folder.Ok()) return {};
    const std::string name = EngineNameOf(WebText(WebTextItem::LogFileName).View());
    if (name.empty()) return {};
    return host::JoinPath(folder.value, name);
}

void OpenWebLog() {
    if (!CurrentWebSettings.writeLog || Log.file) return;
    const std::string path = WebLogPath();
    if (path.empty()) return;
    ResultOr<std::unique_ptr<host::File>> file =
        host::Files().Open(path, host::OpenMode::OpenOrCreate);
    if (!file.Ok()) return;
    const ResultOr<uint64_t> size = file.value->Size();
    if (!size.Ok()) return;
    Log.file = std::move(file.value);
    // Starting at the file's present size keeps the lines that it already holds.
    Log.position = size.value;
    Log.lines.clear();
}

// Lines that the forced flush cannot write are dropped with the state.
void CloseWebLog() {
    FlushWebLog(true);
    Log = LogState{};
}

void StartLogRecord(WebLogRecord& record, const WebConnection& web) {
    record = {};
    if (!Log.file) return;
    record.valid = true;
    record.clientAddress = web.accepted.clientAddress;
    const std::string_view request(reinterpret_cast<const char*>(web.request.data()),
                                   web.headerLength);
    const BasicCredentials credentials = DecodeBasicAuthorization(request);
    record.userName = credentials.userName.empty()
                          ? "-"
                          : Sanitized(credentials.userName.View(), Spaces::Replace);
    record.time = toolbox::SecondsToDate(toolbox::ReadDateTime());
    record.requestLine = request.substr(0, request.find('\r'));
}

void CompleteLogRecord(WebLogRecord& record, const WebConnection& web) {
    if (!record.valid) return;
    const std::string_view reply(reinterpret_cast<const char*>(web.reply.data()), web.reply.size());
    record.status = 200;
    record.bytes = 0;
    const std::string_view line = reply.substr(0, reply.find('\r'));
    // "HTTP/1.0 404 Not found" gives 404. The loop stops once the number reaches 1000, so a long
    // run of digits cannot overflow it; without a digit after the first space the status stays
    // 200.
    if (const size_t space = line.find(' '); space != std::string_view::npos) {
        int32_t status = 0;
        size_t at = space + 1;
        while (at < line.size() && line[at] >= '0' && line[at] <= '9' && status < kStatusCodeLimit)
            status = status * 10 + (line[at++] - '0');
        if (at > space + 1) record.status = status;
    }
    // This is the length that the reply's header announces; without one the record keeps 0.
    if (const int64_t length = GetContentLength(reply); length >= 0) record.bytes = length;
}

std::string FormatLogLine(const WebLogRecord& record) {
    const CalendarTime& time = record.time;
    const std::string user =
        record.userName.empty() ? "-" : Sanitized(record.userName, Spaces::Replace);
    std::string line = FormatIPv4(record.clientAddress) + " - " + user + " [" +
                       TwoDigits(time.day) + "/" + std::string(MonthAbbreviation(time.month)) +
                       "/" + std::to_string(time.year) + ":" + TwoDigits(time.hour) + ":" +
                       TwoDigits(time.minute) + ":" + TwoDigits(time.second) + "] \"" +
                       WithoutContextIds(Sanitized(record.requestLine, Spaces::Keep)) + "\" " +
                       std::to_string(record.status) + " " + std::to_string(record.bytes) + "\r\n";
    return line;
}

void WriteLogLine(const WebLogRecord& record) {
    if (!Log.file || !record.valid) return;
    // The flush looks at the lines gathered before this one, so the new line waits in memory for a
    // later call, or for the closing.
    FlushWebLog(false);
    Log.lines += FormatLogLine(record);
}

size_t FlushWebLog(bool force) {
    if (!Log.file || Log.lines.empty()) return 0;
    if (!force && Log.lines.size() < kFlushThreshold) return 0;
    const ByteSpan bytes(reinterpret_cast<const uint8_t*>(Log.lines.data()), Log.lines.size());
    // After a failed write both the lines and the position stay, so that the next flush writes the
    // same bytes at the same place.
    if (Log.file->WriteAt(Log.position, bytes) != kNoError) return 0;
    Log.position += bytes.size();
    const size_t written = Log.lines.size();
    Log.lines.clear();
    return written;
}

}  // namespace kz
