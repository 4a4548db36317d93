#include "ui/classlib/menus/menu_entries.h"

#include <algorithm>
#include <array>

#include "foundation/classlib/resource_files/resource_file.h"
#include "foundation/classlib/values/value_base.h"
#include "platform/win32/windows.h"
#include "ui/classlib/commands/key_event.h"
#include "ui/classlib/commands/named_command.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/looks/control_look.h"
#include "ui/classlib/menus/font_name_menu.h"
#include "ui/classlib/menus/grid_menus.h"
#include "ui/classlib/menus/menu.h"
#include "ui/classlib/shapes/figures.h"

namespace kz {

namespace {

// Where a drawn item's shortcut starts, past the mark and text columns.
constexpr int32_t kShortcutGap = 13;
// Between an item's icon and its text.
constexpr int32_t kIconGap = 4;
// A row with an icon is this much taller than the icon.
constexpr int32_t kIconRowMargin = 2;
// The look that draws the text of disabled items engraved.
constexpr int16_t kEngravingLook = 2;

std::array<std::unique_ptr<IconShape>, 3> markIcons;

// Null for MenuMark::None, and for a mark whose icon is missing.
IconShape* MarkIcon(MenuMark mark) {
    static constexpr const char* kNames[] = {"WinCheck", "WinBullet", "WinMixed"};
    if (mark == MenuMark::None) return nullptr;
    const auto index =
        static_cast<size_t>(static_cast<int16_t>(mark) - static_cast<int16_t>(MenuMark::Check));
    if (!markIcons[index]) markIcons[index] = std::make_unique<IconShape>(kNames[index]);
    return markIcons[index]->GetWidth() > 0 ? markIcons[index].get() : nullptr;
}

int32_t MenuCheckWidth() {
    return win32::GetSystemMetrics(win32::SystemMetric::MenuCheckWidth);
}

ResourceMenu* AsResourceMenu(Menu* menu) {
    return dynamic_cast<ResourceMenu*>(menu);
}

}  // namespace

void FreeMenuMarks() {
    for (auto& icon : markIcons) icon.reset();
}

// --- MenuEntry

MenuEntry::MenuEntry(Menu* menu) : menu_(menu) {
    if (ResourceMenu* list = AsResourceMenu(menu)) list->AddEntry(this);
}

MenuEntry::~MenuEntry() {
    if (ResourceMenu* list = AsResourceMenu(menu_)) list->RemoveEntry(this);
}

// --- MenuItem

MenuItem::MenuItem(Menu* menu, int32_t commandId) : MenuEntry(menu) {
    if (menu != nullptr) command_ = menu->ResolveMenuCommand(commandId);
}

int16_t MenuItem::Measure(GdiPort&, int16_t rowHeight, MenuColumns& columns) {
    rowHeight_ = rowHeight;
    columns = {};
    return rowHeight;
}

void MenuItem::Draw(GdiPort&, bool, int32_t, const MenuColumns&) {}

// --- SeparatorMenuItem

SeparatorMenuItem::SeparatorMenuItem(Menu* menu, GdiPort*) : MenuItem(menu, 0) {
    ForgetCommand();
    SetItemEnabled(false);
}

int16_t SeparatorMenuItem::Measure(GdiPort&, int16_t rowHeight, MenuColumns& columns) {
    SetRowHeight(static_cast<int16_t>(rowHeight / 2));
    columns = {};
    return GetRowHeight();
}

void SeparatorMenuItem::Draw(GdiPort& port, bool, int32_t width, const MenuColumns&) {
    port.DrawLookBackground(look_part::kMenuSeparator, look_state::kNormal, 0, GetRowHeight() / 2,
                            width, 0, nullptr);
}

// --- MarkedMenuItem

MarkedMenuItem::MarkedMenuItem(Menu* menu, GdiPort*, int32_t commandId, ResourceFile* file,
                               PStringView text, int16_t iconId, bool checkable)
    : MenuItem(menu, commandId) {
    if (!text.empty()) {
        if (file != nullptr) {
            file->ResolveStringRef(title_, text);
        } else {
            title_.SetPascal(text);
        }
    }
    if (iconId != 0) icon_ = std::make_unique<IconShape>(file, iconId);
    SetCheckable(checkable);
}

MarkedMenuItem::~MarkedMenuItem() = default;

MenuMark MarkedMenuItem::GetMarkKind(const ValueBase* value, const ValueBase* leaderValue,
                                     int32_t commandId) const {
    if (leaderValue != nullptr) {
        const int32_t on = leaderValue->GetLong();
        if (on == kMixedRadioValue) return MenuMark::Mixed;
        return on == commandId ? MenuMark::Check : MenuMark::None;
    }
    if (value == nullptr || !IsCheckable()) return MenuMark::None;
    switch (value->GetLong()) {
        case command_value::kMixed: return MenuMark::Mixed;
        case command_value::kOn: return MenuMark::Check;
        default: return MenuMark::None;
    }
}

void MarkedMenuItem::DescribeShortcut(String& text) const {
    text.ClearText();
    if (GetCommand() == nullptr || GetOwnerMenu() == nullptr) return;
    if (const KeyCommand* key = GetOwnerMenu()->FindMenuKeyBinding(GetCommand()->GetId()))
        key->Describe(text);
}

int16_t MarkedMenuItem::Measure(GdiPort& port, int16_t rowHeight, MenuColumns& columns) {
    SetRowHeight(rowHeight);
    columns = {.mark = MenuCheckWidth()};
    int32_t iconRoom = 0;
    if (icon_) {
        iconRoom = icon_->GetWidth() + kIconGap;
        const int32_t iconRow = icon_->GetHeight() + kIconRowMargin;
        if (iconRow > GetRowHeight()) SetRowHeight(static_cast<int16_t>(iconRow));
    }
    Text255 text;
    GetText(text);
    const int32_t textWidth =
        text.IsEmpty() ? GetContentWidth(port) : static_cast<int32_t>(port.MeasureString(text));
    columns.text = iconRoom + textWidth;
    Text255 shortcut;
    DescribeShortcut(shortcut);
    if (!shortcut.IsEmpty()) {
        Text255 keyName;
        GetOwnerMenu()->FindMenuKeyBinding(GetCommand()->GetId())->GetKeyName(keyName);
        columns.key = static_cast<int32_t>(port.MeasureString(keyName));
        columns.modifier = static_cast<int32_t>(port.MeasureString(shortcut)) - columns.key;
    }
    return GetRowHeight();
}

// Disabled text in the engraving look is drawn once lighter, a pixel down and right, then in
// place.
void MarkedMenuItem::DrawEngravable(GdiPort& port, const String& text, bool engraved,
                                    int16_t textRole) {
    if (engraved) {
        port.SetTextRole(color_role::kBevelLight);
        port.SavePenPosition();
        port.PushOrigin(1, 1);
        port.DrawString(text);
        port.PopOrigin();
        port.RestorePenPosition();
        port.SetTextRole(textRole);
    }
    port.DrawString(text);
}

struct MarkedMenuItem::Appearance {
    bool enabled = false;
    bool highlighted = false;
    bool engraved = false;
    int16_t textRole = color_role::kText;
    int32_t rowHeight = 0;
    int32_t baseline = 0;

