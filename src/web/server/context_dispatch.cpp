/*
 * Runs a request against the web context whose number the current connection carries, then turns
 * what the context has left into a reply. A GET or POST acquires the context, applies the request
 * filter, dispatches the URL and releases the context again. Many commands send nothing
 * themselves: they leave a redirection, a pending page or an open form window, and
 * FinishContextReply looks for these in that order unless replySent is set. The connection and the
 * context each hold a page counter, and comparing the two decides whether a command may run.
 */
#include "web/server/context_dispatch.h"

#include "editors/users/process_user.h"
#include "language/runtime/methods.h"
#include "shell/menus/user_menus.h"
#include "shell/processes/process_record.h"
#include "shell/processes/switched_globals.h"
#include "web/http/http_text.h"
#include "web/pages/picture_urls.h"
#include "web/server/context_requests.h"
#include "web/server/replies.h"
#include "web/server/web_connection.h"
#include "web/server/web_contexts.h"
#include "web/server/web_filters.h"
#include "web/server/web_methods.h"
#include "web/server/web_pages.h"

namespace kz {
namespace {

WebConnection* RequestContext() {
    return FindContextWeb(CurrentWeb().contextNumber);
}

// The context's home page, or the page of its menu bar when it has none or the page cannot be
// served.
ResultCode ServeContextHome(int32_t contextNumber) {
    const WebConnection* context = FindContextWeb(contextNumber);
    if (context == nullptr) return -1;
    // Read before the home page is served, so that the fallback below needs nothing more from the
    // process record.
    const int16_t bar = FindLiveProcess(contextNumber)->menuBarNumber;
    if (!context->homePage.empty()) {
        const ResultCode served = ServePageWithTags(context->homePage.ToString(), 0);
        // A failure falls through to the menu bar only while nothing has gone out; after that, a
        // second page would follow the first in one reply.
        if (served == 0 || CurrentWeb().replySent) return served;
    }
    return ServeMenuBarPage(bar > 0 ? bar : int16_t{1});
}

bool MenuBarExists(int number) {
    if (AcquireMenuBar(number) == nullptr) return false;
    ReleaseMenuBar(number);
    return true;
}

// A pending page or an open form window is left for FinishContextReply to show, hence the plain 0.
// Otherwise the browser is redirected to "/KZHome" with the context's marker. With neither a home
// page nor a menu bar there is nothing to show, so the context is stopped after the error page.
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
    DiscardResult(SendErrorPage(ErrorPage::NoHomePage),
                  "an error page that cannot be sent has nobody left to reach");
    StopContext(web.contextNumber);
    return 0;
}

bool SegmentHas(std::string_view segment, std::string_view command) {
    return FindNoCase(segment, command) != std::string_view::npos;
}

}  // namespace

// Exact accepts only the context's present counter; Advance also accepts counters from
// pageStartCounter up, unless that is -1. With a counter of 7 and a start of 5, a request carrying
// 5 passes Advance but fails Exact, and 4 fails both. Each accepted request raises the context's
// counter, here to 8, and hands it to the connection, so the same link fails the next Exact check.
bool CheckPageCounter(PageCounterCheck check) {
    WebConnection& web = CurrentWeb();
    if (web.contextNumber == kNoWebContext) return true;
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
    // The way on is the page that the context shows now, whichever window or tab it went to.
    DiscardResult(
        SendErrorPage(ErrorPage::StalePage, context == nullptr
                                                ? std::string("/")
                                                : "/KZResync" + std::string(kMarkerSegment) +
                                                      std::to_string(context->ownContextId) + "." +
                                                      std::to_string(context->pageCounter)),
        "an error page that cannot be sent has nobody left to reach");
    return false;
}

// Names are searched for anywhere in the first segment, ignoring case, and the first match wins,
// so the order of the tests matters.
ResultCode DispatchContextCommand(std::string_view url) {
    WebConnection& web = CurrentWeb();
    WebConnection* context = RequestContext();
    if (context != nullptr) context->contextUsed = true;
    if (url == "/") return DispatchRoot();

    size_t position = 0;
    const std::string_view segment = NextSegment(url, position);
    // Stands before the null check because a picture URL may arrive without a context.
    if (SegmentHas(segment, "KZImg")) return ServePictureUrl(url, position);
    if (context == nullptr) return -1;
    const int32_t number = web.contextNumber;
    if (SegmentHas(segment, "KZHome")) return ServeContextHome(number);
    if (SegmentHas(segment, "KZMethod") || SegmentHas(segment, "KZMethnc")) {
        ClearProcessErrorState(number);
        // A refusal returns 0, not an error, because CheckPageCounter has already answered with
        // the stale page.
        if (!CheckPageCounter(PageCounterCheck::Advance)) return 0;
        return PostMethodCall(url, position);
    }
    if (SegmentHas(segment, "KZACTION")) {
        // FinishContextReply sends this redirection and, for a URL other than "/", stops the
        // context.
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
    if (SegmentHas(segment, "KZRefresh")) return PostRefresh();
    if (SegmentHas(segment, "KZmap")) {
        // An image map sends the point clicked after a '?': "h,v".
        const size_t query = std::min(url.find('?'), url.size());
        // For "/KZmap/x?12,34" the point is "12,34", which gives 12 and 34. Without a '?', query
        // equals the URL's size and the min keeps substr in range, leaving an empty point.
        const std::string_view point = url.substr(std::min(query + 1, url.size()));
        const size_t comma = std::min(point.find(','), point.size());
        return HandleMapClick(url.substr(0, query), position, LeadingNumber(point.substr(0, comma)),
                              LeadingNumber(point.substr(std::min(comma + 1, point.size()))));
    }
    // The others act on the form that the context shows.
    return ServeFormCommand(url, position);
}

ResultCode ServeContextGet(std::string_view url, bool newContext, bool keepUrl) {
    WebConnection& web = CurrentWeb();
    // Nothing is run yet: the command is carried out when the browser comes back with the marker.
    // replySent keeps FinishContextReply from answering a second time.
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
    // Pairs with AcquireContext above; a return added between the two would leave the context
    // held.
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
    // Only Taken will do here, whereas the GET and POST paths go on after any outcome but Failed.
    if (AcquireContext(number) != ContextAcquisition::Taken) {
        DiscardResult(SendErrorPage(ErrorPage::Failure),
                      "an error page that cannot be sent has nobody left to reach");
        return 0;
    }
    ResultCode result = 0;
    if (context->redirectUrl) {
        // Taken out of the context before it is sent, so that the next request is not redirected
        // again.
        const std::string target = *std::exchange(context->redirectUrl, std::nullopt);
        result = SendRedirect(target);
        // After "/" the context must live on, since the redirection that DispatchRoot sets leads
        // back into it.
        if (url != "/") StopContext(number);
    } else if (context->pendingPage) {
        // The first page of a run fixes the oldest counter that Advance accepts. If it is sent at
        // 5 and two methods then raise the counter to 7, its links carrying 5 still work.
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
        // Goes by the number, because the context pointer may no longer be valid after the reply.
        if (endAfterReply) StopContext(number);
    } else if (ContextHasFormWindow(number)) {
        // With -1, CheckPageCounter accepts only the present counter, so links of pages shown
        // before the form are refused.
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
