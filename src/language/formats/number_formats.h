// Numbers as text, and number display formats.
//
// A number format is one of:
//   "|name"        a named format of the structure, which holds one of the others
//   "&x", "&$"     hexadecimal, with or without the "0x" and padded to 4 or 8 digits, or bare
//   "&d" n, "&t" n the number as a day number or as seconds, through date or time format n
//   a pattern      up to three sections, for positive, negative and zero numbers, between the
//                  format separator. In a section the placeholders stand for digits: '#' for a
//                  digit or nothing, '0' for a digit or a zero, '^' for a digit or a space. The
//                  decimal separator divides the whole part from the fraction; characters between
//                  placeholders of the whole part appear only where digits stand on both sides,
//                  so that "#,##0" groups thousands; other characters appear as written.
// Nothing here yields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pstring.h"

namespace kz {

// The long made of the text's decimal digits; other characters are skipped and each '-' changes
// the sign. Wraps around rather than overflow.
int32_t PStringToLong(PStringView text);

// Keeps the characters of a number: digits, the decimal separator as the point, a sign and an
// exponent. False, and 0, when the text holds no digit.
bool TextToReal(std::string_view text, double& number);

// Up to 19 significant digits, the exponent form for magnitudes beyond 1e15 and below 1e-15, and
// the current decimal separator. Not a number gives the empty text.
std::string RealToText(double number);
void RealToText(double number, PStringRef text);

// Rewrites the number text through the format; an empty format, a format that names nothing and a
// text that holds no number leave it unchanged.
void FormatNumberText(PStringRef text, PStringView format);
std::string FormatNumber(double number, std::string_view format);

// A format that begins with this names one of the structure's named formats.
constexpr char kNamedFormatMark = '|';

// The format that a name beginning with '|' stands for in the structure's named formats. A
// result that refers to a string list item (":list,item") is that item.
std::optional<std::string> LookUpNamedFormat(std::string_view name);
// The names of the structure's named formats in their order, each beginning with '|'.
std::vector<std::string> NamedFormatNames();

}  // namespace kz
