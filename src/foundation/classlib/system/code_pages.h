// Text of any encoding in one of the two 8-bit code pages, through the class library's converter
// once it exists. Characters that the code page lacks are dropped.
#pragma once

#include <string>

#include "foundation/classlib/text/text_encoding.h"
#include "platform/pstring.h"

namespace kz {

class String;

// `codePage` is Mac or Windows.
std::string BytesInCodePage(TextRun text, TextEncoding codePage);
std::string BytesInCodePage(const String& text, TextEncoding codePage);
// Cut to 255 characters.
PString255 PascalInCodePage(const String& text, TextEncoding codePage);

}  // namespace kz
