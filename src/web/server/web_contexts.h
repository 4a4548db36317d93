// Web contexts: the processes that keep a browser's forms and records between its requests, and
// the methods that a URL or a posted form runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/result_code.h"
#include "shell/processes/process_number.h"

namespace kz {

// The number of the first live process whose own context id is `id`; 0 for id 0 or when there is
// none, -2 for id -2.
int32_t FindContextById(int32_t id);

// The new context's process number, or 0 with the reason in `error`. Yields.
ProcessNumber StartWebContext(std::string_view url, ResultCode& error);

// These run methods of the structure for the request. Yield.
ResultCode RunWebConnection(std::string_view url);
// With `output`, what the method wrote as the reply is given back there instead of being sent.
ResultCode RunActionMethod(std::string_view url, std::string* output = nullptr);
ResultCode ServeWithoutContextPost(std::string_view url);

// A picture that a URL names, from the text after its command.
ResultCode ServePictureUrl(std::string_view url, size_t position);

}  // namespace kz
