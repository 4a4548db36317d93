/*
 * Builds the parts that surround a generated page: reply header, HEAD, BODY tag, refresh script
 * and link form. Every piece is appended to a string that the caller owns, while the choices come
 * from the running connection and from the context that PageContext finds. The order of calls
 * matters. WriteHtmlHead may turn relative links off, so it must run before any link is written,
 * and it reads the process-window request that WriteHtmlBodyStart clears. SetHtmlReply comes last,
 * because the header states the length of the finished page.
 */
#include "web/pages/page_frame.h"

#include "db/files/structure_file.h"
#include "forms/form_process_state.h"
#include "forms/runtime/windows/form_window.h"
#include "foundation/resources.h"
#include "platform/toolbox/date_time.h"
#include "shell/processes/process_record.h"
#include "web/http/http_text.h"
#include "web/http/reply_text.h"
#include "web/http/request.h"
#include "web/http/web_text.h"
#include "web/server/replies.h"
#include "web/server/web_connection.h"
#include "web/server/web_contexts.h"
#include "web/server/web_settings.h"

namespace kz {
namespace {

constexpr int16_t kCharsetNames = 874;
// Charset numbers from this one on name no item of the list.
constexpr int32_t kCharsetNumberLimit = 255;

// The view points into the connection's request and is valid only while that buffer is unchanged.
// The length is capped by the bytes really held, so a larger headerLength cannot read past them.
std::string_view RequestHeader(const WebConnection& web) {
    const size_t length = std::min(web.headerLength, web.request.size());
    return {reinterpret_cast<const char*>(web.request.data()), length};
}

// The form window of the page's context, whose timer refreshes the page.
const FormWindow* ContextFormWindow() {
    const WebConnection& web = CurrentWeb();
    // A context that renders its own page is the running process itself; a connection has to look
    // its context up by number, and that context may have ended.
    const ProcessRecord* context =
        web.isContext ? CurrentProcess : FindLiveProcess(web.contextNumber);
    if (context == nullptr) return nullptr;
    const FormProcessState* forms = context->forms.IfMade();
    if (forms == nullptr || !IsLiveFormWindow(forms->currentFormWindow)) return nullptr;
    return forms->currentFormWindow;
}

// Zero means that the page does not refresh itself. The multiplication comes before the division
// to keep fractions of a second: at 60 ticks a second, a period of 90 gives 1500. A period too
// short for one millisecond is raised to 1, so that it is not taken for no timer.
int32_t RefreshMilliseconds() {
    const FormWindow* window = ContextFormWindow();
    if (window == nullptr || window->timerPeriod <= 0) return 0;
    return std::max(window->timerPeriod * 1000 / kTicksPerSecond, 1);
}

void AppendQuoted(std::string& page, std::string_view attribute, std::string_view value) {
    page += attribute;
    page += '"';
    page += value;
    page += '"';
}

// The call uses single quotes inside, because WriteHtmlBodyStart puts it into an onload attribute
// that is closed by double quotes.
std::string TimerCall(int32_t milliseconds) {
    return "wtimer=window.setTimeout('fdrefresh()'," + std::to_string(milliseconds) + ")";
}

void WriteRefreshScript(std::string& page, int32_t milliseconds) {
    const WebConnection& web = CurrentWeb();
    AppendLine(page, R"(<script language="JavaScript">)");
    AppendLine(page, "window.onerror = null;");
    AppendLine(page, "function fdrefresh()");
    AppendLine(page, "{");
    // The relative form relies on the BASE element for the context marker; the absolute form has
    // to carry the marker itself.
    const std::string target = UsesRelativeLinks() ? std::string("KZREFRESH")
                                                   : "/KZREFRESH" + std::string(kMarkerSegment) +
                                                         std::to_string(web.contextId) + ".0";
    AppendLine(page, "\tlocation.href=\"" + target + "\";");
    // The function arms the timer again after asking for the new page, so another attempt follows
    // if the browser stays on this one.
    AppendLine(page, "\t" + TimerCall(milliseconds) + ";");
    AppendLine(page, "}");
    AppendLine(page, "</script>");
}

}  // namespace

void AppendLine(std::string& page, std::string_view text) {
    page += text;
    page += kCrLf;
}

WebConnection* PageContext() {
    WebConnection& web = CurrentWeb();
    if (web.isContext) return &web;
    return FindContextWeb(web.contextNumber);
}

bool UsesRelativeLinks() {
    return CurrentWeb().useBaseHref;
}

std::string LinkStart(std::string_view command) {
    return (UsesRelativeLinks() ? "" : "/") + std::string(command);
}

std::string MarkerSuffix() {
    if (UsesRelativeLinks()) return {};
    return std::string(kMarkerSegment) + FormatContextId(CurrentWeb());
}

bool IsModernBrowser(const WebConnection& web) {
    const std::optional<std::string_view> agent = HeaderValue(RequestHeader(web), "User-Agent");
    if (!agent) return false;
    return FindNoCase(*agent, "Mozilla/4") != std::string_view::npos ||
           FindNoCase(*agent, "Mozilla/5") != std::string_view::npos;
}

void WriteContentTypeLine(std::string& buffer) {
    buffer += "Content-type: text/html";
    const int32_t charset = CurrentWeb().charset;
    // The structure's own character set and numbers outside 0 to 254 leave the line without a
    // Charset part.
    if (charset != kStructureTablesCharset && charset >= 0 && charset < kCharsetNumberLimit) {
        // Items of a string list count from 1, so character set 0 is item 1.
        const PString255 item =
            GetIndStringCached(kCharsetNames, static_cast<int16_t>(charset + 1));
        std::string_view name = item.View();
        const size_t bracket = name.find('(');
        // Cuts a remark in brackets along with the one character before it: "abc (x)" has its
        // bracket at 4 and becomes "abc". A bracket at 0 or 1 would leave nothing, so the name
        // then stays whole.
        if (bracket != std::string_view::npos && bracket > 1) name = name.substr(0, bracket - 1);
        // Only what a header line can carry: the name is a token.
        const bool token = !name.empty() && name.find_first_of(" \t\r\n;\"") == name.npos;
        if (token) buffer += ";Charset=" + std::string(name);
    }
    buffer += kCrLf;
}

void WriteHtmlReplyHeader(std::string& buffer, int64_t contentLength) {
    const WebConnection& web = CurrentWeb();
    const std::string now = FormatHttpDateOffset(DateOffset::None, web.contextTimeout);
    AppendLine(buffer, "HTTP/1.0 200 OK");
    AppendLine(buffer, FormatServerHeader());
    AppendLine(buffer, "Date: " + now);
    AppendLine(buffer, "Last-Modified: " + now);
    const std::string expires = FormatHttpDateOffset(DateOffset::OneDay, web.contextTimeout);
    if (!expires.empty()) AppendLine(buffer, "Expires: " + expires);
    AppendLine(buffer, "Pragma: no-cache");
    // A length of 0 is still written; only a negative one means that the length is unknown.
    if (contentLength >= 0) AppendLine(buffer, "Content-Length: " + std::to_string(contentLength));
    WriteContentTypeLine(buffer);
    // The content type has ended its own line, so this second line end makes the empty line that
    // closes the header.
    buffer += kCrLf;
}

void SetHtmlReply(const std::string& page) {
    std::string reply;
    WriteHtmlReplyHeader(reply, static_cast<int64_t>(page.size()));
    reply += page;
    WebConnection& web = CurrentWeb();
    // Replaces whatever the reply buffer held. Nothing is sent here; that is left to the caller.
    web.reply.assign(reply.begin(), reply.end());
}

void WriteDocTypeLine(std::string& page) {
    AppendLine(page, kDocTypeLine);
}

void WriteHtmlHead(std::string& page) {
    WebConnection& web = CurrentWeb();
    WebConnection* context = PageContext();
    AppendLine(page, "<HEAD>");
    AppendLine(page, kViewportLine);
    const std::optional<std::string_view> host = HeaderValue(RequestHeader(web), "Host");
    if (!host || host->empty()) {
        // Without a host there is no address to build a BASE from. Both flags are cleared because
        // LinkStart and MarkerSuffix read the connection's, while the test below reads the
        // context's.
        web.useBaseHref = false;
        if (context != nullptr) context->useBaseHref = false;
    } else if (context != nullptr && context->useBaseHref && !context->pageAsIs) {
        // The host comes from the browser: escaped, it can close neither the value nor the tag.
        page += "<BASE HREF=\"http://" + HtmlEscape(*host, web) + std::string(kMarkerSegment) +
                FormatContextId(web) + "/\"";
        AppendLine(page, ">");
    }
    // Only defines the function; the onload attribute that calls it is written by
    // WriteHtmlBodyStart, which tests the same request.
    if (context != nullptr && context->processWindowRequest != 0) {
        page += R"(<script language="JavaScript">)";
        AppendLine(page, "function loadtwo() {");
        AppendLine(page, "sx = \"/KZProcess" + std::string(kMarkerSegment) +
                             std::to_string(context->processWindowRequest) + ".0\"");
        AppendLine(page, "newwind = window.open(sx)");
        AppendLine(page, "newwind.location.href = sx");
        AppendLine(page, "}");
        AppendLine(page, "</script>");
    }
}

void WriteHtmlBodyStart(std::string& page, std::string_view backgroundUrl,
                        std::string_view backgroundColour) {
    WebConnection* context = PageContext();
    // Asked once, so that the tag and the script after it agree on whether there is a timer and on
    // its period.
    const int32_t milliseconds = RefreshMilliseconds();
    const auto appearance = [&] {
        if (!backgroundUrl.empty()) AppendQuoted(page, " BACKGROUND =", backgroundUrl);
        if (!backgroundColour.empty()) AppendQuoted(page, " BGCOLOR=", backgroundColour);
    };
    if (context != nullptr && context->processWindowRequest != 0) {
        // Cleared as the tag is written, so the next page of this context does not open the window
        // again.
        context->processWindowRequest = 0;
        page += "<BODY onload=\"loadtwo();";
        // An element has one onload attribute, so the timer call joins the window call inside it
        // instead of getting its own.
        if (milliseconds > 0) page += " " + TimerCall(milliseconds);
        page += '"';
        appearance();
    } else {
        page += "<BODY";
        appearance();
        if (milliseconds > 0) AppendQuoted(page, " onload=", TimerCall(milliseconds));
    }
    AppendLine(page, ">");
    if (milliseconds > 0) WriteRefreshScript(page, milliseconds);
}

std::string ApplicationTitle() {
    const std::string_view name = StructureFileName.View();
    // Only the last extension goes: "a.b.c" gives "a.b". Without a dot, rfind returns npos and the
    // whole name is kept.
    return HtmlEscape(name.substr(0, name.rfind('.')), CurrentWeb());
}

}  // namespace kz
