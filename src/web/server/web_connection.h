// The web share of a process record: what a connection process keeps while it serves one
// request, and what a web context keeps between requests.
//
// The share closes a connection that it still holds when it is destroyed. A process that ends
// while a transfer is under way is not unwound, so this is what makes the component forget a
// block that lay on its stack.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "language/values/value_cell.h"
#include "platform/byte_io.h"
#include "platform/pstring.h"
#include "shell/processes/process_record.h"

namespace kz {

// The connection's request method.
enum class HttpMethod : int16_t { Other = 0, Get = 1, Post = 2, Head = 3 };

// Where a connection came from: filled in by the hand-over.
struct AcceptedConnection {
    int32_t connection = 0;  // 0 is none.
    int32_t connectionWord = 0;
    int16_t componentIndex = 0;
    uint32_t clientAddress = 0;  // Host order.
    uint32_t serverAddress = 0;
};

// The context number and id of a request that belongs to no context: a file of the structure,
// or a request whose log-in was refused.
constexpr int32_t kNoWebContext = -2;

// The user name and password that methods see are cut to this length.
constexpr size_t kShortCredentialLength = 30;

struct WebConnection {
    WebConnection() = default;
    WebConnection(const WebConnection&) = delete;
    WebConnection& operator=(const WebConnection&) = delete;
    ~WebConnection();

    bool isWebProcess = false;
    AcceptedConnection accepted;

    ByteVector request;       // The header, then at most as much of the body as keeps it in bounds.
    size_t headerLength = 0;  // Up to and with the empty line.
    ByteVector reply;
    int32_t ioStatus = 0;  // Once not 0, nothing more is sent.

    int32_t contextNumber = kNoWebContext;
    int32_t contextId = kNoWebContext;
    int32_t ownContextId = 0;
    int32_t pageCounter = 0;
    int32_t pageStartCounter = 0;
    int16_t contextOwner = 0;
    bool replySent = false;
    int16_t authRequired = 0;     // The reply must be 401. A refused context waits until it is 0.
    bool contextStopped = false;  // The context that refused the credentials was told to stop.
    bool noContextMode = false;
    PString<kShortCredentialLength> userName;
    PString<kShortCredentialLength> password;
    PString255 basicUserName;
    PString255 basicPassword;
    int16_t idleInPool = 0;  // 1 while waiting in the pool; the hand-over clears it.

    // Copies of the settings, taken at every reset.
    int32_t charset = 0;
    CharacterMap inMap = IdentityCharacterMap();
    CharacterMap outMap = IdentityCharacterMap();
    bool sendExtendedChars = false;
    bool useBaseHref = false;
    int32_t contextTimeout = 0;
    PString255 homePage;

    std::optional<std::string> pendingPage;
    std::optional<std::string> redirectUrl;
    std::optional<std::string> extraHeader;
    bool endAfterReply = false;  // The context ends once the pending page has gone out.
    // A reply that a method made itself, sent with its type in place of the pending page.
    std::optional<ByteVector> readyText;
    std::string readyType;

    // Kept by the process: where its URLs are taken from, as a path from the web root, and how its
    // record lists are paged.
    std::string webFolder;
    int32_t rowsPerPage = 20;
    int32_t firstRow = 0;  // Of the record list's page shown, from 0.
    int32_t maxPageLinks = 20;
    int16_t rowPicture = 0;
    bool builtInRowPicture = true;  // The server's own picture, for a picture id of 0.

    // In a web context. The context and the connection processes that serve its browser meet
    // only through these words, and every wait on them has the context's time-out.
    bool isContext = false;
    int16_t startupWait = 0;       // 1 until the first connection has brought the credentials.
    int16_t authenticateWait = 0;  // 1 until the context has decided on them.
    int16_t requestWaiting = 0;    // 1 while the context waits for a request.
    int16_t requestBusy = 0;       // 1 while a request is being handled.
    int16_t requestCode = 0;
    int16_t requestArgument = 0;  // A method's number.
    int32_t requestNumber = 0;
    std::vector<OwnedValue> requestParameters;
    std::optional<std::string> requestText;
    // The context's own copy of a posted form, so that it does not depend on the connection that
    // posted it living on.
    std::string requestBody;
    // The page that the context renders for a connection (the page of its form or its record
    // list); the connection sends it.
    std::string renderedPage;
    // The request in hand was not answered where it was waited for (by a method serving its
    // page): the context's loop answers it next, without waiting for another.
    bool requestHeld = false;
    // A method runs for a request that followed a page that another method serves.
    bool servingFromMethod = false;
    // Requests of browsers that have joined the context, and when the last came: in the order of
    // all joined requests, and in ticks. They choose the context that makes room for a new browser.
    int32_t requestsJoined = 0;
    uint64_t lastJoined = 0;
    uint32_t lastJoinedTick = 0;
    bool contextUsed = false;  // Set by every request but a refresh.
    bool pageAsIs = false;     // Pages go out without their links rewritten.
    // The HTML the browser is served (see web/pages/page_frame.h); 2 until something sets it.
    int16_t browserLevel = 2;
    // The next page opens a second browser window on this context: its id, 0 for none.
    int32_t processWindowRequest = 0;
    // The web folder's path, from the root, of the page last sent to the context.
    std::string pageFolder;

    // The request's header, up to and with its empty line.
    std::string_view Header() const {
        return {reinterpret_cast<const char*>(request.data()),
                std::min(headerLength, request.size())};
    }

    // Takes the copies of the settings.
    void LoadSettings();
    // Wipes the credentials, so that a pooled process keeps nothing of its last client.
    void ForgetCredentials();
    // Keeps the user name and password of the header's Basic authorization, in full and cut to
    // the short copies' length.
    void TakeBasicCredentials(std::string_view header);
};

// The running process's share.
WebConnection& CurrentWeb();

}  // namespace kz
