// The requests that a connection hands to its browser's context, and the context's side of the
// hand-over.
//
// A connection posts a request into the context's mailbox (its WebConnection) and sleeps until the
// context has handled it and gone back to waiting: `requestBusy` serialises the requests of all the
// connections of one browser. Everything that the context reads of a request (the posted body, the
// URL's rest, the request header that a page is rendered for) is copied into the context's own
// share, so nothing depends on the connection living on. Every wait ends when the context ends, and
// a context is known by its number and its process's unique id, so a number that a new process has
// taken meanwhile is never mistaken for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/result_code.h"
#include "web/server/web_contexts.h"

namespace kz {

// The segment of the URL that starts at `position` (after its '/'); `position` moves to the end of
// it.
std::string_view NextSegment(std::string_view url, size_t& position);

// The handlers of the context commands. Each takes the URL and the position after its command,
// answers 0 when it has posted or had nothing to post, and yields.

// "/KZMethod/Name/a/b" runs Name with "/a/b" as $1 (no value when nothing follows the name).
// kFileNotFound for a method that does not exist or that the context's user may not run.
[[nodiscard]] ResultCode PostMethodCall(std::string_view url, size_t position);
// "/KZmenu/bar-menu-item": the item's method, when the menu bar page would show the item as a link.
[[nodiscard]] ResultCode PostMenuItem(std::string_view url, size_t position);
// "/KZfile/page": the page, cut before the marker, becomes the context's pending page.
[[nodiscard]] ResultCode PostFileRequest(std::string_view url, size_t position);
// "/KZdisprec/position": opens the record at that position of the list shown.
[[nodiscard]] ResultCode PostShowRecord(std::string_view url, size_t position);
// "/KZTab/name=page": the click of a tab.
[[nodiscard]] ResultCode PostTabClick(std::string_view url, size_t position);
[[nodiscard]] ResultCode PostRefresh();
[[nodiscard]] ResultCode PostResync();
// A posted form: to "/KZdataentry/..." it is applied to the form window shown; to
// "/KZMethod/Name" it sets the context's process variables and runs Name, when the context's user
// may (kFileNotFound otherwise).
[[nodiscard]] ResultCode PostFormSubmit(std::string_view url, std::string body);

// "/KZProcess": wakes the context, and closes the browser's window when the context has nothing
// left to show it.
[[nodiscard]] ResultCode HandleProcessWindowRequest();
// "/KZDisplaySel/page": the record list shows that page (from 1); other numbers change nothing.
void SetListPage(std::string_view url, size_t position);
// "/KZlayout/first-second": the two numbers; the command does nothing further.
struct LayoutNumbers {
    int32_t first = 0;
    int32_t second = 0;
};
LayoutNumbers ParseLayoutUrl(std::string_view url, size_t position);

// Has the context render the page of its form, or of its record list, with the running
// connection's request lent to it, and sends it. A context that ends meanwhile leaves the reply
// unsent.
[[nodiscard]] ResultCode RequestDataEntryPage();
[[nodiscard]] ResultCode RequestListPage();

}  // namespace kz
