// The class library's character tables: the code pages against 16-bit characters, case mappings
// and classes of characters. Each is a list of ranges of 16-bit characters; see
// foundation/classlib/text/charset_converter.h for the layouts.
#include <map>

#include "kzbuild/kind.h"
#include "platform/toolbox/character_sets.h"

namespace kz::build {
namespace {

constexpr char16_t kFirstHighCharacter = 0x80;

std::u16string Characters(const Node& node) {
    std::u16string characters;
    std::string_view text = node.Source();
    while (!text.empty()) {
        const char32_t character = TakeUtf8Character(text);
        if (character > 0xFFFF) node.Fail("a character beyond 16 bits");
        characters += static_cast<char16_t>(character);
    }
    return characters;
}

char16_t (*CodePage(const Node& entry))(uint8_t) {
    return entry["code-page"].Choice<char16_t (*)(uint8_t)>(
        {{"mac-roman", MacRomanToUnicode}, {"windows-1252", Windows1252ToUnicode}});
}

// Consecutive keys become one range: its first and last key, then what `put` writes for each.
template <typename Value, typename Put>
ByteVector Ranges(ByteWriter& out, const std::map<char16_t, Value>& map, Put put) {
    std::vector<std::pair<char16_t, char16_t>> ranges;
    for (const auto& [character, value] : map) {
        if (!ranges.empty() && ranges.back().second + 1 == character) {
            ranges.back().second = character;
        } else {
            ranges.emplace_back(character, character);
        }
    }
    out.I16(static_cast<int16_t>(ranges.size()));
    for (const auto& [first, last] : ranges) {
        out.U16(first);
        out.U16(last);
        for (int character = first; character <= last; ++character) {
            put(map.at(static_cast<char16_t>(character)));
        }
    }
    return out.Take();
}

// A one-byte code page: 256 characters from bytes, or ranges of one byte each from characters.
ByteVector CompileCodePage(const Node& entry) {
    const auto toWide = CodePage(entry);
    const FourCharCode type = entry["type"].Code();
    ByteWriter out(kNativeOrder);
    out.I16(1);
    if (type == "macu"_code || type == "winu"_code) {
        for (int byte = 0; byte <= UINT8_MAX; ++byte) out.U16(toWide(static_cast<uint8_t>(byte)));
        return out.Take();
    }
    if (type != "umac"_code && type != "uwin"_code) entry["type"].Fail("not a code page table");
    std::map<char16_t, uint8_t> bytes;
    for (int byte = kFirstHighCharacter; byte <= UINT8_MAX; ++byte) {
        bytes.emplace(toWide(static_cast<uint8_t>(byte)), static_cast<uint8_t>(byte));
    }
    return Ranges(out, bytes, [&](uint8_t byte) { out.U8(byte), out.U8(0); });
}

// `pairs` maps texts to texts of the same length, or to one character for all.
ByteVector CompileCaseTable(const Node& entry) {
    std::map<char16_t, char16_t> replacements;
    for (const auto& [key, value] : entry["pairs"].Members()) {
        const std::u16string from = Characters(key);
        const std::u16string to = Characters(value);
        if (to.size() != 1 && to.size() != from.size()) {
            value.Fail("expected one character, or one for each character of the key");
        }
        for (size_t i = 0; i < from.size(); ++i) {
            if (!replacements.emplace(from[i], to[to.size() == 1 ? 0 : i]).second) {
                key.Fail("a character is mapped twice");
            }
        }
    }
    ByteWriter out(kNativeOrder);
    return Ranges(out, replacements, [&](char16_t to) { out.U16(to); });
}

// `characters` lists texts; "a-z" stands for the whole range.
ByteVector CompileCharacterSet(const Node& entry) {
    std::map<char16_t, bool> members;
    for (const Node& item : entry["characters"].Items()) {
        const std::u16string text = Characters(item);
        if (text.size() == 3 && text[1] == u'-') {
            if (text[2] < text[0]) item.Fail("a range that ends before it starts");
            for (char32_t c = text[0]; c <= text[2]; ++c) members[static_cast<char16_t>(c)] = true;
        } else {
            for (const char16_t c : text) members[c] = true;
        }
    }
    ByteWriter out(kNativeOrder);
    return Ranges(out, members, [](bool) {});
}

const KindRegistration kCodePage({.name = "code-page", .compile = CompileCodePage});
const KindRegistration kCaseTable({.name = "case-table", .compile = CompileCaseTable});
const KindRegistration kCharacterSet({.name = "character-set",
                                      .type = "uset"_code,
                                      .compile = CompileCharacterSet});

}  // namespace
}  // namespace kz::build
