// File extensions of up to three letters. A longer one counts as part of the name.
#pragma once

#include "platform/pstring.h"

namespace kz {

void StripFileExtension(PStringRef name);
// A name with no room for the new extension is only stripped.
void SetFileExtension(PStringRef name, std::string_view extension);

// Whether the system takes names longer than eight characters; this platform always does.
inline bool LongFileNames = true;

// The part of the name before its first full stop, as a name that the system takes: with long
// names allowed, whole; otherwise of at most eight characters, the vowels and accented letters
// dropped first and then a check character in place of what is too much. Spaces and the
// characters that separate paths become '_'.
PString255 MakeShortFileName(PStringView name);
// The same followed by the extension, cut to three characters.
PString255 MakeShortFileNameWithExtension(PStringView name);

}  // namespace kz
