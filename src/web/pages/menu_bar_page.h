// The page of a menu bar for a browser's context; ServeMenuBarPage (web/server/web_pages.h) sends
// it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/result_code.h"

namespace kz {

// Appends the whole page of bar `bar`, its items as links for the context's user. Fails with
// kFileNotFound, writing nothing, for a number that has no bar. Does not yield.
[[nodiscard]] ResultCode WriteMenuBarPage(int16_t bar, std::string& page);

}  // namespace kz
