#include "web/server/web_contexts.h"

#include "api/process_hooks.h"
#include "editors/users/access.h"
#include "editors/users/current_user.h"
#include "editors/users/process_user.h"
#include "forms/runtime/browser/browser_forms.h"
#include "language/errors.h"
#include "language/runtime/methods.h"
#include "platform/host/clock.h"
#include "platform/toolbox/date_time.h"
#include "shell/processes/process_creation.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/processes/switched_globals.h"
#include "web/http/request.h"
#include "web/server/web_connection.h"
#include "web/server/web_methods.h"
#include "web/server/web_server.h"
#include "web/server/web_settings.h"
#include "web/web_texts.h"

namespace kz {
namespace {

// A connection waits this long for a context that another connection holds.
constexpr int32_t kAcquireTicks = 18000;

// A live context, known by its number and by the unique id of its process, so that a number that
// has been reused meanwhile is not mistaken for it.
struct ContextHandle {
    int32_t number = 0;
    int32_t uniqueId = 0;

    WebConnection* Web() const {
        ProcessRecord* record = FindLiveProcess(number);
        if (record == nullptr || record->uniqueId != uniqueId) return nullptr;
        WebConnection* web = record->web.IfMade();
        return web != nullptr && web->isContext ? web : nullptr;
    }
    ProcessRecord* Record() const { return Web() != nullptr ? FindLiveProcess(number) : nullptr; }
};

ContextHandle HandleOf(int32_t contextNumber) {
    const ProcessRecord* record = FindLiveProcess(contextNumber);
    if (record == nullptr) return {};
    return {contextNumber, record->uniqueId};
}

int32_t WaitTicks(int32_t timeout) {
    return timeout == kNoContextTimeout || timeout <= 0 ? 0 : timeout;
}

// Sleeps until the context's word is 0, the context has gone, the time is up or the running
// process is told to stop; answers whether the word is 0 with the context still there.
bool WaitForContextWord(const ContextHandle& context, int16_t WebConnection::*word,
                        int32_t timeout) {
    const WebConnection* web = context.Web();
    if (web == nullptr) return false;
    if (web->*word == 0) return true;
    const ProcessRecord* waiter = CurrentProcess;
    const uint32_t start = toolbox::TickCount();
    const int32_t ticks = WaitTicks(timeout);
    WaitUntil([&] {
        const WebConnection* now = context.Web();
        return now == nullptr || now->*word == 0 || waiter->abortRequested || QuitInProgress ||
               (ticks != 0 && TicksSince(start) >= ticks);
    });
    web = context.Web();
    return web != nullptr && web->*word == 0;
}

void ClearConnectionClosedError() {
    if (ErrorVariable == kWebConnectionClosed) ErrorVariable = 0;
}

std::vector<ValueCell> CellsOf(std::span<const OwnedValue> values) {
    std::vector<ValueCell> cells;
    for (const OwnedValue& value : values) cells.push_back(*value);
    return cells;
}

}  // namespace

void HandleContextRequest(WebConnection& web) {
    switch (static_cast<ContextRequest>(web.requestCode)) {
        case ContextRequest::MenuItem:
        case ContextRequest::MethodCall:
        case ContextRequest::PostedMethodForm: RunWebRequestMethod(web.requestCode); break;
        case ContextRequest::File: ServeWebRequestsUntilDone(); break;
        default: break;
    }
    // A page that the method served was followed by this one: it is answered next.
    if (web.requestHeld) return;
    web.requestCode = 0;
    web.requestBody.clear();
}

namespace {

void ServeContextRequests(WebConnection& web) {
    while (!IsCurrentProcessStopping() && AwaitContextRequest()) HandleContextRequest(web);
    web.requestWaiting = 0;
    web.requestBusy = 0;
}

// The first connection has set the start-up word before it was created; it clears it once the
// credentials are in place.
bool TakeCredentials(WebConnection& web) {
    if (web.startupWait != 0) WaitForWord(web.startupWait, WaitTicks(web.contextTimeout));
    return web.startupWait == 0 && !IsCurrentProcessStopping();
}

void BecomeContext(WebConnection& web, int32_t contextTimeout) {
    CurrentProcess->isWebProcess = true;
    web.isWebProcess = true;
    web.isContext = true;
    web.LoadSettings();
    web.contextTimeout = contextTimeout;
    // A process that a context started has its id from the start, for the page that opens it.
    if (web.ownContextId == 0) web.ownContextId = DrawContextId();
    web.pageCounter = 0;
    web.pageStartCounter = 0;
    web.requestWaiting = 0;
    web.requestBusy = 0;
    CurrentProcess->menuBarNumber = 1;
    SetProcessKind(CurrentProcessNumber, ProcessKind::WebContext);
}

void ContextProcessMain(std::vector<OwnedValue>& parameters, int32_t contextTimeout) {
    WebConnection& web = CurrentWeb();
    BecomeContext(web, contextTimeout);
    CurrentProcess->name.Assign(
        (WebText(WebTextItem::ContextName).ToString() + std::to_string(CurrentProcessNumber))
            .substr(0, 31));
    web.startupWait = 1;
    web.authenticateWait = 1;
    const bool announced = CallProcessEventHook(ProcessHookEvent::ProcessStarted);
    if (!announced) {
        web.authenticateWait = 0;
        return;
    }
    YieldToScheduler();
    bool accepted = false;
    if (TakeCredentials(web)) {
        const WebAuthentication outcome =
            AuthenticateWebUser(web.userName, web.password, parameters);
        accepted = outcome.accepted;
        if (accepted) SetCurrentUser(outcome.user);
        if (!accepted) web.authRequired = 1;
    }
    web.authenticateWait = 0;
    if (!accepted) {
        if (!IsCurrentProcessStopping()) WaitForWord(web.authRequired, WaitTicks(contextTimeout));
    } else {
        web.requestBusy = 1;
        const std::vector<ValueCell> cells = CellsOf(parameters);
        RunDatabaseMethod(DatabaseMethod::WebConnection, cells);
        ClearConnectionClosedError();
        ServeContextRequests(web);
    }
    CallProcessEventHook(ProcessHookEvent::ProcessEnded);
    web.ForgetCredentials();
}

}  // namespace

int32_t DrawContextId() {
    while (true) {
        const auto id = static_cast<int32_t>(host::Randomness().Next() & 0x7fffffff);
        if (id != 0 && FindContextById(id) == 0) return id;
    }
}

int32_t FindContextById(int32_t id) {
    if (id == 0 || id == kNoWebContext) return id;
    for (ProcessRecord* record : ProcessList) {
        const WebConnection* web = record->web.IfMade();
        if (!record->ended && web != nullptr && web->isContext && web->ownContextId == id)
            return record->number;
    }
    return 0;
}

WebConnection* FindContextWeb(int32_t contextNumber) {
    return HandleOf(contextNumber).Web();
}

int CountWebContexts() {
    int count = 0;
    for (ProcessRecord* record : ProcessList) {
        const WebConnection* web = record->web.IfMade();
        if (!record->ended && web != nullptr && web->isContext) ++count;
    }
    return count;
}

void NoteJoinedRequest(int32_t contextNumber) {
    static uint64_t joinedRequests = 0;
    WebConnection* web = FindContextWeb(contextNumber);
    if (web == nullptr) return;
    ++web->requestsJoined;
    web->lastJoined = ++joinedRequests;
    web->lastJoinedTick = toolbox::TickCount();
}

namespace {

// Contexts that are not on their way out.
int CountStayingContexts() {
    int count = 0;
    for (ProcessRecord* record : ProcessList) {
        const WebConnection* web = record->web.IfMade();
        if (!record->ended && !record->abortRequested && web != nullptr && web->isContext) ++count;
    }
    return count;
}

// Tells an idle context to end, to make room for a new one: of those that no browser took further
// than its opening pages the one that has waited longest, else the one that has waited longest of
// those left alone for kContextKeptTicks; false when there is none. A context that a method
// started, which no browser has joined yet, and a context that a connection holds or that is
// serving a request, are never chosen.
bool MakeRoomForContext() {
    ProcessRecord* chosen = nullptr;
    bool chosenOpening = false;
    uint64_t earliest = UINT64_MAX;
    for (ProcessRecord* record : ProcessList) {
        const WebConnection* web = record->web.IfMade();
        if (record->ended || record->abortRequested || web == nullptr || !web->isContext) continue;
        if (web->requestsJoined < 1 || web->contextOwner != 0 || web->requestBusy != 0) continue;
        const bool opening = web->requestsJoined <= kOpeningRequests;
        if (!opening && TicksSince(web->lastJoinedTick) < kContextKeptTicks) continue;
        if (chosenOpening && !opening) continue;
        if ((opening && !chosenOpening) || web->lastJoined < earliest) {
            earliest = web->lastJoined;
            chosen = record;
            chosenOpening = opening;
        }
    }
    if (chosen == nullptr) return false;
    StopContext(chosen->number);
    return true;
}

}  // namespace

ProcessNumber StartWebContext(std::string_view url, ResultCode& error) {
    error = 0;
    if (CountStayingContexts() >= kMostWebContexts && !MakeRoomForContext()) {
        error = kTooManyWebContexts;
        return 0;
    }
    ++WebServerStatistics.contextsStarted;
    auto parameters = std::make_shared<std::vector<OwnedValue>>(BuildWebParameters(url));
    const int32_t timeout = CurrentWeb().contextTimeout;
    const ProcessNumber created =
        NewProcess([parameters, timeout] { ContextProcessMain(*parameters, timeout); }, -1,
                   GetProcessStackSize(StackKind::Web), WebText(WebTextItem::ContextName));
    if (created == 0) {  // no room for the context's process
        error = kMemoryFull;
        return 0;
    }
    return created;
}

ContextLogIn AuthenticateNewContext(int32_t contextNumber, std::string_view header) {
    const ContextHandle context = HandleOf(contextNumber);
    WebConnection* web = context.Web();
    if (web == nullptr) return ContextLogIn::Gone;
    web->TakeBasicCredentials(header);
    web->startupWait = 0;
    if (!WaitForContextWord(context, &WebConnection::authenticateWait, web->contextTimeout))
        return ContextLogIn::Gone;
    web = context.Web();
    if (web->authRequired == 0) return ContextLogIn::Accepted;
    // The context ends once it sees that its refusal has been taken.
    web->authRequired = 0;
    return context.Record()->abortRequested ? ContextLogIn::RefusedAndStopped
                                            : ContextLogIn::Refused;
}

ContextAcquisition AcquireContext(int32_t contextNumber) {
    if (contextNumber == 0 || contextNumber == kNoWebContext) return ContextAcquisition::Nothing;
    const ContextHandle context = HandleOf(contextNumber);
    WebConnection* web = context.Web();
    if (web == nullptr) return ContextAcquisition::Failed;
    const auto self = static_cast<int16_t>(CurrentProcessNumber);
    if (web->contextOwner != 0 && web->contextOwner != self &&
        !WaitForContextWord(context, &WebConnection::contextOwner, kAcquireTicks))
        return ContextAcquisition::Failed;
    web = context.Web();
    if (web == nullptr || context.Record()->abortRequested) return ContextAcquisition::Failed;
    web->contextOwner = self;
    return ContextAcquisition::Taken;
}

void ReleaseContext(int32_t contextNumber) {
    WebConnection* web = FindContextWeb(contextNumber);
    if (web != nullptr && web->contextOwner == static_cast<int16_t>(CurrentProcessNumber))
        web->contextOwner = 0;
    SwitchToSchedulerIfDue();
}

bool WaitUntilContextIdle(int32_t contextNumber) {
    const ContextHandle context = HandleOf(contextNumber);
    const WebConnection* web = context.Web();
    return web != nullptr &&
           WaitForContextWord(context, &WebConnection::requestBusy, web->contextTimeout);
}

bool PostContextRequest(int32_t contextNumber, ContextRequest code, int16_t argument,
                        std::vector<OwnedValue> parameters) {
    return PostContextRequest(
        contextNumber,
        ContextPost{.code = code, .argument = argument, .parameters = std::move(parameters)});
}

bool PostContextRequest(int32_t contextNumber, ContextPost post) {
    const ContextHandle context = HandleOf(contextNumber);
    if (!WaitUntilContextIdle(contextNumber)) return false;
    // The wait yields: the number may meanwhile name another process.
    WebConnection* web = context.Web();
    if (web == nullptr) return false;
    if (post.code != ContextRequest::Refresh) web->contextUsed = true;
    web->requestCode = static_cast<int16_t>(post.code);
    web->requestArgument = post.argument;
    web->requestNumber = post.number;
    web->requestParameters = std::move(post.parameters);
    if (post.text) web->requestText = std::move(post.text);
    web->requestBody = std::move(post.body);
    web->requestBusy = 1;
    web->requestWaiting = 0;
    return WaitForContextWord(context, &WebConnection::requestBusy, web->contextTimeout);
}

bool AwaitContextRequest() {
    WebConnection& web = CurrentWeb();
    if (std::exchange(web.requestHeld, false) && !IsCurrentProcessStopping() && !QuitInProgress)
        return true;
    web.requestBusy = 0;
    web.requestWaiting = 1;
    if (!WaitForWord(web.requestWaiting, WaitTicks(web.contextTimeout)) && web.requestWaiting != 0)
        CurrentProcess->abortRequested = true;
    web.requestWaiting = 0;
    if (IsCurrentProcessStopping() || QuitInProgress) return false;
    web.requestBusy = 1;
    return true;
}

void StopContext(int32_t contextNumber) {
    ProcessRecord* record = HandleOf(contextNumber).Record();
    if (record == nullptr) return;
    record->abortRequested = true;
    WebConnection& web = *record->web;
    web.requestWaiting = 0;
    web.startupWait = 0;
    web.authRequired = 0;
    ResumeProcess(contextNumber);
}

std::string FormatContextId(const WebConnection& web) {
    return std::to_string(web.contextId) + "." + std::to_string(web.pageCounter);
}

UserContextSwitcher::UserContextSwitcher(int32_t process) {
    if (FindLiveProcess(process) == nullptr) return;
    switched_ = true;
    savedUser_ = CurrentUserNumber;
    savedNoSwitch_ = std::exchange(NoProcessSwitch, true);
    CurrentUserNumber = GetProcessUserNumber(process);
}

UserContextSwitcher::~UserContextSwitcher() {
    if (!switched_) return;
    CurrentUserNumber = savedUser_;
    NoProcessSwitch = savedNoSwitch_;
}

// A process that a method of a context started: a context itself, of the user who started it. It
// waits for the browser's first request and then runs its method.
void RunWebRequest(const ProcessBody& runMethod) {
    WebConnection& web = CurrentWeb();
    BecomeContext(web, CurrentWebSettings.contextTimeout);
    CurrentProcess->startupPending = false;
    // The browser's window may have asked for it before it first ran.
    if (web.requestBusy == 0) {
        web.requestWaiting = 1;
        if (!WaitForWord(web.requestWaiting, WaitTicks(web.contextTimeout)) ||
            IsCurrentProcessStopping())
            return;
    }
    web.requestBusy = 1;
    runMethod();
    ClearConnectionClosedError();
    ServeContextRequests(web);
}

}  // namespace kz
