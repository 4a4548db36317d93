// Requests served through a browser's web context: the commands of a context, and what is
// answered once the context has handled one.
//
// A context command runs only while the request's page counter is that of the context (or, for
// methods and files, not older than the page that the context shows), so a page that the browser
// kept from earlier cannot run a command twice.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/result_code.h"

namespace kz {

// A GET for the connection's context. With `newContext` and `keepUrl` the browser is sent to the
// URL again, with the new context's marker. Yields.
[[nodiscard]] ResultCode ServeContextGet(std::string_view url, bool newContext, bool keepUrl);
// A POST for the connection's context. Yields.
[[nodiscard]] ResultCode ServeContextPost(std::string_view url);

// -1 when the command needs a context and there is none. Yields.
[[nodiscard]] ResultCode DispatchContextCommand(std::string_view url);

// The reply after a context request, unless one has been sent: the redirection or the page that
// the context asked for, or its home page. `contextFailed` tells that the context could not be
// started. Yields.
[[nodiscard]] ResultCode FinishContextReply(std::string_view url, bool contextFailed);

enum class PageCounterCheck { Exact, Advance };
// Whether the command may run; when not, the stale page has been sent.
bool CheckPageCounter(PageCounterCheck check);

}  // namespace kz
