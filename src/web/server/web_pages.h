// The pages that a web context makes from the structure's menus and forms, and the requests that
// act on the form it shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/result_code.h"

namespace kz {

// Builds and sends the page of the menu bar's items. Yields.
[[nodiscard]] ResultCode ServeMenuBarPage(int16_t menuBar);

// Whether a context's pages open a browser window for a process that its methods start, so that
// such a process can be reached by the browser.
bool PagesOpenProcessWindows();

// Whether the context shows a form that its next page must present.
bool ContextHasFormWindow(int32_t contextNumber);
// Has the context render its form, a data-entry or a record-list page, into the running
// connection's reply, and sends it. Yields.
[[nodiscard]] ResultCode RequestFormPage(int32_t contextNumber);

// The context commands that act on the form it shows: record lists, records, tabs, pictures of
// its layouts, its process window. Yields.
[[nodiscard]] ResultCode ServeFormCommand(std::string_view url, size_t position);
// A form posted to the context. Yields.
[[nodiscard]] ResultCode ServeFormPost(std::string_view url);

}  // namespace kz
