/*
 * Keeps Win32 menus as trees of items and turns them into the desktop's menu models when they are
 * shown. The same conversion serves the bar and pop-up menus: a null PopupTracking means the bar,
 * whose choices are sent to the foreground window, while a pop-up's choices are posted to its
 * owner. The bar is built from frameMenu, preceded by the Toolbox's titles as long as that is also
 * sharedMenu. Its titles are a snapshot, so a change to them shows only after DrawMenuBar, whereas
 * a submenu is read when its model is asked for.
 */
#include "platform/win32/menus.h"

#include <algorithm>
#include <utility>

#include "platform/desktop/desktop_window.h"
#include "platform/desktop/menus/menu_bar.h"
#include "platform/desktop/menus/menu_tracking.h"
#include "platform/graphics/device_context.h"
#include "platform/toolbox/character_sets.h"
#include "platform/win32/frame_menu.h"
#include "platform/win32/messages.h"
#include "platform/win32/windows.h"

namespace kz::win32 {

// Owns the submenus its items point to, through raw pointers that DestroyMenu follows. A submenu
// must therefore hang from one item only, or it would be deleted twice.
struct Menu {
    std::vector<MenuItem> items;
    std::shared_ptr<MenuSurface> surface;
};

namespace {

Menu* frameMenu = nullptr;
// The menu beside which the Toolbox's titles show. It stays set while SetMenu puts another menu in
// the bar, so the titles return with it.
Menu* sharedMenu = nullptr;
// Kept also while they are not shown.
std::vector<MenuRow> toolboxTitles;

// Where the choice of an open pop-up menu goes. The bar's items have none: they send their id to
// the frame.
struct PopupTracking {
    // Rows and canvases hold a pointer to this record, which is a local of TrackPopupMenuEx, so
    // none of their callbacks may run after that call returns.
    Window* owner = nullptr;
    bool chosen = false;
};

// The mark of a checked item that is neither on nor off.
constexpr char kMixedMark = '-';

std::vector<MenuRow> RowsOf(const Menu& menu, PopupTracking* popup);
MenuModel ModelOf(const Menu& menu, PopupTracking* popup);

// "&Open\tCtrl+O" gives the text "Open", the access key 'O' and the shortcut "Ctrl+O". A doubled
// "&&" yields one '&' and no access key, and a single '&' at the very end is kept as text. If
// several keys are marked, the last one counts.
void ReadItemText(std::string_view text, MenuRow& row) {
    const size_t tab = text.find('\t');
    if (tab != std::string_view::npos) row.shortcut = text.substr(tab + 1);
    text = text.substr(0, tab);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size() && text[++i] != '&') row.accessKey = text[i];
        row.text += text[i];
    }
}

// The owner measures and draws the row.
void LetOwnerDraw(const MenuItem& item, Window* owner, MenuRow& row) {
    // The callbacks copy the id and data instead of referring to the item, whose address changes
    // when the menu's vector grows.
    row.measure = [owner, id = item.id, data = item.itemData] {
        MeasureItemRecord record{.id = id, .itemData = data};
        // The record is a local, which works because SendMessage returns only after the owner has
        // filled it in.
        SendMessage(owner, Message::MeasureItem, 0, reinterpret_cast<intptr_t>(&record));
        // Point takes the height first. Clamping keeps the owner's int sizes within int16_t: 40000
        // becomes 32767 and -5 becomes 0.
        return Point(static_cast<int16_t>(std::clamp(record.height, 0, INT16_MAX)),
                     static_cast<int16_t>(std::clamp(record.width, 0, INT16_MAX)));
    };
    row.draw = [owner, id = item.id, data = item.itemData, disabled = !item.enabled](
                   const Surface& pixels, const Rect& rect, bool highlighted) {
        DeviceContext context(pixels);
        context.SelectClip(Region(rect));
        DrawItemRecord record{.id = id,
                              .itemData = data,
                              .selected = highlighted,
                              .disabled = disabled,
                              .context = &context,
                              .rect = rect};
        SendMessage(owner, Message::DrawItem, 0, reinterpret_cast<intptr_t>(&record));
    };
}

