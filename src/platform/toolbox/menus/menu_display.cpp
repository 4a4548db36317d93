// Toolbox menus on the screen: in the bar, popped up, and drawn by the program.
#include <algorithm>
#include <utility>

#include "platform/desktop/menus/menu_bar.h"
#include "platform/desktop/menus/menu_tracking.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/layer/internal.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/menus/menu_block.h"
#include "platform/toolbox/text_utilities.h"
#include "platform/win32/frame_menu.h"

namespace kz {
namespace {

constexpr uint8_t kDiamondMark = 0x13;
constexpr uint8_t kRootSignMark = 0xC3;
constexpr char kBullet = '\xA5';

constexpr int kFirstCommandRow = -32000;
constexpr int kKeyboardRow = -31000;

// A menu's definition slot counts into this from 1, so that a stored menu can never name code.
std::vector<MenuDefinitionProc> definitions;

// Left by the chosen row for the call that is tracking.
MenuChoice lastChoice;

MenuAction Choosing(int16_t menuId, int item) {
    return [choice = MenuChoice{menuId, static_cast<int16_t>(item)}] { lastChoice = choice; };
}

MenuDefinitionProc DefinitionOf(MenuHandle menu) {
    const uint32_t slot = IsMenu(menu) ? uint32_t{(*menu)->definition} : 0;
    return slot >= 1 && slot <= definitions.size() ? definitions[slot - 1] : nullptr;
}

class DefinedMenu final : public MenuCanvas {
public:
    explicit DefinedMenu(MenuHandle menu) : menu_(menu), definition_(DefinitionOf(menu)) {}

    Point Size() override {
        Call(MenuMessage::Size, {}, {});
        return {(*menu_)->height, (*menu_)->width};
    }

    void Draw(const DesktopWindow& window) override {
        const Rect& content = window.Content();
        port_.portRect = content;
        port_.surfacePosition = content.TopLeft();
        SetPortSurface(port_, window.Pixels());
        Call(MenuMessage::Draw, content, {});
        item_ = 0;
    }

    MenuAction Track(const DesktopWindow& window, Point mouse) override {
        Call(MenuMessage::Choose, window.Content(), mouse);
        return item_ != 0 ? Choosing((*menu_)->id, item_) : MenuAction{};
    }

private:
    void Call(MenuMessage message, Rect menuRect, Point hit) {
        const ScopedPort scope(&port_);
        definition_(message, menu_, menuRect, hit, item_);
    }

