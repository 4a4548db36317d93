#include "web/server/replies.h"

#include <algorithm>
#include <chrono>

#include "platform/host/clock.h"
#include "platform/host/file_system.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "shell/processes/scheduler.h"
#include "web/files/html_tags.h"
#include "web/files/page_cache.h"
#include "web/files/web_root.h"
#include "web/http/http_text.h"
#include "web/http/mime.h"
#include "web/http/reply_text.h"
#include "web/http/web_text.h"
#include "web/net/net_components.h"
#include "web/server/web_connection.h"
#include "web/server/web_filters.h"
#include "web/server/web_server.h"

namespace kz {
namespace {

constexpr size_t kPieceSize = 8192;
constexpr int64_t kRevalidateSeconds = 60;
constexpr uint64_t kLargestCachedPicture = 131072;
constexpr FourCharCode kHtmlResourceType = "Html"_code;

// The style of the server's own pages: a notice in the middle of the window, which reads as a
// message of the application rather than as a browser's failure.
constexpr std::string_view kErrorPageStyle = R"(<STYLE TYPE="text/css">
BODY { font-family: sans-serif; font-size: 14px; background: #EEEEEE; color: #222222; margin: 0; }
DIV { max-width: 32em; margin: 4em auto; padding: 1em 1.5em; background: #FFFFFF;
      border: 1px solid #CCCCCC; border-top: 4px solid #1E3A5F; }
H2 { font-size: 18px; margin: 0 0 0.5em; color: #1E3A5F; }
A { color: #1E3A5F; font-weight: bold; }
</STYLE>
)";
constexpr size_t kMostKeyName = 255;
constexpr std::string_view kUnknownType = "application/octet-stream";
// A busy server asks the browser to come back after this long.
constexpr int kBusyRetrySeconds = 30;

int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(host::Time().WallTime()).count();
}

bool IsPicture(std::string_view type) {
    return type == "image/gif" || type == "image/jpeg";
}

// The cached bytes when they are still those of the file; null when the file must be read.
ResultOr<SharedBytes> FromCache(PageCacheKey& key) {
    SharedBytes cached = FindInPageCache(key);
    if (!cached) return SharedBytes{};
    if (NowSeconds() - key.checkTime <= kRevalidateSeconds) return cached;
    const ResultOr<WebFile> file = ResolveWebFile(key.name);
    if (!file.Ok()) {
        RemoveFromPageCache(key);
        return Failure{kFileNotFound};
    }
    if (file.value.status.modified != key.modified) {
        RemoveFromPageCache(key);
        return SharedBytes{};
    }
    key.checkTime = NowSeconds();
    UpdatePageCacheKey(key);
    return cached;
}

}  // namespace

void AppendLine(ByteVector& buffer, std::string_view line) {
    buffer.insert(buffer.end(), line.begin(), line.end());
    buffer.insert(buffer.end(), kCrLf.begin(), kCrLf.end());
}

std::optional<ErrorPage> ErrorPageFor(ResultCode result, bool replySent) {
    if ((result == kNoError && !replySent) || result == kFileNotFound ||
        result == kFolderNotFound) {
        return ErrorPage::NotFound;
    }
    if (result == kMemoryFull) return ErrorPage::MemoryFull;
    if (result == kWebContextFailed) return ErrorPage::ContextFailed;
    if (result == kNoError || IsTransportFailure(result) || replySent) return std::nullopt;
    return ErrorPage::Failure;
}

int32_t SendBytes(ByteSpan bytes) {
    WebConnection& web = CurrentWeb();
    if (IsWebServerStopping() || web.ioStatus != 0) return web.ioStatus;
    if (bytes.empty()) return 0;
    web.ioStatus = NetAltWrite(web.accepted.connection, bytes.data(),
                               static_cast<int32_t>(bytes.size()), web.accepted.componentIndex);
    return web.ioStatus;
}

int32_t SendInPieces(ByteSpan bytes) {
    WebConnection& web = CurrentWeb();
    while (web.ioStatus == 0 && !bytes.empty()) {
        const size_t piece = std::min(bytes.size(), kPieceSize);
        SendBytes(bytes.first(piece));
        bytes = bytes.subspan(piece);
        if (!bytes.empty()) SwitchToSchedulerIfDue();
    }
    return web.ioStatus;
}

int32_t SendReply() {
    WebConnection& web = CurrentWeb();
    web.replySent = true;
    if (web.reply.empty()) return kMemoryFull;
    const auto mapped = [&web](ByteVector bytes) {
        for (uint8_t& byte : bytes) byte = web.outMap[byte];
        return bytes;
    };
    const bool filtered =
        InstalledWebFilters.reply != nullptr && !web.noContextMode && web.contextNumber >= 1;
    if (!filtered) return SendInPieces(mapped(web.reply));
    if (InstalledWebFilters.replyBeforeMapping)
        return SendInPieces(
            mapped(FilterWebBytes(InstalledWebFilters.reply, web.contextNumber, web.reply)));
    return SendInPieces(
        FilterWebBytes(InstalledWebFilters.reply, web.contextNumber, mapped(web.reply)));
}

int32_t SendStatusReply(std::string_view statusLine, std::string_view body) {
    WebConnection& web = CurrentWeb();
    web.reply.clear();
    AppendLine(web.reply, statusLine);
    AppendLine(web.reply, FormatServerHeader());
    AppendLine(web.reply, "Content-Type: text/plain");
    AppendLine(web.reply, "Content-Length: " + std::to_string(body.size()));
    AppendLine(web.reply, "");
    web.reply.insert(web.reply.end(), body.begin(), body.end());
    web.replySent = true;
    return SendInPieces(web.reply);
}

ByteVector ErrorPageReply(ErrorPage page, std::string_view onward) {
    const auto number = static_cast<int16_t>(page);
    std::string text;
    if (const Handle resource = toolbox::GetResource(kHtmlResourceType, number)) {
        const std::span<uint8_t> bytes = HandleBytes(resource);
        text.assign(bytes.begin(), bytes.end());
    }
    if (const size_t head = FindNoCase(text, "</HEAD>"); head != std::string::npos)
        text.insert(head, kErrorPageStyle);
    for (size_t at = text.find("^0"); at != std::string::npos; at = text.find("^0", at)) {
        text.replace(at, 2, onward);
        at += onward.size();
    }
    const ByteVector body(text.begin(), text.end());
    // The length is taken from the body as it is sent.
    ByteVector reply;
    AppendLine(reply, ErrorPageStatusLine(page));
    AppendLine(reply, FormatServerHeader());
    if (page == ErrorPage::Busy)
        AppendLine(reply, "Retry-After: " + std::to_string(kBusyRetrySeconds));
    AppendLine(reply, "Content-Length: " + std::to_string(body.size()));
    AppendLine(reply, "Content-Type: text/html");
    AppendLine(reply, "");
    reply.insert(reply.end(), body.begin(), body.end());
    return reply;
}

ResultCode SendErrorPage(ErrorPage page, std::string_view onward) {
    CurrentWeb().reply = ErrorPageReply(page, onward);
    return SendReply();
}

ResultCode SendRedirect(std::string_view url) {
    WebConnection& web = CurrentWeb();
    // A character beyond ASCII is escaped as the page's character set has it, as the browser's
    // own links to it are.
    const std::string mapped = EscapeText(url, EscapeMode::MapOnly, web);
    std::string location;
    for (const char character : mapped) {
        const auto byte = static_cast<uint8_t>(character);
        if (!IsPrintableAscii(byte) || character == ' ') {
            AppendPercentEscaped(location, {&character, 1});
        } else {
            location += character;
        }
    }
    web.reply.clear();
    AppendLine(web.reply, "HTTP/1.0 302 Moved Temporarily");
    AppendLine(web.reply, FormatServerHeader());
    AppendLine(web.reply, "Location: " + location);
    AppendLine(web.reply, "");
    return SendReply();
}

namespace {

// The bytes that a header's value may carry: printable ASCII and tabs.
bool IsHeaderValue(std::string_view value) {
    return std::ranges::all_of(value, [](char c) { return c == '\t' || (c >= 0x20 && c <= 0x7e); });
}

// "Name: value", in the bytes that a header may carry: a name of letters, digits and dashes.
bool IsHeaderLine(std::string_view line) {
    const size_t colon = line.find(':');
    if (colon == 0 || colon == std::string_view::npos) return false;
    const auto nameCharacter = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '-';
    };
    return std::ranges::all_of(line.substr(0, colon), nameCharacter) &&
           IsHeaderValue(line.substr(colon + 1));
}

// The status line, and the application's own lines of a reply without context: its first line
// when that is a status line, and the others but those that the server writes itself (its type
// and its length among them, so that a reply never has two), and those that are no header lines.
// Splitting at every line end keeps any line from carrying one of its own.
void AppendStatusAndExtraLines(const WebConnection& web, ByteVector& header) {
    std::vector<std::string_view> lines;
    if (web.noContextMode && web.extraHeader) {
        std::string_view rest = *web.extraHeader;
        while (!rest.empty()) {
            const size_t end = std::min(rest.find_first_of("\r\n"), rest.size());
            if (end > 0) lines.push_back(rest.substr(0, end));
            rest.remove_prefix(std::min(end + 1, rest.size()));
        }
    }
    const bool ownStatus = !lines.empty() && web.extraHeader->starts_with("HTTP/");
    AppendLine(header, ownStatus ? lines.front() : "HTTP/1.0 200 OK");
    AppendLine(header, FormatServerHeader());
    for (size_t i = ownStatus ? 1 : 0; i < lines.size(); ++i) {
        bool reserved = !IsHeaderLine(lines[i]) || StartsWithNoCase(lines[i], "Content-Length:") ||
                        StartsWithNoCase(lines[i], "Content-Type:");
        for (const std::string_view word :
             {"HTTP/", "Expires:", "Date:", "Last-Modified:", "Connection:", "Server:"})
            reserved = reserved || FindNoCase(lines[i], word) != std::string_view::npos;
        if (!reserved) AppendLine(header, lines[i]);
    }
}

// The header of a page or a text that the server made for this request: dated now, and out of
// date at once, since the next request makes it anew from the records. A page that a browser kept
// would go on showing what the records held when it was made.
ByteVector MadeReplyHeader(const WebConnection& web, std::string_view type, size_t length) {
    ByteVector header;
    AppendStatusAndExtraLines(web, header);
    const std::string now = FormatHttpDateOffset(DateOffset::None, web.contextTimeout);
    AppendLine(header, "Date: " + now);
    AppendLine(header, "Last-Modified: " + now);
    AppendLine(header, "Expires: " + now);
    AppendLine(header, "Pragma: no-cache");
    // A method may name the type from what a browser sent: one that would end its line, or carry
    // bytes that no header may, is none that the server knows.
    AppendLine(header, "Content-Type: " + std::string(IsHeaderValue(type) ? type : kUnknownType));
    AppendLine(header, "Content-Length: " + std::to_string(length));
    AppendLine(header, "");
    return header;
}

}  // namespace

ResultCode ServePageWithTags(std::string_view url, size_t position) {
    WebConnection& web = CurrentWeb();
    const std::string_view page = url.substr(std::min(position, url.size()));
    const MimeType mime = LookUpMimeType(page);
    if ((mime.flags & kMimeTaggedPage) == 0) return ServeFile(page);
    std::string processed;
    const ResultCode result =
        ProcessHtmlFile(processed, page, HtmlFilePart::WholePage, nullptr, HtmlTags::Expanded);
    if (result != 0 || web.replySent) return result;

    const bool ownType = (mime.flags & kMimeOwnType) != 0 && !mime.type.empty();
    web.reply = MadeReplyHeader(web, ownType ? mime.type : "text/html", processed.size());
    web.reply.insert(web.reply.end(), processed.begin(), processed.end());
    return SendReply();
}

ResultCode SendTextReply(ByteSpan text, std::string_view type) {
    WebConnection& web = CurrentWeb();
    const bool tagged = type == "text/html" || type == "text/xml" || type == "text/xsl";
    std::string processed;
    if (tagged) {
        const std::string given(text.begin(), text.end());
        const ResultCode result =
            ProcessHtmlFile(processed, {}, HtmlFilePart::WholePage, &given, HtmlTags::Expanded);
        if (result != 0 || web.replySent) return result;
    }
    web.reply = MadeReplyHeader(web, type, tagged ? processed.size() : text.size());
    if (tagged) {
        // Header and page go out through the output map together.
        web.reply.insert(web.reply.end(), processed.begin(), processed.end());
        return SendReply();
    }
    SendReply();
    return SendInPieces(text);
}

ResultCode ServeFile(std::string_view requested) {
    WebConnection& web = CurrentWeb();
    const std::string path = PathInWebFolder(requested);
    const std::string_view url = path;
    const MimeType mime = LookUpMimeType(url);
    PageCacheKey key{.name = std::string(url.substr(0, kMostKeyName))};
    const bool cacheable = (mime.flags & kMimeTaggedPage) != 0 || IsPicture(mime.type);

    SharedBytes data;
    int64_t modified = 0;
    if (cacheable) {
        ResultOr<SharedBytes> cached = FromCache(key);
        if (!cached.Ok()) return cached.code;
        data = std::move(cached.value);
        modified = key.modified;
    }
    if (!data) {
        const ResultOr<WebFileContents> file = ReadWholeWebFile(url);
        if (!file.Ok()) return file.code;
        data = file.value.bytes;
        modified = file.value.file.status.modified;
        const bool tooLarge = IsPicture(mime.type) && data->size() > kLargestCachedPicture;
        if (cacheable && !tooLarge) {
            key.checkTime = NowSeconds();
            key.modified = modified;
            AddToPageCache(key, data);
        }
    }

    ByteVector header;
    AppendLine(header, "HTTP/1.0 200 OK");
    AppendLine(header, FormatServerHeader());
    if (!mime.type.empty()) AppendLine(header, "Content-Type: " + std::string(mime.type));
    AppendLine(header, "Content-Length: " + std::to_string(data->size()));
    AppendLine(header, "Date: " + FormatHttpDateOffset(DateOffset::None, web.contextTimeout));
    AppendLine(header, "Last-Modified: " + FormatHttpDate(modified));
    AppendLine(header, "");
    web.reply = header;
    // The header goes out with the start of the body, a small file's whole body, in one piece.
    const size_t start = std::min(data->size(), kPieceSize - std::min(kPieceSize, header.size()));
    header.insert(header.end(), data->begin(), data->begin() + static_cast<ptrdiff_t>(start));
    SendBytes(header);
    SendInPieces(ByteSpan(*data).subspan(start));
    if (web.ioStatus == 0) web.replySent = true;
    return web.ioStatus;
}

}  // namespace kz
