// Form windows of a process that serves a browser: the requests that drive their loop, and the
// posted forms applied to them.
#pragma once

#include <cstdint>

namespace kz {

struct FormEventContext;

// Kinds of the requests a browser-served form window waits for.
namespace browser_request {
constexpr int16_t kConnectionLost = -1;
constexpr int16_t kPostedForm = 3;
constexpr int16_t kShowPosition = 6;
constexpr int16_t kBody = 14;
constexpr int16_t kBodyToo = 15;
}  // namespace browser_request

// Waits, yielding, for the next request of the process's browser and answers its kind.
int16_t WaitForBrowserRequest();

// Applies the posted form, or the request's body, to the window.
void ApplyFormPost(FormEventContext& context);
void ApplyRequestBody(FormEventContext& context);

}  // namespace kz
