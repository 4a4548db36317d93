/*
 * Ties menus to the commands of a pane and builds menus from resources. A menu finds its command
 * through its parents up to the pane that owns the topmost one, listens to it, and sends what is
 * chosen back up the same way. ResourceMenu turns each item of a resource into an entry that may
 * have a command of its own, listens to those too, and rebuilds the native menu when one changes.
 * Menus and commands point at each other, so either side must tell the other before it goes:
 * RemoveListener in the destructors, ForgetCommand when a command is destroyed.
 */
#include "ui/classlib/menus/menu.h"

#include <algorithm>
#include <charconv>

#include "foundation/classlib/resource_files/resource_file.h"
#include "foundation/classlib/values/scalar_values.h"
#include "platform/win32/menus.h"
#include "platform/win32/windows.h"
#include "ui/classlib/commands/command_observers.h"
#include "ui/classlib/commands/named_command.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/looks/control_look.h"
#include "ui/classlib/menus/menu_entries.h"
#include "ui/classlib/menus/menu_resource.h"
#include "ui/classlib/panes/pane.h"

namespace kz {

namespace {

constexpr FourCharCode kMenuResourceType = "XMNU"_code;
// Submenus nest no deeper than this, whatever ids the resources name.
constexpr int kDeepestSubmenu = 12;
// Added to the columns of a menu's drawn items.
constexpr int16_t kWidthMargin = 13;
// The look whose rows are as high as the font's lines; the others add this.
constexpr int16_t kTightLook = 3;
constexpr int16_t kRowPadding = 2;

MenuItem* AsItem(BaseObject* object) {
    return dynamic_cast<MenuItem*>(object);
}

// The decimal number of a 'HIER' item's text; 0 when it is none or out of range.
int16_t SubmenuIdOf(std::string_view text) {
    // The whole text must be a number: \"128\" gives 128, while \"12a\" and \"40000\", too big for
    // int16_t, give 0. A menu with id 0 loads nothing.
    int16_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    return error == std::errc{} && end == text.data() + text.size() ? id : int16_t{0};
}

int MenuDepth(const Menu* menu) {
    // The topmost menu has depth 0.
    int depth = 0;
    for (const Menu* above = menu->GetParentMenu(); above != nullptr;
         above = above->GetParentMenu())
        ++depth;
    return depth;
}

}  // namespace

// --- What a command tells its menus

void MenuCommandChanged(Menu& menu, NamedCommand& command) {
    menu.CommandChanged(command);
}

void MenuCommandDestroyed(Menu& menu, NamedCommand& command) {
    menu.ForgetCommand(command);
}

// --- Menu

Menu::Menu(Pane* owner, int32_t commandId) : ownerPane_(owner) {
    // Works inside the constructor because the owner or parent is already set and is all the
    // lookup needs. The command may be null; the menu then has nothing to listen to.
    command_ = ResolveMenuCommand(commandId);
    if (command_ != nullptr) command_->AddListener(this);
}

Menu::Menu(Menu* parent, int32_t commandId) : parent_(parent) {
    command_ = ResolveMenuCommand(commandId);
    if (command_ != nullptr) command_->AddListener(this);
}

Menu::~Menu() {
    // The qualified call is this class's own version, the derived parts being gone by now. If a
    // derived destructor has already destroyed the native menu, it does nothing.
    Menu::DestroyNative();
    // Without this the command would later call a deleted menu. The pointer is null if the command
    // went first, as ForgetCommand cleared it.
    if (command_ != nullptr) command_->RemoveListener(this);
}

Pane* Menu::RootPane() const {
    const Menu* menu = this;
    while (menu->parent_ != nullptr) menu = menu->parent_;
    // Only the topmost menu's owner counts.
    return menu->ownerPane_;
}

NamedCommand* Menu::ResolveMenuCommand(int32_t commandId) {
    if (parent_ != nullptr) return parent_->ResolveMenuCommand(commandId);
    return ownerPane_ != nullptr ? ownerPane_->GetCommandAt(commandId) : nullptr;
}

KeyCommand* Menu::FindMenuKeyBinding(int32_t commandId) {
    if (parent_ != nullptr) return parent_->FindMenuKeyBinding(commandId);
    return ownerPane_ != nullptr ? ownerPane_->FindCommandByKey(commandId) : nullptr;
}

bool Menu::SendMenuCommand(Menu* source, int32_t commandId, int16_t tag) {
    if (parent_ != nullptr) return parent_->SendMenuCommand(source, commandId, tag);
    // The pane gets itself as the sender, whichever submenu the choice was made in. False means
    // that there is no owner or that the pane did not handle the message.
    return ownerPane_ != nullptr && ownerPane_->HandleMessage(ownerPane_, commandId, tag);
}

// Each call is paired with ReleaseMenuPort, which climbs to the same pane.
GdiPort* Menu::GetMenuPort() {
    if (parent_ != nullptr) return parent_->GetMenuPort();
    return ownerPane_ != nullptr ? ownerPane_->GetPort() : nullptr;
}

void Menu::ReleaseMenuPort() {
    if (parent_ != nullptr) return parent_->ReleaseMenuPort();
    if (ownerPane_ != nullptr) ownerPane_->ReleasePort();
}

void Menu::ReleaseNative(bool) {
    DestroyNative();
}

// A submenu's native menu belongs to the submenu, which destroys it itself: the links to it are
// cut first.
void Menu::DestroyNative() {
    if (native_ == nullptr) return;
    // Ids go before the native menu, so none is left that leads to an item of a menu that no
    // longer exists.
    MenuIdEntry::ReleaseIdsOf(this);
    for (int position = 0; position < win32::GetMenuItemCount(native_); ++position)
        win32::GetMenuItem(native_, position)->submenu = nullptr;
    win32::DestroyMenu(native_);
    // Makes a second call harmless, which the destructors rely on: ResourceMenu's and Menu's both
    // call this.
    native_ = nullptr;
}

int32_t Menu::GetCommandId() const {
    return command_ != nullptr ? command_->GetId() : 0;
}

void Menu::CommandChanged(NamedCommand&) {}

void Menu::ForgetCommand(NamedCommand& command) {
    // A menu is told of other commands too, those of its items, so only a match clears its own.
    if (command_ == &command) command_ = nullptr;
}

int32_t Menu::Choose(int16_t item) {
    if (command_ == nullptr) return 0;
    ValueBase* value = command_->GetValue();
    // A new box is handed over to the command. A value it already has is the command's own, so it
    // is changed in place and passed to be copied, not adopted.
    const Adoption adoption = value == nullptr ? Adoption::Adopt : Adoption::Copy;
    if (value == nullptr) value = new LongValueBox(0);
    value->SetLong(item);
    command_->SetValue(nullptr, value, adoption, Redraw::Later);
    // The id is read before the message goes out, so the return value does not depend on what the
    // handler does to the command.
    const int32_t id = command_->GetId();
    SendMenuCommand(this, id, 0);
    return id;
}

void Menu::Measure(GdiPort&, int32_t&, int32_t&) {}

// A raised edge: white on the left and top, a darker grey on the right and bottom. The grey lines
// start one pixel in and leave the shared corners to the white ones.
void Menu::DrawFrame(GdiPort& port, int32_t width, int32_t height) {
    port.SetFillRole(color_role::kMenu);
    port.FillArea(0, 0, width, height);
    port.SetPenRole(color_role::kWhite);
    port.DrawLine(0, 0, 0, height - 1);
    port.DrawLine(0, 0, width - 1, 0);
    port.SetPenRole(color_role::kFirstRampGrey + 5);
    port.DrawLine(width - 1, 1, width - 1, height - 1);
    port.DrawLine(1, height - 1, width - 1, height - 1);
}

MenuEntry* Menu::GetEntry(int16_t) const {
    return nullptr;
}

void Menu::DrawItem(GdiPort&, MenuItem&, int32_t, bool) {}

// --- ResourceMenu

ResourceMenu::ResourceMenu(Pane* owner, GdiPort* port, int32_t commandId, ResourceFile* file,
                           int16_t menuId)
    : Menu(owner, commandId), file_(file), menuId_(menuId) {
    // Runs last, since it needs file_ and menuId_, and the entries it makes are given this menu as
    // their parent.
    Load(port);
}

ResourceMenu::ResourceMenu(Menu* parent, GdiPort* port, int32_t commandId, ResourceFile* file,
                           int16_t menuId)
    : Menu(parent, commandId), file_(file), menuId_(menuId) {
    Load(port);
}

ResourceMenu::~ResourceMenu() {
    // Goes first, so that the native items are cut from their submenus before the entries are
    // deleted.
    DestroyNative();
    for (BaseObject* object : entries_) {
        const MenuItem* item = AsItem(object);
        // Undoes the AddListener of MakeEntries, one call for each item with a command, while the
        // items still know their commands.
        if (item != nullptr && item->GetCommand() != nullptr)
            item->GetCommand()->RemoveListener(this);
    }
    while (entries_.Count() > 0) delete entries_.GetAt(1);
}

void ResourceMenu::AddEntry(MenuEntry* entry) {
    entries_.Add(entry);
}

void ResourceMenu::RemoveEntry(MenuEntry* entry) {
    // The entry is only taken off the list, not deleted. The destructor's loop deletes the first
    // entry until none is left, so it ends only if a deleted entry leaves the list.
    entries_.RemoveObject(entry, RemovedObjects::Keep);
}

bool ResourceMenu::IsBuildingAbove(int16_t menuId) const {
    // Looks at this menu and all above it. If menu 200 names 201 and 201 names 200, the second 200
    // is found here and refused; otherwise the two would load each other until the depth limit.
    // The same id in another file is a different menu.
    for (const Menu* menu = this; menu != nullptr; menu = menu->GetParentMenu()) {
        const auto* list = dynamic_cast<const ResourceMenu*>(menu);
        if (list != nullptr && list->menuId_ == menuId && list->file_ == file_) return true;
    }
    return false;
}

void ResourceMenu::Load(GdiPort* port) {
    // With no id, no file or no such resource the menu stays empty and untitled.
    if (menuId_ == 0 || file_ == nullptr) return;
    const ByteVector bytes = CopyResourceBytes(*file_, kMenuResourceType, menuId_);
    if (bytes.empty()) return;
    const MenuResource resource = ReadMenuResource(bytes, kNativeOrder);
    Text255 title;
    file_->ResolveStringRef(title, resource.title);
    SetTitle(title);
    // A command given to the constructor wins; the resource's id is used only when none was found.
    // The listener is added here because the constructor had no command to add it to.
    if (GetCommand() == nullptr) {
        SetCommand(ResolveMenuCommand(resource.commandId));
        if (GetCommand() != nullptr) GetCommand()->AddListener(this);
    }
    MakeEntries(port, resource);
}

void ResourceMenu::MakeEntries(GdiPort* port, const MenuResource& resource) {
    for (const MenuResourceItem& item : resource.items) {
        MenuItem* entry = nullptr;
        switch (item.kind) {
            case menu_kind::kText:
                entry = new MarkedMenuItem(this, port, item.commandId, file_, item.text,
                                           item.iconId, item.checkable);
                break;
            case menu_kind::kName:
                entry = new NameMenuItem(this, port, item.commandId, file_, item.text, item.iconId,
                                         item.checkable);
                break;
            case menu_kind::kLine: entry = new SeparatorMenuItem(this, port); break;
            case menu_kind::kHier: {
                const int16_t submenuId = SubmenuIdOf(item.text);
                const bool refused =
                    IsBuildingAbove(submenuId) || MenuDepth(this) >= kDeepestSubmenu;
                // The item is made even when its submenu is refused, so the entries after it keep
                // their positions.
                entry = new HierMenuItem(this, port, item.commandId, file_, submenuId, item.iconId,
                                         refused);
                break;
            }
            case menu_kind::kAllFonts:
            case menu_kind::kTrueTypeFonts:
                entry = new FontMenuItem(this, port, item.commandId, file_, item.text, item.iconId,
                                         item.kind == menu_kind::kAllFonts
                                             ? FontMenuItem::Fonts::All
                                             : FontMenuItem::Fonts::TrueType);
                break;
            case menu_kind::kColors:
                entry =
                    new ColorMenuItem(this, port, item.commandId, file_, item.text, item.iconId);
                break;
            case menu_kind::kPatterns:
                entry =
                    new PatternMenuItem(this, port, item.commandId, file_, item.text, item.iconId);
                break;
            // An unknown kind is skipped and takes no position; continue leaves the switch for the
            // next item, so entry is not null below.
            default: continue;
        }
        entry->SetTag(item.tag);
        // A change of an item's command then reaches CommandChanged of this menu, which shows the
        // item.
        if (entry->GetCommand() != nullptr) entry->GetCommand()->AddListener(this);
    }
}

MenuEntry* ResourceMenu::GetEntry(int16_t position) const {
    // The cast holds because AddEntry lets only menu entries into the list. Positions count from
    // 1.
    return static_cast<MenuEntry*>(entries_.GetAt(position));
}

void ResourceMenu::ReleaseNative(bool flag) {
    // Submenus release theirs before this menu's native one goes.
    for (BaseObject* object : entries_) {
        if (auto* submenu = dynamic_cast<SubmenuItem*>(object)) submenu->ReleaseSubmenu(flag);
    }
    DestroyNative();
}

void ResourceMenu::CommandChanged(NamedCommand&) {
    // A menu not built yet has nothing to refresh. During a build a change is ignored, or the
    // build would start again inside itself.
    if (GetNativeMenu() == nullptr || building_) return;
    GdiPort* port = GetMenuPort();
    BuildNative(port, false);
    ReleaseMenuPort();
}

void ResourceMenu::ForgetCommand(NamedCommand& command) {
    Menu::ForgetCommand(command);
    for (BaseObject* object : entries_) {
        MenuItem* item = AsItem(object);
        // An item left with the pointer would have the destructor call RemoveListener on a command
        // that is gone.
        if (item != nullptr && item->GetCommand() == &command) item->ForgetCommand();
    }
}

int32_t ResourceMenu::Choose(int16_t item) {
    auto* entry = dynamic_cast<MenuItem*>(GetEntry(item));
    // Lines and items without a command choose nothing and send nothing.
    if (entry == nullptr || entry->GetCommand() == nullptr) return 0;
    NamedCommand& command = *entry->GetCommand();
    int32_t sentId = command.GetId();
    // Comes before the check box case, so a radio item is switched on and not toggled by a second
    // choice. The owner gets the leader's id, and so one id for the whole group.
    if (NamedCommand* leader = command.GetRadioLeader()) {
        LongValueBox on(1);
        // The box is on the stack, so the command must copy it.
        command.SetValue(nullptr, &on, Adoption::Copy, Redraw::Later);
        sentId = leader->GetId();
    } else if (entry->IsCheckable()) {
        ValueBase* value = command.GetValue();
        // A command without a long counts as unchecked and becomes 1. Otherwise 1 turns to 0, and
        // any other number to 1.
        if (value == nullptr || value->GetKind() != ValueKind::Long) {
            command.SetValue(nullptr, new LongValueBox(1), Adoption::Adopt, Redraw::Later);
        } else {
            value->SetLong(value->GetLong() == 1 ? 0 : 1);
            command.SetValue(nullptr, value, Adoption::Copy, Redraw::Later);
        }
    }
    SendMenuCommand(this, sentId, entry->GetTag());
    return sentId;
}

void ResourceMenu::SetFontRole(uint8_t role) {
    Menu::SetFontRole(role);
    for (BaseObject* object : entries_) {
        if (MenuItem* entry = AsItem(object)) entry->SetFontRole(role);
    }
}

void ResourceMenu::SetLook(uint8_t look) {
    Menu::SetLook(look);
    for (BaseObject* object : entries_) {
        // Items take -1 where a menu takes kNoMenuLook.
        if (MenuItem* entry = AsItem(object)) entry->SetLook(look == kNoMenuLook ? -1 : look);
    }
}

// The shortcut columns are the widest parts of the shortcuts of drawn items, so that mark, text
// and shortcut of each fit the width the menu gives them.
void ResourceMenu::Measure(GdiPort& port, int32_t& width, int32_t& height) {
    port.UseLookFont(GetFontRole() != 0 ? 1 : 0);
    rowHeight_ = port.GetLineHeight();
    // With a line height of 13, the tight look in the normal font has rows of 13; the small font
    // or another look has 15.
    if (GetFontRole() != 0 || port.GetLook() != kTightLook) rowHeight_ += kRowPadding;
    MenuColumns widest;
    for (BaseObject* object : entries_) {
        MenuItem* entry = AsItem(object);
        if (entry == nullptr) continue;
        MenuColumns columns;
        entry->Measure(port, rowHeight_, columns);
        widest.mark = std::max(widest.mark, columns.mark);
        widest.text = std::max(widest.text, columns.text);
        // Mark and text of every item count; the shortcut columns are widened only by items that
        // pass this test.
        if (!entry->HasIcon()) continue;
        widest.modifier = std::max(widest.modifier, columns.modifier);
        widest.key = std::max(widest.key, columns.key);
    }
    const int32_t check = win32::GetSystemMetrics(win32::SystemMetric::MenuCheckWidth);
    // The mark column is never narrower than the system's check mark.
    markWidth_ = static_cast<int16_t>(std::max(widest.mark, check));
    textWidth_ = static_cast<int16_t>(widest.text);
    modifierWidth_ = static_cast<int16_t>(widest.modifier);
    keyWidth_ = static_cast<int16_t>(widest.key);
    // GetWidth adds up the columns just stored, so they must be set first. With 20, 90, 30 and 25
    // the width is 165 + 13 = 178.
    width = GetWidth();
    // The height of one row, not of the whole menu.
    height = rowHeight_;
}

int16_t ResourceMenu::GetWidth() const {
    return static_cast<int16_t>(markWidth_ + textWidth_ + modifierWidth_ + keyWidth_ +
                                kWidthMargin);
}

void ResourceMenu::DrawItem(GdiPort& port, MenuItem& item, int32_t width, bool selected) {
    // Each item gets the menu's common columns, not its own, so marks, texts and shortcuts line
    // up; Measure must have set them.
    item.Draw(
        port, selected, width,
        {.mark = markWidth_, .text = textWidth_, .modifier = modifierWidth_, .key = keyWidth_});
}

}  // namespace kz
