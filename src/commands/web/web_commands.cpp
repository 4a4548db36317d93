// The commands of the web server: starting and stopping it, and, in a process that serves a
// browser, choosing what the reply is.
#include "commands/command_handlers.h"
#include "forms/runtime/browser/browser_forms.h"
#include "foundation/last_error.h"
#include "language/command_frame.h"
#include "language/errors.h"
#include "language/values/arrays.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/memory.h"
#include "shell/processes/process_record.h"
#include "web/files/page_cache.h"
#include "web/files/web_root.h"
#include "web/http/http_text.h"
#include "web/http/mime.h"
#include "web/http/web_text.h"
#include "web/server/web_connection.h"
#include "web/server/web_server.h"
#include "web/server/web_settings.h"

namespace kz {
namespace {

// The type of a BLOB whose name has no known extension.
constexpr std::string_view kDefaultMimeType = "application/octet-stream";

// The running process serves a browser: a request, or the browser's context.
WebConnection* ServedRequest() {
    // Null means that no browser is being served. Callers then do nothing or, for some settings,
    // change the server-wide value instead of the connection's.
    if (!CurrentProcess->isWebProcess) return nullptr;
    WebConnection* web = CurrentProcess->web.IfMade();
    // A connection record is not enough: it must have an accepted connection or be a context.
    return web != nullptr && (web->accepted.connection != 0 || web->isContext) ? web : nullptr;
}

void StartWebServerCommand(const CommandFrame&) {
    // The OK variable tells whether the start succeeded; stopping the server leaves it alone.
    SetOKVariable(StartWebServer(WebStartReport::Alert));
}

void StopWebServerCommand(const CommandFrame&) {
    StopWebServer();
}

struct SendWebFileParameter {
    enum : int { kFile = 1, kEndsContext = 2 };
};

void SendWebFileCommand(const CommandFrame& frame) {
    // Cleared first, so that leaving early outside a request reports failure.
    SetOKVariable(false);
    WebConnection* web = ServedRequest();
    if (web == nullptr) return;
    // Set before the file is looked at, so it tells that a browser is being served, not that the
    // file was found.
    SetOKVariable(true);
    const std::string_view name = GetParamText(frame, SendWebFileParameter::kFile).substr(0, 255);
    // An empty name drops the pending page and returns without serving; readyText is left as it
    // is.
    if (name.empty()) {
        web->pendingPage.reset();
        return;
    }
    // Drops a reply made ready by an earlier SendWebBlobCommand, so that it does not stand beside
    // the file named now.
    web->readyText.reset();
    // Outside a context the flag keeps its value. Within one, a parameter left out counts as
    // false.
    if (web->isContext)
        web->endAfterReply = HasParam(frame, SendWebFileParameter::kEndsContext) &&
                             GetParamBoolean(frame, SendWebFileParameter::kEndsContext);
    ServeWebRequestsUntilDone(std::string(name));
}

struct SetWebTimeoutParameter {
    enum : int { kSeconds = 1 };
};

void SetWebTimeoutCommand(const CommandFrame& frame) {
    const int32_t seconds = GetParamLong(frame, SetWebTimeoutParameter::kSeconds);
    // The limit is divided rather than the seconds multiplied, so the comparison cannot overflow.
    // Zero, a negative number and anything beyond the limit all become kNoContextTimeout.
    const int32_t ticks = seconds <= 0 || seconds > kNoContextTimeout / kTicksPerSecond
                              ? kNoContextTimeout
                              : seconds * kTicksPerSecond;
    // Within a request the time-out belongs to that connection; elsewhere it goes to the server's
    // settings.
    if (WebConnection* web = ServedRequest()) {
        web->contextTimeout = ticks;
    } else {
        CurrentWebSettings.contextTimeout = ticks;
    }
}

struct SetWebHomePageParameter {
    enum : int { kPage = 1 };
};

void SetWebHomePageCommand(const CommandFrame& frame) {
    // Cut to 255 characters, the most the string type holds.
    const PString255 page(GetParamText(frame, SetWebHomePageParameter::kPage).substr(0, 255));
    if (WebConnection* web = ServedRequest()) {
        web->homePage = page;
    } else {
        CurrentWebSettings.homePage = page;
    }
}

void IsWebContextModeCommand(const CommandFrame& frame) {
    const WebConnection* web = ServedRequest();
    // The flag is stored the other way round, hence the negation. Outside a request the server's
    // setting answers.
    SetResultBoolean(frame,
                     web != nullptr ? !web->noContextMode : !CurrentWebSettings.noContextMode);
}

// A URL with a scheme has the part after its host escaped, unless it is to be used as it is.
std::string PrepareUrlText(std::string_view url, bool asIs, const WebConnection& web) {
    const size_t scheme = url.find("://");
    if (asIs || scheme == std::string_view::npos) return std::string(url);
    const size_t path = url.find('/', scheme + 3);
    if (path == std::string_view::npos) return std::string(url);
    return std::string(url.substr(0, path)) + UrlEscape(url.substr(path), web);
}

struct SendWebRedirectParameter {
    enum : int { kUrl = 1, kAsIs = 2 };
};

void SendWebRedirectCommand(const CommandFrame& frame) {
    WebConnection* web = ServedRequest();
    if (web == nullptr) return;
    const bool asIs = HasParam(frame, SendWebRedirectParameter::kAsIs) &&
                      GetParamBoolean(frame, SendWebRedirectParameter::kAsIs);
    // The address is kept on the connection, replacing an earlier one; nothing is sent from here.
    web->redirectUrl =
        PrepareUrlText(GetParamText(frame, SendWebRedirectParameter::kUrl), asIs, *web);
}

struct OpenUrlParameter {
    enum : int { kUrl = 1, kAsIs = 2 };
};

// Outside a request only: a method that serves a browser has no desktop to open it on.
void OpenUrlCommand(const CommandFrame& frame) {
    if (ServedRequest() != nullptr) return;
    const bool asIs =
        HasParam(frame, OpenUrlParameter::kAsIs) && GetParamBoolean(frame, OpenUrlParameter::kAsIs);
    // The escaping needs a connection, and as none is being served here, the one from CurrentWeb
    // is used.
    ShellOpenDocument(
        PrepareUrlText(GetParamText(frame, OpenUrlParameter::kUrl), asIs, CurrentWeb()));
}

struct SetWebHeaderParameter {
    enum : int { kHeader = 1 };
};

void SetWebHeaderCommand(const CommandFrame& frame) {
    WebConnection* web = ServedRequest();
    // Ignored within a context as well as outside a request. The text replaces the previous header
    // and is not added to it.
    if (web == nullptr || !web->noContextMode) return;
    web->extraHeader = std::string(GetParamText(frame, SetWebHeaderParameter::kHeader));
}

struct SendWebBlobParameter {
    enum : int { kBlob = 1, kType = 2, kEndsContext = 3 };
};

// The type is the text itself when it holds a '/', else that of the file name's extension.
void SendWebBlobCommand(const CommandFrame& frame) {
    // Stays false until the bytes have been copied, so a BLOB that cannot be had reports failure.
    SetOKVariable(false);
    WebConnection* web = ServedRequest();
    if (web == nullptr) return;
    const std::string_view typeText =
        GetParamText(frame, SendWebBlobParameter::kType).substr(0, 63);
    std::string type(typeText);
    // "image/png" is used as it stands, "a.png" is looked up, and a lookup that finds nothing
    // gives the default type.
    if (typeText.find('/') == std::string_view::npos) {
        const std::string_view found = LookUpMimeType(typeText).type;
        type = found.empty() ? std::string(kDefaultMimeType) : std::string(found);
    }
    // Dropped before the BLOB is fetched, so that a failure does not leave the bytes of an earlier
    // call ready.
    web->readyText.reset();
    const Handle blob = GetParamBlobHandle(frame, SendWebBlobParameter::kBlob);
    if (blob == nullptr) {
        LastError = kMemoryFull;
        return;
    }
    const std::span<uint8_t> bytes = HandleBytes(blob);
    // The bytes are copied, so the reply does not depend on the handle afterwards.
    web->readyText = ByteVector(bytes.begin(), bytes.end());
    web->readyType = type;
    SetOKVariable(true);
    if (web->isContext)
        web->endAfterReply = HasParam(frame, SendWebBlobParameter::kEndsContext) &&
                             GetParamBoolean(frame, SendWebBlobParameter::kEndsContext);
    // The word stands where SendWebFileCommand passes a file name; the reply itself waits in
    // readyText and readyType, which must be set before this call.
    ServeWebRequestsUntilDone("BLOB");
}

struct SetWebListSettingsParameter {
    enum : int { kRowsPerPage = 1, kPageLinks = 2, kRowPicture = 3 };
};

void SetWebListSettingsCommand(const CommandFrame& frame) {
    // Not limited to a served request, unlike most commands here that change a connection.
    WebConnection& web = CurrentWeb();
    web.rowsPerPage = GetParamLong(frame, SetWebListSettingsParameter::kRowsPerPage);
    // The page links and the row picture keep their values when left out; the rows per page are
    // set on every call.
    if (HasParam(frame, SetWebListSettingsParameter::kPageLinks))
        web.maxPageLinks = GetParamLong(frame, SetWebListSettingsParameter::kPageLinks);
    if (HasParam(frame, SetWebListSettingsParameter::kRowPicture)) {
        web.rowPicture =
            static_cast<int16_t>(GetParamLong(frame, SetWebListSettingsParameter::kRowPicture));
        // Picture 0 chooses the built-in one.
        web.builtInRowPicture = web.rowPicture == 0;
    }
}

struct SetWebRootFolderParameter {
    enum : int { kFolder = 1 };
};

// Within the web root only; a folder that is not there raises the error with its code.
void SetWebRootFolderCommand(const CommandFrame& frame) {
    WebConnection* web = ServedRequest();
    // The folder belongs to a context, so the command does nothing in a request without one.
    if (web == nullptr || web->noContextMode) return;
    if (const ResultCode result =
            SetWebFolder(web->webFolder, GetParamText(frame, SetWebRootFolderParameter::kFolder)))
        RaiseRuntimeError(kFolderErrorItem, result);
}

struct GetWebCacheStatisticsParameter {
    enum : int { kPages = 1, kHits = 2, kUsage = 3 };
};

void GetWebCacheStatisticsCommand(const CommandFrame& frame) {
    ArrayValue* names = GetParamArrayForWriting(frame, GetWebCacheStatisticsParameter::kPages);
    // The second array is asked for only once the first is there. If either is missing, nothing is
    // written, the usage included.
    ArrayValue* hits = names != nullptr
                           ? GetParamArrayForWriting(frame, GetWebCacheStatisticsParameter::kHits)
                           : nullptr;
    if (hits == nullptr) return;
    const PageCacheUsage usage = GetPageCacheUsage();
    const std::vector<PageCacheEntryInfo> pages = ListPageCache();
    // Both arrays get one element per cached page. A failure leaves the usage unwritten, and the
    // names may already have their new size.
    if (ResizeArray(*names, static_cast<int32_t>(pages.size())) != kNoError ||
        ResizeArray(*hits, static_cast<int32_t>(pages.size())) != kNoError) {
        LastError = kMemoryFull;
        return;
    }
    for (size_t i = 0; i < pages.size(); ++i) {
        // Elements count from 1, so pages[0] goes to element 1 of both arrays, and a name and its
        // hits share an index.
        const auto index = static_cast<int32_t>(i + 1);
        static_cast<void>(SetArrayElement(*names, index, *OwnedValue::OfText(pages[i].name)));
        static_cast<void>(SetArrayElement(*hits, index, *OwnedValue::OfReal(pages[i].hits)));
    }
    SetParamVariableLong(frame, GetWebCacheStatisticsParameter::kUsage, usage.percent);
}

constexpr CommandHandlerEntry kHandlers[] = {
    {Command::StartWebServer, StartWebServerCommand},
    {Command::StopWebServer, StopWebServerCommand},
    {Command::SendWebFile, SendWebFileCommand},
    {Command::SetWebListSettings, SetWebListSettingsCommand},
    {Command::SetWebTimeout, SetWebTimeoutCommand},
    {Command::SetWebRootFolder, SetWebRootFolderCommand},
    {Command::SetWebHomePage, SetWebHomePageCommand},
    {Command::SendWebBlob, SendWebBlobCommand},
    {Command::IsWebContextMode, IsWebContextModeCommand},
    {Command::GetWebCacheStatistics, GetWebCacheStatisticsCommand},
    {Command::SendWebRedirect, SendWebRedirectCommand},
    {Command::SetWebHeader, SetWebHeaderCommand},
    {Command::OpenUrl, OpenUrlCommand},
};

}  // namespace

std::span<const CommandHandlerEntry> WebServerCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
