/*
 * Takes a raw HTTP request apart without changing its text. The request line gives method, target
 * and version, and HeaderValues is the one reader of header fields, on which content length and
 * credentials rely. A target with a context marker passes through MoveMarkerBehindCommand while
 * still escaped, then UrlDecode, then CutContextMarker, which looks for the decoded "##". The
 * header functions that return views point into the caller's bytes, which must outlive them.
 */
#include "web/http/request.h"

#include <algorithm>

#include "web/http/http_text.h"

namespace kz {
namespace {

// The marker "##" in its escaped form, as it stands before UrlDecode.
constexpr std::string_view kMarker = "%23%23";
constexpr size_t kMostMarkerText = 255;
constexpr size_t kMostClickText = 79;
constexpr size_t kMostBase64Characters = 255;
// Base64 spells three bytes in a group of four characters of six bits each.
constexpr int kBase64GroupLength = 4;
constexpr int kBase64CharacterBits = 6;
// A content length of more digits than this would overflow.
constexpr size_t kMostLengthDigits = 18;
// The two hexadecimal digits after the '%' of an escape.
constexpr size_t kEscapeDigits = 2;

int HexDigit(char character) {
    if (character >= '0' && character <= '9') return character - '0';
    if (character >= 'A' && character <= 'F') return character - 'A' + 10;
    if (character >= 'a' && character <= 'f') return character - 'a' + 10;
    return -1;
}

// Either line end will do. With neither, both searches give npos and the whole text is the line.
std::string_view FirstLine(std::string_view request) {
    return request.substr(0, std::min(request.find('\r'), request.find('\n')));
}

// The padding '=' also gives -1 and so ends the run that DecodeBasicAuthorization measures.
int Base64Value(char character) {
    if (character >= 'A' && character <= 'Z') return character - 'A';
    if (character >= 'a' && character <= 'z') return character - 'a' + 26;
    if (character >= '0' && character <= '9') return character - '0' + 52;
    if (character == '+') return 62;
    if (character == '/') return 63;
    return -1;
}

// Each character must be a Base64 one, since the -1 of another would set all bits of the group.
std::string DecodeBase64(std::string_view text) {
    std::string decoded;
    uint32_t bits = 0;
    int count = 0;
    for (const char character : text) {
        bits = bits << kBase64CharacterBits | static_cast<uint32_t>(Base64Value(character));
        if (++count == kBase64GroupLength) {
            decoded.push_back(static_cast<char>(bits >> 16));
            decoded.push_back(static_cast<char>(bits >> 8));
            decoded.push_back(static_cast<char>(bits));
            bits = 0;
            count = 0;
        }
    }
    // A short group carries the whole bytes that its characters fill.
    bits <<= kBase64CharacterBits * (kBase64GroupLength - count);
    // Three characters hold 18 bits and so two bytes: "QUI" gives "AB". Two hold one byte, and a
    // single one holds none.
    const int tailBytes = count * kBase64CharacterBits / 8;
    for (int byte = 0; byte < tailBytes; ++byte)
        decoded.push_back(static_cast<char>(bits >> (16 - 8 * byte)));
    return decoded;
}

}  // namespace

// The position just behind the blank line, where a body starts; npos while the header is
// incomplete.
size_t FindHeaderEnd(std::string_view bytes) {
    const size_t found = bytes.find(kHeaderEnd);
    return found == std::string_view::npos ? found : found + kHeaderEnd.size();
}

HttpMethod ParseMethod(std::string_view request) {
    const std::string_view line = FirstLine(request);
    const std::string_view method = line.substr(0, line.find(' '));
    if (EqualNoCase(method, "get")) return HttpMethod::Get;
    if (EqualNoCase(method, "post")) return HttpMethod::Post;
    if (EqualNoCase(method, "head")) return HttpMethod::Head;
    return HttpMethod::Other;
}

// Both spaces are required, so a line without a version, such as "GET /a", gives an empty target.
std::string RequestTarget(std::string_view request) {
    const std::string_view line = FirstLine(request);
    const size_t first = line.find(' ');
    if (first == std::string_view::npos) return {};
    const size_t second = line.find(' ', first + 1);
    if (second == std::string_view::npos) return {};
    return std::string(line.substr(first + 1, second - first - 1));
}

// Only the major number decides: "HTTP/1.1" is One and "HTTP/2.0" is Other. A lower-case "http/",
// a lacking dot or anything but digits around it, even a trailing space, counts as Missing.
HttpVersion RequestVersion(std::string_view request) {
    const std::string_view line = FirstLine(request);
    const size_t first = line.find(' ');
    const size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    if (second == std::string_view::npos) return HttpVersion::Missing;
    std::string_view version = line.substr(second + 1);
    if (!version.starts_with("HTTP/")) return HttpVersion::Missing;
    version.remove_prefix(5);
    const size_t dot = version.find('.');
    const auto digits = [](std::string_view text) {
        return !text.empty() &&
               std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
    };
    if (dot == std::string_view::npos || !digits(version.substr(0, dot)) ||
        !digits(version.substr(dot + 1)))
        return HttpVersion::Missing;
    return version.substr(0, dot) == "1" ? HttpVersion::One : HttpVersion::Other;
}

// "/%23%2312.3/page/?5,6" becomes "/page/%23%2312.3/?5,6", so that CutContextMarker can cut
// everything from the marker on and keep the command. A target that does not begin with the marker
// is returned as it is.
std::string MoveMarkerBehindCommand(std::string target) {
    if (target.size() < 1 + kMarker.size() || target.compare(1, kMarker.size(), kMarker) != 0)
        return target;
    std::string query;
    if (const size_t mark = target.find('?'); mark != std::string::npos && mark > 0) {
        // The character before the '?' goes along, here the slash of "/?5,6". The query is set
        // aside first, so that a slash inside it is not taken for the start of the command.
        query = target.substr(mark - 1);
        target.erase(mark - 1);
    }
    const size_t slash = target.find('/', 1);
    if (slash != std::string::npos) {
        target = target.substr(slash) + target.substr(0, slash);
    }
    return target + query;
}

// Each byte is unescaped once and then mapped, so "%2B" stays a plus while a bare '+' becomes a
// space. A '%' without two hexadecimal digits behind it is kept as text.
std::string UrlDecode(std::string_view target, const CharacterMap& fromBrowser) {
    std::string decoded;
    decoded.reserve(target.size());
    for (size_t i = 0; i < target.size(); ++i) {
        char character = target[i];
        if (character == '+') {
            character = ' ';
        } else if (character == '%' && i + kEscapeDigits < target.size() &&
                   HexDigit(target[i + 1]) >= 0 && HexDigit(target[i + 2]) >= 0) {
            character = static_cast<char>(HexDigit(target[i + 1]) * 16 + HexDigit(target[i + 2]));
            i += kEscapeDigits;
        }
        // A char may be signed, so it is made unsigned before it serves as an index.
        decoded.push_back(static_cast<char>(fromBrowser[static_cast<uint8_t>(character)]));
    }
    return decoded;
}

ContextMarker CutContextMarker(std::string& url) {
    ContextMarker marker;
    const size_t found = url.find("##");
    // A marker at the very start does not count: the character before it is cut too, and there
    // would be none.
    if (found == std::string::npos || found == 0) return marker;
    marker.found = true;
    // "/page/##12.3/?5,6" gives context 12, page counter 3 and click 5, 6, and leaves "/page".
    const std::string_view rest = std::string_view(url).substr(found + 2, kMostMarkerText);
    const size_t dot = rest.find('.');
    marker.contextId = LeadingNumber(rest);
    const size_t question = rest.find('?');
    // A dot behind the '?' belongs to the click. Without a '?' the position is npos, and any dot
    // found lies before it.
    if (dot != std::string_view::npos && dot < question) {
        marker.pageCounter = LeadingNumber(rest.substr(dot + 1));
    }
    if (question != std::string_view::npos) {
        const std::string_view click = rest.substr(question + 1);
        const size_t comma = click.find(',');
        marker.clickX = LeadingNumber(click.substr(0, std::min(comma, kMostClickText)));
        if (comma != std::string_view::npos) {
            marker.clickY = LeadingNumber(click.substr(comma + 1, kMostClickText));
        }
    }
    // This comes last, because the views above point into the url.
    url.erase(found - 1);
    return marker;
}

// Gives the values of a repeated field in their order, and an empty one as an empty view. The
// search starts behind the first line feed, which skips the request line.
std::vector<std::string_view> HeaderValues(std::string_view header, std::string_view name) {
    std::vector<std::string_view> values;
    size_t start = header.find('\n');
    while (start != std::string_view::npos && start + 1 < header.size()) {
        const std::string_view rest = header.substr(start + 1);
        const std::string_view line = rest.substr(0, rest.find('\n'));
        if (line.empty() || line == "\r") break;  // The end of the header.
        // The longer line is tested first, so that the index of the colon lies inside it. The
        // colon must follow the name directly, so "Content-Length-X" does not match
        // "Content-Length".
        if (line.size() > name.size() && line[name.size()] == ':' && StartsWithNoCase(line, name)) {
            std::string_view value = line.substr(name.size() + 1);
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
                value.remove_prefix(1);
            while (!value.empty() &&
                   (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
                value.remove_suffix(1);
            values.push_back(value);
        }
        start = header.find('\n', start + 1);
    }
    return values;
}

std::optional<std::string_view> HeaderValue(std::string_view header, std::string_view name) {
    const std::vector<std::string_view> values = HeaderValues(header, name);
    if (values.empty()) return std::nullopt;
    return values.front();
}

// An absent field is told apart from a length of 0. Signs, inner spaces and lists such as "5, 5"
// are refused, as only digits may occur.
int64_t GetContentLength(std::string_view header) {
    const std::vector<std::string_view> values = HeaderValues(header, "Content-Length");
    if (values.empty()) return kNoContentLength;
    int64_t length = 0;
    for (const std::string_view value : values) {
        if (value.empty() || value.size() > kMostLengthDigits) return kBadContentLength;
        int64_t read = 0;
        for (const char character : value) {
            if (character < '0' || character > '9') return kBadContentLength;
            read = read * 10 + (character - '0');
        }
        // Two lengths that differ leave the body's end in doubt: the request is not served.
        if (value != values.front() && read != length) return kBadContentLength;
        length = read;
    }
    return length;
}

// The credentials stay as they were constructed when the field is absent, the scheme is another or
// the decoded text has no colon.
BasicCredentials DecodeBasicAuthorization(std::string_view header) {
    BasicCredentials credentials;
    const std::optional<std::string_view> value = HeaderValue(header, "Authorization");
    if (!value || !StartsWithNoCase(*value, "basic")) return credentials;
    std::string_view encoded = value->substr(5);
    while (!encoded.empty() && encoded.front() == ' ') encoded.remove_prefix(1);
    size_t length = 0;
    while (length < encoded.size() && length < kMostBase64Characters &&
           Base64Value(encoded[length]) >= 0)
        ++length;
    const std::string decoded = DecodeBase64(encoded.substr(0, length));
    // The first colon divides the text, so a password may contain more of them, but a user name
    // may not.
    const size_t colon = decoded.find(':');
    if (colon == std::string::npos) return credentials;
    credentials.userName.Assign(std::string_view(decoded).substr(0, colon));
    credentials.password.Assign(std::string_view(decoded).substr(colon + 1));
    return credentials;
}

}  // namespace kz
