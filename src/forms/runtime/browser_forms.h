// Form windows of a process that serves a browser: the requests that drive their loop, and the
// posted forms applied to them.
//
// Such a process is a web context. While its form window waits, the context answers by itself
// what only needs it to run or render (methods, the pages of its form and record list); the
// requests that act on the window are handed to the window's loop.
#pragma once

#include <cstdint>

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

// Waits, yielding, for the next request of the process's browser that the window must act on, and
// answers its kind. kConnectionLost when the wait timed out or the process is told to stop (its
// abort flag is then set); "OK" is then 0. Methods run meanwhile.
int16_t WaitForBrowserRequest();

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
