// A count and that many strings. Each folder may write the items that it uses.
#include <map>
#include <string>
#include <vector>

#include "kzbuild/kind.h"
#include "platform/toolbox/resources/string_list.h"

namespace kz::build {
namespace {

using ItemsByNumber = std::map<int16_t, const Node*>;

// Keeps the first text given for a number. A second with the same source is accepted without a
// word, so two entries may share an item; one that differs fails and names the place of the first.
void AddItem(ItemsByNumber& items, int16_t number, const Node& text) {
    const auto [place, isNew] = items.emplace(number, &text);
    if (isNew || place->second->Source() == text.Source()) return;
    text.Fail("item " + std::to_string(number) + " is already defined at " +
              place->second->Place());
}

void AddItems(ItemsByNumber& items, const Node& source) {
    if (source.IsList()) {
        int16_t number = 0;
        // A plain list is numbered by position from 1, the lowest number that the keyed form
        // allows.
        for (const Node& text : source.Items()) AddItem(items, ++number, text);
        return;
    }
    for (const auto& [number, text] : source.Members()) {
        AddItem(items, static_cast<int16_t>(number.Integer(1, INT16_MAX)), text);
    }
}

ByteVector Compile(std::span<const Node* const> entries) {
    // The map holds pointers into the entries, and all of them are merged here before any text is
    // encoded.
    ItemsByNumber items;
    for (const Node* entry : entries) AddItems(items, (*entry)["items"]);

    // Numbers left out are empty items.
    std::vector<std::string> texts(items.empty() ? 0 : items.rbegin()->first);
    // Item n goes to slot n - 1. The map is sorted, so its last key sets the length: items 1 and 4
    // alone give four strings, the middle two empty.
    for (const auto& [number, text] : items) texts[number - 1] = text->Text(kMaxPStringLength);
    return EncodeStringList(texts);
}

const KindRegistration kStringList({.name = "string-list",
                                    .type = "STR#"_code,
                                    .compileParts = Compile});

}  // namespace
}  // namespace kz::build