MenuRow RowOf(const MenuItem& item, PopupTracking* popup) {
    // An owner-drawn item has no text either, so empty text alone does not make a separator. A
    // mixed item shows its mark only when it is also checked.
    MenuRow row{.separator = item.text.empty() && !item.ownerDrawn,
                .columnBreak = item.columnBreak,
                .enabled = item.enabled,
                .checked = item.checked && !item.mixed,
                .mark = item.checked && item.mixed ? kMixedMark : char{0}};
    ReadItemText(WindowsToMacText(item.text), row);
    // In the bar no window tracks the menu, so an owner-drawn item there gets no callbacks.
    if (item.ownerDrawn && popup != nullptr) LetOwnerDraw(item, popup->owner, row);
    if (item.submenu != nullptr) {
        // An item with a submenu gets no action, so its own id is never sent. Passing `popup` on
        // makes choices at any depth go to the same owner.
        row.submenu = [menu = item.submenu, popup] { return ModelOf(*menu, popup); };
    } else if (popup != nullptr) {
        row.action = [id = item.id, popup] {
            popup->chosen = true;
            // Posted rather than sent, so the owner handles the command when it next takes
            // messages and not in the middle of tracking.
            PostMessage(popup->owner, Message::Command, id);
        };
    } else {
        row.action = [id = item.id] { SendMessage(GetForegroundWindow(), Message::Command, id); };
    }
    return row;
}

std::vector<MenuRow> RowsOf(const Menu& menu, PopupTracking* popup) {
    std::vector<MenuRow> rows;
    for (const MenuItem& item : menu.items) rows.push_back(RowOf(item, popup));
    return rows;
}

// The desktop's view of a menu that its owner draws and tracks.
class SurfaceCanvas final : public MenuCanvas {
public:
    SurfaceCanvas(std::shared_ptr<MenuSurface> surface, PopupTracking* popup)
        : surface_(std::move(surface)), popup_(popup) {}

    Point Size() override { return surface_->Size(); }
    void Draw(const DesktopWindow& window) override {
        DeviceContext context(window.Pixels());
        surface_->Draw(context);
    }
    MenuAction Track(const DesktopWindow& window, Point mouse) override {
        DeviceContext context(window.Pixels());
        // From window pixels to the menu's own coordinates: a mouse at v 120, h 250 over content
        // starting at top 100, left 200 becomes (20, 50).
        const Point local(static_cast<int16_t>(mouse.v - window.Content().top),
                          static_cast<int16_t>(mouse.h - window.Content().left));
        const uint16_t id = surface_->Track(context, local);
        if (id == 0) return {};
        // Copied to a local so that the action does not capture `this` and can outlast the canvas.
        PopupTracking* popup = popup_;
        return [id, popup] {
            if (popup == nullptr) {
                SendMessage(GetForegroundWindow(), Message::Command, id);
                return;
            }
            popup->chosen = true;
            PostMessage(popup->owner, Message::Command, id);
        };
    }

private:
    std::shared_ptr<MenuSurface> surface_;
    PopupTracking* popup_;
};

// A surface hides the items. The canvas shares ownership of it, so replacing the menu's surface
// does not destroy one still in use.
MenuModel ModelOf(const Menu& menu, PopupTracking* popup) {
    if (menu.surface)
        return MenuModel{.canvas = std::make_shared<SurfaceCanvas>(menu.surface, popup)};
    return MenuModel{RowsOf(menu, popup)};
}

}  // namespace

Menu* CreateMenu() {
    return new Menu;
}

void SetMenuSurface(Menu* menu, std::shared_ptr<MenuSurface> surface) {
    if (menu != nullptr) menu->surface = std::move(surface);
}

