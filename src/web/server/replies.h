// Building and sending replies on the running process's connection. Every send goes to the
// connection's component; once a send fails, `ioStatus` keeps the failure and nothing more is
// sent. Sending yields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/byte_io.h"
#include "platform/result_code.h"
#include "web/http/reply_text.h"

namespace kz {

// The transport's own failures: after one the connection is gone, so no page can follow it.
constexpr ResultCode kFirstTransportFailure = -10051;
constexpr ResultCode kLastTransportFailure = -10000;
constexpr bool IsTransportFailure(ResultCode result) {
    return result >= kFirstTransportFailure && result <= kLastTransportFailure;
}
// A request whose web context could not be joined.
constexpr ResultCode kWebContextFailed = -3;

// The error page that answers a request that ended with `result`, when `replySent` says whether
// its own reply went out; none after a success with a reply, or after a transport failure.
std::optional<ErrorPage> ErrorPageFor(ResultCode result, bool replySent);

// The status of the send, also left in `ioStatus`. Nothing goes out while the server stops.
int32_t SendBytes(ByteSpan bytes);
// In pieces of 8192 bytes, with a chance for the other processes after each.
int32_t SendInPieces(ByteSpan bytes);
// Sends the reply buffer through the output map and marks the reply sent.
int32_t SendReply();

void AppendLine(ByteVector& buffer, std::string_view line);

// A reply of a status line, the Server line and a short text body; for the server's own refusals.
int32_t SendStatusReply(std::string_view statusLine, std::string_view body = {});

// The page of the program's resources, in the style that all of them share. A page that offers a
// way on has "^0" where the address of that way goes: `onward`, which is written as it is.
[[nodiscard]] ResultCode SendErrorPage(ErrorPage page, std::string_view onward = "/");
// The whole reply of an error page, as the server sends it.
ByteVector ErrorPageReply(ErrorPage page, std::string_view onward = "/");

// "302 Moved Temporarily" to the URL, whose line ends and control characters are escaped so that
// it cannot end the header line.
[[nodiscard]] ResultCode SendRedirect(std::string_view url);

// A page of the web folder with its tags filled in, from the text after `position`.
[[nodiscard]] ResultCode ServePageWithTags(std::string_view url, size_t position);
[[nodiscard]] inline ResultCode ServePendingPage(std::string_view page) {
    return ServePageWithTags(page, 0);
}

// A text that a method made, with its type. Pages of HTML and XML have their tags filled in.
[[nodiscard]] ResultCode SendTextReply(ByteSpan text, std::string_view type);

// A file of the web folder, through the page cache. kFileNotFound when there is none.
[[nodiscard]] ResultCode ServeFile(std::string_view url);

}  // namespace kz
