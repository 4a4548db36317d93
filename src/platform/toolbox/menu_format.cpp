#include "platform/toolbox/menu_format.h"

namespace kz {

void WriteMenuItem(ByteWriter& writer, const MenuItemData& item, int number) {
    const bool disabledByStyle = number > kLastFlaggedMenuItem && !item.enabled;
    writer.WritePString(item.text.empty() ? PStringView(" ") : PStringView(item.text));
    writer.U8(item.icon);
    writer.U8(item.key);
    writer.U8(item.mark);
    writer.U8((item.style & ~kDisabledItemStyle) | (disabledByStyle ? kDisabledItemStyle : 0));
}

std::optional<MenuItemData> ReadMenuItem(ByteReader& reader, uint32_t enableFlags, int number) {
    MenuItemData item{.text = std::string(reader.ReadPString())};
    if (item.text.empty()) return std::nullopt;
    item.icon = reader.U8();
    item.key = reader.U8();
    item.mark = reader.U8();
    const uint8_t style = reader.U8();
    item.style = style & ~kDisabledItemStyle;
    item.enabled = number > kLastFlaggedMenuItem ? (style & kDisabledItemStyle) == 0
                                                 : (enableFlags >> number & 1) != 0;
    if (!reader.Ok()) return std::nullopt;
    return item;
}

ByteVector EncodeMenu(const MenuData& menu) {
    uint32_t enableFlags = menu.enabled ? ~0u : ~1u;
    for (size_t i = 0; i < menu.items.size() && i < kLastFlaggedMenuItem; ++i) {
        if (!menu.items[i].enabled) enableFlags &= ~(2u << i);
    }

    const MenuRecord head{.id = menu.id, .enableFlags = enableFlags};
    ByteWriter writer;
    writer.Bytes({reinterpret_cast<const uint8_t*>(&head), sizeof head});
    writer.WritePString(menu.title);
    int number = 0;
    for (const MenuItemData& item : menu.items) WriteMenuItem(writer, item, ++number);
    writer.U8(0);
    return writer.Take();
}

std::optional<MenuData> DecodeMenu(ByteSpan bytes) {
    ByteReader reader(bytes);
    reader.Skip(sizeof(MenuRecord));
    if (!reader.Ok()) return std::nullopt;
    const auto& head = *reinterpret_cast<const MenuRecord*>(bytes.data());

    MenuData menu{.id = head.id,
                  .title = std::string(reader.ReadPString()),
                  .enabled = (head.enableFlags & 1) != 0};
    int number = 0;
    while (auto item = ReadMenuItem(reader, head.enableFlags, ++number)) {
        menu.items.push_back(std::move(*item));
    }
    if (!reader.Ok()) return std::nullopt;
    return menu;
}

}  // namespace kz
