/*
 * Carries text between the engine's Mac Roman bytes and a browser. Outgoing text passes through
 * EscapeText one byte at a time: first the choice of a numeric reference, then the connection's
 * output map, then the escapes of the mode. AppendValueText builds on that for values of several
 * lines, while ValueCellToHtmlText turns a typed value into text without escaping it. Request
 * targets and posted values go the other way, and in the Western set one character without an
 * engine code refuses the whole text.
 */
#include "web/http/web_text.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>

#include "language/formats/date_formats.h"
#include "language/formats/number_formats.h"
#include "language/values/value_cell.h"
#include "platform/toolbox/character_sets.h"
#include "platform/win32/system.h"
#include "web/files/html_tags.h"
#include "web/http/http_text.h"
#include "web/http/request.h"
#include "web/server/web_connection.h"
#include "web/server/web_settings.h"

namespace kz {
namespace {

// Both the HTML and the URL branch of EscapeText ask this, so a character added here gets escaped
// in both.
bool IsHtmlSpecial(char character) {
    return std::string_view("<>&%\"=").find(character) != std::string_view::npos;
}

int HexDigitValue(char character) {
    if (character >= '0' && character <= '9') return character - '0';
    if (character >= 'A' && character <= 'F') return character - 'A' + 10;
    if (character >= 'a' && character <= 'f') return character - 'a' + 10;
    return -1;
}

// In the Western set a character of the engine that the page's set has no code for goes out as a
// reference to the character itself, and so does every character above 126 while such characters
// are not sent as they are: the browser shows the character the engine has.
bool WrittenAsReference(uint8_t byte, const WebConnection& web) {
    // Mac Roman 0xB9 is pi, which windows-1252 lacks, so it is written as "&#960;" even when
    // extended characters are sent as they are.
    if (byte <= kLastPrintableAscii || web.charset != kWesternCharset) return false;
    return !web.sendExtendedChars || !UnicodeToWindows1252(MacRomanToUnicode(byte));
}

// More digits than any character has: such a reference is text.
constexpr size_t kMostReferenceDigits = 8;

// "&#937;" or "&#x3C0;" at the start of the text: the character, and the reference's length.
std::optional<std::pair<char32_t, size_t>> NumericReference(std::string_view text) {
    if (!text.starts_with("&#")) return std::nullopt;
    const bool hex = text.size() > 2 && (text[2] == 'x' || text[2] == 'X');
    size_t at = hex ? 3 : 2;
    char32_t character = 0;
    const size_t first = at;
    // Eight hexadecimal digits just fill 32 bits, so the number cannot overflow. A ninth digit is
    // left standing where the semicolon should be, and the check below then refuses the reference.
    for (; at < text.size() && at - first < kMostReferenceDigits; ++at) {
        const int digit = hex ? HexDigitValue(text[at])
                              : (text[at] >= '0' && text[at] <= '9' ? text[at] - '0' : -1);
        if (digit < 0) break;
        character = character * (hex ? 16 : 10) + static_cast<char32_t>(digit);
    }
    // In "&#937;" the digits start at 2 and the semicolon stands at 5, which gives 937 and a
    // length of 6.
    if (at == first || at >= text.size() || text[at] != ';') return std::nullopt;
    return std::pair{character, at + 1};
}

}  // namespace

std::string EscapeText(std::string_view text, EscapeMode mode, const WebConnection& web) {
    std::string out;
    out.reserve(text.size());
    for (const char original : text) {
        const auto byte = static_cast<uint8_t>(original);
        // The test needs the engine's own byte, so it comes before the output map; after mapping,
        // the Unicode number could no longer be looked up.
        if (mode == EscapeMode::Html && WrittenAsReference(byte, web)) {
            out += "&#" + std::to_string(static_cast<uint32_t>(MacRomanToUnicode(byte))) + ";";
            continue;
        }
        // Such a byte is left for the mapping of the whole reply; mapped here as well, it would go
        // through the map twice.
        const bool keepsItsByte =
            mode == EscapeMode::Html && byte > kLastPrintableAscii && web.sendExtendedChars;
        const auto mapped = keepsItsByte ? byte : web.outMap[byte];
        const char character = static_cast<char>(mapped);
        switch (mode) {
            case EscapeMode::Html:
                if ((mapped > kLastPrintableAscii && !web.sendExtendedChars) ||
                    IsHtmlSpecial(character)) {
                    out += "&#" + std::to_string(mapped) + ";";
                } else {
                    out += character;
                }
                break;
            case EscapeMode::Url:
                if (mapped > kLastPrintableAscii || IsHtmlSpecial(character) || character == ':' ||
                    character == ' ' || mapped < kFirstPrintableAscii) {
                    AppendPercentEscaped(out, {&character, 1});
                } else {
                    out += character;
                }
                break;
            case EscapeMode::MapOnly: out += character; break;
        }
    }
    return out;
}

std::string HtmlEscape(std::string_view text, const WebConnection& web) {
    return EscapeText(text, EscapeMode::Html, web);
}

std::string UrlEscape(std::string_view text, const WebConnection& web) {
    return EscapeText(text, EscapeMode::Url, web);
}

std::string MapTextIn(std::string_view text, const WebConnection& web) {
    std::string out(text);
    for (char& character : out)
        character = static_cast<char>(web.inMap[static_cast<uint8_t>(character)]);
    return out;
}

std::optional<std::string> RequestTargetToEngine(std::string_view target,
                                                 const WebConnection& web) {
    // Decoding keeps the raw bytes, because the UTF-8 test has to see them before any map changes
    // them.
    const CharacterMap identity = IdentityCharacterMap();
    // Without a question mark the path is the whole target and the query is empty. The split comes
    // before decoding, so an escaped "%3F" stays in the path.
    const size_t mark = std::min(target.find('?'), target.size());
    std::string out;
    for (const std::string_view part : {target.substr(0, mark), target.substr(mark)}) {
        const std::string bytes = UrlDecode(part, identity);
        const bool beyondAscii = std::ranges::any_of(bytes, [](char c) { return c & 0x80; });
        // The bytes C3 A9 form UTF-8 and become the engine's e with acute, 0x8E; a lone E9 does
        // not, and goes through the input map. Plain ASCII takes the map too.
        if (web.charset == kWesternCharset && beyondAscii && IsWellFormedUtf8(bytes)) {
            const std::optional<std::string> engine = Utf8ToMacRomanExactly(bytes);
            if (!engine) return std::nullopt;
            out += *engine;
        } else {
            out += MapTextIn(bytes, web);
        }
    }
    return out;
}

std::optional<std::string> PostedTextToEngine(std::string_view text, const WebConnection& web) {
    if (web.charset != kWesternCharset) return MapTextIn(text, web);
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        // A byte is read as itself unless a whole reference starts here, which then replaces both
        // the character and the step: "&#960;" moves on by 6 and adds the single byte 0xB9.
        char32_t character = Windows1252ToUnicode(static_cast<uint8_t>(text[at]));
        size_t length = 1;
        if (const auto reference = NumericReference(text.substr(at))) {
            std::tie(character, length) = *reference;
        }
        const std::optional<uint8_t> engine = UnicodeToMacRoman(character);
        if (!engine) return std::nullopt;
        out += static_cast<char>(*engine);
        at += length;
    }
    return out;
}

