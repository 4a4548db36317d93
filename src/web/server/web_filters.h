// The request and reply filters that a plug-in installs through the entry points. They see the
// requests and replies of web contexts only, with the context's process and user lent to the
// caller, and may give bytes in their place; the release procedure then gets those back once they
// have been used.
#pragma once

#include <cstdint>

#include "platform/byte_io.h"

namespace kz {

// An output of null leaves the bytes as they are.
using WebFilter = void (*)(const uint8_t* bytes, int32_t length, uint8_t** output,
                           int32_t* outputLength);
using WebFilterRelease = void (*)(uint8_t* output, int32_t length);

struct WebFilterHooks {
    WebFilter request = nullptr;
    WebFilter reply = nullptr;
    WebFilterRelease release = nullptr;
    // The reply filter sees the reply before it is mapped into the browser's character set.
    bool replyBeforeMapping = false;
};

// Null members remove them.
void SetWebFilterHooks(const WebFilterHooks& hooks);

// The installed hooks.
extern WebFilterHooks InstalledWebFilters;

// The bytes as the filter gives them back, or as they are; called with the context's process and
// user lent to the caller.
ByteVector FilterWebBytes(WebFilter filter, int32_t contextNumber, ByteVector bytes);

// Passes the running connection's request through the request filter, when the request has a
// context. Does not yield.
void ApplyRequestFilter();

}  // namespace kz
