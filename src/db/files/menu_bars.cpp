#include "db/files/menu_bars.h"

#include "db/files/structure_file.h"
#include "db/files/structure_storage.h"

namespace kz {
namespace {

constexpr size_t kMenuBarHeaderSize = 12;
constexpr size_t kMenuBarEntrySize = 6;
constexpr size_t kMenuHeaderSize = 24;
constexpr size_t kMenuItemSize = 86;

enum MenuItemOption : uint8_t { kStartsProcess = 0x01 };

}  // namespace

ByteVector EncodeMenuBarList(const std::vector<MenuBarDefinition>& bars) {
    ByteWriter writer(kNativeOrder);
    writer.I16(static_cast<int16_t>(bars.size()));
    for (const MenuBarDefinition& bar : bars) writer.I16(bar.resourceId);
    return writer.Take();
}

std::optional<std::vector<MenuBarDefinition>> DecodeMenuBarList(ByteSpan bytes) {
    ByteReader reader(bytes, kNativeOrder);
    const int16_t count = reader.I16();
    if (!reader.Ok() || count < 0 ||
        reader.Remaining() < static_cast<size_t>(count) * sizeof(int16_t)) {
        return std::nullopt;
    }
    std::vector<MenuBarDefinition> bars(static_cast<size_t>(count));
    for (MenuBarDefinition& bar : bars) bar.resourceId = reader.I16();
    return bars;
}

ByteVector EncodeMenuBar(const MenuBarDefinition& bar) {
    ByteWriter writer(kNativeOrder);
    writer.I16(static_cast<int16_t>(bar.menuIds.size()));
    writer.Zeros(kMenuBarHeaderSize - 2);
    for (const int16_t menu : bar.menuIds) {
        writer.I16(menu);
        writer.Zeros(kMenuBarEntrySize - 2);
    }
    return writer.Take();
}

std::optional<MenuBarDefinition> DecodeMenuBar(ByteSpan bytes) {
    ByteReader reader(bytes, kNativeOrder);
    const int16_t count = reader.I16();
    reader.Skip(kMenuBarHeaderSize - 2);
    if (!reader.Ok() || count < 0 || reader.Remaining() < count * kMenuBarEntrySize) {
        return std::nullopt;
    }
    MenuBarDefinition bar;
    for (int16_t i = 0; i < count; ++i) {
        bar.menuIds.push_back(reader.I16());
        reader.Skip(kMenuBarEntrySize - 2);
    }
    return bar;
}

ByteVector EncodeMenuDefinition(const MenuDefinition& menu) {
    ByteWriter writer(kNativeOrder);
    writer.I16(static_cast<int16_t>(menu.items.size()));
    writer.WritePStringField(menu.title, 16);
    writer.Zeros(kMenuHeaderSize - writer.Size());
    for (const MenuItemDefinition& item : menu.items) {
        writer.WritePStringField(item.text, 64);
        writer.U16(item.flags);
        writer.I16(item.icon);
        writer.U8(item.key);
        writer.U8(item.mark);
        writer.I16(item.accessGroup);
        writer.U8(item.startsProcess ? kStartsProcess : 0);
        writer.Zeros(9);
        writer.I32(item.method);
    }
    return writer.Take();
}

std::optional<MenuDefinition> DecodeMenuDefinition(ByteSpan bytes) {
    ByteReader reader(bytes, kNativeOrder);
    MenuDefinition menu;
    const int16_t count = reader.I16();
    menu.title = reader.ReadPStringField(16);
    reader.Skip(kMenuHeaderSize - reader.Position());
    if (!reader.Ok() || count < 0 || reader.Remaining() < count * kMenuItemSize) {
        return std::nullopt;
    }
    for (int16_t i = 0; i < count; ++i) {
        MenuItemDefinition& item = menu.items.emplace_back();
        item.text = reader.ReadPStringField(64);
        item.flags = reader.U16();
        item.icon = reader.I16();
        item.key = reader.U8();
        item.mark = reader.U8();
        item.accessGroup = reader.I16();
        item.startsProcess = (reader.U8() & kStartsProcess) != 0;
        reader.Skip(9);
        item.method = reader.I32();
    }
    return menu;
}

const MenuBarDefinition* FindMenuBar(int number) {
    const auto index = static_cast<size_t>(number) - 1;
    if (index >= MenuBarTable.size() || !MenuBarTable[index].Exists()) return nullptr;
    return &MenuBarTable[index];
}

std::optional<MenuDefinition> LoadMenuDefinition(int16_t menuId) {
    const auto [code, bytes] = ReadOwnResource(StructureResourceFile, kMenuType, menuId);
    if (code) return std::nullopt;
    return DecodeMenuDefinition(bytes);
}

ResultCode LoadMenuBars() {
    const auto [code, bytes] = ReadOwnResource(StructureResourceFile, kMenuBarListType, 0);
    if (code == kResFileResourceNotFound) {
        MenuBarTable.clear();
        return kNoError;
    }
    if (code) return code;
    std::optional<std::vector<MenuBarDefinition>> bars = DecodeMenuBarList(bytes);
    if (!bars) return kResFileDamaged;
    for (MenuBarDefinition& bar : *bars) {
        if (!bar.Exists()) continue;
        const auto [barCode, barBytes] =
            ReadOwnResource(StructureResourceFile, kMenuBarType, bar.resourceId);
        if (barCode) return barCode == kResFileResourceNotFound ? kResFileDamaged : barCode;
        std::optional<MenuBarDefinition> read = DecodeMenuBar(barBytes);
        if (!read) return kResFileDamaged;
        bar.menuIds = std::move(read->menuIds);
    }
    MenuBarTable = std::move(*bars);
    return kNoError;
}

}  // namespace kz
