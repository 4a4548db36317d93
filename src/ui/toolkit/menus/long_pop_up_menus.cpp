#include "ui/toolkit/menus/long_pop_up_menus.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/byte_io.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/menu_format.h"
#include "platform/toolbox/resources.h"
#include "platform/win32/dialogs/dialogs.h"

namespace kz {
namespace {

// The last item of the cut copy, which stands for all the others.
constexpr int kMoreItem = kLongestPopUpMenu;
constexpr ResourceId kToolkitStrings = 128;
constexpr int kMoreItemText = 18;

std::string MoreItemsText() {
    return std::string(toolbox::GetIndexedString(kToolkitStrings, kMoreItemText));
}

LongMenuChoice Widened(MenuChoice choice) {
    return {choice.menuId, choice.item};
}

// A copy of the menu that keeps its record and its items before the "more" item, then ends with
// that item. Null when memory is short.
MenuHandle NewCutCopy(MenuHandle menu) {
    const Handle copy = toolbox::CopyHandle(AsHandle(menu));
    if (copy == nullptr) return nullptr;
    const uint32_t enableFlags = (*menu)->enableFlags;
    ByteReader reader(HandleBytes(copy));
    reader.Skip(sizeof(MenuRecord));
    reader.ReadPString();
    for (int number = 1; number < kMoreItem; ++number) {
        static_cast<void>(ReadMenuItem(reader, enableFlags, number));
    }
    const size_t kept = reader.Position();

    ByteWriter tail;
    WriteMenuItem(tail, {.text = MoreItemsText()}, kMoreItem);
    tail.U8(0);
    if (toolbox::SetHandleSize(copy, static_cast<int32_t>(kept)) != kNoError ||
        toolbox::AppendPointerToHandle(tail.View().data(), copy,
                                       static_cast<int32_t>(tail.View().size())) != kNoError) {
        toolbox::DisposeHandle(copy);
        return nullptr;
    }
    return HandleTo<MenuRecord>(copy);
}

// Offers every item of the menu in the platform's list chooser, under the menu's title or else the
// text of the "more" item. An item that the menu would not let the user choose (a dividing line, a
// disabled item, one that opens a submenu) answers none.
LongMenuChoice ChooseFromLongMenu(MenuHandle menu) {
    const std::optional<MenuData> data = DecodeMenu(HandleBytes(AsHandle(menu)));
    if (!data) return {};
    std::vector<std::string> entries;
    entries.reserve(data->items.size());
    for (const MenuItemData& item : data->items) entries.push_back(MacToWindowsText(item.text));
    const std::string title = data->title.empty() ? MoreItemsText() : data->title;

    const std::optional<int> chosen = win32::ChooseFromList(MacToWindowsText(title), entries);
    if (!chosen || *chosen < 0 || *chosen >= std::ssize(data->items)) return {};
    const MenuItemData& item = data->items[*chosen];
    if (!data->enabled || !item.enabled || item.IsSeparator() || item.HasSubmenu()) return {};
    return {data->id, *chosen + 1};
}

}  // namespace

LongMenuChoice PopUpMenuSelectLarge(MenuHandle menu, int top, int left, int item) {
    const int count = toolbox::CountMenuItems(menu);
    if (count == 0) return {};
    if (count <= kLongestPopUpMenu)
        return Widened(toolbox::PopUpMenuTopAtPoint(menu, top, left, item));

    const MenuHandle copy = NewCutCopy(menu);
    if (copy == nullptr) return Widened(toolbox::PopUpMenuTopAtPoint(menu, top, left, item));
    const MenuChoice choice =
        toolbox::PopUpMenuTopAtPoint(copy, top, left, std::min(item, kMoreItem));
    toolbox::DisposeMenu(copy);
    if (choice.menuId == (*menu)->id && choice.item == kMoreItem) return ChooseFromLongMenu(menu);
    return Widened(choice);
}

LongMenuChoice PopUpMenuAtLocalPoint(Point local, int16_t menuId, int item) {
    const Point global = toolbox::LocalToGlobal(local);
    return PopUpMenuSelectLarge(toolbox::GetMenuHandle(menuId), global.v, global.h, item);
}

}  // namespace kz
