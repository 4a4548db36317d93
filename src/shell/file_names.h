// File extensions of up to three letters. A longer one counts as part of the name.
#pragma once

#include "platform/pstring.h"

namespace kz {

void StripFileExtension(PStringRef name);
// A name with no room for the new extension is only stripped.
void SetFileExtension(PStringRef name, std::string_view extension);

}  // namespace kz
