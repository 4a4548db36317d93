/*
 * Sorts a URL into a group by its command prefix and serves the requests that need no context.
 * ClassifyUrl corrects the method, context number and page counter found in the request to what
 * the command allows, and ComesFromEndedContext judges the result. ServeWithoutContextGet either
 * answers at once or leaves a page name in the connection, and FinishNoContextReply sends whatever
 * is still unanswered. The connection returned by CurrentWeb() carries all of this between the
 * steps, and replySent keeps a second reply from going out.
 */
#include "web/server/dispatch.h"

#include "db/files/user_records.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/standard_types.h"
#include "shell/processes/process_record.h"
#include "web/files/page_cache.h"
#include "web/http/http_text.h"
#include "web/http/mime.h"
#include "web/http/reply_text.h"
#include "web/http/request.h"
#include "web/http/web_text.h"
#include "web/net/net_components.h"
#include "web/pages/picture_urls.h"
#include "web/server/replies.h"
#include "web/server/web_contexts.h"
#include "web/server/web_log.h"
#include "web/server/web_server.h"
#include "web/web_texts.h"

namespace kz {
namespace {

// Searched from the top, ignoring case, and the first prefix that fits wins, so an entry that
// begins another one has to stand after it. The last column tells which HTTP methods a command
// takes; ClassifyUrl changes the request's method to fit.
constexpr UrlCommand kUrlCommands[] = {
    {"/KZBin", UrlGroup::StructureFiles, url_method::kGet},
    {"/KZImg/KZstatic", UrlGroup::StructureFiles, url_method::kGet},
    {"/KZImg/KZmbarpict", UrlGroup::StructureFiles, url_method::kGet},
    {"/KZImg/KZtrueres/996", UrlGroup::StructureFiles, url_method::kGet},
    {"/KZImg/KZtrueres/550", UrlGroup::StructureFiles, url_method::kGet},
    {"/KZImg/KZres", UrlGroup::StructureFiles, url_method::kGet},
    {"/KZMethod", UrlGroup::MethodCall, url_method::kGetOrPost},
    {"/KZHome", UrlGroup::ContextCommand, url_method::kGet},
    {"/KZResync", UrlGroup::ContextCommand, url_method::kGet},
    {"/KZMenu", UrlGroup::ContextCommand, url_method::kGet},
    {"/KZDataentry", UrlGroup::ContextCommand, url_method::kPost},
    {"/KZLayout", UrlGroup::ContextCommand, url_method::kGet},
    {"/KZDisprec", UrlGroup::ContextCommand, url_method::kGet},
    {"/KZDisplaySel", UrlGroup::ContextCommand, url_method::kGet},
    {"/KZImg/KZVar", UrlGroup::ContextCommand, url_method::kGet},
    {"/KZImg/KZField", UrlGroup::ContextCommand, url_method::kGet},
    {"/KZImg/KZLayout", UrlGroup::ContextCommand, url_method::kGet},
    {"/KZMap", UrlGroup::ContextCommand, url_method::kGet},
    {"/KZFile", UrlGroup::ContextCommand, url_method::kGet},
    {"/KZFrame", UrlGroup::ContextCommand, url_method::kGet},
    {"/KZTab", UrlGroup::ContextCommand, url_method::kGet},
    {"/KZProcess", UrlGroup::ContextCommand, url_method::kGet},
    {"/KZCgi", UrlGroup::NoContext, url_method::kGetOrPost},
    {"/KZStats", UrlGroup::NoContext, url_method::kGet},
    {"/KZHtmlstats", UrlGroup::NoContext, url_method::kGet},
    {"/KZCacheclear", UrlGroup::NoContext, url_method::kGet},
    {"/KZBlank", UrlGroup::NoContext, url_method::kGet},
    {"/KZWebTest", UrlGroup::NoContext, url_method::kGet},
    {"/KZRefresh", UrlGroup::Refresh, url_method::kGet},
    {"/KZAction", UrlGroup::Action, url_method::kGetOrPost},
};

constexpr ResourceId kPageIconPicture = 997;

constexpr std::string_view kBlankPage =
    "<HTML><HEAD><TITLE>&nbsp;</TITLE></HEAD><BODY></BODY></HTML>";
// ServeBlank writes the length 60 into its header as text, so a change to the page must fail to
// build until both agree.
static_assert(kBlankPage.size() == 60);

// Ignores case and compares only the beginning, so "/KZSTATS" fits "/kzstats/x" as well.
bool Is(std::string_view url, std::string_view prefix) {
    return StartsWithNoCase(url, prefix);
}

std::string Now() {
    return FormatHttpDateOffset(DateOffset::None, 0);
}

ResultCode ServeWebTest() {
    WebConnection& web = CurrentWeb();
    const std::string_view header(reinterpret_cast<const char*>(web.request.data()),
                                  web.headerLength);
    // Built before the reply, because the header has to state its size. A request without a
    // User-Agent shows an empty one.
    std::string text = "Date: " + Now() + "\r\n" + FormatServerHeader() + "\r\nUser-Agent:" +
                       std::string(HeaderValue(header, "User-Agent").value_or("")) + " @ " +
                       FormatIPv4(web.accepted.clientAddress) + "\r\n";
    web.reply.clear();
    AppendLine(web.reply, "HTTP/1.0 200 OK");
    AppendLine(web.reply, FormatServerHeader());
    AppendLine(web.reply, "Pragma: no-cache");
    AppendLine(web.reply, "Date: " + Now());
    AppendLine(web.reply, "Content-Type: text/plain");
    AppendLine(web.reply, "Content-Length: " + std::to_string(text.size()));
    AppendLine(web.reply, "");
    web.reply.insert(web.reply.end(), text.begin(), text.end());
    return SendReply();
}

ResultCode ServeBlank() {
    WebConnection& web = CurrentWeb();
    web.reply.clear();
    AppendLine(web.reply, "HTTP/1.0 200 OK");
    AppendLine(web.reply, FormatServerHeader());
    AppendLine(web.reply, "Date: " + Now());
    AppendLine(web.reply, "Content-Type: text/html;Charset=ISO-8859-1");
    AppendLine(web.reply, "Content-Length: 60");
    AppendLine(web.reply, "");
    web.reply.insert(web.reply.end(), kBlankPage.begin(), kBlankPage.end());
    return SendReply();
}

// Free while nobody can log in with a password; otherwise for the designer and the
// administrator with their passwords.
bool MaySeeStatistics() {
    WebConnection& web = CurrentWeb();
    const std::string_view header(reinterpret_cast<const char*>(web.request.data()),
                                  web.headerLength);
    web.TakeBasicCredentials(header);
    const UserRecord* designer = GetUserRecord(kDesignerUser);
    // Statistics are open when passwords are off, when there is no designer record or when the
    // designer's password is empty; only past this point do the credentials count.
    if (!PasswordsAreOn() || designer == nullptr || designer->password.empty()) return true;
    for (const int16_t number : {kDesignerUser, kAdministratorUser}) {
        const UserRecord* user = GetUserRecord(number);
        if (user == nullptr || user->deleted) continue;
        // The name is compared without regard to case. The password is encoded first and compared
        // with the stored, encoded one.
        if (!EqualNoCase(user->name.View(), web.userName.View())) continue;
        if (EncodePassword(web.password.View()) == user->password) return true;
        // Counts only a wrong password for one of the two names; a different name is refused
        // without being counted.
        ++WebServerStatistics.refusedPasswords;
        return false;
    }
    return false;
}

ResultCode ServeStatistics(std::string_view url) {
    WebConnection& web = CurrentWeb();
    if (!MaySeeStatistics()) {
        // Nothing is sent here: the flag tells the caller that credentials are needed, and 0 that
        // no error occurred.
        web.authRequired = true;
        return 0;
    }
    // Clearing comes first, so the page that follows shows the cache after it was emptied.
    if (Is(url, "/KZCACHECLEAR")) ClearPageCache();
    return ServeStatisticsPage(Is(url, "/KZHTMLSTATS"));
}

// A picture, a style sheet or the icon that browsers ask for by themselves is sent as it is. In a
// new context the browser would be sent to that context's home page instead, and each such request
// would keep a context until its time-out.
bool NamesFileOtherThanPage(std::string_view url) {
    // "/pics/a.gif" gives "a.gif". Without a '/', rfind returns npos, which wraps to 0 when 1 is
    // added, so the whole URL is taken. A name with no dot, as in "/shop", does not count as a
    // file.
    const std::string_view name = url.substr(url.rfind('/') + 1);
    return name.find('.') != std::string_view::npos &&
           (LookUpMimeType(name).flags & kMimeTaggedPage) == 0;
}

}  // namespace

const UrlCommand* FindUrlCommand(std::string_view url) {
    for (const UrlCommand& command : kUrlCommands) {
        if (Is(url, command.prefix)) return &command;
    }
    return nullptr;
}

// Starts from what the request stated and changes only what the command requires. A context number
// of 0 with noContextMode false asks for a new context; with noContextMode true the request is
// served without one.
Classification ClassifyUrl(std::string_view url, Classification current, bool noContextSetting) {
    Classification result = current;
    if (result.method != HttpMethod::Get && result.method != HttpMethod::Post) {
        result.contextNumber = 0;
        result.pageCounter = 0;
        result.noContextMode = true;
        return result;
    }
    const UrlCommand* command = FindUrlCommand(url);
    // A URL that is no command may only be fetched, so a POST to it is turned into a GET.
    const uint8_t methods = command != nullptr ? command->methods : url_method::kGet;
    if (command == nullptr) result.method = HttpMethod::Get;
    if (result.method == HttpMethod::Get && (methods & url_method::kGet) == 0)
        result.method = HttpMethod::Post;
    // Runs after the correction above and can reverse it. A GET of "/KZDataentry" becomes a POST
    // and stays one for context 5, but goes back to GET when the context number is negative. A
    // POST to "/KZHome" becomes a GET.
    if (result.method == HttpMethod::Post &&
        ((methods & url_method::kPost) == 0 || result.contextNumber < 0))
        result.method = HttpMethod::Get;

    switch (command != nullptr ? command->group : UrlGroup::None) {
        case UrlGroup::StructureFiles:
            // CheckPageCounter lets this number pass without comparing counters.
            result.contextNumber = kNoWebContext;
            result.pageCounter = 0;
            result.noContextMode = false;
            return result;
        case UrlGroup::MethodCall:
            // A method called without a context gets a new one, and keepUrl makes ServeContextGet
            // send the browser to the same URL again with the new marker.
            if (result.contextNumber == 0) {
                result.pageCounter = 0;
                result.keepUrl = true;
            }
            result.noContextMode = false;
            return result;
        case UrlGroup::ContextCommand: result.noContextMode = false; return result;
        case UrlGroup::NoContext:
            result.contextNumber = 0;
            result.pageCounter = 0;
            result.noContextMode = true;
            return result;
        case UrlGroup::Refresh:
            result.noContextMode = false;
            // A refresh takes the context's present counter in place of the request's. If the
            // process or its web state is not there, the request's counter stays.
            if (const ProcessRecord* context = FindLiveProcess(result.contextNumber);
                context != nullptr && context->web.IfMade() != nullptr)
                result.pageCounter = context->web.IfMade()->pageCounter;
            return result;
        case UrlGroup::Action: result.noContextMode = result.contextNumber <= 0; return result;
        case UrlGroup::None: break;
    }
    // A plain URL drops the context that the marker named. It then gets a new one unless the
    // setting, a ".class" ending or a file that is not a page rules that out.
    result.contextNumber = 0;
    result.pageCounter = 0;
    result.noContextMode =
        noContextSetting || EndsWithNoCase(url, ".class") || NamesFileOtherThanPage(url);
    return result;
}

bool ComesFromEndedContext(std::string_view url, const Classification& request, bool markerFound) {
    // Expects the result of ClassifyUrl, which leaves the number of a context command as it was: a
    // marker together with 0 means that its context is not there.
    if (!markerFound || request.contextNumber != 0 || request.noContextMode) return false;
    const UrlCommand* command = FindUrlCommand(url);
    // Home and picture URLs belong to the same groups as refused ones, but are let through.
    if (command == nullptr || Is(url, "/KZHome") || Is(url, "/KZImg")) return false;
    switch (command->group) {
        case UrlGroup::ContextCommand:
        case UrlGroup::Refresh: return true;
        // A GET of a method can start again in a new context through keepUrl, so only a posted
        // form counts here.
        case UrlGroup::MethodCall: return request.method == HttpMethod::Post;
        default: return false;
    }
}

ResultCode ServeWithoutContextGet(std::string url) {
    WebConnection& web = CurrentWeb();
    if (url.empty()) url = "/";
    // Comes before the comparisons, so a command written with backslashes is recognised too.
    std::replace(url.begin(), url.end(), '\\', '/');
    if (Is(url, "/KZWEBTEST")) return ServeWebTest();
    if (Is(url, "/KZBLANK")) return ServeBlank();
    if (Is(url, "/KZCGI/")) return RunWebConnection(url);
    if (Is(url, "/KZACTION/")) return RunActionMethod(url);
    if (Is(url, "/KZSTATS") || Is(url, "/KZHTMLSTATS") || Is(url, "/KZCACHECLEAR"))
        return ServeStatistics(url);
    if (url.ends_with('/')) {
        if (web.homePage.empty()) {
            // With no home page set, the web connection gets a chance to name one; if it does not,
            // its result stands. The path goes without its leading '/', so "/shop/" is passed as
            // "shop/", while "/" stays as it is.
            const ResultCode result = RunWebConnection(url == "/" ? url : url.substr(1));
            if (web.homePage.empty()) return result;
        }
        // With "index.htm" as home page, "/shop/" becomes "/shop/index.htm", and the rest of the
        // method treats it like any other file.
        url += web.homePage.View();
    }
    if ((LookUpMimeType(url).flags & kMimeNeedsContext) != 0) {
        // Kept without its leading '/', for FinishNoContextReply to serve; no file is sent here.
        web.pendingPage = url.substr(1);
        return 0;
    }
    const ResultCode served = ServeFile(url);
    if (served == 0) {
        web.replySent = true;
        return 0;
    }
    // Lack of memory and a broken connection end the request, since no other source could answer
    // it. Any other failure goes on to the icon and then to the web connection.
    if (served == kMemoryFull || IsTransportFailure(served)) return served;
    if (web.ioStatus != 0) return web.ioStatus;
    // The icon that browsers ask for by themselves, when the web folder has none of its own.
    if (EqualNoCase(url, "/favicon.ico"))
        return SendPictureReply(toolbox::GetResource(kPictureType, kPageIconPicture),
                                Cacheable::Yes, kPictureType);
    const ResultCode ran = RunWebConnection(url);
    // When the web connection has nothing to offer either, the browser is told why the file itself
    // could not be served.
    return ran == kNotAvailable ? served : ran;
}

ResultCode ServeStructureRequest(std::string_view url) {
    std::string_view rest = url;
    if (Is(rest, "/KZBin")) {
        // "/KZBin/a.gif" becomes "/a.gif", the form in which ServeFile gets the path.
        rest.remove_prefix(std::string_view("/KZBin").size());
        return ServeFile(rest);
    }
    return ServePictureUrl(url, 0);
}

// A redirection wins over a pending page, and readyText is looked at only when a page is pending.
// With none of these set, the answer is kFileNotFound.
ResultCode FinishNoContextReply() {
    WebConnection& web = CurrentWeb();
    if (web.replySent) return 0;
    if (web.redirectUrl) return SendRedirect(*web.redirectUrl);
    if (!web.pendingPage) return kFileNotFound;
    if (web.readyText) return SendTextReply(*web.readyText, web.readyType);
    return ServePendingPage(*web.pendingPage);
}

std::string StatisticsText(bool htmlOnly) {
    const auto label = [](WebTextItem item) { return WebText(item).ToString(); };
    const PageCacheUsage usage = GetPageCacheUsage();
    std::vector<PageCacheEntryInfo> entries = ListPageCache();
    if (htmlOnly) {
        // Shortens only the list made for this text; the cache itself keeps its entries.
        std::erase_if(entries, [](const PageCacheEntryInfo& entry) {
            return (LookUpMimeType(entry.name).flags & kMimeTaggedPage) == 0;
        });
    }
    const WebStatistics& counts = WebServerStatistics;
    std::string text = label(WebTextItem::StatisticsTitle) + "\r\n\r\n";
    text += label(WebTextItem::Connections) + std::to_string(counts.connections) + "\r\n\r\n";
    text += label(WebTextItem::ContextsStarted) + std::to_string(counts.contextsStarted) + "\r\n";
    text += label(WebTextItem::UnusedCounter) + std::to_string(counts.unused) + "\r\n\r\n";
    text +=
        label(WebTextItem::RefusedPasswords) + std::to_string(counts.refusedPasswords) + "\r\n\r\n";
    text += label(WebTextItem::CacheUsage) + std::to_string(usage.percent) + "\r\n";
    // With htmlOnly the count is that of the shortened list, to match the lines below. The
    // percentage above covers the whole cache in both cases.
    text += label(WebTextItem::CacheEntries) +
            std::to_string(htmlOnly ? static_cast<int32_t>(entries.size()) : usage.entries) +
            "\r\n\r\n";
    text += label(WebTextItem::CachedPage) + "\t" + label(WebTextItem::CacheHits) + "\r\n";
    for (const PageCacheEntryInfo& entry : entries) {
        text += entry.name + "\t" + std::to_string(entry.hits) + "\r\n";
    }
    return text;
}

ResultCode ServeStatisticsPage(bool htmlOnly) {
    WebConnection& web = CurrentWeb();
    const std::string text = StatisticsText(htmlOnly);
    web.reply.clear();
    AppendLine(web.reply, "HTTP/1.0 200 OK");
    AppendLine(web.reply, FormatServerHeader());
    AppendLine(web.reply, "Content-Type: text/plain");
    AppendLine(web.reply, "Content-Length: " + std::to_string(text.size()));
    AppendLine(web.reply, "Pragma: no-cache");
    AppendLine(web.reply, "Date: " + Now());
    // Together with "no-cache" this date in the past keeps a browser from showing old counts out
    // of its own cache.
    AppendLine(web.reply, "Expires: " + FormatHttpDateOffset(DateOffset::OneDayAgo, 0));
    AppendLine(web.reply, "");
    web.reply.insert(web.reply.end(), text.begin(), text.end());
    const ResultCode sent = SendReply();
    // Set even when sending failed, so that FinishNoContextReply does not try to answer again; the
    // failure is still returned.
    web.replySent = true;
    return sent;
}

}  // namespace kz
