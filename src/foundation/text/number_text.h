// Whole numbers as decimal and hexadecimal text.
#pragma once

#include <cstdint>

#include "platform/pstring.h"

namespace kz {

PString31 LongToPString(int32_t value);
void PStrFromLong(PStringRef destination, int32_t value);

// Bare: "FF". Prefixed: "0x00FF", padded to four or eight digits.
enum class HexStyle { Bare, Prefixed };

PString31 LongToHexPString(uint32_t value, HexStyle style);
// Characters that are no hexadecimal digits are skipped.
uint32_t HexPStringToLong(PStringView text);

}  // namespace kz
