// Web contexts: the processes that keep a browser's forms and records between its requests, and
// the methods that a URL or a posted form runs.
//
// A context is created by the first request of a browser. It waits until that request's
// connection has handed it the credentials, authenticates them, runs the web connection method
// and then serves the requests that connection processes post to it, until no request has come
// for its time-out or it is told to stop. Its id, drawn from the host's random source, is all that
// identifies the browser after its log-in, so it is written in no log.
//
// A connection holds a context while it works on it (AcquireContext); the context and its
// connections meet only through the words of the context's WebConnection, and each wait on one of
// them ends when the context has gone or its time-out has passed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "language/values/value_cell.h"
#include "platform/result_code.h"
#include "platform/toolbox/date_time.h"
#include "shell/processes/process_number.h"

namespace kz {

struct WebConnection;

// At most this many contexts live at once. A browser that would start one more takes the place of
// the context that has waited longest among those whose browsers went no further than their
// opening pages (the first request and the page it is sent on to): a client that keeps no marker,
// such as a monitor asking for "/" again and again, leaves such a context behind at every request,
// and would otherwise shut every new browser out until they time out. Without such a context, the
// idle context that has waited longest gives way, once its browser has left it alone for
// kContextKeptTicks: a user who is reading or typing in a form is not thrown out by a crowd of
// browsers that come after. Without either, the new browser is answered 503, with a page that asks
// it to try again.
constexpr int kMostWebContexts = 64;
// The requests of a context's opening pages.
constexpr int kOpeningRequests = 2;
constexpr int32_t kContextKeptTicks = 2 * 60 * kTicksPerSecond;
constexpr ResultCode kTooManyWebContexts = -10102;

// What a connection asks of its context.
enum class ContextRequest : int16_t {
    None = 0,
    MenuItem = 1,
    PostedForm = 3,
    ShowRecord = 6,
    Resync = 7,
    MethodCall = 8,
    File = 9,
    PostedMethodForm = 10,
    Tab = 14,
    Refresh = 15,
    EntryPage = 16,
    ListPage = 17,
};

// A request with what it carries. What the context reads stays in its own share, so that it does
// not depend on the connection that posted it.
struct ContextPost {
    ContextRequest code = ContextRequest::None;
    int16_t argument = 0;  // A method's number.
    int32_t number = 0;    // A record's position.
    std::vector<OwnedValue> parameters;
    std::optional<std::string> text;
    std::string body;
};

// The number of the first live process whose own context id is `id`; 0 for id 0 or when there is
// none, kNoWebContext for kNoWebContext.
int32_t FindContextById(int32_t id);
// A new context id: 31 bits from the host's random source, never 0 and never one in use.
int32_t DrawContextId();
// The share of a live context; null for any other number.
WebConnection* FindContextWeb(int32_t contextNumber);
int CountWebContexts();
// Notes a browser's request to the context, for the choice of the context that makes room.
void NoteJoinedRequest(int32_t contextNumber);

// The new context's process number, or 0 with the reason in `error`: kTooManyWebContexts, or the
// failure to create a process. Yields.
ProcessNumber StartWebContext(std::string_view url, ResultCode& error);

enum class ContextLogIn { Accepted, Refused, RefusedAndStopped, Gone };
// Hands a new context the credentials of the request's Authorization line and waits until it has
// decided on them. Yields.
ContextLogIn AuthenticateNewContext(int32_t contextNumber, std::string_view header);

enum class ContextAcquisition { Failed = -1, Nothing = 0, Taken = 1 };
// Takes the context for the running connection, waiting while another holds it. Yields.
ContextAcquisition AcquireContext(int32_t contextNumber);
void ReleaseContext(int32_t contextNumber);

// Sleeps until the context has finished the request it is handling; false when it has gone.
// Yields.
bool WaitUntilContextIdle(int32_t contextNumber);
// Hands the request to the context and waits until it has handled it; false when the context has
// gone meanwhile. Yields.
bool PostContextRequest(int32_t contextNumber, ContextRequest code, int16_t argument = 0,
                        std::vector<OwnedValue> parameters = {});
bool PostContextRequest(int32_t contextNumber, ContextPost post);
// Tells the context to end, and wakes it.
void StopContext(int32_t contextNumber);

// The context's side. Ends the request being handled (the connection that posted it wakes) and
// sleeps until the next one, whose code and arguments are then in CurrentWeb(). False when the
// context's time-out has passed (the process is then told to stop) or the context is stopping.
bool AwaitContextRequest();
// Runs what the request asks of the context itself: the method of a menu item, of a method URL or
// of a posted form of the application's own pages. Other requests concern the form it shows.
void HandleContextRequest(WebConnection& web);

// The segment that carries the context marker in a URL: "##" escaped, then the marker.
constexpr std::string_view kMarkerSegment = "/%23%23";

// "id.counter", the context marker of the running connection's links.
std::string FormatContextId(const WebConnection& web);

// Lends the running process the user of another, and forbids process switches, until the scope
// ends. Does nothing for a number that names no live process.
class [[nodiscard]] UserContextSwitcher {
public:
    explicit UserContextSwitcher(int32_t process);
    ~UserContextSwitcher();
    UserContextSwitcher(const UserContextSwitcher&) = delete;
    UserContextSwitcher& operator=(const UserContextSwitcher&) = delete;

private:
    bool switched_ = false;
    int16_t savedUser_ = 0;
    bool savedNoSwitch_ = false;
};

// These run methods of the structure for the request. Yield.
[[nodiscard]] ResultCode RunWebConnection(std::string_view url);
// With `output`, what the method wrote as the reply is given back there instead of being sent.
[[nodiscard]] ResultCode RunActionMethod(std::string_view url, std::string* output = nullptr);
[[nodiscard]] ResultCode ServeWithoutContextPost(std::string_view url);

// A picture that a URL names, from the text after its command.
[[nodiscard]] ResultCode ServePictureUrl(std::string_view url, size_t position);

}  // namespace kz
