#include "web/server/connection_process.h"

#include <optional>
#include <string>

#include "api/process_hooks.h"
#include "db/engine/process_state.h"
#include "db/files/structure_file.h"
#include "language/errors.h"
#include "language/process_state.h"
#include "platform/toolbox/character_sets.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "web/http/reply_text.h"
#include "web/http/request.h"
#include "web/http/web_text.h"
#include "web/net/net_components.h"
#include "web/net/package_transport.h"
#include "web/server/context_dispatch.h"
#include "web/server/dispatch.h"
#include "web/server/replies.h"
#include "web/server/web_contexts.h"
#include "web/server/web_log.h"
#include "web/server/web_methods.h"
#include "web/server/web_server.h"
#include "web/server/web_settings.h"
#include "web/web_texts.h"

namespace kz {
namespace {

constexpr int32_t kReadAreaSize = 4096;
// A browser has this long to send its whole header.
constexpr int32_t kMostHeaderTicks = 20 * kTicksPerSecond;
constexpr int32_t kPoolWaitTicks = 300;
constexpr int16_t kReadComplete = 1024;  // Some components answer this for a read that is done.

enum class ReadOutcome { Complete, Failed, TooLarge, TooSlow };

void SetProcessName(std::string_view name) {
    CurrentProcess->name.Assign(name.substr(0, 31));
}

std::string_view HeaderOf(const WebConnection& web) {
    return {reinterpret_cast<const char*>(web.request.data()), web.headerLength};
}

// Reads until the header has come whole. What came after it is the start of the body, and stays.
ReadOutcome ReadRequestHeader(WebConnection& web) {
    web.request.clear();
    web.headerLength = 0;
    const uint32_t start = toolbox::TickCount();
    uint8_t area[kReadAreaSize];
    while (true) {
        int32_t length = kReadAreaSize;
        int16_t status =
            NetAltRead(web.accepted.connection, area, length, web.accepted.componentIndex);
        if (status == kReadComplete) status = 0;
        web.ioStatus = status;
        if (status == kNetTimedOut) return ReadOutcome::TooSlow;
        if (status != 0 || length <= 0) return ReadOutcome::Failed;
        const size_t searchFrom = web.request.size() >= 3 ? web.request.size() - 3 : 0;
        web.request.insert(web.request.end(), area, area + length);
        const std::string_view received(reinterpret_cast<const char*>(web.request.data()),
                                        web.request.size());
        const size_t end = FindHeaderEnd(received.substr(searchFrom));
        if (end != std::string_view::npos) {
            web.headerLength = searchFrom + end;
            if (web.headerLength > kMostHeaderBytes) return ReadOutcome::TooLarge;
            return ReadOutcome::Complete;
        }
        if (web.request.size() > kMostHeaderBytes) return ReadOutcome::TooLarge;
        if (TicksSince(start) > kMostHeaderTicks) return ReadOutcome::TooSlow;
    }
}

void SendHeadReply() {
    WebConnection& web = CurrentWeb();
    web.reply.clear();
    AppendLine(web.reply, "HTTP/1.0 200 OK");
    AppendLine(web.reply, FormatServerHeader());
    AppendLine(web.reply, "Content-Length: 0");
    AppendLine(web.reply, "");
    web.replySent = true;
    SendInPieces(web.reply);
}

void SendBadRequest() {
    SendStatusReply("HTTP/1.0 400 Bad request", "HTTP/1.0 400 Bad request\r\n");
}

// A header holds printable ASCII only: a character beyond it is written as a reference to it in
// the Western set, and as the escaped byte of the page's set in the others.
std::string EscapedForQuotes(std::string_view text, const WebConnection& web) {
    std::string escaped;
    for (const char character : text) {
        switch (character) {
            case '"': escaped += "&quot;"; break;
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            default: {
                const auto byte = static_cast<uint8_t>(character);
                if (byte < kFirstPrintableAscii) break;
                if (byte <= kLastPrintableAscii) {
                    escaped += character;
                } else if (web.charset == kWesternCharset) {
                    const char16_t unicode = MacRomanToUnicode(byte);
                    escaped += "&#" + std::to_string(static_cast<uint32_t>(unicode)) + ";";
                } else {
                    const char page = static_cast<char>(web.outMap[byte]);
                    AppendPercentEscaped(escaped, std::string_view(&page, 1));
                }
            }
        }
    }
    return escaped;
}

void SendAuthorizationRequest() {
    WebConnection& web = CurrentWeb();
    web.reply.clear();
    AppendLine(web.reply, "HTTP/1.0 401 Unauthorized");
    AppendLine(web.reply, FormatServerHeader());
    AppendLine(web.reply, "WWW-Authenticate: Basic realm=\"" +
                              EscapedForQuotes(StructureFileName.View(), web) + "\"");
    AppendLine(web.reply, "Content-Length: 0");
    AppendLine(web.reply, "");
    SendReply();
}

// Answers false, having replied, when the posted length cannot be served.
bool AcceptPostedLength(const WebConnection& web) {
    const int64_t length = GetContentLength(HeaderOf(web));
    if (length == kBadContentLength) {
        SendBadRequest();
        return false;
    }
    if (length > kMostPostedBytes) {
        SendStatusReply("HTTP/1.0 413 Request Entity Too Large");
        return false;
    }
    return true;
}

// Reads the body of a post that is answered without it: a connection closed on unread bytes may
// lose the reply. False, having replied or with the connection failed, when it cannot be read.
bool DropPostedBody(WebConnection& web) {
    // What the request sent, whichever way the command it names is served.
    if (ParseMethod(HeaderOf(web)) != HttpMethod::Post) return true;
    std::string unused;
    return AcceptPostedLength(web) && ReadPostedBody(web, GetContentLength(HeaderOf(web)), unused);
}

ResultCode DispatchRequest(WebConnection& web, const Classification& request,
                           const std::string& url, bool newContext) {
    if (web.authRequired) return 0;
    if (request.method == HttpMethod::Get) {
        if (request.contextNumber == kNoWebContext) return ServeStructureRequest(url);
        if (web.noContextMode) return ServeWithoutContextGet(url);
        return ServeContextGet(url, newContext, request.keepUrl);
    }
    if (request.contextNumber >= 1) return ServeContextPost(url);
    return ServeWithoutContextPost(url);
}

// Makes the request's context that of the connection. A new context first has the request's
// credentials, and a context that is busy with an earlier request is waited for.
void JoinContext(WebConnection& web, const Classification& request, bool newContext) {
    const WebConnection* context = FindContextWeb(request.contextNumber);
    web.contextNumber = context != nullptr ? request.contextNumber : kNoWebContext;
    web.contextId = context != nullptr ? context->ownContextId : kNoWebContext;
    web.pageCounter = request.pageCounter;
    if (context == nullptr) return;
    NoteJoinedRequest(web.contextNumber);
    if (newContext) {
        const ContextLogIn logIn = AuthenticateNewContext(web.contextNumber, HeaderOf(web));
        if (logIn != ContextLogIn::Accepted) {
            web.authRequired = logIn != ContextLogIn::Gone;
            web.contextStopped = logIn == ContextLogIn::RefusedAndStopped;
            web.contextNumber = kNoWebContext;
            web.contextId = kNoWebContext;
            return;
        }
    }
    if (AcquireContext(web.contextNumber) == ContextAcquisition::Taken) {
        static_cast<void>(WaitUntilContextIdle(web.contextNumber));
        ReleaseContext(web.contextNumber);
    }
}

void MapResultToPage(WebConnection& web, ResultCode result) {
    if (web.ioStatus != 0) return;
    if (const std::optional<ErrorPage> page = ErrorPageFor(result, web.replySent)) {
        DiscardResult(SendErrorPage(*page),
                      "an error page that cannot be sent has nobody left to reach");
    }
}

// Answers a request of a version or method that the server does not serve, and a post whose
// length it refuses; false, having sent nothing, for the others.
bool RefusedVersionOrMethod(WebConnection& web, std::string_view header, HttpMethod method) {
    switch (RequestVersion(header)) {
        case HttpVersion::Missing: SendBadRequest(); return true;
        case HttpVersion::Other:
            SendStatusReply("HTTP/1.0 505 HTTP Version Not Supported");
            return true;
        case HttpVersion::One: break;
    }
    if (method == HttpMethod::Head) {
        SendHeadReply();
        return true;
    }
    if (method == HttpMethod::Other) {
        SendBadRequest();
        return true;
    }
    return method == HttpMethod::Post && !AcceptPostedLength(web);
}

struct ContextStart {
    // No context could be started: the reply says so instead of dispatching.
    bool failed = false;
    bool isNew = false;
};

// A request that belongs to no context starts one, which opens on its first page unless the URL is
// kept. Nothing when the server has no room for another, once the busy page has gone out.
std::optional<ContextStart> StartContextFor(WebConnection& web, Classification& request,
                                            std::string& url) {
    ContextStart start;
    if (request.contextNumber != 0 || web.noContextMode) return start;
    ResultCode error = kNoError;
    request.contextNumber = StartWebContext(url, error);
    if (error == kTooManyWebContexts) {
        if (DropPostedBody(web)) {
            DiscardResult(SendErrorPage(ErrorPage::Busy),
                          "an error page that cannot be sent has nobody left to reach");
        }
        return std::nullopt;
    }
    start.failed = request.contextNumber == 0;
    start.isNew = !start.failed;
    if (!request.keepUrl) url = "/";
    request.method = HttpMethod::Get;
    request.pageCounter = 0;
    return start;
}

// The reply of a dispatched request that sent none of its own: the request for a password when
// the method asked for one, else the page of the context or of the method.
ResultCode FinishReply(WebConnection& web, const std::string& url, bool contextFailed) {
    if (!web.authRequired) {
        return web.noContextMode ? FinishNoContextReply() : FinishContextReply(url, contextFailed);
    }
    web.authRequired = 0;
    if (web.contextStopped || CurrentProcess->abortRequested) {
        DiscardResult(SendErrorPage(ErrorPage::AuthorizationFailed),
                      "an error page that cannot be sent has nobody left to reach");
    } else {
        SendAuthorizationRequest();
    }
    return kNoError;
}

void ServeRequest(WebConnection& web) {
    const std::string_view header = HeaderOf(web);
    Classification request{.method = ParseMethod(header)};
    const std::string target = MoveMarkerBehindCommand(RequestTarget(header));
    std::optional<std::string> decoded = RequestTargetToEngine(target, web);
    if (!decoded) {
        if (!DropPostedBody(web)) return;
        SendStatusReply("HTTP/1.0 400 Bad request",
                        EscapeText(UnstorableValueMessage(target), EscapeMode::MapOnly, web));
        return;
    }
    std::string url = std::move(*decoded);
    // The name is read by any method through the process list: it shows no context's marker.
    const ContextMarker marker = CutContextMarker(url);
    SetProcessName(url);
    if (marker.found) {
        request.contextNumber = FindContextById(marker.contextId);
        request.pageCounter = marker.pageCounter;
    }
    request = ClassifyUrl(url, request, CurrentWebSettings.noContextMode);
    web.noContextMode = request.noContextMode;
    if (ComesFromEndedContext(url, request, marker.found)) {
        if (!DropPostedBody(web)) return;
        DiscardResult(SendErrorPage(ErrorPage::ContextEnded),
                      "an error page that cannot be sent has nobody left to reach");
        return;
    }

    if (web.noContextMode) web.TakeBasicCredentials(header);
    if (RefusedVersionOrMethod(web, header, request.method)) return;

    const std::optional<ContextStart> start = StartContextFor(web, request, url);
    if (!start) return;
    if (!web.noContextMode && request.contextNumber >= 1) JoinContext(web, request, start->isNew);
    if (request.contextNumber == kNoWebContext) web.contextNumber = kNoWebContext;

    ResultCode result = start->failed ? kNoError : DispatchRequest(web, request, url, start->isNew);
    if (result == kNoError && !web.replySent) result = FinishReply(web, url, start->failed);
    MapResultToPage(web, result);
}

void ServeConnection(WebConnection& web) {
    SetProcessName(WebText(WebTextItem::IdleConnection));
    web.ioStatus = 0;
    web.replySent = false;
    web.noContextMode = CurrentWebSettings.noContextMode;
    if (web.accepted.connection == 0) return;
    ++WebServerStatistics.connections;
    NoticePackageConnection(web.accepted.connection, web.accepted.connectionWord);

    const ReadOutcome outcome = ReadRequestHeader(web);
    if (outcome == ReadOutcome::Failed) {
        CloseCurrentConnection();
        return;
    }
    WebLogRecord record;
    StartLogRecord(record, web);
    web.ioStatus = 0;
    switch (outcome) {
        case ReadOutcome::TooLarge:
            SendStatusReply("HTTP/1.0 431 Request Header Fields Too Large");
            break;
        case ReadOutcome::TooSlow: SendStatusReply("HTTP/1.0 408 Request Timeout"); break;
        default: ServeRequest(web);
    }
    CompleteLogRecord(record, web);
    WriteLogLine(record);
    CloseCurrentConnection();
}

bool MustLeave() {
    return QuitInProgress || IsWebServerStopping() || IsCurrentProcessStopping();
}

// A pooled process serves clients that have nothing to do with one another: nothing that one
// client's methods left, an error that stopped them, the variables that its post set, the records
// and selections it chose, reaches the next.
void ForgetClient() {
    ErrorVariable = 0;
    CurrentProcess->okFlag = 0;
    CurrentProcess->language.Reset();
    if (CurrentProcess->database.IfMade()) {
        ReleaseDatabaseState();
        CurrentProcess->database.Reset();
    }
}

void ResetForNextRequest(WebConnection& web) {
    ForgetClient();
    web.request = {};
    web.reply = {};
    web.headerLength = 0;
    web.pendingPage.reset();
    web.readyText.reset();
    web.redirectUrl.reset();
    web.extraHeader.reset();
    web.contextNumber = kNoWebContext;
    web.contextId = kNoWebContext;
    web.authRequired = 0;
    web.contextStopped = false;
    web.ForgetCredentials();
    web.LoadSettings();
    SetProcessKind(CurrentProcessNumber, ProcessKind::Web);
}

// Answers whether a new connection has been handed over.
bool WaitInPool(WebConnection& web) {
    if (MustLeave()) return false;
    if (CountIdlePooledProcesses() >= CurrentWebSettings.mostIdle) return false;
    SetProcessName(WebText(WebTextItem::IdleConnection));
    web.idleInPool = 1;
    while (true) {
        WaitForWord(web.idleInPool, kPoolWaitTicks);
        if (web.idleInPool == 0) return web.accepted.connection != 0 && !MustLeave();
        const int pool = CurrentWebSettings.poolSize;
        if (MustLeave() || pool == 0 || CountIdlePooledProcesses() > pool) {
            web.idleInPool = 0;
            return false;
        }
    }
}

}  // namespace

void ConnectionProcessMain() {
    CurrentProcess->isWebProcess = true;
    WebConnection& web = CurrentWeb();
    web.isWebProcess = true;
    web.ownContextId = 0;
    web.pageCounter = 0;
    web.LoadSettings();
    const bool announced = CallProcessEventHook(ProcessHookEvent::ProcessStarted);
    YieldToScheduler();
    do {
        ServeConnection(web);
        ResetForNextRequest(web);
    } while (WaitInPool(web));
    FlushWebLog(true);
    if (announced) CallProcessEventHook(ProcessHookEvent::ProcessEnded);
    web.ForgetCredentials();
}

}  // namespace kz
