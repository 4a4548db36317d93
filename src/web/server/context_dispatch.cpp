#include "web/server/context_dispatch.h"

#include "editors/users/process_user.h"
#include "language/runtime/methods.h"
#include "shell/menus/user_menus.h"
#include "shell/processes/process_record.h"
#include "shell/processes/switched_globals.h"
#include "web/http/http_text.h"
#include "web/server/replies.h"
#include "web/server/web_connection.h"
#include "web/server/web_contexts.h"
#include "web/server/web_filters.h"
#include "web/server/web_methods.h"
#include "web/server/web_pages.h"

namespace kz {
namespace {

constexpr size_t kMostMethodName = 31;

WebConnection* RequestContext() {
    return FindContextWeb(CurrentWeb().contextNumber);
}

// The text of the URL's segment that starts at `position` (after its '/'), and the position after
// it.
std::string_view NextSegment(std::string_view url, size_t& position) {
    if (position < url.size() && url[position] == '/') ++position;
    const size_t end = std::min(url.find('/', position), url.size());
    const std::string_view segment = url.substr(std::min(position, url.size()), end - position);
    position = end;
    return segment;
}

// The method that the context's user may run, by name; 0 for none.
int MethodForContext(std::string_view name, int32_t context) {
    const int number = FindMethodByName(PString31(name.substr(0, kMostMethodName)));
    if (number <= 0) return 0;
    const ProjectMethod& method = ProjectMethodTable[static_cast<size_t>(number) - 1];
    return ProcessUserInGroup(method.accessGroup, context) ? number : 0;
}

// "/KZMethod/Name/a/b" runs Name with "/a/b" as $1, and with no value when nothing follows.
ResultCode PostMethodCall(std::string_view url, size_t position) {
    const int32_t context = CurrentWeb().contextNumber;
    const int method = MethodForContext(NextSegment(url, position), context);
    if (method == 0) return kWebFileNotFound;
    std::vector<OwnedValue> parameters;
    parameters.emplace_back();
    parameters.push_back(position < url.size() ? OwnedValue::OfText(url.substr(position))
                                               : OwnedValue());
    if (!PostContextRequest(context, ContextRequest::MethodCall, static_cast<int16_t>(method),
                            std::move(parameters)))
        return -1;
    return 0;
}

// "/KZmenu/bar-menu-item/": the item's method, when the context's user may choose it.
ResultCode PostMenuItem(std::string_view url, size_t position) {
    const std::string_view numbers = NextSegment(url, position);
    int values[3] = {0, 0, 0};
    size_t at = 0;
    for (int& value : values) {
        const size_t end = std::min(numbers.find('-', at), numbers.size());
        value = LeadingNumber(numbers.substr(std::min(at, numbers.size()), end - at));
        at = end + 1;
    }
    const auto [bar, menu, item] = values;
    const int32_t context = CurrentWeb().contextNumber;
    const UserMenuBar* menus = AcquireMenuBar(bar);
    if (menus == nullptr) return 0;
    int method = 0;
    if (menu >= 1 && static_cast<size_t>(menu) <= menus->menus.size()) {
        const auto& items = menus->menus[static_cast<size_t>(menu) - 1]->definition.items;
        if (item >= 1 && static_cast<size_t>(item) <= items.size()) {
            const MenuItemDefinition& chosen = items[static_cast<size_t>(item) - 1];
            if (chosen.method > 0 && ProcessUserInGroup(chosen.accessGroup, context)) {
                const ProjectMethod& definition =
                    ProjectMethodTable[static_cast<size_t>(chosen.method) - 1];
                if (ProcessUserInGroup(definition.accessGroup, context)) method = chosen.method;
            }
        }
    }
    ReleaseMenuBar(bar);
    if (method == 0) return 0;
    return PostContextRequest(context, ContextRequest::MenuItem, static_cast<int16_t>(method)) ? 0
                                                                                               : -1;
}

// "/KZfile/page": the page, cut before any marker, goes out with the context's values once the
// context has seen the request.
ResultCode PostFileRequest(std::string_view url, size_t position) {
    WebConnection* context = RequestContext();
    if (context == nullptr) return -1;
    std::string_view page = url.substr(std::min(position, url.size()));
    page = page.substr(0, page.find(kMarkerSegment));
    context->pendingPage = std::string(page);
    return PostContextRequest(CurrentWeb().contextNumber, ContextRequest::File) ? 0 : -1;
}

// The context's home page, or the page of its menu bar when it has none or the page cannot be
// served.
ResultCode ServeContextHome(int32_t contextNumber) {
    const WebConnection* context = FindContextWeb(contextNumber);
    if (context == nullptr) return -1;
    const int16_t bar = FindLiveProcess(contextNumber)->menuBarNumber;
    if (!context->homePage.empty()) {
        const ResultCode served = ServePageWithTags(context->homePage.ToString(), 0);
        if (served == 0 || CurrentWeb().replySent) return served;
    }
    return ServeMenuBarPage(bar > 0 ? bar : int16_t{1});
}

bool MenuBarExists(int number) {
    if (AcquireMenuBar(number) == nullptr) return false;
    ReleaseMenuBar(number);
    return true;
}

ResultCode DispatchRoot() {
    WebConnection& web = CurrentWeb();
    WebConnection* context = RequestContext();
    if (context == nullptr) return -1;
    if (context->pendingPage || ContextHasFormWindow(web.contextNumber)) return 0;
    const ProcessRecord* record = FindLiveProcess(web.contextNumber);
    const int bar = record->menuBarNumber > 0 ? record->menuBarNumber : 1;
    if (!context->homePage.empty() || MenuBarExists(bar)) {
        context->redirectUrl = "/KZHome" + std::string(kMarkerSegment) + FormatContextId(web);
        return 0;
    }
    SendErrorPage(ErrorPage::NoHomePage);
    StopContext(web.contextNumber);
    return 0;
}

bool SegmentHas(std::string_view segment, std::string_view command) {
    return FindNoCase(segment, command) != std::string_view::npos;
}

}  // namespace

bool CheckPageCounter(PageCounterCheck check) {
    WebConnection& web = CurrentWeb();
    if (web.contextNumber == -2) return true;
    WebConnection* context = RequestContext();
    if (context != nullptr) {
        const bool current = web.pageCounter == context->pageCounter;
        const bool notOlder = check == PageCounterCheck::Advance &&
                              context->pageStartCounter != -1 &&
                              web.pageCounter >= context->pageStartCounter;
        if (current || notOlder) {
            web.pageCounter = ++context->pageCounter;
            return true;
        }
    }
    SendErrorPage(ErrorPage::StalePage);
    return false;
}

ResultCode DispatchContextCommand(std::string_view url) {
    WebConnection& web = CurrentWeb();
    WebConnection* context = RequestContext();
    if (context != nullptr) context->contextUsed = true;
    if (url == "/") return DispatchRoot();

    size_t position = 0;
    const std::string_view segment = NextSegment(url, position);
    if (SegmentHas(segment, "KZImg")) return ServePictureUrl(url, position);
    if (context == nullptr) return -1;
    const int32_t number = web.contextNumber;
    if (SegmentHas(segment, "KZHome")) return ServeContextHome(number);
    if (SegmentHas(segment, "KZMethod") || SegmentHas(segment, "KZMethnc")) {
        ClearProcessErrorState(number);
        if (!CheckPageCounter(PageCounterCheck::Advance)) return 0;
        return PostMethodCall(url, position);
    }
    if (SegmentHas(segment, "KZACTION")) {
        context->redirectUrl = std::string(url);
        return 0;
    }
    if (SegmentHas(segment, "KZBin")) return ServeFile(url.substr(position));
    if (SegmentHas(segment, "KZfile")) {
        if (!CheckPageCounter(PageCounterCheck::Advance)) return 0;
        return PostFileRequest(url, position);
    }
    if (SegmentHas(segment, "KZframe")) return ServePageWithTags(url, position);
    if (SegmentHas(segment, "KZmenu")) {
        ClearProcessErrorState(number);
        if (!CheckPageCounter(PageCounterCheck::Exact)) return 0;
        return PostMenuItem(url, position);
    }
    if (SegmentHas(segment, "KZRefresh")) {
        context->contextUsed = false;
        return PostContextRequest(number, ContextRequest::Refresh) ? 0 : -1;
    }
    // The others act on the form that the context shows.
    return ServeFormCommand(url, position);
}

ResultCode ServeContextGet(std::string_view url, bool newContext, bool keepUrl) {
    WebConnection& web = CurrentWeb();
    if (newContext && keepUrl) {
        const ResultCode sent =
            SendRedirect(std::string(url) + std::string(kMarkerSegment) + FormatContextId(web));
        web.replySent = true;
        return sent;
    }
    if (const WebConnection* context = RequestContext()) web.useBaseHref = context->useBaseHref;
    if (AcquireContext(web.contextNumber) == ContextAcquisition::Failed) return -1;
    ApplyRequestFilter();
    const ResultCode result = DispatchContextCommand(url);
    ReleaseContext(web.contextNumber);
    return result;
}

ResultCode ServeContextPost(std::string_view url) {
    WebConnection& web = CurrentWeb();
    if (AcquireContext(web.contextNumber) == ContextAcquisition::Failed) return -1;
    ApplyRequestFilter();
    const ResultCode result = ServeFormPost(url);
    ReleaseContext(web.contextNumber);
    return result;
}

ResultCode FinishContextReply(std::string_view url, bool contextFailed) {
    WebConnection& web = CurrentWeb();
    if (web.replySent) return 0;
    const int32_t number = web.contextNumber;
    WebConnection* context = RequestContext();
    if (context == nullptr) return contextFailed ? -3 : 0;
    if (AcquireContext(number) != ContextAcquisition::Taken) {
        SendErrorPage(ErrorPage::Failure);
        return 0;
    }
    ResultCode result = 0;
    if (context->redirectUrl) {
        const std::string target = *std::exchange(context->redirectUrl, std::nullopt);
        result = SendRedirect(target);
        if (url != "/") StopContext(number);
    } else if (context->pendingPage) {
        if (context->pageStartCounter == -1) context->pageStartCounter = context->pageCounter;
        const std::string page = *std::exchange(context->pendingPage, std::nullopt);
        const bool endAfterReply = std::exchange(context->endAfterReply, false);
        if (context->readyText) {
            // Copies: the context may end while the reply goes out.
            const ByteVector text = *std::exchange(context->readyText, std::nullopt);
            const std::string type = context->readyType;
            result = SendTextReply(text, type);
        } else {
            result = ServePendingPage(page);
        }
        if (endAfterReply) StopContext(number);
    } else if (ContextHasFormWindow(number)) {
        if (context->contextUsed) context->pageStartCounter = -1;
        result = RequestFormPage(number);
    } else {
        if (context->pageStartCounter == -1) context->pageStartCounter = context->pageCounter;
        result = ServeContextHome(number);
    }
    ReleaseContext(number);
    return result;
}

}  // namespace kz
