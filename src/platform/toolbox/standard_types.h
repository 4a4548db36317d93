// The four-character types that the Toolbox itself gives a meaning, as resource types, scrap
// flavours and file types alike.
#pragma once

#include "platform/four_char_code.h"

namespace kz {

constexpr FourCharCode kPictureType = "PICT"_code;
constexpr FourCharCode kTextType = "TEXT"_code;
constexpr FourCharCode kStringType = "STR "_code;
constexpr FourCharCode kStringListType = "STR#"_code;

}  // namespace kz
