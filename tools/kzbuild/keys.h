// Every key that an application's text may hold, where it may stand, and what it means. The readers
// mark each mapping with its place; a key that is not in the table for its place is refused with
// the keys that are, and the reference in docs/applications.md is made from this table.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace kz::build {

struct KeyRow {
    std::string_view place;  // "field", "form", "object" and so on
    std::string_view key;
    std::string_view type;
    std::string_view fallback;  // the value when the key is left out; empty for none
    std::string_view meaning;
};

std::span<const KeyRow> KeyTable();

// Null when the key has no row at that place.
const KeyRow* FindKey(std::string_view place, std::string_view key);

// The reason for a key that means nothing at its place: the closest key that does, or them all.
std::string UnknownKeyReason(std::string_view place, std::string_view key);

// The reason for a key that its place lists but that means nothing on the kind of thing at hand,
// as a length does on a field that is not alpha: with the kind it is of, when its meaning says.
std::string OtherKindKeyReason(std::string_view place, std::string_view key);

// The Markdown of the reference, between the two marker lines that hold it in the guide.
std::string KeyReference();
constexpr std::string_view kKeyReferenceBegin = "<!-- The keys: made by kzbuild key-reference -->";
constexpr std::string_view kKeyReferenceEnd = "<!-- End of the keys -->";

// Replaces the reference between the marker lines of the guide; false, after saying why, when the
// guide has no such lines.
bool WriteKeyReference(const std::string& guide);

}  // namespace kz::build
