// What foundation asks of the editors, which implement these.
#pragma once

#include <cstdint>

#include "platform/pstring.h"

namespace kz {

// Runs the users and groups dialog over a text. Yields.
void RunUsersDialogText(void* dialog, int16_t mode, PStringView text, int32_t extra);

}  // namespace kz
