// Routines that split, clean, escape and search texts, and read and write values in lists of
// key=value pairs such as query strings. They work on copies of any length.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/pstring.h"
#include "platform/toolbox/memory.h"
#include "plugins/utility/routines.h"

namespace kz::utility {
namespace {

constexpr uint8_t kFirstControl = 1;
constexpr uint8_t kSpace = 32;
constexpr uint8_t kLastPrintable = 126;
constexpr uint8_t kTab = 9;
constexpr uint8_t kReturn = 13;
constexpr std::string_view kDefaultListSeparator = "&";
constexpr std::string_view kHexDigits = "0123456789ABCDEF";

// The escape forms of the mode argument.
enum class EscapeMode { Percent = 0, ZeroX = 1, DigitsOnly = 2 };

EscapeMode EscapeModeOf(int16_t mode) {
    if (mode == 0) return EscapeMode::Percent;
    if (mode == 1) return EscapeMode::ZeroX;
    return EscapeMode::DigitsOnly;
}

char SeparatorOf(std::string_view given) {
    return given.empty() ? '\0' : given.front();
}

bool IsKeptCharacter(uint8_t character) {
    return (character >= kSpace && character <= kLastPrintable) || character == kTab ||
           character == kReturn;
}

std::string WithoutControlCharacters(std::string_view text) {
    std::string kept;
    for (const char character : text) {
        if (IsKeptCharacter(static_cast<uint8_t>(character))) kept += character;
    }
    return kept;
}

// Characters that an escape stands for: the controls and the space, those above 126, and, in
// URL texts, the two that would otherwise be read as escapes.
bool NeedsEscape(uint8_t character, EscapeMode mode) {
    if (character >= kFirstControl && character <= kSpace) return true;
    if (character > kLastPrintable) return true;
    return mode == EscapeMode::Percent && (character == '%' || character == '+');
}

std::string FormatHexByte(uint8_t byte, EscapeMode mode) {
    std::string escape;
    if (mode == EscapeMode::Percent) escape = "%";
    if (mode == EscapeMode::ZeroX) escape = "0x";
    escape += kHexDigits[byte >> 4];
    escape += kHexDigits[byte & 0xF];
    return escape;
}

std::string EncodeEscapes(std::string_view text, EscapeMode mode) {
    std::string encoded;
    for (const char character : text) {
        const auto byte = static_cast<uint8_t>(character);
        if (mode == EscapeMode::Percent && byte == kSpace) {
            encoded += '+';
        } else if (NeedsEscape(byte, mode)) {
            encoded += FormatHexByte(byte, mode);
        } else {
            encoded += character;
        }
    }
    return encoded;
}

int HexValue(char digit) {
    const size_t at = kHexDigits.find(digit);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// The byte that an escape starting at `at` stands for, when it is one the encoder writes. In URL
// texts the space is written as '+', so an escape of it stays as it is.
std::optional<uint8_t> EscapeAt(std::string_view text, size_t at, EscapeMode mode, size_t& length) {
    const std::string_view prefix = mode == EscapeMode::Percent ? "%"
                                    : mode == EscapeMode::ZeroX ? "0x"
                                                                : "";
    length = prefix.size() + 2;
    if (text.substr(at, prefix.size()) != prefix || at + length > text.size()) return std::nullopt;
    const int high = HexValue(text[at + prefix.size()]);
    const int low = HexValue(text[at + prefix.size() + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    const auto byte = static_cast<uint8_t>(high << 4 | low);
    if (!NeedsEscape(byte, mode) || (mode == EscapeMode::Percent && byte == kSpace)) {
        return std::nullopt;
    }
    return byte;
}

std::string DecodeEscapes(std::string_view text, EscapeMode mode) {
    std::string decoded;
    for (size_t at = 0; at < text.size();) {
        size_t length = 0;
        if (mode == EscapeMode::Percent && text[at] == '+') {
            decoded += ' ';
            ++at;
        } else if (const std::optional<uint8_t> byte = EscapeAt(text, at, mode, length)) {
            decoded += static_cast<char>(*byte);
            at += length;
        } else {
            decoded += text[at++];
        }
    }
    return decoded;
}

// One key=value pair of a list, by where its key starts and its value ends.
struct ListPair {
    size_t start = 0;
    size_t valueStart = 0;
    size_t end = 0;
};

// The pair whose key is exactly `key`: at the start of the list or right after a separator, and
// followed by '='.
std::optional<ListPair> FindPair(std::string_view list, std::string_view key,
                                 std::string_view separator) {
    for (size_t start = 0; start <= list.size();) {
        const size_t found = list.find(separator, start);
        const size_t end = found == std::string_view::npos ? list.size() : found;
        const std::string_view piece = list.substr(start, end - start);
        if (piece.size() > key.size() && piece.starts_with(key) && piece[key.size()] == '=') {
            return ListPair{start, start + key.size() + 1, end};
        }
        if (found == std::string_view::npos) break;
        start = found + separator.size();
    }
    return std::nullopt;
}

std::string ListSeparator(std::string_view given) {
    return std::string(given.empty() ? kDefaultListSeparator : given);
}

// The decoded value of `key`; empty when the key is missing or has no value.
std::string GetListValueCore(std::string_view list, std::string_view key,
                             std::string_view separator) {
    const std::optional<ListPair> pair =
        FindPair(list, EncodeEscapes(key, EscapeMode::Percent), separator);
    if (!pair) return {};
    return DecodeEscapes(list.substr(pair->valueStart, pair->end - pair->valueStart),
                         EscapeMode::Percent);
}

std::string SetListValueCore(std::string_view list, std::string_view key, std::string_view value,
                             std::string_view separator) {
    if (key.empty() || value.empty()) return std::string(list);
    const std::string escapedKey = EncodeEscapes(key, EscapeMode::Percent);
    const std::string escapedValue = EncodeEscapes(value, EscapeMode::Percent);
    std::string out(list);
    if (const std::optional<ListPair> pair = FindPair(list, escapedKey, separator)) {
        return out.replace(pair->valueStart, pair->end - pair->valueStart, escapedValue);
    }
    const std::string entry = escapedKey + "=" + escapedValue;
    return list.empty() ? entry : out + std::string(separator) + entry;
}

// Element sizes of the array kinds that the split resizes.
int32_t ElementSize(const KZValueCell& array) {
    switch (array.type) {
        case KZValueIntegerArray: return 2;
        case KZValueLongintArray: return 4;
        case KZValueDateArray: return static_cast<int32_t>(sizeof(KZDate));
        case KZValueTextArray: return static_cast<int32_t>(sizeof(KZTextElement));
        default: return 0;
    }
}

constexpr int32_t kStringArrayWidthSize = 2;

int32_t StringSlotWidth(std::span<const uint8_t> data) {
    if (data.size() < kStringArrayWidthSize) return 0;
    int16_t width = 0;
    std::memcpy(&width, data.data(), sizeof width);
    return (std::max<int16_t>(width, 0) + 1) & ~1;
}

Handle ElementsOf(const KZValueCell& array) {
    return LiveHandleFromValue(static_cast<int32_t>(array.value.array.elements));
}

// Disposes of the text handles of elements from `first` on.
void ReleaseTextElements(const KZValueCell& array, int32_t first) {
    const std::span<uint8_t> bytes = HandleBytes(ElementsOf(array));
    const size_t elements = bytes.size() / sizeof(KZTextElement);
    for (size_t index = static_cast<size_t>(first); index < elements; ++index) {
        KZTextElement element{};
        std::memcpy(&element, bytes.data() + index * sizeof element, sizeof element);
        if (const Handle text = LiveHandleFromValue(static_cast<int32_t>(element.characters))) {
            toolbox::DisposeHandle(text);
        }
    }
}

// Elements 0 to `count`; new ones are cleared. The count stays when there is no room.
bool ResizeArrayArgument(KZValueCell& array, int32_t count) {
    const Handle elements = ElementsOf(array);
    if (elements == nullptr) return false;
    int32_t size = 0;
    if (array.type == KZValueFixedStringArray) {
        size = kStringArrayWidthSize + StringSlotWidth(HandleBytes(elements)) * (count + 1);
    } else if (const int32_t element = ElementSize(array); element > 0) {
        size = element * (count + 1);
    } else {
        return false;
    }
    if (array.type == KZValueTextArray) ReleaseTextElements(array, count + 1);
    const int32_t old = toolbox::GetHandleSize(elements);
    if (toolbox::SetHandleSize(elements, size) != kNoError) return false;
    if (size > old) std::memset(HandleBytes(elements).data() + old, 0, size_t(size - old));
    array.value.array.count = count;
    return true;
}

void SetArrayTextElement(KZValueCell& array, int32_t index, std::string_view piece) {
    const std::span<uint8_t> bytes = HandleBytes(ElementsOf(array));
    if (array.type == KZValueTextArray) {
        const Handle text =
            NewHandleFrom({reinterpret_cast<const uint8_t*>(piece.data()), piece.size()});
        if (text == nullptr) return;
        const KZTextElement element{static_cast<int16_t>(piece.size()), KZAddressToSlot(text)};
        std::memcpy(bytes.data() + size_t(index) * sizeof element, &element, sizeof element);
    } else if (array.type == KZValueFixedStringArray) {
        const int32_t width = StringSlotWidth(bytes);
        if (width == 0) return;
        uint8_t* slot = bytes.data() + kStringArrayWidthSize + size_t(index) * size_t(width);
        PStringRef(slot, size_t(width - 1)).Assign(piece);
    }
}

}  // namespace

// A piece ends at each separator and at the last character, which it keeps even when that is
// the separator.
void SplitTextToArray(const RoutineCall& call) {
    KZValueCell* array = call.Variable(2);
    if (array == nullptr || !ResizeArrayArgument(*array, 0)) return;
    const std::string text = call.Text(0);
    const char separator = SeparatorOf(call.String(1));
    int32_t count = 0;
    for (size_t start = 0, at = 0; at < text.size(); ++at) {
        const bool last = at + 1 == text.size();
        if (text[at] != separator && !last) continue;
        const size_t end = last ? text.size() : at;
        if (!ResizeArrayArgument(*array, count + 1)) return;
        SetArrayTextElement(*array, ++count, std::string_view(text).substr(start, end - start));
        start = at + 1;
    }
}

// Runs of separators collapse to one, none leads or trails, and control characters go.
void CleanSeparatedText(const RoutineCall& call) {
    const std::string text = call.Text(0);
    const char separator = SeparatorOf(call.String(1));
    std::string cleaned;
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] == separator) {
            const bool doubled = at + 1 < text.size() && text[at + 1] == separator;
            if (doubled || cleaned.empty()) continue;
        }
        cleaned += text[at];
    }
    if (!cleaned.empty() && cleaned.back() == separator) cleaned.pop_back();
    static_cast<void>(call.AnswerText(WithoutControlCharacters(cleaned)));
}

void StripControlCharacters(const RoutineCall& call) {
    static_cast<void>(call.AnswerText(WithoutControlCharacters(call.Text(0))));
}

void ColonsToBackslashes(const RoutineCall& call) {
    std::string path = call.String(0);
    std::ranges::replace(path, ':', '\\');
    call.AnswerString(path);
}

void EscapeText(const RoutineCall& call) {
    const std::string text = call.Text(0);
    if (text.empty()) return;
    static_cast<void>(call.AnswerText(EncodeEscapes(text, EscapeModeOf(call.Integer(1)))));
}

void UnescapeText(const RoutineCall& call) {
    const std::string text = call.Text(0);
    if (text.empty()) return;
    static_cast<void>(call.AnswerText(DecodeEscapes(text, EscapeModeOf(call.Integer(1)))));
}

void GetListValue(const RoutineCall& call) {
    std::string out = call.String(3);
    const std::string list = call.Text(0);
    if (!list.empty()) {
        std::string found = GetListValueCore(list, call.String(1), ListSeparator(call.String(2)));
        if (!found.empty()) out = std::move(found);
    }
    static_cast<void>(call.AnswerText(out));
}

void SetListValue(const RoutineCall& call) {
    const std::string separator = ListSeparator(call.String(3).substr(0, 1));
    static_cast<void>(
        call.AnswerText(SetListValueCore(call.Text(0), call.String(1), call.String(2), separator)));
}

void FindInHandle(const RoutineCall& call) {
    constexpr int32_t kNotFound = -1;
    const std::string_view bytes = HandleText(static_cast<uint32_t>(call.Long(0)));
    const std::string pattern = call.String(1);
    const int32_t offset = call.Long(2);
    if (offset < 0 || static_cast<size_t>(offset) > bytes.size())
        return call.AnswerNumber(kNotFound);
    const size_t found = bytes.find(pattern, static_cast<size_t>(offset));
    call.AnswerNumber(found == std::string_view::npos ? kNotFound : static_cast<int32_t>(found));
}

}  // namespace kz::utility
