// The commands of the web server: starting and stopping it, and, in a process that serves a
// browser, choosing what the reply is.
#include "commands/command_handlers.h"
#include "language/command_frame.h"
#include "language/variables/variable_access.h"
#include "shell/processes/process_record.h"
#include "web/http/http_text.h"
#include "web/http/web_text.h"
#include "web/server/web_connection.h"
#include "web/server/web_server.h"
#include "web/server/web_settings.h"

namespace kz {
namespace {

constexpr int32_t kTicksPerSecond = 60;

// The running process serves a browser: a request, or the browser's context.
WebConnection* ServedRequest() {
    if (!CurrentProcess->isWebProcess) return nullptr;
    WebConnection* web = CurrentProcess->web.IfMade();
    return web != nullptr && (web->accepted.connection != 0 || web->isContext) ? web : nullptr;
}

void StartWebServerCommand(const CommandFrame&) {
    SetOKVariable(StartWebServer(WebStartReport::Alert));
}

void StopWebServerCommand(const CommandFrame&) {
    StopWebServer();
}

void SendWebFileCommand(const CommandFrame& frame) {
    SetOKVariable(false);
    WebConnection* web = ServedRequest();
    if (web == nullptr) return;
    SetOKVariable(true);
    const std::string_view name = GetParamText(frame, 1).substr(0, 255);
    if (name.empty()) {
        web->pendingPage.reset();
        return;
    }
    web->pendingPage = std::string(name);
    if (web->isContext) web->endAfterReply = HasParam(frame, 2) && GetParamBoolean(frame, 2);
}

void SetWebTimeoutCommand(const CommandFrame& frame) {
    const int32_t seconds = GetParamLong(frame, 1);
    const int32_t ticks = seconds <= 0 || seconds > kNoContextTimeout / kTicksPerSecond
                              ? kNoContextTimeout
                              : seconds * kTicksPerSecond;
    if (WebConnection* web = ServedRequest()) {
        web->contextTimeout = ticks;
    } else {
        CurrentWebSettings.contextTimeout = ticks;
    }
}

void SetWebHomePageCommand(const CommandFrame& frame) {
    const PString255 page(GetParamText(frame, 1).substr(0, 255));
    if (WebConnection* web = ServedRequest()) {
        web->homePage = page;
    } else {
        CurrentWebSettings.homePage = page;
    }
}

void IsWebContextModeCommand(const CommandFrame& frame) {
    const WebConnection* web = ServedRequest();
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

void SendWebRedirectCommand(const CommandFrame& frame) {
    WebConnection* web = ServedRequest();
    if (web == nullptr) return;
    const bool asIs = HasParam(frame, 2) && GetParamBoolean(frame, 2);
    web->redirectUrl = PrepareUrlText(GetParamText(frame, 1), asIs, *web);
}

void SetWebHeaderCommand(const CommandFrame& frame) {
    WebConnection* web = ServedRequest();
    if (web == nullptr || !web->noContextMode) return;
    web->extraHeader = std::string(GetParamText(frame, 1));
}

constexpr CommandHandlerEntry kHandlers[] = {
    {617, StartWebServerCommand},  {618, StopWebServerCommand},  {619, SendWebFileCommand},
    {622, SetWebTimeoutCommand},   {639, SetWebHomePageCommand}, {657, IsWebContextModeCommand},
    {659, SendWebRedirectCommand}, {660, SetWebHeaderCommand},
};

}  // namespace

std::span<const CommandHandlerEntry> WebServerCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
