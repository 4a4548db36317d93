// Reading the parts of an HTTP request. These see only bytes, never the connection, so they can be
// fuzzed alone. Header lines are found as whole lines: a name that stands inside another line,
// or inside the body, is not a header.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pstring.h"
#include "shell/processes/process_record.h"
#include "web/server/web_connection.h"

namespace kz {

// The bounds on what a browser may send.
constexpr size_t kMostHeaderBytes = 16384;
// Of the header and the body bytes that came with it, as much as the request buffer keeps.
constexpr size_t kMostRequestBufferBytes = 32767;
constexpr int64_t kMostPostedBytes = 8 * 1024 * 1024;

constexpr std::string_view kHeaderEnd = "\r\n\r\n";

// Up to and with the empty line; npos while it has not come.
size_t FindHeaderEnd(std::string_view bytes);

HttpMethod ParseMethod(std::string_view request);

// Between the first and the second space of the request line; empty without a second space.
std::string RequestTarget(std::string_view request);

// The version that the request line ends with: "HTTP/1.x" is served; a request line without a
// version, or with anything else in its place, is no request of the protocol that is served.
enum class HttpVersion { Missing, One, Other };
HttpVersion RequestVersion(std::string_view request);

// When the target carries a context marker right after its first character, moves the command
// path before it, so that "/%23%231.2/KZMenu/3" becomes "/KZMenu/3/%23%231.2".
std::string MoveMarkerBehindCommand(std::string target);

// '+' is a space and "%" with two hexadecimal digits of either case is that byte; a "%" without
// them stays as it is. Each byte then goes through the map.
std::string UrlDecode(std::string_view target, const CharacterMap& fromBrowser);

struct ContextMarker {
    bool found = false;
    int32_t contextId = 0;
    int32_t pageCounter = 0;
    int32_t clickX = -1;
    int32_t clickY = -1;
};

// Finds "##" after the first character and cuts it from the URL, with the '/' before it.
ContextMarker CutContextMarker(std::string& url);

// The value of the first header line with that name, without the spaces around it.
std::optional<std::string_view> HeaderValue(std::string_view header, std::string_view name);
// The values of every line of that name, in their order.
std::vector<std::string_view> HeaderValues(std::string_view header, std::string_view name);

// -1 without the line; -2 when its value is no decimal number of at most 18 digits, or when two
// lines give lengths that differ.
constexpr int64_t kNoContentLength = -1;
constexpr int64_t kBadContentLength = -2;
int64_t GetContentLength(std::string_view header);

struct BasicCredentials {
    PString255 userName;
    PString255 password;
};

// From the "Authorization: Basic" line; both empty without one, or when the decoded text has no
// colon.
BasicCredentials DecodeBasicAuthorization(std::string_view header);

}  // namespace kz
