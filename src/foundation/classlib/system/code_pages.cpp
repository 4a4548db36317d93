#include "foundation/classlib/system/code_pages.h"

#include "foundation/classlib/text/charset_converter.h"
#include "foundation/classlib/text/string.h"
#include "platform/toolbox/character_sets.h"

namespace kz {
namespace {

// Without the converter's tables the Roman code pages still convert.
std::string ConvertRoman(TextRun text, TextEncoding codePage) {
    const bool toMac = codePage == TextEncoding::Mac;
    switch (text.encoding) {
        case TextEncoding::Wide: {
            std::string result;
            for (const char16_t character : text.Wide()) {
                const auto byte =
                    toMac ? UnicodeToMacRoman(character) : UnicodeToWindows1252(character);
                if (byte) result += static_cast<char>(*byte);
            }
            return result;
        }
        case TextEncoding::Mac:
            return toMac ? std::string(text.Bytes()) : MacToWindowsText(text.Bytes());
        default: return toMac ? WindowsToMacText(text.Bytes()) : std::string(text.Bytes());
    }
}

}  // namespace

std::string BytesInCodePage(TextRun text, TextEncoding codePage) {
    if (text.encoding == codePage || TheCharsetConverter == nullptr) {
        return ConvertRoman(text, codePage);
    }
    std::string result(static_cast<size_t>(text.count) * 2, '\0');
    const int32_t written = TheCharsetConverter->Convert(text, codePage, result.data(),
                                                         static_cast<int32_t>(result.size()));
    result.resize(static_cast<size_t>(std::max(written, 0)));
    return result;
}

std::string BytesInCodePage(const String& text, TextEncoding codePage) {
    return BytesInCodePage(text.Run(), codePage);
}

PString255 PascalInCodePage(const String& text, TextEncoding codePage) {
    return PString255(BytesInCodePage(text, codePage));
}

}  // namespace kz
