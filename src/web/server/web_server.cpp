/*
 * Starts and stops the web server and moves each accepted connection to the process that serves
 * it. PollNetwork puts a new connection in `Server.pending`, PrepareWebListenerTurn moves it to
 * `Server.handOver`, and the listener process gives it to an idle pooled process or to a new one,
 * which takes it through InheritWebConnection. Nothing more is accepted until that path is free
 * again. For a stop, the other web processes are told to end first, and the listener is waited for
 * last.
 */
#include "web/server/web_server.h"

#include "db/files/structure.h"
#include "db/files/structure_file.h"
#include "foundation/resources.h"
#include "language/alerts.h"
#include "shell/event_log.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "web/files/page_cache.h"
#include "web/files/web_root.h"
#include "web/http/reply_text.h"
#include "web/net/net_components.h"
#include "web/net/package_transport.h"
#include "web/server/connection_process.h"
#include "web/server/replies.h"
#include "web/server/web_contexts.h"
#include "web/server/web_log.h"
#include "web/server/web_pages.h"
#include "web/server/web_settings.h"
#include "web/web_texts.h"

namespace kz {

WebStatistics WebServerStatistics;

namespace {

// Starting lasts from StartWebServer until the listener has the port or has failed to get it;
// StartWebServer waits for that change.
enum class ServerPhase { Stopped, Starting, Running };

constexpr int32_t kListenerStackSize = 22000;
constexpr std::string_view kPublishedName = " KZ Web Server";

struct ServerState {
    ServerPhase phase = ServerPhase::Stopped;
    // `stopping` tells the web processes to end and turns new connections away; `stopped` follows
    // once no other web process is left. The listener clears both.
    bool stopping = false;
    bool stopped = false;
    bool componentsLoaded = false;
    bool listening = false;  // Some component took the port.
    // Accepted by the main loop, and not yet picked up by the listener.
    AcceptedConnection pending;
    // Picked up, and being given to a process.
    AcceptedConnection handOver;
    // Ready offers the slot to the listener, and in progress covers the time it works on it.
    // PollNetwork accepts nothing while either is set.
    bool handOverReady = false;
    bool handOverInProgress = false;
};

ServerState Server;

bool ListenerShouldLeave() {
    return QuitInProgress || Server.stopped || IsCurrentProcessStopping();
}

void CloseAccepted(const AcceptedConnection& accepted) {
    CloseNetConnectionNow(accepted.connection, accepted.componentIndex);
}

// The connections that processes hold now. Contexts and idle pooled processes hold none, so that
// the browsers that keep contexts do not take the places of connections.
int CountServedConnections() {
    int count = 0;
    for (ProcessRecord* record : ProcessList) {
        if (record->ended || !record->isWebProcess || record->number == WebListenerProcessNumber)
            continue;
        const WebConnection* web = record->web.IfMade();
        if (web != nullptr && !web->isContext && web->accepted.connection != 0) ++count;
    }
    return count;
}

// Beyond the limit the main loop answers at once and closes, without a process. The reply is short
// enough for any socket's buffer, so a write that does not finish at once is simply given up; it is
// made once, and stays, since the component may go on writing it after the connection is closed.
void RefuseConnection(const AcceptedConnection& accepted) {
    static ByteVector reply = ErrorPageReply(ErrorPage::Busy);
    NetParamBlock block{};
    block.selector = NetSelector::AltWrite;
    block.connection = accepted.connection;
    block.buffer = reply.data();
    block.length = static_cast<int32_t>(reply.size());
    NetDispatch(block, accepted.componentIndex);
    CloseAccepted(accepted);
}

// Takes at most one connection a call, from the first component that has one. A component's error
// counts the same as having none.
void AcceptOneConnection() {
    for (int16_t index = 1; index <= NetComponentCount(); ++index) {
        AltListenResult result;
        if (NetAltListen(result, index) != 0 || result.connection == 0) continue;
        const AcceptedConnection accepted{
            .connection = result.connection,
            .connectionWord = result.connectionWord,
            .componentIndex = index,
            .clientAddress = result.clientAddress,
            .serverAddress = result.serverAddress,
        };
        if (CountServedConnections() >= kMostWebConnections) {
            RefuseConnection(accepted);
        } else {
            Server.pending = accepted;
        }
        return;
    }
}

void PublishEverywhere() {
    NetSetWebPort(StructureHeader.webServerPort);
    NetSetWebAddress(CurrentWebSettings.listenAddress);
    // One component that takes the port is enough to run; those of another kind are passed over.
    Server.listening = false;
    for (int16_t index = 1; index <= NetComponentCount(); ++index) {
        if (NetComponentKind(index) != kTcpIpKind) continue;
        if (NetAltPublish(kPublishedName, index) == 0) Server.listening = true;
    }
}

void UnpublishEverywhere() {
    for (int16_t index = 1; index <= NetComponentCount(); ++index)
        static_cast<void>(NetAltUnpublish(kPublishedName, index));
}

void HandOverConnection() {
    const AcceptedConnection accepted = Server.handOver;
    Server.handOver = {};
    if (Server.stopping) {
        CloseAccepted(accepted);
        return;
    }
    // The idle mark is cleared together with the assignment, so that the process cannot be picked
    // for a second connection.
    if (const ProcessNumber idle = PickIdlePooledProcess()) {
        WebConnection& web = *FindProcessRecord(idle)->web;
        web.accepted = accepted;
        web.idleInPool = 0;
        SetProcessKind(idle, ProcessKind::Web);
        return;
    }
    // The slot is filled again for the creation: InheritWebConnection copies the connection from
    // it into the new process's record. It is emptied afterwards whether or not a process was
    // made, and without one the connection is closed, since no process holds it.
    Server.handOver = accepted;
    const ProcessNumber created =
        NewProcess(ConnectionProcessMain, -1, GetProcessStackSize(StackKind::Web),
                   WebText(WebTextItem::IdleConnection));
    Server.handOver = {};
    if (created == 0) {
        CloseAccepted(accepted);
        return;
    }
    SetProcessKind(created, ProcessKind::Web);
}

void RunListener() {
    WriteEventLogEntry(LogEvent::WebServerStarted, {PStringView(StructureFileName)});
    while (!ListenerShouldLeave()) {
        YieldToScheduler();
        if (!Server.handOverReady) continue;
        Server.handOverReady = false;
        // Set as soon as the other flag is cleared, so that PollNetwork and PrepareWebListenerTurn
        // find the slot taken for the whole hand-over.
        Server.handOverInProgress = true;
        HandOverConnection();
        Server.handOverInProgress = false;
    }
    UnpublishEverywhere();
    WriteEventLogEntry(LogEvent::WebServerStopped, {PStringView(StructureFileName)});
}

void ListenerMain() {
    YieldToScheduler();
    Server.stopping = false;
    Server.stopped = false;
    PublishEverywhere();
    if (Server.listening) {
        OpenWebLog();
        Server.phase = ServerPhase::Running;
        CurrentProcess->startupPending = false;
        RunListener();
        CloseWebLog();
    } else {
        UnpublishEverywhere();
    }
    // A connection accepted but never moved to the hand-over slot has no process to close it.
    if (Server.pending.connection != 0) CloseAccepted(Server.pending);
    Server.pending = {};
    Server.handOverReady = false;
    // This ends the wait in StopWebServer. In StartWebServer, whose wait ends on leaving Starting,
    // it means that no component took the port.
    Server.phase = ServerPhase::Stopped;
    Server.stopping = false;
    Server.stopped = false;
    CurrentProcess->startupPending = false;
    FreePageCache();
    ForgetKeptWebFiles();
    WebListenerProcessNumber = 0;
}

// Tells every web process but the listener and the caller to end, and wakes it so that it sees.
void TellWebProcessesToEnd() {
    for (ProcessRecord* record : ProcessList) {
        if (record->ended || !record->isWebProcess) continue;
        if (record->number == WebListenerProcessNumber || record->number == CurrentProcessNumber)
            continue;
        record->abortRequested = true;
        if (WebConnection* web = record->web.IfMade()) {
            web->authRequired = false;
            web->idleInPool = 0;
        }
        ClearProcessWaitWord(record->number);
        ResumeProcess(record->number);
    }
}

bool OtherWebProcessesLeft() {
    for (ProcessRecord* record : ProcessList) {
        if (record->ended || !record->isWebProcess) continue;
        // The caller is left out because StopWebServer, called from a web process, would otherwise
        // wait for that process's own end.
        if (record->number != WebListenerProcessNumber && record->number != CurrentProcessNumber)
            return true;
    }
    return false;
}

}  // namespace

bool IsWebServerRunning() {
    return Server.phase == ServerPhase::Running;
}

bool IsWebServerStopping() {
    return Server.stopping || Server.stopped;
}

bool IsCurrentProcessStopping() {
    // The server's stop ends web processes even without their own flag being set; another process
    // heeds only its own.
    return CurrentProcess->abortRequested || (CurrentProcess->isWebProcess && Server.stopping);
}

bool StartWebServer(WebStartReport report) {
    WebServerStatistics = {};
    // A server that is already starting counts as started, without a wait.
    if (Server.phase != ServerPhase::Stopped) return true;
    // The order matters: the settings are read before the cache takes its size from them.
    ReadWebSettings();
    UpdateWebRoot(PageCacheChange::Keep);
    InitPageCache(CurrentWebSettings.pageCacheSize);
    AdoptWebTransport();
    if (!Server.componentsLoaded) {
        Server.componentsLoaded = true;
        LoadNetComponents();
    }
    if (FindNetComponentOfKind(kTcpIpKind) == 0) {
        if (report == WebStartReport::Alert)
            ShowAttentionAlert(WebAlertText(WebAlert::NoComponent));
        return false;
    }
    // The phase changes before the process exists, so that what the listener sets later is not
    // overwritten and the wait below cannot end too early.
    Server.phase = ServerPhase::Starting;
    const ProcessNumber listener =
        NewProcess(ListenerMain, 1, kListenerStackSize, WebText(WebTextItem::ListenerName));
    if (listener == 0) {
        Server.phase = ServerPhase::Stopped;
        return false;
    }
    WebListenerProcessNumber = listener;
    SetProcessKind(listener, ProcessKind::Web);
    WaitUntil([] { return Server.phase != ServerPhase::Starting; });
    if (Server.phase == ServerPhase::Running) return true;
    if (report == WebStartReport::Alert) ShowAttentionAlert(WebAlertText(WebAlert::CannotListen));
    return false;
}

void StopWebServer() {
    if (Server.phase == ServerPhase::Stopped || Server.stopped) return;
    Server.stopping = true;
    // Each round tells the remaining processes again, then yields so that they get a turn in which
    // to end.
    while (OtherWebProcessesLeft()) {
        TellWebProcessesToEnd();
        YieldToScheduler();
    }
    Server.stopped = true;
    WaitUntil([] { return Server.phase == ServerPhase::Stopped; });
}

void PollNetwork() {
    if (Server.phase != ServerPhase::Running) return;
    if (Server.pending.connection != 0 || Server.handOverReady || Server.handOverInProgress) {
        NetAltIdleAll();
    } else {
        AcceptOneConnection();
    }
}

bool WebListenerHasWork() {
    return Server.phase == ServerPhase::Starting || Server.stopping || Server.stopped ||
           Server.handOverReady || Server.handOverInProgress || Server.pending.connection != 0;
}

bool IsWebListenerStopping() {
    return Server.stopping || Server.stopped;
}

void PrepareWebListenerTurn() {
    // While an earlier hand-over is unfinished the pending connection stays where it is, and
    // PollNetwork accepts no other.
    if (Server.pending.connection == 0 || Server.handOverInProgress || Server.handOverReady) return;
    if (Server.stopping || Server.stopped) {
        CloseAccepted(Server.pending);
    } else {
        Server.handOver = Server.pending;
        Server.handOverReady = true;
    }
    Server.pending = {};
}

void InheritWebConnection(ProcessRecord& created, ProcessRecord& creator) {
    // A process that a method of a context starts serves the same browser, in a window that the
    // context's next page opens for it. It is a context from the start, with its own id, so that
    // the window's first request finds it whether or not it has run yet.
    if (WebConnection* context = creator.web.IfMade(); context != nullptr && context->isContext &&
                                                       !context->noContextMode &&
                                                       PagesOpenProcessWindows()) {
        created.startedFromWeb = true;
        created.isWebProcess = true;
        WebConnection& web = *created.web;
        web.isWebProcess = true;
        web.isContext = true;
        web.contextTimeout = context->contextTimeout;
        web.ownContextId = DrawContextId();
        // Both sides hold the same id: the new process as its own, the creating context as the one
        // its next page opens a window for.
        context->processWindowRequest = web.ownContextId;
        return;
    }
    // A connection passes on only when the listener creates the process during a hand-over; a
    // process created otherwise takes none.
    if (creator.number != WebListenerProcessNumber || !Server.handOverInProgress) return;
    created.isWebProcess = true;
    WebConnection& web = *created.web;
    web.isWebProcess = true;
    web.accepted = Server.handOver;
}

int CountIdlePooledProcesses() {
    int count = 0;
    for (ProcessRecord* record : ProcessList) {
        if (record->ended || !record->isWebProcess || record->number == WebListenerProcessNumber)
            continue;
        if (const WebConnection* web = record->web.IfMade(); web && web->idleInPool != 0) ++count;
    }
    return count;
}

ProcessNumber PickIdlePooledProcess() {
    ProcessNumber chosen = 0;
    int32_t earliest = 0;
    for (ProcessRecord* record : ProcessList) {
        if (record->ended || !record->isWebProcess || record->abortRequested ||
            record->number == WebListenerProcessNumber)
            continue;
        const WebConnection* web = record->web.IfMade();
        if (web == nullptr || web->idleInPool == 0) continue;
        const int32_t start = GetProcessDelayStart(record->number);
        // The earliest start wins, and an equal one goes to the later in the list: starts of 160,
        // 100 and 100 choose the third. `chosen` is tested first because `earliest` means nothing
        // until then.
        if (chosen == 0 || start - earliest <= 0) {
            chosen = record->number;
            earliest = start;
        }
    }
    return chosen;
}

void EndIdlePooledProcesses() {
    for (ProcessRecord* record : ProcessList) {
        if (record->ended || !record->isWebProcess || record->number == WebListenerProcessNumber)
            continue;
        WebConnection* web = record->web.IfMade();
        if (web == nullptr || web->idleInPool == 0) continue;
        if (record->number == CurrentProcessNumber) return;
        record->abortRequested = true;
        // Clearing the mark takes the process out of the idle count at once, before it has had a
        // turn to end.
        web->idleInPool = 0;
        ResumeProcess(record->number);
    }
}

void CloseCurrentConnection() {
    WebConnection& web = CurrentWeb();
    // The record is emptied before the close, so a second call finds 0 and returns, and the
    // connection is no longer counted as served.
    const AcceptedConnection accepted = std::exchange(web.accepted, {});
    if (accepted.connection == 0) return;
    static_cast<void>(NetAltClose(accepted.connection, accepted.componentIndex));
}

}  // namespace kz
