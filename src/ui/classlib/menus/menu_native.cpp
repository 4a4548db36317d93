// How the menus become native menus of the layer, and how a popup is tracked.
#include <utility>
#include <vector>

#include "foundation/classlib/resource_files/resource_file.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/win32/menus.h"
#include "platform/win32/windows.h"
#include "ui/classlib/commands/key_event.h"
#include "ui/classlib/commands/named_command.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/drawing/offscreen_port.h"
#include "ui/classlib/menus/menu.h"
#include "ui/classlib/menus/menu_entries.h"
#include "ui/classlib/panes/pane.h"

namespace kz {

namespace {

// Slot n - 1 holds the entry of id n; a free slot is null.
std::vector<MenuIdEntry*> idTable;
// Native item ids are 16 bits wide.
constexpr size_t kMostIds = 0xFFFF;

// The window whose procedure MenuTrackingProc stands in for while a popup is tracked.
win32::Window* trackedWindow = nullptr;
win32::WindowProcedure savedProcedure = nullptr;

bool IsOn(const NamedCommand* command) {
    return command != nullptr && command->IsEnabled();
}

// An item is enabled when its command is, and the menu's command, if it has one, too. A menu
// without a command of its own does not dim its items.
bool ItemEnabled(const Menu& menu, const MenuItem& item) {
    return IsOn(item.GetCommand()) && (menu.GetCommand() == nullptr || IsOn(menu.GetCommand()));
}

// The text, shortcut and marks of an item that the desktop draws.
void DescribeNative(Menu& menu, MenuItem& entry, win32::MenuItem& native) {
    Text255 text;
    entry.GetText(text);
    native.text = text.ToBytes(TextEncoding::Windows);
    native.checked = false;
    native.mixed = false;
    const NamedCommand* command = entry.GetCommand();
    if (command == nullptr) return;
    if (const KeyCommand* key = menu.FindMenuKeyBinding(command->GetId())) {
        Text255 shortcut;
        key->Describe(shortcut);
        native.text += '\t' + shortcut.ToBytes(TextEncoding::Windows);
    }
    int32_t shown = 0;
    if (const NamedCommand* leader = command->GetRadioLeader()) {
        const int32_t on = leader->GetLong();
        shown = on == kMixedRadioValue ? 2 : on == command->GetId() ? 1 : 0;
    } else if (entry.IsCheckable()) {
        shown = command->GetLong();
    }
    native.checked = shown == 1 || shown == 2;
    native.mixed = shown == 2;
}

void DrawOwnedItem(const win32::DrawItemRecord& record) {
    auto* item = dynamic_cast<MenuItem*>(reinterpret_cast<BaseObject*>(record.itemData));
    if (item == nullptr || item->GetOwnerMenu() == nullptr || record.context == nullptr) return;
    Menu& menu = *item->GetOwnerMenu();
    GdiPort port(record.context);
    if (menu.GetLook() != kNoMenuLook) port.SetLook(menu.GetLook());
    port.UseLookFont(item->GetFontRole() != 0 ? 1 : 0);
    port.PushOrigin(record.rect.left, record.rect.top);
    menu.DrawItem(port, *item, record.rect.Width(), record.selected);
    port.PopOrigin();
}

// The desktop gives an owner-drawn row the whole width of its column, mark column included.
void MeasureOwnedItem(win32::MeasureItemRecord& record) {
    const auto* item = dynamic_cast<MenuItem*>(reinterpret_cast<BaseObject*>(record.itemData));
    if (item == nullptr || item->GetOwnerMenu() == nullptr) return;
    record.width = item->GetOwnerMenu()->GetWidth();
    record.height = item->GetRowHeight();
}

}  // namespace

// Owner drawing of the items with icons goes through here while a popup is tracked; every other
// message goes on to the window's own procedure.
intptr_t MenuTrackingProc(win32::Window* window, win32::Message message, uintptr_t wParam,
                          intptr_t lParam) {
    switch (message) {
        case win32::Message::MeasureItem:
            MeasureOwnedItem(*reinterpret_cast<win32::MeasureItemRecord*>(lParam));
            return 1;
        case win32::Message::DrawItem:
            DrawOwnedItem(*reinterpret_cast<const win32::DrawItemRecord*>(lParam));
            return 1;
        case win32::Message::PaletteChanged: return 1;
        default:
            return savedProcedure != nullptr
                       ? savedProcedure(window, message, wParam, lParam)
                       : win32::DefWindowProc(window, message, wParam, lParam);
    }
}

intptr_t MenuTrackingProcFor(win32::WindowProcedure passOn, win32::Window* window,
                             win32::Message message, uintptr_t wParam, intptr_t lParam) {
    const win32::WindowProcedure saved = std::exchange(savedProcedure, passOn);
    const intptr_t answer = MenuTrackingProc(window, message, wParam, lParam);
    savedProcedure = saved;
    return answer;
}

// --- The id table

MenuIdEntry::MenuIdEntry(Menu* menu, int16_t item) : menu_(menu), item_(item) {
    auto free = std::ranges::find(idTable, nullptr);
    if (free == idTable.end()) {
        if (idTable.size() >= kMostIds) return;
        idTable.push_back(nullptr);
        free = idTable.end() - 1;
    }
    *free = this;
    id_ = static_cast<uint16_t>(free - idTable.begin() + 1);
}

MenuIdEntry::~MenuIdEntry() {
    if (id_ != 0) idTable[id_ - 1] = nullptr;
}

MenuIdEntry* MenuIdEntry::Lookup(int32_t id) {
    if (id < 1 || static_cast<size_t>(id) > idTable.size()) return nullptr;
    return idTable[id - 1];
}

void MenuIdEntry::ReleaseIdsOf(Menu* menu) {
    for (MenuIdEntry* entry : std::vector(idTable)) {
        if (entry != nullptr && entry->menu_ == menu) delete entry;
    }
}

void CreateMenuIdTable() {
    idTable.clear();
}

void FreeMenuGlobals() {
    for (MenuIdEntry* entry : std::vector(idTable)) delete entry;
    idTable.clear();
    FreeMenuMarks();
}

// --- Building

int32_t RowsPerMenuColumn(int32_t count) {
    const int rowHeight = std::max(win32::GetSystemMetrics(win32::SystemMetric::MenuRowHeight), 1);
    int32_t rows =
        std::max(win32::GetSystemMetrics(win32::SystemMetric::FullScreenHeight) / rowHeight, 1);
    if (count > rows) {
        const int32_t columns = count / rows + (count % rows > 0 ? 1 : 0);
        rows = count / columns + (count % columns > 0 ? 1 : 0);
    }
    return rows;
}

void ResourceMenu::BuildNative(GdiPort* port, bool popup) {
    const bool wasBuilding = std::exchange(building_, true);
    if (GetNativeMenu() == nullptr) SetNativeMenu(win32::CreateMenu());
    if (win32::GetMenuItemCount(GetNativeMenu()) < 1) {
        InsertItems(port, popup);
    } else {
        RefreshItems();
    }
    building_ = wasBuilding;
}

// A menu taller than the screen is laid out in columns of equal height.
void ResourceMenu::InsertItems(GdiPort* port, bool popup) {
    const int16_t count = CountItems();
    const int32_t rows = RowsPerMenuColumn(count);
    bool ownerDrawn = false;
    int inColumn = 0;
    for (int16_t position = 1; position <= count; ++position) {
        auto* entry = dynamic_cast<MenuItem*>(GetEntry(position));
        if (entry == nullptr) continue;
        win32::MenuItem native;
        if (++inColumn > rows) {
            inColumn = 1;
            native.columnBreak = true;
        }
        if (entry->IsSeparator()) {
            win32::InsertMenuItem(GetNativeMenu(), -1, native);
            continue;
        }
        if (auto* submenuItem = dynamic_cast<SubmenuItem*>(entry)) {
            if (Menu* submenu = submenuItem->GetSubmenu(port)) {
                submenu->SetLook(GetLook());
                submenu->SetFontRole(GetFontRole());
                submenu->BuildNative(port, popup);
                native.submenu = submenu->GetNativeMenu();
            }
        }
        native.enabled = ItemEnabled(*this, *entry);
        if (entry->HasIcon()) {
            native.ownerDrawn = true;
            native.itemData = reinterpret_cast<uintptr_t>(static_cast<BaseObject*>(entry));
            entry->SetItemEnabled(native.enabled);
            ownerDrawn = true;
        } else {
            DescribeNative(*this, *entry, native);
        }
        native.id = (new MenuIdEntry(this, position))->GetId();
        win32::InsertMenuItem(GetNativeMenu(), -1, native);
    }
    if (ownerDrawn && port != nullptr) {
        int32_t width = 0;
        int32_t height = 0;
        Measure(*port, width, height);
    }
}

void ResourceMenu::RefreshItems() {
    for (int position = 0; position < win32::GetMenuItemCount(GetNativeMenu()); ++position) {
        win32::MenuItem* native = win32::GetMenuItem(GetNativeMenu(), position);
        const MenuIdEntry* id = MenuIdEntry::Lookup(native->id);
        if (native->id == 0 || id == nullptr || id->GetMenu() != this) continue;
        auto* entry = dynamic_cast<MenuItem*>(GetEntry(id->GetItem()));
        if (entry == nullptr) continue;
        native->enabled = ItemEnabled(*this, *entry);
        if (native->ownerDrawn) {
            entry->SetItemEnabled(native->enabled);
        } else {
            DescribeNative(*this, *entry, *native);
        }
    }
}

// --- Tracking

int32_t Menu::TrackPopup(int32_t screenH, int32_t screenV) {
    SetLook(look_);
    {
        OffscreenPort port(toolbox::GetCurrentDeviceContext());
        BuildNative(&port, true);
        toolbox::ReleaseCurrentDeviceContext();
    }
    if (native_ == nullptr) return 0;

    Pane* root = RootPane();
    win32::Window* window = root != nullptr ? root->GetHwnd() : nullptr;
    if (window == nullptr) window = win32::GetForegroundWindow();
    trackedWindow = window;
    savedProcedure = win32::SetWindowProcedure(window, MenuTrackingProc);
    const Point where(static_cast<int16_t>(screenV), static_cast<int16_t>(screenH));
    Menu* chosenMenu = nullptr;
    int16_t chosenItem = 0;
    if (win32::TrackPopupMenuEx(native_, where, window)) {
        uintptr_t id = 0;
        intptr_t unused = 0;
        if (win32::PeekMessage(window, win32::Message::Command, id, unused)) {
            if (const MenuIdEntry* entry = MenuIdEntry::Lookup(static_cast<uint16_t>(id))) {
                chosenMenu = entry->GetMenu();
                chosenItem = entry->GetItem();
            }
        }
    }
    win32::SetWindowProcedure(trackedWindow, savedProcedure);
    trackedWindow = nullptr;
    savedProcedure = nullptr;

    const int32_t sent =
        chosenMenu != nullptr && chosenItem != 0 ? chosenMenu->Choose(chosenItem) : 0;
    ReleaseNative(true);
    return sent;
}

// --- The pane's context menu

int32_t Pane::PopUpMenuAt(ResourceFile& file, int16_t menuId, int32_t h, int32_t v,
                          int16_t fontRole) {
    GdiPort* port = GetPort();
    ResourceMenu menu(this, port, 0, &file, menuId);
    if (port != nullptr) {
        menu.SetLook(static_cast<uint8_t>(port->GetLook() < 0 ? kNoMenuLook : port->GetLook()));
        ReleasePort();
    }
    menu.SetFontRole(static_cast<uint8_t>(fontRole));
    int32_t screenH = 0;
    int32_t screenV = 0;
    GetScreenOrigin(screenH, screenV);
    return menu.TrackPopup(h + screenH, v + screenV);
}

}  // namespace kz
