/*
 * Edits length-limited texts, converts numbers to text and back, and sets drawing patterns. The
 * edits share 1-based positions with 0 for not found, so what one routine finds can be handed
 * straight to the next; growth happens in the std::string first and is cut back afterwards. The
 * decimal point is looked up in the current globals at each call, so a text must be formatted,
 * trimmed and read back while the same globals are current.
 */
#include "chart/support/chart_text.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "chart/document/chart_globals.h"
#include "platform/graphics/color.h"
#include "platform/pstring.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/numerics.h"
#include "platform/toolbox/text_utilities.h"

namespace kz::chart {
namespace {

constexpr size_t kLongestText = kMaxPStringLength;
constexpr size_t kLongestShortNumber = 15;

char DecimalPoint() {
    const ChartGlobals* globals = CurrentGlobals();
    return globals != nullptr ? static_cast<char>(globals->decimalPoint) : '.';
}

void Limit(std::string& text) {
    if (text.size() > kLongestText) text.resize(kLongestText);
}

}  // namespace

std::string CopyPStringLimited(std::string_view source, int maximum) {
    if (maximum < 1) return {};
    return std::string(
        source.substr(0, std::min<size_t>(static_cast<size_t>(maximum), kLongestText)));
}

void AppendText(std::string& destination, std::string_view source) {
    destination.append(source);
    Limit(destination);
}

void AppendChar(std::string& destination, char character) {
    if (destination.size() < kLongestText) destination.push_back(character);
}

void InsertText(int position, std::string_view insertion, std::string& text) {
    // A position below 1 counts as 1 and one past the end appends: position 9 in "abc" becomes
    // offset 3.
    const size_t at =
        std::clamp<size_t>(static_cast<size_t>(std::max(position, 1)) - 1, 0, text.size());
    text.insert(at, insertion);
    // The cut takes the tail, so the old text gives way first: 10 characters put before a text of
    // 250 push out its last 5.
    Limit(text);
}

int FindText(std::string_view pattern, std::string_view text) {
    if (pattern.size() > text.size()) return 0;
    // An empty pattern is found at offset 0 and so answers 1, which makes ReplaceFirst put its
    // replacement in front of the text.
    const size_t found = text.find(pattern);
    return found == std::string_view::npos ? 0 : static_cast<int>(found) + 1;
}

void DeleteChars(int position, int count, std::string& text) {
    if (position < 1 || count < 1 || static_cast<size_t>(position) > text.size()) return;
    // erase stops at the end by itself, so a count that is too large is allowed: 10 characters
    // from position 3 of "abcde" leave "ab".
    text.erase(static_cast<size_t>(position) - 1, static_cast<size_t>(count));
}

void ReplaceFirst(std::string_view pattern, std::string_view replacement, std::string& text) {
    const int position = FindText(pattern, text);
    if (position == 0) return;
    DeleteChars(position, static_cast<int>(pattern.size()), text);
    // When the pattern ended the text, the position now lies one past the end and InsertText
    // appends: replacing "c" by "xy" in "abc" deletes at 3, then gives "abxy".
    InsertText(position, replacement, text);
}

// Answers count from 0 here, unlike FindText, so a miss has to be -1. A count of 0 or less reads
// no byte.
int FindChar(char character, int count, const char* bytes) {
    for (int at = 0; at < count; ++at) {
        if (bytes[at] == character) return at;
    }
    return -1;
}

char UpperChar(char character) {
    return static_cast<char>(MacRomanUpper(static_cast<uint8_t>(character)));
}

ResultCode SetTextHandle(std::string_view text, Handle& handle) {
    if (text.empty()) {
        if (handle != nullptr) toolbox::DisposeHandle(handle);
        handle = nullptr;
        return kNoError;
    }
    if (handle == nullptr) {
        handle = toolbox::CopyPointerToHandle(text.data(), static_cast<int32_t>(text.size()));
        return handle != nullptr ? kNoError : toolbox::MemoryError();
    }
    const int32_t size = static_cast<int32_t>(text.size()) + 1;
    if (const ResultCode code = toolbox::SetHandleSize(handle, size); code != kNoError) return code;
    // The bytes are looked up only after the resize, which may have moved the block.
    std::memcpy(HandleBytes(handle).data(), text.data(), text.size());
    return kNoError;
}

std::string TextFromHandle(Handle handle) {
    const auto bytes = HandleBytes(handle);
    const size_t length = std::min(bytes.size(), kLongestText);
    return std::string(reinterpret_cast<const char*>(bytes.data()), length);
}

std::string NumToText(int32_t number) {
    return std::to_string(number);
}

std::string ChartRealToText(double value, int decimals) {
    const DecimalFormat format{DecimalFormat::Style::Fixed, static_cast<int16_t>(decimals)};
    std::string text(toolbox::DecimalToString(format, value).View());
    if (const size_t point = text.find('.'); point != std::string::npos) {
        text[point] = DecimalPoint();
    }
    return text;
}

std::string RealToShortText(double value, int decimals) {
    // The cut counts characters and does not round: 1234567890123 with 4 decimals keeps its 13
    // digits, the point and one decimal.
    return ChartRealToText(value, decimals).substr(0, kLongestShortNumber);
}

std::string FixedToText(int32_t fixed, int decimals) {
    return RealToShortText(toolbox::FixedToDouble(fixed), decimals);
}

void TrimFraction(std::string& text) {
    // Without a point the zeros belong to the whole number, so "100" stays. With one, the loop
    // below stops at the point at the latest: "2.50" gives "2.5" and "3.00" gives "3." and then
    // "3".
    if (text.find(DecimalPoint()) == std::string::npos) return;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == DecimalPoint()) text.pop_back();
}

