// 256 bytes, one for each character: a conversion, a classification or a sort order.
#include <numeric>

#include "kzbuild/kind.h"

namespace kz::build {
namespace {

constexpr size_t kTableSize = 256;

// A number is one character code; a text is its characters.
ByteVector Characters(const Node& node) {
    if (node.IsInteger()) return {node.Integer<uint8_t>()};
    const std::string text = node.Text();
    return {text.begin(), text.end()};
}

void ApplyMap(ByteVector& table, const Node& map) {
    for (const auto& [key, value] : map.Members()) {
        const ByteVector from = Characters(key);
        const ByteVector to = Characters(value);
        if (to.size() != 1 && to.size() != from.size()) {
            value.Fail("expected one value, or one for each character of the key");
        }
        for (size_t i = 0; i < from.size(); ++i) table[from[i]] = to[to.size() == 1 ? 0 : i];
    }
}

// Characters that no group names come first, in the order of their codes, each with its own rank.
ByteVector RankTable(const Node& groups) {
    std::vector<const Node*> groupOf(kTableSize);
    for (const Node& group : groups.Items()) {
        for (const uint8_t character : Characters(group)) {
            if (groupOf[character]) group.Fail("a character of this group already has a rank");
            groupOf[character] = &group;
        }
    }

    ByteVector table(kTableSize);
    uint8_t rank = 0;
    for (size_t character = 0; character < kTableSize; ++character) {
        if (groupOf[character] == nullptr) table[character] = rank++;
    }
    for (const Node& group : groups.Items()) {
        for (const uint8_t character : Characters(group)) table[character] = rank;
        ++rank;
    }
    return table;
}

ByteVector Compile(const Node& entry) {
    if (const Node* groups = entry.Find("ranks")) return RankTable(*groups);

    const Node* fill = entry.Find("fill");
    ByteVector table(kTableSize, fill ? fill->Integer<uint8_t>() : uint8_t{0});
    if (fill == nullptr) std::iota(table.begin(), table.end(), 0);
    if (const Node* map = entry.Find("map")) ApplyMap(table, *map);
    return table;
}

const KindRegistration kByteTable({.name = "byte-table", .compile = Compile});

}  // namespace
}  // namespace kz::build
