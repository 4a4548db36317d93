// The chart's small routines for texts of at most 255 characters, the numbers of its dialogs
// and labels, and the patterns of its gray drawing. Texts are the chart's own length-limited
// strings; no routine lets one pass 255 characters. The decimal point is the package's (its
// globals), '.' outside the package. None of these yields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "chart/objects/chart_paint.h"
#include "platform/handle.h"
#include "platform/result_code.h"

namespace kz::chart {

// At most `maximum` characters of the source; empty for a maximum below 1.
std::string CopyPStringLimited(std::string_view source, int maximum);
// These keep the result to 255 characters, dropping what would pass them.
void AppendText(std::string& destination, std::string_view source);
void AppendChar(std::string& destination, char character);
void InsertText(int position, std::string_view insertion, std::string& text);
// The 1-based position of the first occurrence of the whole pattern; 0 when there is none.
int FindText(std::string_view pattern, std::string_view text);
void DeleteChars(int position, int count, std::string& text);
void ReplaceFirst(std::string_view pattern, std::string_view replacement, std::string& text);
// The 0-based index of the first of `count` bytes equal to the character; -1 when none is.
int FindChar(char character, int count, const char* bytes);
char UpperChar(char character);

// Empty text disposes of the handle and clears it; otherwise the handle holds the text, resized
// or made new. On a memory error the handle stays as it was and the error is answered.
[[nodiscard]] ResultCode SetTextHandle(std::string_view text, Handle& handle);
// At most 255 bytes of the handle; empty for none.
std::string TextFromHandle(Handle handle);

std::string NumToText(int32_t number);
// Fixed-point with that many decimals, the package's decimal point in place of '.'.
std::string ChartRealToText(double value, int decimals);
// The same, cut to 15 characters.
std::string RealToShortText(double value, int decimals);
std::string FixedToText(int32_t fixed, int decimals);
// Drops trailing zeros after the decimal point, then the point when it is last.
void TrimFraction(std::string& text);
// Whether a number starts the text; the value read in `value`.
bool ChartTextToReal(std::string_view text, double& value);
// The multiple of `step` nearest to `value`, halves toward 0.
int32_t RoundToMultiple(int32_t value, int32_t step);

void WhitePattern(Pattern& pattern);
void BlackPattern(Pattern& pattern);
void PenBlack();
void PenGray();
void PenDarkGray();

}  // namespace kz::chart
