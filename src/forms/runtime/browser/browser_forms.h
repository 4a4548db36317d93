// Form windows of a process that serves a browser: the requests that drive their loop, and the
// posted forms applied to them.
//
// Such a process is a web context. While its form window waits, the context answers by itself
// what only needs it to run or render (methods, the pages of its form and record list); the
// requests that act on the window are handed to the window's loop.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kz {

struct FormEventContext;
struct FormWindow;

// Kinds of the requests a browser-served form window waits for.
namespace browser_request {
constexpr int16_t kConnectionLost = -1;
constexpr int16_t kPostedForm = 3;
constexpr int16_t kShowPosition = 6;
constexpr int16_t kBody = 14;
constexpr int16_t kBodyToo = 15;
}  // namespace browser_request

// Whether the running process is a web context, whose browser answers what it asks: its dialogs
// are served as pages. Other web processes have nobody to answer them.
bool BrowserCanAnswer();

// One wait for the next request of the process's browser, dispatching nothing: true when one has
// come, and its code and arguments are in CurrentWeb(). False when the context's time-out passed
// or it is told to stop: the process then stops, "OK" is 0, a pending page is dropped and
// ErrorVariable is kWebConnectionClosed, so that the method running stops too. A process that is
// no context has no browser to wait for: false at once, with "OK" 0 and nothing else changed.
// Yields.
bool WaitForNextWebRequest();

// Waits, yielding, for the next request of the process's browser that the window must act on, and
// answers its kind. kConnectionLost when WaitForNextWebRequest gives up. Methods run meanwhile, and
// the pages of the form window current in the process are rendered.
int16_t WaitForBrowserRequest();

// With `page`, that becomes the pending page (a file of the web folder, or "BLOB" for a reply
// made by a method). Then, in a context, serves the pending page and the requests that follow
// it, running the methods they name, until a request comes that the page is not needed for any
// more; that request is left in hand for the context's loop, which answers it next. Returns at
// once outside a context: the connection sends the page when its method has ended. Yields.
void ServeWebRequestsUntilDone(std::optional<std::string> page = std::nullopt);

// Runs the method that the request in hand names: a menu item's, a method URL's with the URL's
// rest as $1, or, for a form of the application's own pages, the method after its values have
// been put into process variables. A closed connection stops the method, and is forgotten once it
// has stopped, so that what runs next is not stopped by it. Yields.
void RunWebRequestMethod(int16_t kind);

// Renders the page of the running process's form window, or of its record list, for the
// connection that asked, noting what the page offers for entry. Yields: the form's methods run.
void SendCurrentFormPage();
void SendSelectionPage();

// Opens the record at the position (from 0) that the browser chose in the list window, as a double
// click on its row does. A position outside the selection opens nothing. Yields.
void OpenRequestedListRecord(FormWindow& window);

// Applies the posted form, or the request's body (a tab's link, a refresh), to the window. Yields:
// methods run.
void ApplyFormPost(FormEventContext& context);
void ApplyRequestBody(FormEventContext& context);

}  // namespace kz
