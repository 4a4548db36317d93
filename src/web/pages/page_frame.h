// What every page that the server makes from the structure shares: its reply header, the DOCTYPE,
// the HEAD with its BASE element and process-window script, the BODY tag with its refresh timer,
// and the form of the links that must come back to the same context.
//
// A page is rendered either by a connection process for its context (the menu bar page) or by the
// context itself with the connection's request lent to it (form and list pages). Either way the
// running process's web share holds the request, the context marker and the link form, and
// `PageContext` answers the context whose state the page reads. Nothing here yields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kz {

struct WebConnection;

// The HTML that a browser is served, in WebConnection::browserLevel.
namespace browser_level {
constexpr int16_t kUndecided = 0;  // Chosen for each page from the User-Agent.
constexpr int16_t kPlain = 1;      // No tables.
constexpr int16_t kTables = 2;     // HTML 3.2; what every connection starts with.
constexpr int16_t kHtml40 = 3;
}  // namespace browser_level

// What the pages are written in, whatever the browser level: a document type that browsers lay
// out by the standards, but for the height of a line around a picture in a table cell, on which
// the list pages' rows rely.
constexpr std::string_view kDocTypeLine =
    R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN" )"
    R"("http://www.w3.org/TR/html4/loose.dtd">)";
// Pages are as wide as the screen of a small device, rather than shrunk from a desktop's.
constexpr std::string_view kViewportLine =
    R"(<META NAME="viewport" CONTENT="width=device-width, initial-scale=1">)";
constexpr std::string_view kGeneratorLine =
    R"(<META NAME="GENERATOR" CONTENT="Vantorix (KZ) - TEV">)";

// The style sheet of the pages that the server makes from the structure: their text in the size
// that forms are drawn in, and inputs no wider than the cell of their object. Forms and record
// lists stand in a grid of 5-pixel cells laid out for that size, and a browser's own default font
// and inputs are larger: what the form places side by side would run into each other. Table cells
// are named as well, since pages of these document types do not pass the body's font on to their
// tables.
constexpr std::string_view kGeneratedPageStyle = R"(<STYLE TYPE="text/css">
BODY, TD, TH { font-family: sans-serif; font-size: 12px; }
INPUT, TEXTAREA, SELECT { font: inherit; box-sizing: border-box; max-width: 100%; }
</STYLE>)";

// Appends the text and a line end.
void AppendLine(std::string& page, std::string_view text);

// The context whose forms and settings the running page shows: the running process when it is a
// context, else the running connection's context. Null when there is none.
WebConnection* PageContext();

// Whether the page's links are relative: written without the leading "/" and without the
// context marker, which the BASE element then carries.
bool UsesRelativeLinks();
// "/" and the command, or the command alone with relative links.
std::string LinkStart(std::string_view command);
// "/%23%23" and the context marker, or nothing with relative links.
std::string MarkerSuffix();

// The browser announces HTML 4.0 in its User-Agent.
bool IsModernBrowser(const WebConnection& web);

// "Content-type: text/html" with the reply's character set, and the line end.
void WriteContentTypeLine(std::string& buffer);
// The header of a page the server made; without the length line when `contentLength` is negative.
void WriteHtmlReplyHeader(std::string& buffer, int64_t contentLength);
// Puts the header before the page and the whole reply into the running connection's buffer.
void SetHtmlReply(const std::string& page);

void WriteDocTypeLine(std::string& page);
// "<HEAD>", the viewport, the BASE element and the process-window script. Without a Host line in
// the request, relative links are turned off for the connection and its context, so that every
// later link of the page is absolute.
void WriteHtmlHead(std::string& page);
// The BODY tag and, while the context's form refreshes itself, the script that does it. Empty
// texts are none. Clears the context's process-window request once the tag carries it.
void WriteHtmlBodyStart(std::string& page, std::string_view backgroundUrl,
                        std::string_view backgroundColour);

// The name of the open structure without its extension: what a page that has no name of its own
// is titled with.
std::string ApplicationTitle();

}  // namespace kz
