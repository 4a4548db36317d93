/*
 * Converts 32-bit whole numbers to decimal or hexadecimal strings, and hexadecimal strings back.
 */
#include "foundation/text/number_text.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace kz {

PString31 LongToPString(int32_t value) {
    return std::to_string(value);
}

void PStrFromLong(PStringRef destination, int32_t value) {
    destination.Assign(LongToPString(value));
}

PString31 LongToHexPString(uint32_t value, HexStyle style) {
    char text[sizeof "0x12345678"];
    if (style == HexStyle::Bare) {
        std::snprintf(text, sizeof text, "%X", value);
    } else {
        // 0x1FF becomes "0x01FF" and 0x12345 becomes "0x00012345", the longest form, which just
        // fills the buffer.
        std::snprintf(text, sizeof text, "0x%0*X", value > UINT16_MAX ? 8 : 4, value);
    }
    return text;
}

uint32_t HexPStringToLong(PStringView text) {
    uint32_t value = 0;
    for (const char& character : text) {
        uint32_t digit = 0;
        const bool isDigit =
            std::from_chars(&character, &character + 1, digit, 16).ec == std::errc{};
        // In "0x1F" the 0 adds nothing and the x is skipped, giving 31. Beyond eight digits the
        // earliest are shifted out.
        if (isDigit) value = value << 4 | digit;
    }
    return value;
}

}  // namespace kz
