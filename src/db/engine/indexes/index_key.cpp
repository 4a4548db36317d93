/*
 * Turns field values into byte strings whose plain byte order is the order of the values, and
 * builds ranges of such keys for searches. Numbers are mapped to unsigned integers and written
 * big-endian, dates as three such numbers, and alphas as collation weights with an end mark. The
 * ranges rest on Beyond, which finds the first key after all that share a prefix; since index
 * entries are keys with a record number behind them, a bound made that way takes in a key with all
 * its records.
 */
#include "db/engine/indexes/index_key.h"

#include <bit>
#include <cmath>
#include <limits>

#include "language/text/collation.h"

namespace kz {
namespace {

// An alpha's key ends with a byte lower than any other in it, so the two lowest weights are
// written as the escape and a second byte.
constexpr char kEndOfText = 0;
constexpr char kEscape = 1;

constexpr uint64_t kSign = uint64_t{1} << 63;

// Weight 0 becomes the bytes 1 1, weight 1 becomes 1 2, and weight 2 stays a single 2. The order
// of the weights is kept and no byte 0 appears, which leaves 0 free to end the text.
void AppendWeights(std::string_view text, std::string& key) {
    for (const char character : text) {
        uint8_t weight = CollationWeight(character);
        if (weight <= kEscape) {
            key.push_back(kEscape);
            ++weight;
        }
        key.push_back(static_cast<char>(weight));
    }
}

template <std::unsigned_integral T>
void AppendUnsigned(T number, std::string& key) {
    char bytes[sizeof number];
    StoreInteger(bytes, number, ByteOrder::Big);
    key.append(bytes, sizeof bytes);
}

// The two zeros have one key, and so has everything that is not a number, above all the others.
uint64_t RealKeyBits(double real) {
    if (std::isnan(real)) real = std::numeric_limits<double>::quiet_NaN();
    const auto bits = real == 0 ? 0 : std::bit_cast<uint64_t>(real);
    // Negative numbers have all bits inverted, so that a larger magnitude sorts lower; the others
    // only gain the top bit, which puts them above. So -1.0, BFF0... in hex, becomes 400F..., zero
    // becomes 8000..., and 1.0, 3FF0..., becomes BFF0....
    return bits & kSign ? ~bits : bits | kSign;
}

template <std::signed_integral T>
auto SignedKeyBits(T number) {
    // Flipping the sign bit moves the negative numbers below the others: for 32 bits, -1 gives
    // 7FFFFFFF, 0 gives 80000000 and 1 gives 80000001.
    return static_cast<std::make_unsigned_t<T>>(number ^ std::numeric_limits<T>::min());
}

// The lowest key above all that begin with `prefix`; none when there is no such key.
std::optional<std::string> Beyond(std::string prefix) {
    while (!prefix.empty() && static_cast<uint8_t>(prefix.back()) == UINT8_MAX) prefix.pop_back();
    if (prefix.empty()) return std::nullopt;
    // Trailing FF bytes cannot be raised and have been dropped, so 41 FF gives 42.
    prefix.back() = static_cast<char>(static_cast<uint8_t>(prefix.back()) + 1);
    return prefix;
}

}  // namespace

NumberKey NumberKeyOf(double real) {
    return {RealKeyBits(real), sizeof real};
}

NumberKey NumberKeyOf(int32_t number) {
    return {SignedKeyBits(number), sizeof number};
}

NumberKey NumberKeyOf(int64_t number) {
    return {SignedKeyBits(number), sizeof number};
}

std::optional<NumberKey> NumberKeyOf(const FieldValue& value) {
    if (const auto* number = std::get_if<int32_t>(&value)) return NumberKeyOf(*number);
    if (const auto* real = std::get_if<double>(&value)) return NumberKeyOf(*real);
    if (const auto* eightBytes = std::get_if<int64_t>(&value)) return NumberKeyOf(*eightBytes);
    return std::nullopt;
}

void AppendIndexKey(const FieldValue& value, std::string& key) {
    if (const std::optional<NumberKey> number = NumberKeyOf(value)) {
        char bytes[sizeof number->bits];
        StoreInteger(bytes, number->bits, ByteOrder::Big);
        // `bits` is written as eight bytes, of which a shorter key is the last `size`: the int32_t
        // 1 leaves 80 00 00 01.
        key.append(bytes + sizeof bytes - number->size, number->size);
    } else if (const auto* alpha = std::get_if<PString80>(&value)) {
        AppendWeights(alpha->View(), key);
        key.push_back(kEndOfText);
    } else if (const auto* date = std::get_if<Date>(&value)) {
        for (const int16_t part : {date->year, date->month, date->day}) {
            AppendUnsigned(SignedKeyBits(part), key);
        }
    } else if (const auto* flag = std::get_if<bool>(&value)) {
        key.push_back(*flag);
    }
}

std::string MakeIndexKey(const FieldValue& value) {
    std::string key;
    AppendIndexKey(value, key);
    return key;
}

// Undoes SignedKeyBits for four bytes and RealKeyBits for eight. The width alone decides, so the
// key of an int64_t must not be passed: it would be read as a real.
double NumberOfKey(std::string_view key) {
    ByteReader reader(AsBytes(key));
    if (key.size() == sizeof(int32_t)) return reader.I32() ^ INT32_MIN;
    const uint64_t bits = reader.U64();
    return std::bit_cast<double>(bits & kSign ? bits ^ kSign : ~bits);
}

// Ranges that do not meet leave `low` at or above `high`, and such a range contains nothing.
void KeyRange::IntersectWith(const KeyRange& other) {
    low = std::max(low, other.low);
    if (other.high && (!high || *other.high < *high)) high = other.high;
}

KeyRange KeyRange::OfKey(std::string key) {
    std::optional<std::string> high = Beyond(key);
    return {std::move(key), std::move(high)};
}

KeyRange KeyRange::Equal(const FieldValue& value) {
    return OfKey(MakeIndexKey(value));
}

KeyRange KeyRange::Between(const FieldValue& first, const FieldValue& last) {
    return {MakeIndexKey(first), Beyond(MakeIndexKey(last))};
}

KeyRange KeyRange::AtLeast(const FieldValue& value) {
    return {MakeIndexKey(value), std::nullopt};
}

KeyRange KeyRange::AtMost(const FieldValue& value) {
    return {{}, Beyond(MakeIndexKey(value))};
}

KeyRange KeyRange::Above(const FieldValue& value) {
    std::optional<std::string> low = Beyond(MakeIndexKey(value));
    // No key lies above this one, as with the int32_t 2147483647, whose key is FF FF FF FF. An
    // empty `high` lets nothing through.
    if (!low) return {{}, std::string()};
    return {std::move(*low), std::nullopt};
}

KeyRange KeyRange::Below(const FieldValue& value) {
    // Entries for the value itself are longer than its bare key, so they sort after this bound and
    // stay out.
    return {{}, MakeIndexKey(value)};
}

// Without the end mark that MakeIndexKey adds, the range for "ab" also takes in "abc".
KeyRange KeyRange::StartingWith(std::string_view prefix) {
    std::string key;
    AppendWeights(prefix, key);
    return OfKey(std::move(key));
}

KeySearch SearchForEqual(const FieldValue& value) {
    const std::string_view text = FieldValueText(value);
    const auto wildcard = static_cast<char>(QueryWildcardChar);
    const size_t first = text.find(wildcard);
    if (first == std::string_view::npos) return {KeyRange::Equal(value)};
    // Exact when nothing but wildcards follows the first one. With W as the wildcard, "abW" is
    // settled by its range, while "aWb" gets the range of "a" and leaves the "b" to be tested.
    return {KeyRange::StartingWith(text.substr(0, first)),
            text.find_first_not_of(wildcard, first) == std::string_view::npos};
}

}  // namespace kz
