// The request dialog: a message, a line of text that the user may change, and two buttons. Methods
// reach it through the request command; the engine's own questions for a text use it too.
#pragma once

#include "platform/pstring.h"

namespace kz {

// The longest message and answer that the dialog shows and gives back.
constexpr size_t kLongestRequestText = 80;

// Shows `message` with `answer` as the text to change; button titles that are not empty replace the
// form's own. True, with the answer that the user left, when the dialog was accepted; false, with
// `answer` unchanged, when it was cancelled, when the process is being ended or when nobody can
// answer. Yields.
bool RunRequest(PStringView message, PString255& answer, PStringView acceptTitle,
                PStringView cancelTitle);

}  // namespace kz
