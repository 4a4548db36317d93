// Texts between the engine and browsers: the engine keeps its own character set, and browsers get
// the page's through the connection's maps. Escaping makes a text safe to stand in HTML or in a
// URL.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/byte_io.h"

namespace kz {

// The printable characters of ASCII, from the space to the tilde; 0x7F is a control character.
constexpr uint8_t kFirstPrintableAscii = 0x20;
constexpr uint8_t kLastPrintableAscii = 0x7E;
constexpr uint8_t kDeleteCharacter = 0x7F;
constexpr bool IsPrintableAscii(uint8_t byte) {
    return byte >= kFirstPrintableAscii && byte <= kLastPrintableAscii;
}

struct ValueCell;
struct WebConnection;

enum class EscapeMode : int16_t { Html = 1, Url = 2, MapOnly = 5 };

// Each byte goes out through the connection's output map (in HTML, a byte above 126 stays as it
// is while the connection sends such characters, and the whole reply is mapped when it is sent).
// HTML: "<", ">", "&", "%", '"', "=" and, unless sent as characters, bytes above 126 become "&#N;";
// in the Western set N is the character's own number, and a character that the page's set lacks
// is written so however the connection sends characters.
// URL: those, ":", the space and bytes above 126 become "%XX".
std::string EscapeText(std::string_view text, EscapeMode mode, const WebConnection& web);
std::string HtmlEscape(std::string_view text, const WebConnection& web);
std::string UrlEscape(std::string_view text, const WebConnection& web);
// Through the input map, as text that comes from the browser.
std::string MapTextIn(std::string_view text, const WebConnection& web);
// The target of a request, URL-decoded, in the engine's characters. Browsers escape what is typed
// in the address as UTF-8, and the program's own links in the page's set: the path and the query
// are each read as UTF-8 when their escapes form it (in the Western set), else through the input
// map. Nothing when a character that UTF-8 gives has no code in the engine.
std::optional<std::string> RequestTargetToEngine(std::string_view target, const WebConnection& web);
// A value that a browser posted, already URL-decoded, in the engine's characters. In the Western
// set its bytes are windows-1252, as browsers send them, and a numeric reference ("&#937;" or
// "&#x3C0;"), which browsers write for a character that the page's set lacks, is that character.
// Nothing when the value holds a character that the engine has no code for: it cannot be stored.
// In the other sets, the bytes through the input map.
std::optional<std::string> PostedTextToEngine(std::string_view text, const WebConnection& web);

// The first byte of a value that holds HTML rather than text.
constexpr char kHtmlMarker = '\x01';

enum class ValueTextMode : int16_t { Raw = 0, HtmlLines = 1, HtmlKeepLines = 4 };

// A value's text for a page. In the HTML modes each line is escaped and lines are joined by
// "<BR>" (or kept apart by CRLF). A text that starts with the marker is HTML: it is inserted
// unescaped, with its tags filled in, `depth` deep at the most.
void AppendValueText(std::string& out, std::string_view text, ValueTextMode mode,
                     const WebConnection& web, int depth);

// The value as it is shown in a page, in the format when one is given: a number's display format,
// or for dates and times a format number (as its character, when that is below 32, or as digits).
// Empty for a value that has no text.
std::string ValueCellToHtmlText(const ValueCell& value, std::string_view format = {});

// A colour of a page, 0xRRGGBB; the two values below it are none.
constexpr int32_t kNoColour = -1;
constexpr int32_t kDefaultColour = -2;
// One of the sixteen colours that HTML names, by its name; any other as "#RRGGBB". Nothing for
// none.
void AppendColour(std::string& out, int32_t colour);
// "<FONT color="...">" and "</FONT>", or nothing for black and for none.
void AppendFontColorStart(std::string& out, int32_t colour);
void AppendFontColorEnd(std::string& out, int32_t colour);

// Asks the desktop to open the document or the URL with what it opens such things with.
void ShellOpenDocument(std::string_view pathOrUrl);

// "1.2.3.4", most significant byte first.
std::string FormatIPv4(uint32_t address);

}  // namespace kz
