// The text scramble, its check number and the card-number check.
//
// A scrambled string is a header and the body: the kind ('P' with a key, 'N' without), the count of
// the digits that follow as a byte value (1 to 5), and in decimal either the key's check number or
// a random number; then the text after two passes of XorWithKey, with those digits and with the
// key. The scrambled text never holds a zero byte, a carriage return, '=', '[' or ']' that the
// text did not, so it can stand as a value in a profile file.
#include <array>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "plugins/utility/routines.h"

namespace kz::utility {
namespace {

constexpr char kKeyedKind = 'P';
constexpr char kRandomKind = 'N';
constexpr size_t kMostDigits = 5;
constexpr size_t kKindAndCount = 2;
constexpr uint32_t kMostRandom = 32767;

std::minstd_rand Generator;

constexpr std::array<uint16_t, 256> MakeHashTable() {
    constexpr uint16_t kReflectedPolynomial = 0xA001;
    std::array<uint16_t, 256> table{};
    for (uint32_t byte = 0; byte < table.size(); ++byte) {
        uint16_t value = static_cast<uint16_t>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            value = (value & 1) != 0 ? static_cast<uint16_t>(value >> 1 ^ kReflectedPolynomial)
                                     : static_cast<uint16_t>(value >> 1);
        }
        table[byte] = value;
    }
    return table;
}
constexpr std::array<uint16_t, 256> kHashTable = MakeHashTable();

// What a scrambled text may not gain.
bool IsReserved(uint8_t character) {
    return character == 0 || character == '\r' || character == '=' || character == '[' ||
           character == ']';
}

// The kind, the digits' count as a byte value, and the digits.
std::string BuildScrambleHeader(char kind, std::string_view digits) {
    std::string header(1, kind);
    header += static_cast<char>(digits.size());
    header += digits;
    return header;
}

}  // namespace

// CRC-16 with the reflected polynomial 0xA001, starting from 0.
uint32_t TextHash(std::string_view text) {
    uint16_t hash = 0;
    for (const char character : text) {
        hash = static_cast<uint16_t>(hash >> 8 ^
                                     kHashTable[(hash ^ static_cast<uint8_t>(character)) & 0xFF]);
    }
    return hash;
}

// XORs each character with the key's, cyclically, except where the character or the XOR is one
// that a scrambled text may not gain. It undoes itself: a changed character changes back, and
// one left alone is left alone again. Strings that earlier versions scrambled, which changed
// reserved characters too, decode as they always did.
void XorWithKey(std::string& text, std::string_view key) {
    if (key.empty()) return;
    for (size_t at = 0; at < text.size(); ++at) {
        const auto character = static_cast<uint8_t>(text[at]);
        const auto mixed =
            static_cast<uint8_t>(character ^ static_cast<uint8_t>(key[at % key.size()]));
        if (!IsReserved(character) && !IsReserved(mixed)) text[at] = static_cast<char>(mixed);
    }
}

void SeedScrambleGenerator(uint32_t seed) {
    Generator.seed(seed);
}

// A header from the text, or nothing when there is none or the key's check number differs. The
// digits' text is `digits`.
std::optional<size_t> ParseScrambleHeader(std::string_view text, std::string_view key,
                                          std::string& digits) {
    if (text.size() < kKindAndCount) return std::nullopt;
    const char kind = text[0];
    const auto count = static_cast<uint8_t>(text[1]);
    if ((kind != kKeyedKind && kind != kRandomKind) || count < 1 || count > kMostDigits ||
        text.size() < kKindAndCount + count) {
        return std::nullopt;
    }
    digits = text.substr(kKindAndCount, count);
    if (digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    if (kind == kKeyedKind && std::stoul(digits) != TextHash(key)) return std::nullopt;
    return kKindAndCount + count;
}

// A text whose scrambled form would not fit a string is refused: it stays, and the answer is -1.
void ScrambleText(const RoutineCall& call) {
    const std::string key = call.String(1);
    const std::string digits =
        std::to_string(key.empty() ? Generator() % (kMostRandom + 1) : TextHash(key));
    std::string body = call.String(0);
    XorWithKey(body, digits);
    XorWithKey(body, key);
    const bool written = call.SetString(
        0, BuildScrambleHeader(key.empty() ? kRandomKind : kKeyedKind, digits) + body);
    call.AnswerNumber(written ? 0 : -1);
}

void UnscrambleText(const RoutineCall& call) {
    const std::string text = call.String(0);
    const std::string key = call.String(1);
    std::string digits;
    const std::optional<size_t> header = ParseScrambleHeader(text, key, digits);
    if (!header) {
        static_cast<void>(call.SetString(0, ""));  // an empty string always fits
        return call.AnswerNumber(-1);
    }
    std::string body = text.substr(*header);
    XorWithKey(body, key);
    XorWithKey(body, digits);
    static_cast<void>(call.SetString(0, body));  // shorter than the string it came from
    call.AnswerNumber(0);
}

namespace {

struct CardType {
    int16_t type;
    std::string_view prefix;
    size_t length;
    char letter;  // 0 for none
};
constexpr CardType kCardTypes[] = {
    {1, "36", 14, 'C'}, {1, "38", 14, 'C'}, {2, "37", 15, 'A'},   {3, "4", 13, 'V'},
    {3, "4", 16, 'V'},  {4, "5", 16, 'M'},  {5, "6011", 16, 'D'}, {6, "30", 14, '\0'},
};
constexpr size_t kShortestCard = 13;
// The check digit makes the digits' sum, every second one doubled, a multiple of ten; a doubled
// digit counts as the sum of its own digits.
constexpr int kCheckBase = 10;
constexpr size_t kLongestCard = 16;
constexpr int16_t kCardNoType = -1;
constexpr int16_t kCardNotDigit = -2;
constexpr int16_t kCardBadCheck = -3;

std::string_view CardPrefix(std::string_view number) {
    if (number[0] == '3') return number.substr(0, 2);
    if (number[0] == '6') return number.substr(0, 4);
    return number.substr(0, 1);
}

const CardType* FindCardType(std::string_view number) {
    for (const CardType& type : kCardTypes) {
        if (type.prefix == CardPrefix(number) && type.length == number.size()) return &type;
    }
    return nullptr;
}

}  // namespace

// 1 to 6 for the type, or -1 (no such length or type), -2 (not a digit), -3 (check digit wrong).
int16_t CardNumberType(std::string_view number) {
    if (number.size() < kShortestCard || number.size() > kLongestCard) return kCardNoType;
    int sum = 0;
    for (size_t from = 0; from < number.size(); ++from) {
        const char digit = number[number.size() - 1 - from];
        if (digit < '0' || digit > '9') return kCardNotDigit;
        const int product = (digit - '0') * (from % 2 == 0 ? 1 : 2);
        sum += product / kCheckBase + product % kCheckBase;
    }
    if (sum % kCheckBase != 0) return kCardBadCheck;
    const CardType* type = FindCardType(number);
    return type != nullptr ? type->type : kCardNoType;
}

// With a type letter, a number of that type answers 0.
void CheckCardNumber(const RoutineCall& call) {
    const std::string number = call.String(0);
    const std::string letter = call.String(1);
    int16_t answer = CardNumberType(number);
    if (answer > 0 && !letter.empty()) {
        const CardType* type = FindCardType(number);
        const char given = static_cast<char>(std::toupper(static_cast<unsigned char>(letter[0])));
        if (type != nullptr && type->letter != '\0' && type->letter == given) answer = 0;
    }
    call.AnswerNumber(answer);
}

}  // namespace kz::utility
