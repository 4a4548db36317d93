// A menu of text items. An item is its text alone, or a mapping that says more.
#include "kzbuild/kind.h"
#include "platform/toolbox/menu_format.h"

namespace kz::build {
namespace {

// The size counts the chars of the converted text, so an empty text is refused as well as a longer
// one.
uint8_t ReadCharacter(const Node& character) {
    if (character.Text().size() != 1) character.Fail("expected one character");
    return static_cast<uint8_t>(character.Text().front());
}

// Each style sets its own bit: bold with underline gives 1 | 4 = 5, and naming one twice changes
// nothing.
uint8_t ReadStyle(const Node& styles) {
    uint8_t bits = 0;
    for (const Node& style : styles.OneOrMore()) {
        bits |= style.Choice<uint8_t>({{"bold", 1}, {"italic", 2}, {"underline", 4}});
    }
    return bits;
}

MenuItemData ReadItem(const Node& source) {
    MenuItemData item{.text =
                          (source.IsMapping() ? source["text"] : source).Text(kMaxPStringLength)};
    // Separators start disabled and other items enabled; for a mapping this is only the default,
    // which its "enabled" key overrides.
    item.enabled = !item.IsSeparator();
    if (!source.IsMapping()) return item;

    item.enabled = source.Get("enabled", item.enabled);
    item.icon = source.Get<uint8_t>("icon", 0);
    if (const Node* style = source.Find("style")) item.style = ReadStyle(*style);
    // A submenu takes the place of both the key and the mark.
    if (const Node* submenu = source.Find("submenu")) {
        // The key field marks the item as having a submenu and the mark field carries the
        // submenu's number, so "key" and "checked" are not read here.
        item.key = kSubmenuKey;
        item.mark = submenu->Integer<uint8_t>();
        return item;
    }
    if (const Node* key = source.Find("key")) item.key = ReadCharacter(*key);
    if (source.Get("checked", false)) item.mark = kCheckMark;
    return item;
}

ByteVector Compile(const Node& entry) {
    // The fallback is evaluated even when "menu-id" is given, so "id" is read as a 16-bit integer
    // either way.
    MenuData menu{.id = entry.Get("menu-id", entry["id"].Integer<int16_t>()),
                  .title = entry.GetText("title"),
                  .enabled = entry.Get("enabled", true)};
    for (const Node& item : entry["items"].Items()) menu.items.push_back(ReadItem(item));
    return EncodeMenu(menu);
}

const KindRegistration kMenu({.name = "menu", .type = "MENU"_code, .compile = Compile});

}  // namespace
}  // namespace kz::build