    // A highlighted mark shows its shape alone; a disabled one is dimmed, or engraved.
    IconMode MarkMode() const {
        if (highlighted) return IconMode::ShapeOnly;
        if (engraved) return IconMode::DimmedEngraved;
        return enabled ? IconMode::Normal : IconMode::Dimmed;
    }
    // The item's own icon is engraved when disabled, unless the row is highlighted.
    IconMode IconModeOfItem() const {
        if (enabled) return IconMode::Normal;
        return highlighted ? IconMode::Dimmed : IconMode::DimmedEngraved;
    }
};

void MarkedMenuItem::DrawMark(GdiPort& port, const NamedCommand& command, const Appearance& look) {
    const NamedCommand* leader = command.GetRadioLeader();
    const MenuMark mark = GetMarkKind(
        command.GetValue(), leader != nullptr ? leader->GetValue() : nullptr, command.GetId());
    IconShape* icon = MarkIcon(mark);
    if (icon == nullptr) return;
    icon->MoveTo(0, (look.rowHeight - icon->GetHeight()) / 2);
    port.DrawColorIcon(*icon, look.MarkMode());
}

void MarkedMenuItem::DrawTitle(GdiPort& port, const Appearance& look, int32_t width,
                               const MenuColumns& columns) {
    Text255 text;
    GetText(text);
    if (text.IsEmpty()) return DrawContent(port, look.highlighted, width, columns);
    int32_t left = columns.mark;
    if (icon_) {
        icon_->MoveTo(columns.mark, (look.rowHeight - icon_->GetHeight()) / 2);
        port.DrawColorIcon(*icon_, look.IconModeOfItem());
        left += icon_->GetWidth() + kIconGap;
    }
    port.MoveTo(left, look.baseline, false);
    DrawEngravable(port, text, look.engraved, look.textRole);
}

void MarkedMenuItem::Draw(GdiPort& port, bool highlighted, int32_t width,
                          const MenuColumns& columns) {
    const NamedCommand* command = GetCommand();
    Appearance look;
    look.highlighted = highlighted;
    look.enabled =
        IsItemEnabled() && command != nullptr && command->IsEnabled() && GetOwnerMenu() != nullptr;
    look.engraved = GetLookIndex() == kEngravingLook && !look.enabled && !highlighted;
    look.textRole = look.enabled ? color_role::kText : color_role::kGreyText;
    if (highlighted && look.enabled) look.textRole = color_role::kSelectedMenuText;
    look.rowHeight = GetRowHeight();
    port.SetFillRole(highlighted ? color_role::kSelectedMenu : color_role::kMenu);
    port.FillArea(0, 0, width, look.rowHeight);
    port.SetTextRole(look.textRole);
    port.UseLookFont(GetFontRole() != 0 ? 1 : 0);
    look.baseline = (look.rowHeight - port.GetLineHeight()) / 2 + port.GetAscent() + 1;

    if (command != nullptr) DrawMark(port, *command, look);
    DrawTitle(port, look, width, columns);

    Text255 shortcut;
    DescribeShortcut(shortcut);
    if (shortcut.IsEmpty()) return;
    port.MoveTo(columns.mark + columns.text + kShortcutGap, look.baseline, false);
    DrawEngravable(port, shortcut, look.engraved, look.textRole);
}

// --- NameMenuItem

void NameMenuItem::GetText(String& text) const {
    text.ClearText();
    if (GetCommand() != nullptr) GetCommand()->GetName(text);
}

// --- SubmenuItem

SubmenuItem::SubmenuItem(Menu* menu, GdiPort* port, int32_t commandId, ResourceFile* file,
                         PStringView text, int16_t iconId)
    : MarkedMenuItem(menu, port, commandId, file, text, iconId, false) {}

SubmenuItem::~SubmenuItem() = default;

void SubmenuItem::SetLook(int16_t look) {
    MenuItem::SetLook(look);
    if (submenu_) submenu_->SetLook(static_cast<uint8_t>(look < 0 ? kNoMenuLook : look));
}

Menu* SubmenuItem::GetSubmenu(GdiPort*) {
    return submenu_.get();
}

void SubmenuItem::ReleaseSubmenu(bool flag) {
    if (submenu_) submenu_->ReleaseNative(flag);
}

// --- FontMenuItem

Menu* FontMenuItem::GetSubmenu(GdiPort* port) {
    if (PeekSubmenu() == nullptr && GetCommand() != nullptr) {
        const auto list =
            fonts_ == Fonts::All ? FontNameMenu::FontList::All : FontNameMenu::FontList::Scalable;
        AdoptSubmenu(
            std::make_unique<FontNameMenu>(GetOwnerMenu(), port, GetCommand()->GetId(), list));
    }
    return PeekSubmenu();
}

// --- The grid items

Menu* ColorMenuItem::GetSubmenu(GdiPort* port) {
    if (PeekSubmenu() == nullptr && GetCommand() != nullptr)
        AdoptSubmenu(
            std::make_unique<PalettePopupMenu>(GetOwnerMenu(), port, GetCommand()->GetId()));
    return PeekSubmenu();
}

Menu* PatternMenuItem::GetSubmenu(GdiPort* port) {
    if (PeekSubmenu() == nullptr && GetCommand() != nullptr)
        AdoptSubmenu(
            std::make_unique<PatternPopupMenu>(GetOwnerMenu(), port, GetCommand()->GetId()));
    return PeekSubmenu();
}

// --- HierMenuItem

HierMenuItem::HierMenuItem(ResourceMenu* menu, GdiPort* port, int32_t commandId, ResourceFile* file,
                           int16_t submenuId, int16_t iconId, bool refused)
    : SubmenuItem(menu, port, commandId, file, {}, iconId) {
    if (GetCommand() == nullptr || refused) return;
    AdoptSubmenu(std::make_unique<ResourceMenu>(static_cast<Menu*>(menu), port,
                                                GetCommand()->GetId(), file, submenuId));
}

void HierMenuItem::GetText(String& text) const {
    text.ClearText();
    if (PeekSubmenu() != nullptr) text.Assign(PeekSubmenu()->GetTitle());
}

}  // namespace kz