    MenuHandle menu_;
    MenuDefinitionProc definition_;
    Port port_;
    int16_t item_ = 0;
};

void DrawIcon(uint8_t icon, const Surface& surface, const Rect& box) {
    Port port;
    SetPortSurface(port, surface);
    const ScopedPort scope(&port);
    ColorIcon* image = TbGetColorIcon(kMenuIconBase + icon);
    TbPlotColorIcon(box, image);
    TbDisposeColorIcon(image);
}

MenuModel ModelOf(MenuHandle menu);

MenuRow RowOf(const MenuData& menu, int number) {
    const MenuItemData& item = menu.items[number - 1];
    MenuRow row{.text = item.text,
                .separator = item.IsSeparator(),
                .enabled = menu.enabled && item.enabled,
                .face = item.style};
    if (item.icon != 0) row.drawIcon = std::bind_front(DrawIcon, item.icon);
    if (item.HasSubmenu()) {
        const MenuHandle submenu = TbGetMHandle(item.mark);
        row.enabled = row.enabled && submenu != nullptr;
        row.submenu = [submenu] { return ModelOf(submenu); };
        return row;
    }
    row.action = Choosing(menu.id, number);
    row.checked = item.mark == kCheckMark || item.mark == kRootSignMark;
    if (item.mark == kDiamondMark) row.mark = kBullet;
    if (item.mark > ' ') row.mark = static_cast<char>(item.mark);
    if (item.key > ' ')
        row.shortcut = std::string("Ctrl+") + static_cast<char>(MacRomanUpper(item.key));
    return row;
}

MenuModel ModelOf(MenuHandle menu) {
    if (DefinitionOf(menu) != nullptr) return {.canvas = std::make_shared<DefinedMenu>(menu)};
    const MenuData data = ContentsOf(menu);
    const int count = std::min<int>(std::ssize(data.items), INT16_MAX);
    MenuModel model;
    for (int number = 1; number <= count; ++number) model.rows.push_back(RowOf(data, number));
    return model;
}

std::vector<MenuHandle> TitledMenus() {
    std::vector<MenuHandle> menus = TbGetBarMenus();
    std::erase_if(menus, [](MenuHandle menu) {
        return TbGetMenuTitle(menu) == std::string_view(&kApplicationMenuTitle, 1);
    });
    return menus;
}

void DrawMenuBarItself() {
    EnsureDesktop();
    std::vector<MenuRow> titles;
    for (const MenuHandle menu : TitledMenus()) {
        titles.push_back({.text = TbGetMenuTitle(menu).ToString(),
                          .enabled = ((*menu)->enableFlags & 1) != 0,
                          .submenu = [menu] { return ModelOf(menu); }});
    }
    win32::SetToolboxTitles(std::move(titles));
}

void HiliteMenuItself(int16_t id) {
    const std::vector<MenuHandle> menus = TitledMenus();
    const auto found =
        std::ranges::find_if(menus, [&](MenuHandle menu) { return (*menu)->id == id; });
    const bool shown = found != menus.end() && win32::BarShowsToolboxMenus();
    HighlightMenuTitle(shown ? std::optional<int>(found - menus.begin()) : std::nullopt);
}

MenuChoice PostedChoice(int menuPosition, int item) {
    const std::vector<MenuHandle> menus = TbGetBarMenus();
    if (menuPosition < 0 || menuPosition >= std::ssize(menus)) return {};
    const MenuData data = ContentsOf(menus[menuPosition]);
    if (item < 1 || item > std::ssize(data.items) || !RowOf(data, item).IsSelectable()) return {};
    return {data.id, static_cast<int16_t>(item)};
}

MenuChoice PopUp(MenuHandle menu, const MenuPlacement& placement) {
    EnsureDesktop();
    lastChoice = {};
    TakeQueuedRelease();
    TrackPopUpMenu(ModelOf(menu), placement);
    return std::exchange(lastChoice, {});
}

}  // namespace

constinit Trap<decltype(TbDrawMenuBar)> DrawMenuBarTrap(DrawMenuBarItself);
constinit Trap<decltype(TbHiliteMenu)> HiliteMenuTrap(HiliteMenuItself);

void TbDrawMenuBar() {
    DrawMenuBarTrap();
}

void TbHiliteMenu(int16_t id) {
    HiliteMenuTrap(id);
}

void TbSetMenuDefinition(MenuHandle menu, MenuDefinitionProc definition) {
    if (!IsMenu(menu)) return;
    const size_t index = std::ranges::find(definitions, definition) - definitions.begin();
    if (index == definitions.size()) definitions.push_back(definition);
    (*menu)->definition = definition != nullptr ? static_cast<uint32_t>(index + 1) : 0;
}

void TbCalcMenuSize(MenuHandle menu) {
    if (!IsMenu(menu)) return;
    const Point size = MenuPanel::SizeOf(ModelOf(menu));
    (*menu)->height = size.v;
    (*menu)->width = size.h;
}

Point MenuCommandClick(int menuPosition, int item) {
    return {kFirstCommandRow + menuPosition, item};
}

Point MenuKeyboardClick(int title) {
    return {kKeyboardRow, title};
}

bool IsSyntheticMenuClick(Point where) {
    return where.v <= kKeyboardRow;
}

void TrackBarFrom(Point start) {
    if (start.v == kKeyboardRow) {
        TrackMenuBar(win32::BarTitles(), start.h, MenuOpener::Keyboard);
    } else if (const std::optional<int> title = MenuTitleAt(start)) {
        TrackMenuBar(win32::BarTitles(), *title, MenuOpener::Mouse);
    }
}

MenuChoice TbMenuSelect(Point start) {
    if (start.v < kKeyboardRow) return PostedChoice(start.v - kFirstCommandRow, start.h);
    DrawMenuBarItself();
    lastChoice = {};
    TrackBarFrom(start);
    return std::exchange(lastChoice, {});
}

MenuChoice TbPopUpMenuSelect(MenuHandle menu, int top, int left, int item) {
    return PopUp(menu, {.topLeft = {top, left}, .rowAtTop = item - 1});
}

MenuChoice TbPopupMenuNative(MenuHandle menu, int top, int left, int /*item*/) {
    return PopUp(menu, {.topLeft = {top, left}});
}

}  // namespace kz