void AppendValueText(std::string& out, std::string_view text, ValueTextMode mode,
                     const WebConnection& web, int depth) {
    // Raw comes before the marker test, so the marker byte stays in the output.
    if (mode == ValueTextMode::Raw) {
        out += text;
        return;
    }
    if (!text.empty() && text.front() == kHtmlMarker) {
        std::string html(text.substr(1));
        if (!html.empty() && html.back() != '\r' && html.back() != '\n') html += '\r';
        out += ExpandHtmlTags(html, depth + 1);
        return;
    }
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\r', start), text.size());
        out += HtmlEscape(text.substr(start, end - start), web);
        if (end >= text.size()) break;
        out += mode == ValueTextMode::HtmlKeepLines ? "\r\n" : "<BR>\r\n";
        start = end + 1;
        // CRLF counts as one line end, so "a", CRLF, "b" gives one break and not two. A lone line
        // feed does not split the text.
        if (start < text.size() && text[start] == '\n') ++start;
    }
}

std::string ValueCellToHtmlText(const ValueCell& value, std::string_view format) {
    const auto number = [format](double real) {
        return format.empty() ? RealToText(real) : FormatNumber(real, format);
    };
    int16_t code = 0;
    if (!format.empty()) {
        // The cast keeps a byte above 127 from turning negative and passing as below 32. A first
        // byte of 5 and the digit text "5" both give code 5; without a format the code is 0.
        code = static_cast<uint8_t>(format.front()) < 32
                   ? static_cast<int16_t>(format.front())
                   : static_cast<int16_t>(LeadingNumber(format));
    }
    switch (value.type) {
        case ValueType::Real: return number(value.real);
        case ValueType::Text:
        case ValueType::Alpha:
        case ValueType::FixedString: return std::string(GetValueCellText(value));
        case ValueType::Date: return DateToText(value.date, code);
        case ValueType::Boolean:
            return format.empty() ? (value.boolean != 0 ? "1" : "0")
                                  : number(value.boolean != 0 ? 1 : 0);
        case ValueType::Integer:
            return format.empty() ? std::to_string(value.integer) : number(value.integer);
        case ValueType::Longint:
            return format.empty() ? std::to_string(value.longint) : number(value.longint);
        case ValueType::Time: return TimeToText(value.time, code);
        default: return {};
    }
}

