/*
 * Parses the commands of a context's URLs and posts them to the context that the running
 * connection belongs to. Method calls and menu items are first checked against the user's groups,
 * and commands bound to a page must pass CheckPageCounter before they are posted. The poster
 * sleeps until the context has handled the request; what the context leaves behind, such as a
 * pending page or a form window, is answered later by FinishContextReply. Pages of forms and lists
 * go another way: RequestPage lends the request to the context and sends what it rendered. After a
 * post the context is looked up again by number, as it may have ended.
 */
#include "web/server/context_requests.h"

#include <algorithm>
#include <array>

#include "editors/users/process_user.h"
#include "forms/form_process_state.h"
#include "forms/runtime/windows/form_window.h"
#include "language/runtime/methods.h"
#include "shell/menus/user_menus.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/processes/switched_globals.h"
#include "web/http/http_text.h"
#include "web/http/reply_text.h"
#include "web/http/request.h"
#include "web/server/context_dispatch.h"
#include "web/server/replies.h"
#include "web/server/web_connection.h"
#include "web/server/web_methods.h"
#include "web/server/web_pages.h"

namespace kz {
namespace {

int32_t RequestContextNumber() {
    return CurrentWeb().contextNumber;
}

WebConnection* RequestContext() {
    return FindContextWeb(RequestContextNumber());
}

// The method of that name, when it exists and the context's user may run it; 0 otherwise.
int MethodForContext(std::string_view name, int32_t context) {
    const int number = FindMethodByName(PString31(name));
    // Method numbers start at 1, so the table's size is itself a valid number and the entry is at
    // number - 1.
    if (number <= 0 || static_cast<size_t>(number) > ProjectMethodTable.size()) return 0;
    const ProjectMethod& method = ProjectMethodTable[static_cast<size_t>(number) - 1];
    return ProcessUserInGroup(method.accessGroup, context) ? number : 0;
}

// The decimal numbers of a segment joined by '-'; 0 for each that is missing.
template <size_t Count>
std::array<int32_t, Count> DashedNumbers(std::string_view segment) {
    std::array<int32_t, Count> values{};
    size_t at = 0;
    for (int32_t& value : values) {
        // "2-1-3" gives 2, 1 and 3. For "2-1" the start moves from 0 to 2 to 4, past the size of
        // 3, so the loop stops and the third value stays 0. Without this test substr would throw.
        if (at > segment.size()) break;
        const size_t end = std::min(segment.find('-', at), segment.size());
        value = LeadingNumber(segment.substr(at, end - at));
        at = end + 1;
    }
    return values;
}

// The method of a menu item, when the menu bar page shows the item as a link: the user is in the
// item's group, the item is enabled, and its method exists and the user may run it. 0 otherwise.
int MenuItemMethod(const UserMenuBar& bar, int32_t menu, int32_t item, int32_t context) {
    // Menus and items count from 1, so a number missing from the URL, which DashedNumbers leaves
    // at 0, is refused here.
    if (menu < 1 || static_cast<size_t>(menu) > bar.menus.size()) return 0;
    const auto& items = bar.menus[static_cast<size_t>(menu) - 1]->definition.items;
    if (item < 1 || static_cast<size_t>(item) > items.size()) return 0;
    const MenuItemDefinition& chosen = items[static_cast<size_t>(item) - 1];
    if (!chosen.Has(kMenuItemEnabled) || !ProcessUserInGroup(chosen.accessGroup, context)) return 0;
    if (chosen.method <= 0 || static_cast<size_t>(chosen.method) > ProjectMethodTable.size())
        return 0;
    const ProjectMethod& method = ProjectMethodTable[static_cast<size_t>(chosen.method) - 1];
    return ProcessUserInGroup(method.accessGroup, context) ? chosen.method : 0;
}

// Turns the outcome of a post into the handlers' result: -1 when the context did not handle the
// request.
ResultCode Posted(bool handled) {
    return handled ? 0 : -1;
}

// Posts a page request with the running connection's request and marker lent to the context, so
// that the page is rendered with this request's links and headers, then sends what it rendered.
ResultCode RequestPage(ContextRequest code) {
    WebConnection& web = CurrentWeb();
    const int32_t number = web.contextNumber;
    // The fields filled in below belong to the context, so an earlier request must have finished
    // with them first.
    if (!WaitUntilContextIdle(number)) return 0;
    WebConnection* context = FindContextWeb(number);
    if (context == nullptr) return 0;
    context->contextNumber = number;
    context->contextId = web.contextId;
    // Copies the header only; a body that follows it in the connection's buffer is left out.
    context->request.assign(web.request.begin(),
                            web.request.begin() + static_cast<ptrdiff_t>(web.headerLength));
    context->headerLength = web.headerLength;
    // Emptied so that text from an earlier rendering cannot pass for this page; if it is still
    // empty afterwards, the result is kNotAvailable.
    context->renderedPage.clear();
    const bool handled = PostContextRequest(number, ContextPost{.code = code});
    // The context may have ended while this connection slept, which would leave the earlier
    // pointer dangling.
    context = FindContextWeb(number);
    if (!handled || context == nullptr || FindLiveProcess(number)->abortRequested) return 0;
    const std::string page = std::exchange(context->renderedPage, std::string());
    // Takes back the lent number, marker and header once the page has been moved out, so that the
    // context keeps nothing of this request.
    context->contextNumber = -2;
    context->contextId = -2;
    context->request.clear();
    context->headerLength = 0;
    if (page.empty()) return kNotAvailable;
    web.reply.assign(page.begin(), page.end());
    SendReply();
    return 0;
}

// A process with no record, no form state or no current form window counts as showing no list.
bool IsListWindow(int32_t contextNumber) {
    const ProcessRecord* record = FindLiveProcess(contextNumber);
    const FormProcessState* forms = record != nullptr ? record->forms.IfMade() : nullptr;
    return forms != nullptr && forms->currentFormWindow != nullptr &&
           forms->currentFormWindow->listMode;
}

bool SegmentHas(std::string_view segment, std::string_view command) {
    return FindNoCase(segment, command) != std::string_view::npos;
}

}  // namespace

// In "/KZMethod/Name/a" the first call from 0 returns "KZMethod" and moves the position to 9; the
// second returns "Name" and moves it to 14, leaving "/a". A position past the end yields an empty
// segment. The result points into `url`, which must outlive it.
std::string_view NextSegment(std::string_view url, size_t& position) {
    if (position < url.size() && url[position] == '/') ++position;
    position = std::min(position, url.size());
    const size_t end = std::min(url.find('/', position), url.size());
    const std::string_view segment = url.substr(position, end - position);
    position = end;
    return segment;
}

ResultCode PostMethodCall(std::string_view url, size_t position) {
    const int32_t context = RequestContextNumber();
    const int method = MethodForContext(NextSegment(url, position), context);
    if (method == 0) return kFileNotFound;
    std::vector<OwnedValue> parameters;
    // An empty value fills index 0, so that the text after the name lands at index 1, as $1.
    parameters.emplace_back();
    parameters.push_back(position < url.size() ? OwnedValue::OfText(url.substr(position))
                                               : OwnedValue());
    return Posted(PostContextRequest(context, ContextRequest::MethodCall,
                                     static_cast<int16_t>(method), std::move(parameters)));
}

ResultCode PostMenuItem(std::string_view url, size_t position) {
    const auto [bar, menu, item] = DashedNumbers<3>(NextSegment(url, position));
    const int32_t context = RequestContextNumber();
    // "/KZmenu/2-1-3" means bar 2, menu 1, item 3. A bar below 1 is not looked up at all.
    const UserMenuBar* menus = bar >= 1 ? AcquireMenuBar(bar) : nullptr;
    if (menus == nullptr) return 0;
    const int method = MenuItemMethod(*menus, menu, item, context);
    // Released before the post, which can sleep for as long as the context works; only the
    // method's number is needed from here on.
    ReleaseMenuBar(bar);
    // An item that may not be run is passed over with 0, so the browser gets whatever the context
    // shows; PostMethodCall reports kFileNotFound instead.
    if (method == 0) return 0;
    return Posted(
        PostContextRequest(context, ContextRequest::MenuItem, static_cast<int16_t>(method)));
}

ResultCode PostFileRequest(std::string_view url, size_t position) {
    WebConnection* context = RequestContext();
    if (context == nullptr) return -1;
    std::string_view page = url.substr(std::min(position, url.size()));
    // Without a marker find returns npos and the whole rest is kept. "/KZfile/a.htm" leaves
    // "/a.htm", with its '/'.
    page = page.substr(0, page.find(kMarkerSegment));
    // Must be set before the post, since the context may look at it as soon as it wakes.
    context->pendingPage = std::string(page);
    return Posted(PostContextRequest(RequestContextNumber(), ContextRequest::File));
}

ResultCode PostShowRecord(std::string_view url, size_t position) {
    const int32_t recordPosition = LeadingNumber(NextSegment(url, position));
    return Posted(PostContextRequest(
        RequestContextNumber(),
        ContextPost{.code = ContextRequest::ShowRecord, .number = recordPosition}));
}

ResultCode PostTabClick(std::string_view url, size_t position) {
    // Takes the whole rest rather than one segment, so a tab's name may itself contain a '/'.
    std::string_view rest = url.substr(std::min(position, url.size()));
    if (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
    rest = rest.substr(0, rest.find(kMarkerSegment));
    return Posted(
        PostContextRequest(RequestContextNumber(),
                           ContextPost{.code = ContextRequest::Tab, .text = std::string(rest)}));
}

ResultCode PostRefresh() {
    // Undoes the flag that DispatchContextCommand has just set. If it is still clear when the
    // reply is made, RequestFormPage answers that nothing has changed.
    if (WebConnection* context = RequestContext()) context->contextUsed = false;
    return Posted(PostContextRequest(
        RequestContextNumber(),
        ContextPost{.code = ContextRequest::Refresh, .text = std::string("KZRefresh")}));
}

ResultCode PostResync() {
    WebConnection& web = CurrentWeb();
    // The page that follows carries the context's counter, whatever the browser's page had.
    if (const WebConnection* context = RequestContext()) web.pageCounter = context->pageCounter;
    return Posted(
        PostContextRequest(web.contextNumber, ContextPost{.code = ContextRequest::Resync}));
}

ResultCode PostFormSubmit(std::string_view url, std::string body) {
    const int32_t number = RequestContextNumber();
    WebConnection* context = RequestContext();
    if (context == nullptr) return -1;
    // A POST does not pass through DispatchContextCommand, so the flag is set here; otherwise
    // RequestFormPage would answer 204 in place of the form.
    context->contextUsed = true;
    size_t position = 0;
    const std::string_view command = NextSegment(url, position);
    if (SegmentHas(command, "KZDataentry")) {
        // A form posted from a page the browser kept is refused, as a replayed link is.
        if (!CheckPageCounter(PageCounterCheck::Exact)) return 0;
        return Posted(PostContextRequest(
            number, ContextPost{.code = ContextRequest::PostedForm, .body = std::move(body)}));
    }
    ClearProcessErrorState(number);
    // Less strict than for an entry form: a method form may also come from an earlier page of the
    // present run.
    if (!CheckPageCounter(PageCounterCheck::Advance)) return 0;
    // Stays 0 for a command other than KZMethod; the form is then still posted, with no method
    // named.
    int16_t method = 0;
    if (SegmentHas(command, "KZMethod")) {
        method = static_cast<int16_t>(MethodForContext(NextSegment(url, position), number));
        if (method == 0) return kFileNotFound;
    }
    return Posted(
        PostContextRequest(number, ContextPost{.code = ContextRequest::PostedMethodForm,
                                               .argument = method,
                                               .text = GetMultipartBoundary(CurrentWeb().Header()),
                                               .body = std::move(body)}));
}

// The request carries no work and only lets the context run. If that leaves a page, a form window
// or a redirection, 0 hands the reply on to FinishContextReply. Otherwise the context is stopped
// and the browser gets a page whose script closes its window.
ResultCode HandleProcessWindowRequest() {
    WebConnection& web = CurrentWeb();
    const int32_t number = web.contextNumber;
    if (!PostContextRequest(number, ContextPost{.code = ContextRequest::None})) return -1;
    const WebConnection* context = FindContextWeb(number);
    if (context == nullptr) return -1;
    if (context->pendingPage || ContextHasFormWindow(number) || context->redirectUrl) return 0;
    StopContext(number);
    web.reply.clear();
    AppendLine(web.reply, "HTTP/1.0 200 OK");
    AppendLine(web.reply, FormatServerHeader());
    AppendLine(web.reply, "Content-type: text/html");
    AppendLine(web.reply, "");
    AppendLine(web.reply, "<HTML>");
    AppendLine(web.reply, "<BODY onload=\"window.close();\">");
    AppendLine(web.reply, "</BODY>");
    AppendLine(web.reply, "</HTML>");
    SendReply();
    return 0;
}

void SetListPage(std::string_view url, size_t position) {
    WebConnection* context = RequestContext();
    const int32_t page = LeadingNumber(NextSegment(url, position));
    if (context == nullptr || page < 1) return;
    // Page 3 with 20 rows a page starts at row 40. The product is made in 64 bits and capped,
    // because a large page number from the URL could overflow 32 bits. A negative rowsPerPage
    // counts as 0.
    const int64_t first = int64_t{page - 1} * std::max(context->rowsPerPage, 0);
    context->firstRow = static_cast<int32_t>(std::min<int64_t>(first, INT32_MAX));
}

// "/KZlayout/4-7" gives 4 and 7; a missing second number stays 0.
LayoutNumbers ParseLayoutUrl(std::string_view url, size_t position) {
    const auto [first, second] = DashedNumbers<2>(NextSegment(url, position));
    return {first, second};
}

ResultCode RequestDataEntryPage() {
    return RequestPage(ContextRequest::EntryPage);
}

ResultCode RequestListPage() {
    return RequestPage(ContextRequest::ListPage);
}

// What the web server asks of the pages of forms.

bool PagesOpenProcessWindows() {
    return true;
}

bool ContextHasFormWindow(int32_t contextNumber) {
    // This test comes first because the process record below is used without a null check.
    if (FindContextWeb(contextNumber) == nullptr) return false;
    const FormProcessState* forms = FindLiveProcess(contextNumber)->forms.IfMade();
    return forms != nullptr && forms->currentFormWindow != nullptr;
}

ResultCode RequestFormPage(int32_t contextNumber) {
    const WebConnection* context = FindContextWeb(contextNumber);
    if (context == nullptr) return -1;
    // Status 204 has no body and tells the browser to keep the page it shows.
    if (!context->contextUsed) {
        WebConnection& web = CurrentWeb();
        web.reply.clear();
        AppendLine(web.reply, "HTTP/1.0 204 No Content");
        AppendLine(web.reply, "");
        SendReply();
        return 0;
    }
    return IsListWindow(contextNumber) ? RequestListPage() : RequestDataEntryPage();
}

ResultCode ServeFormCommand(std::string_view url, size_t position) {
    const int32_t number = RequestContextNumber();
    // The command is read again from the start of the URL, while `position` still points behind
    // it, at the arguments for the handlers.
    size_t start = 0;
    const std::string_view segment = NextSegment(url, start);
    // When this returns false the stale page has been sent, so the callers answer 0.
    const auto clearedAndCurrent = [number] {
        ClearProcessErrorState(number);
        return CheckPageCounter(PageCounterCheck::Exact);
    };
    if (SegmentHas(segment, "KZDisplaySel")) {
        // Only moves the first row; the list itself is rendered when FinishContextReply asks for
        // the form's page.
        if (clearedAndCurrent()) SetListPage(url, position);
        return 0;
    }
    if (SegmentHas(segment, "KZlayout")) {
        ClearProcessErrorState(number);
        static_cast<void>(ParseLayoutUrl(url, position));
        return 0;
    }
    if (SegmentHas(segment, "KZdisprec"))
        return clearedAndCurrent() ? PostShowRecord(url, position) : 0;
    if (SegmentHas(segment, "KZTab")) return clearedAndCurrent() ? PostTabClick(url, position) : 0;
    if (SegmentHas(segment, "KZProcess")) return HandleProcessWindowRequest();
    // CheckPageCounter's stale page links here, as the comparison ignores case. No counter is
    // checked: PostResync takes over the context's own.
    if (SegmentHas(segment, "KZresync")) return PostResync();
    return kNotAvailable;
}

ResultCode ServeFormPost(std::string_view url) {
    WebConnection& web = CurrentWeb();
    std::string body;
    // The body is read before the page counter is checked, so a form refused later has still been
    // received in full.
    if (!ReadPostedBody(web, GetContentLength(web.Header()), body)) return web.ioStatus;
    return PostFormSubmit(url, std::move(body));
}

}  // namespace kz