bool ChartTextToReal(std::string_view text, double& value) {
    std::string copy(text);
    if (const char point = DecimalPoint(); point != '.') {
        if (const size_t at = copy.find(point); at != std::string::npos) copy[at] = '.';
    }
    const size_t start = copy.find_first_not_of(' ');
    if (start == std::string::npos) return false;
    // from_chars takes neither leading spaces nor a plus sign, so both are stepped over first.
    const char* first = copy.data() + start;
    if (*first == '+') ++first;
    const auto [end, error] = std::from_chars(first, copy.data() + copy.size(), value);
    // Characters after the number do not matter: "12 pt" reads as 12. When nothing can be read or
    // the number is out of range, `value` keeps what it held.
    return error == std::errc{} && end != first;
}

int32_t RoundToMultiple(int32_t value, int32_t step) {
    if (step == 0) return value;
    // The work is done on 64-bit magnitudes, since the lowest int32_t has no positive counterpart
    // in 32 bits. The sign of the step therefore has no effect.
    const int64_t magnitude = std::abs(static_cast<int64_t>(value));
    const int64_t size = std::abs(static_cast<int64_t>(step));
    int64_t multiples = magnitude / size;
    // A remainder of exactly half does not count up: with step 10, 15 gives 10, 16 gives 20 and
    // -16 gives -20.
    if ((magnitude % size) * 2 > size) ++multiples;
    const int64_t rounded = multiples * size;
    return static_cast<int32_t>(value < 0 ? -rounded : rounded);
}

void WhitePattern(Pattern& pattern) {
    pattern = kWhitePattern.rows;
}

void BlackPattern(Pattern& pattern) {
    pattern = kBlackPattern.rows;
}

// The pen routines leave their pattern set on return; a caller that needs the old pen has to save
// it.
void PenBlack() {
    toolbox::SetPenPattern(kBlackPattern);
}

void PenGray() {
    toolbox::SetPenPattern(kGrayPattern);
}

void PenDarkGray() {
    toolbox::SetPenPattern(kDarkGrayPattern);
}

}  // namespace kz::chart
