// Any layout, spelt field by field: "TYPE NAME: value" or "TYPE NAME @OFFSET: value".
#include <charconv>
#include <map>
#include <sstream>

#include "kzbuild/kind.h"
#include "kzbuild/pixmap.h"

namespace kz::build {
namespace {

// Writes binary layouts from a source that spells out each field. Compile opens one ByteWriter in
// the chosen byte order and hands it to WriteFields, which finds a writer for each field's type
// and lets it append the values. Groups call WriteFields again on the same writer, which is why it
// is declared ahead of them. An offset counts from the start of the enclosing group, but the
// entry's size counts from the start of the record.
void WriteFields(ByteWriter& out, const Node& fields);

// Takes the digits whole or not at all: from_chars must stop at the very end, so "12x" gives
// nothing, and neither does an empty string, a sign or a value too large for size_t.
std::optional<size_t> ParseNumber(std::string_view digits, int base = 10) {
    size_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value, base);
    return error == std::errc() && stop == end ? std::optional(value) : std::nullopt;
}

template <std::integral T>
void WriteIntegers(ByteWriter& out, const Node& values) {
    for (const Node& value : values.OneOrMore()) out.Integer(value.Integer<T>());
}

void WriteBools(ByteWriter& out, const Node& values) {
    for (const Node& value : values.OneOrMore()) out.U8(value.Bool());
}

void WriteCodes(ByteWriter& out, const Node& values) {
    for (const Node& value : values.OneOrMore()) out.U32(value.Code());
}

void WriteReals(ByteWriter& out, const Node& values) {
    for (const Node& value : values.OneOrMore()) out.Double(value.Real());
}

void WriteColors(ByteWriter& out, const Node& values) {
    for (const Node& value : values.OneOrMore()) {
        const RGBColor color = ReadColor(value);
        // A colour takes three 16-bit numbers, red first.
        for (const uint16_t channel : {color.red, color.green, color.blue}) out.U16(channel);
    }
}

void WriteStrings(ByteWriter& out, const Node& values) {
    for (const Node& value : values.OneOrMore()) out.WritePString(value.Text(kMaxPStringLength));
}

// As a dialog item's text: a zero follows a string that ends at an odd offset.
void WriteEvenStrings(ByteWriter& out, const Node& values) {
    for (const Node& value : values.OneOrMore()) {
        out.WritePString(value.Text(kMaxPStringLength));
        if (out.Size() % 2 != 0) out.U8(0);
    }
}

void WriteHex(ByteWriter& out, const Node& value) {
    std::string digits = value.Source();
    std::erase_if(digits, [](char c) { return c == ' ' || c == '\n'; });
    for (size_t i = 0; i < digits.size(); i += 2) {
        const std::optional<size_t> byte = ParseNumber(digits.substr(i, 2), 16);
        // The second test catches a lone last digit: "ABC" writes AB, then fails at C, which
        // ParseNumber alone would accept as 12.
        if (!byte || i + 1 == digits.size()) value.Fail("expected pairs of hexadecimal digits");
        out.U8(static_cast<uint8_t>(*byte));
    }
}

void WriteGroups(ByteWriter& out, const Node& groups) {
    for (const Node& group : groups.OneOrMore()) WriteFields(out, group);
}

// The count goes ahead of the groups as a Count, so list16 and list32 differ only in the width of
// that number.
template <std::integral Count>
void WriteCountedGroups(ByteWriter& out, const Node& groups) {
    out.Integer(static_cast<Count>(groups.Items().size()));
    WriteGroups(out, groups);
}

// WriteFields looks here before it tries StringFieldCapacity, so plain "string" is found in this
// table and needs no capacity.
const std::map<std::string_view, void (*)(ByteWriter&, const Node&)> kFieldTypes = {
    {"i8", WriteIntegers<int8_t>},
    {"u8", WriteIntegers<uint8_t>},
    {"i16", WriteIntegers<int16_t>},
    {"u16", WriteIntegers<uint16_t>},
    {"i32", WriteIntegers<int32_t>},
    {"u32", WriteIntegers<uint32_t>},
    {"bool", WriteBools},
    {"code", WriteCodes},
    {"double", WriteReals},
    {"rgb", WriteColors},
    {"string", WriteStrings},
    {"evenstring", WriteEvenStrings},
    {"hex", WriteHex},
    {"group", WriteGroups},
    {"list16", WriteCountedGroups<uint16_t>},
    {"list32", WriteCountedGroups<uint32_t>},
    {"point", [](ByteWriter& out, const Node& value) { out.WritePoint(value.AsPoint()); }},
    {"rect", [](ByteWriter& out, const Node& value) { out.WriteRect(value.AsRect()); }},
    {"text", [](ByteWriter& out, const Node& value) { out.Bytes(AsBytes(value.Text())); }},
    {"zeros", [](ByteWriter& out, const Node& value) { out.Zeros(value.Integer<uint16_t>()); }},
};

// "string31" is a PString31.
std::optional<size_t> StringFieldCapacity(std::string_view type) {
    constexpr std::string_view kPrefix = "string";
    if (!type.starts_with(kPrefix)) return std::nullopt;
    const std::optional<size_t> capacity = ParseNumber(type.substr(kPrefix.size()));
    // An empty optional compares as less than any number, so a failed parse passes this test and
    // is returned still empty. A capacity above kMaxPStringLength gives nothing too, and the field
    // type is then reported as unknown.
    return capacity <= kMaxPStringLength ? capacity : std::nullopt;
}

// Fills with zeros until the writer holds size bytes, counted from its very beginning. Bytes
// already written cannot be taken back, so with 14 written and a size of 12 it fails at blame with
// 2 too many; at exactly 12 it adds nothing.
void PadTo(ByteWriter& out, size_t size, const Node& blame) {
    if (out.Size() > size) {
        blame.Fail("the fields before this take " + std::to_string(out.Size() - size) +
                   " bytes too many");
    }
    out.Zeros(size - out.Size());
}

void WriteFields(ByteWriter& out, const Node& fields) {
    const size_t start = out.Size();
    for (const auto& [key, value] : fields.Members()) {
        std::string type, name, place;
        // Words that the key lacks leave their strings empty, so "u16 count" has no place and
        // therefore no offset.
        std::istringstream(key.Source()) >> type >> name >> place;
        const std::optional<size_t> offset =
            place.starts_with('@') ? ParseNumber(place.substr(1)) : std::nullopt;
        // A third word without the @, or with digits that ParseNumber refuses, leaves offset
        // empty. The key fails then, as the field would otherwise land wherever the last one
        // ended.
        if (name.empty() || (!place.empty() && !offset)) {
            key.Fail("a field is written 'TYPE NAME' or 'TYPE NAME @OFFSET'");
        }
        // In a group that starts at byte 10, @4 pads to byte 14. Offsets can only move forward, so
        // fields must be listed in the order of their places.
        if (offset) PadTo(out, start + *offset, key);

        if (const auto known = kFieldTypes.find(type); known != kFieldTypes.end()) {
            known->second(out, value);
        } else if (const std::optional<size_t> capacity = StringFieldCapacity(type)) {
            for (const Node& text : value.OneOrMore()) {
                // For "string31" the field size passed is 32: the length byte and room for 31
                // characters.
                out.WritePStringField(text.Text(*capacity), *capacity + 1);
            }
        } else {
            key.Fail("unknown field type '" + type + "'");
        }
    }
}

ByteVector Compile(const Node& entry) {
    const Node* order = entry.Find("order");
    ByteWriter out(
        order ? order->Choice<ByteOrder>({{"big", ByteOrder::Big}, {"native", kNativeOrder}})
              : kNativeOrder);
    WriteFields(out, entry["fields"]);
    // This comes after all the fields, so it can lengthen the record but never cut it; one that is
    // already longer fails at the size node.
    if (const Node* size = entry.Find("size")) PadTo(out, size->Integer<uint16_t>(), *size);
    return out.Take();
}

const KindRegistration kRecord({.name = "record", .compile = Compile});

}  // namespace
}  // namespace kz::build
