/*
 * Passes a request through the installed filter hook as its context's user, then measures the
 * header again.
 */
#include "web/server/web_filters.h"

#include "shell/processes/switched_globals.h"
#include "web/http/request.h"
#include "web/server/web_connection.h"
#include "web/server/web_contexts.h"

namespace kz {

WebFilterHooks InstalledWebFilters;

void SetWebFilterHooks(const WebFilterHooks& hooks) {
    InstalledWebFilters = hooks;
}

ByteVector FilterWebBytes(WebFilter filter, int32_t contextNumber, ByteVector bytes) {
    uint8_t* output = nullptr;
    int32_t outputLength = 0;
    {
        const ProcessSwitcher context(contextNumber);
        // Also forbids process switches until the closing brace, so no other process runs in the
        // middle of the filter.
        const UserContextSwitcher user(contextNumber);
        filter(bytes.data(), static_cast<int32_t>(bytes.size()), &output, &outputLength);
    }
    if (output == nullptr) return bytes;
    // Copied before release gets the buffer back; a negative length gives an empty result, whereas
    // a null output keeps the input.
    ByteVector filtered(output, output + std::max(outputLength, 0));
    if (InstalledWebFilters.release != nullptr) InstalledWebFilters.release(output, outputLength);
    return filtered;
}

void ApplyRequestFilter() {
    WebConnection& web = CurrentWeb();
    // Skips context numbers 0 and kNoWebContext (-2).
    if (InstalledWebFilters.request == nullptr || web.contextNumber < 1) return;
    web.request = FilterWebBytes(InstalledWebFilters.request, web.contextNumber, web.request);
    const size_t end =
        FindHeaderEnd({reinterpret_cast<const char*>(web.request.data()), web.request.size()});
    // Without an empty line, the whole request counts as header.
    web.headerLength = end == std::string_view::npos ? web.request.size() : end;
}

}  // namespace kz
