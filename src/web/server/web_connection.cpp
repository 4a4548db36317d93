#include "web/server/web_connection.h"

#include <algorithm>

#include "web/http/request.h"
#include "web/net/net_components.h"
#include "web/server/web_settings.h"

namespace kz {
namespace {

template <size_t Capacity>
void Wipe(PString<Capacity>& text) {
    // Volatile, so that the stores are not dropped as dead.
    volatile char* characters = text.data();
    for (size_t i = 0; i < Capacity; ++i) characters[i] = 0;
    text.Clear();
}

}  // namespace

WebConnection::~WebConnection() {
    CloseNetConnectionNow(accepted.connection, accepted.componentIndex);
    ForgetCredentials();
}

void WebConnection::LoadSettings() {
    const WebSettings& settings = CurrentWebSettings;
    charset = settings.charset;
    inMap = settings.fromBrowser;
    outMap = settings.toBrowser;
    sendExtendedChars = settings.sendExtendedChars;
    useBaseHref = settings.useBaseHref;
    contextTimeout = settings.contextTimeout;
    homePage = settings.homePage;
}

void WebConnection::ForgetCredentials() {
    Wipe(userName);
    Wipe(password);
    Wipe(basicUserName);
    Wipe(basicPassword);
}

WebConnection& CurrentWeb() {
    return *CurrentProcess->web;
}

void WebConnection::TakeBasicCredentials(std::string_view header) {
    const BasicCredentials credentials = DecodeBasicAuthorization(header);
    basicUserName = credentials.userName;
    basicPassword = credentials.password;
    userName.Assign(credentials.userName.View().substr(0, kShortCredentialLength));
    password.Assign(credentials.password.View().substr(0, kShortCredentialLength));
}

}  // namespace kz
