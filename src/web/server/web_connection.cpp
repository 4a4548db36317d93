/*
 * Fills and wipes a process's web share: settings are copied in, Basic credentials are taken from
 * a request header, and the destructor erases them after closing the connection.
 */
#include "web/server/web_connection.h"

#include <algorithm>
#include <cstring>

#include "web/http/request.h"
#include "web/net/net_components.h"
#include "web/server/web_settings.h"

namespace kz {
namespace {

// Called through a volatile pointer, which the compiler cannot see through, so that the stores
// are not dropped as dead.
void* (*const volatile ClearBytes)(void*, int, size_t) = std::memset;

template <size_t Capacity>
void Wipe(PString<Capacity>& text) {
    // Covers the whole capacity, not just the current length, so the tail of a longer earlier
    // value goes too.
    ClearBytes(text.data(), 0, Capacity);
    text.Clear();
}

}  // namespace

WebConnection::~WebConnection() {
    CloseNetConnectionNow(accepted.connection, accepted.componentIndex);
    ForgetCredentials();
}

// BecomeContext sets contextTimeout again after this call, so a context's own time-out replaces
// the setting.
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
    // A 40-byte name stays whole in basicUserName but keeps its first 30 bytes here; contexts
    // authenticate with these short copies.
    userName.Assign(credentials.userName.View().substr(0, kShortCredentialLength));
    password.Assign(credentials.password.View().substr(0, kShortCredentialLength));
}

}  // namespace kz
