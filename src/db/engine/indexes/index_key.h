// Field values as bytes that compare, with memcmp, in the order in which the language sorts the
// values. Values that are equal but for case or accents have the same key, and no key is the start
// of another, so keys can be strung together.
#pragma once

#include <string>

#include "db/engine/records/field_value.h"

namespace kz {

// `value` must have the form that its field's type has. Large values have no key.
void AppendIndexKey(const FieldValue& value, std::string& key);
std::string MakeIndexKey(const FieldValue& value);

// The number that the key of a real, integer, longint or time stands for.
double NumberOfKey(std::string_view key);

// The key of a number read as the one big-endian number that its bytes make, so that keys of one
// width compare as integers: 8 bytes for a real or an eight-byte value, 4 for an integer, longint
// or time. Nothing for the other values.
struct NumberKey {
    uint64_t bits = 0;
    uint8_t size = 0;
};
std::optional<NumberKey> NumberKeyOf(const FieldValue& value);
NumberKey NumberKeyOf(double real);
NumberKey NumberKeyOf(int32_t number);
NumberKey NumberKeyOf(int64_t number);

// The keys between two bounds. By default, all.
struct KeyRange {
    // Inclusive.
    std::string low;
    // Exclusive; none for no bound.
    std::optional<std::string> high;

    bool Contains(std::string_view key) const { return key >= low && (!high || key < *high); }
    void IntersectWith(const KeyRange& other);

    // This key, and all that begin with it.
    static KeyRange OfKey(std::string key);
    static KeyRange Equal(const FieldValue& value);
    // Both inclusive.
    static KeyRange Between(const FieldValue& first, const FieldValue& last);
    static KeyRange AtLeast(const FieldValue& value);
    static KeyRange AtMost(const FieldValue& value);
    static KeyRange Above(const FieldValue& value);
    static KeyRange Below(const FieldValue& value);
    // Alphas that begin with these characters.
    static KeyRange StartingWith(std::string_view prefix);
};

// The keys to look at for the values equal to `value` in the language's sense: with the wildcard
// for alphas. Unless `exact`, not all of them match, and each record must still be tested.
struct KeySearch {
    KeyRange range;
    bool exact = true;
};
KeySearch SearchForEqual(const FieldValue& value);

}  // namespace kz