namespace {

struct NamedColour {
    int32_t rgb;
    std::string_view name;
};
constexpr NamedColour kNamedColours[] = {
    {0x000000, "black"},  {0xC0C0C0, "silver"}, {0x808080, "gray"},   {0xFFFFFF, "white"},
    {0x800000, "maroon"}, {0xFF0000, "red"},    {0x800080, "purple"}, {0xFF00FF, "fuchsia"},
    {0x008000, "green"},  {0x00FF00, "lime"},   {0x808000, "olive"},  {0xFFFF00, "yellow"},
    {0x000080, "navy"},   {0x0000FF, "blue"},   {0x008080, "teal"},   {0x00FFFF, "aqua"},
};

bool IsNoColour(int32_t colour) {
    return colour == kNoColour || colour == kDefaultColour;
}

}  // namespace

void AppendColour(std::string& out, int32_t colour) {
    // This has to come before the mask: -1 cut to 24 bits is 0xFFFFFF and would be written as
    // white.
    if (IsNoColour(colour)) return;
    const int32_t rgb = colour & 0xFFFFFF;
    for (const NamedColour& named : kNamedColours) {
        if (named.rgb == rgb) {
            out += named.name;
            return;
        }
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '#';
    // The shift goes from 20 down to 0, one digit for each four bits, so 0x0A0B0C keeps its zeros
    // as "#0A0B0C".
    for (int shift = 20; shift >= 0; shift -= 4) out += kHex[(rgb >> shift) & 0xF];
}

void AppendFontColorStart(std::string& out, int32_t colour) {
    if (colour == 0 || IsNoColour(colour)) return;
    out += "<FONT color=\"";
    AppendColour(out, colour);
    out += "\">";
}

void AppendFontColorEnd(std::string& out, int32_t colour) {
    // The same test as in AppendFontColorStart, so the tags stay paired as long as both get the
    // same colour.
    if (colour == 0 || IsNoColour(colour)) return;
    out += "</FONT>";
}

void ShellOpenDocument(std::string_view pathOrUrl) {
    static_cast<void>(win32::ShellExecuteA(pathOrUrl));
}

std::string FormatIPv4(uint32_t address) {
    return std::to_string(address >> 24) + "." + std::to_string(address >> 16 & 0xff) + "." +
           std::to_string(address >> 8 & 0xff) + "." + std::to_string(address & 0xff);
}

}  // namespace kz
