// How a URL is served: the table of URL commands, the classification that it drives, and the
// handlers of requests without a context.
//
// A URL is classified by its prefix, and the handlers test the same prefixes, so a prefix that
// needs no log-in leads to its own command and to no other.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/result_code.h"
#include "web/server/web_connection.h"

namespace kz {

enum class UrlGroup : int8_t {
    None = -1,
    StructureFiles = 0,  // Pictures of the structure and files of the web folder.
    MethodCall = 1,
    ContextCommand = 2,
    NoContext = 3,
    Refresh = 5,
    Action = 6,
};

// The methods that a URL command takes, as bits.
namespace url_method {
constexpr uint8_t kGet = 1;
constexpr uint8_t kPost = 2;
constexpr uint8_t kGetOrPost = kGet | kPost;
}  // namespace url_method

struct UrlCommand {
    std::string_view prefix;
    UrlGroup group = UrlGroup::None;
    uint8_t methods = 0;  // by url_method
};

// The first row whose prefix begins the URL, letter case ignored; null when none does.
const UrlCommand* FindUrlCommand(std::string_view url);

struct Classification {
    HttpMethod method = HttpMethod::Other;
    int32_t contextNumber = 0;
    int32_t pageCounter = 0;
    bool noContextMode = false;
    bool keepUrl = false;
};

// `current` holds what the request line and its marker gave.
Classification ClassifyUrl(std::string_view url, Classification current, bool noContextSetting);

// Whether a request whose marker names a context that is no longer there came from a page of
// that context: a form posted, or a link that acted on what the context showed. A new context would
// not know what the page showed, so the browser is told that its session ended rather than served
// as if it had typed the server's address. A request for the home page, for a picture, or from
// no page at all (no marker) starts a new context as before.
bool ComesFromEndedContext(std::string_view url, const Classification& request, bool markerFound);

[[nodiscard]] ResultCode ServeWithoutContextGet(std::string url);
// Requests that carry no context of their own: the files and pictures of the structure.
[[nodiscard]] ResultCode ServeStructureRequest(std::string_view url);
[[nodiscard]] ResultCode FinishNoContextReply();

// The statistics, as plain text.
std::string StatisticsText(bool htmlOnly);
// Sends the statistics as a plain-text page that no cache keeps; with `htmlOnly` only the cached
// pages with tags are listed. Yields while the reply goes out.
[[nodiscard]] ResultCode ServeStatisticsPage(bool htmlOnly);

}  // namespace kz
