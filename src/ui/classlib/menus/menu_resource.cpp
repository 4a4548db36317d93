#include "ui/classlib/menus/menu_resource.h"

#include <algorithm>

namespace kz {

namespace {

constexpr size_t kTextField = 32;
constexpr uint8_t kCheckableFlag = 0x80;

MenuResourceItem ReadItem(ByteReader& reader) {
    MenuResourceItem item;
    item.text = std::string(reader.ReadPStringField(kTextField));
    item.iconId = reader.I16();
    reader.Skip(2);
    item.commandId = reader.I32();
    item.kind = reader.U32();
    item.checkable = (reader.U8() & kCheckableFlag) != 0;
    reader.Skip(1);
    item.tag = reader.I16();
    return item;
}

}  // namespace

MenuResource ReadMenuResource(ByteSpan bytes, ByteOrder order) {
    MenuResource menu;
    if (bytes.size() < kMenuHeaderSize) return menu;
    ByteReader reader(bytes, order);
    menu.title = std::string(reader.ReadPStringField(kTextField));
    menu.commandId = reader.I32();
    const int16_t count = std::max<int16_t>(reader.I16(), 0);
    const size_t whole = std::min<size_t>(count, reader.Remaining() / kMenuItemSize);
    for (size_t index = 0; index < whole; ++index) menu.items.push_back(ReadItem(reader));
    return menu;
}

ByteVector WriteMenuResource(const MenuResource& menu, ByteOrder order) {
    ByteWriter writer(order);
    writer.WritePStringField(menu.title, kTextField);
    writer.I32(menu.commandId);
    writer.I16(static_cast<int16_t>(menu.items.size()));
    for (const MenuResourceItem& item : menu.items) {
        writer.WritePStringField(item.text, kTextField);
        writer.I16(item.iconId);
        writer.I16(0);
        writer.I32(item.commandId);
        writer.U32(item.kind);
        writer.U8(item.checkable ? kCheckableFlag : 0);
        writer.U8(0);
        writer.I16(item.tag);
    }
    return writer.Take();
}

}  // namespace kz