// The menu leaves the bar before it is deleted, so the redraw does not read freed items. An item
// that points to this menu is not updated; DeleteMenu removes a submenu together with its item.
void DestroyMenu(Menu* menu) {
    if (menu == nullptr) return;
    if (menu == frameMenu) SetMenu(GetForegroundWindow(), nullptr);
    if (menu == sharedMenu) sharedMenu = nullptr;
    for (const MenuItem& item : menu->items) DestroyMenu(item.submenu);
    delete menu;
}

void InsertMenuItem(Menu* menu, int position, MenuItem item) {
    if (menu == nullptr) return;
    const int count = GetMenuItemCount(menu);
    // With three items, positions -1 and 7 both become 3 and append.
    const int place = position < 0 ? count : std::min(position, count);
    menu->items.insert(menu->items.begin() + place, std::move(item));
}

bool DeleteMenu(Menu* menu, int position) {
    if (GetMenuItem(menu, position) == nullptr) return false;
    // Must come before the erase, which drops the only pointer to the submenu.
    DestroyMenu(GetSubMenu(menu, position));
    menu->items.erase(menu->items.begin() + position);
    return true;
}

int GetMenuItemCount(Menu* menu) {
    return menu != nullptr ? static_cast<int>(menu->items.size()) : 0;
}

MenuItem* GetMenuItem(Menu* menu, int position) {
    return position >= 0 && position < GetMenuItemCount(menu) ? &menu->items[position] : nullptr;
}

Menu* GetSubMenu(Menu* menu, int position) {
    const MenuItem* item = GetMenuItem(menu, position);
    return item != nullptr ? item->submenu : nullptr;
}

// The previous menu is not destroyed and remains the caller's to keep or destroy. For a window
// other than the foreground one nothing happens.
void SetMenu(Window* window, Menu* menu) {
    if (window == nullptr || window != GetForegroundWindow()) return;
    frameMenu = menu;
    DrawMenuBar();
}

Menu* GetMenu(Window* window) {
    return window == GetForegroundWindow() ? frameMenu : nullptr;
}

void DrawMenuBar() {
    if (frameMenu == nullptr) return HideMenuBar();
    ShowMenuBar(BarTitles());
}

void ShareFrameMenu() {
    if (frameMenu == nullptr) frameMenu = CreateMenu();
    sharedMenu = frameMenu;
    SetToolboxTitles({});
}

void DestroyFrameMenus(Window* frame) {
    Menu* const shown = GetMenu(frame);
    Menu* const shared = std::exchange(sharedMenu, nullptr);
    SetMenu(frame, nullptr);
    DestroyMenu(shown);
    // Usually both are the same menu, which must be deleted only once. They differ when another
    // menu, or none, stood in the bar.
    if (shared != shown) DestroyMenu(shared);
}

bool BarShowsToolboxMenus() {
    // Without the null test, two null pointers would pass for a shared menu.
    return frameMenu != nullptr && frameMenu == sharedMenu;
}

void SetToolboxTitles(std::vector<MenuRow> titles) {
    toolboxTitles = std::move(titles);
    DrawMenuBar();
}

std::vector<MenuRow> BarTitles() {
    std::vector<MenuRow> titles;
    if (BarShowsToolboxMenus()) titles = toolboxTitles;
    if (frameMenu != nullptr)
        std::ranges::move(RowsOf(*frameMenu, nullptr), std::back_inserter(titles));
    return titles;
}

bool TrackPopupMenuEx(Menu* menu, Point screen, Window* owner) {
    if (menu == nullptr) return false;
    PopupTracking popup{.owner = owner};
    // The owner hears EnterIdle first, so a press that it posts in answer is seen by the check
    // right after.
    TrackPopUpMenu(ModelOf(*menu, &popup), {.topLeft = screen}, [owner] {
        SendMessage(owner, Message::EnterIdle, kIdleInMenu);
        return IsMessagePosted(owner, Message::LeftDown) ? MenuIdleAnswer::Close
                                                         : MenuIdleAnswer::KeepOpen;
    });
    return popup.chosen;
}

}  // namespace kz::win32
