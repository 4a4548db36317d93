/*
 * Keeps a registry of menu bars and hooks the frame's window procedure, so that menu messages
 * reach whichever bar's native menu the frame is showing. A bar collects its menus first, builds
 * one native item per menu on the first Show, and from then on relies on the native items and its
 * menu list having the same order. A chosen id travels from the hook through the shared id table
 * to the menu that owns the item, which carries it out. Command changes come in the other way and
 * rewrite the matching native item in place.
 */
#include "ui/classlib/menus/menu_bar.h"

#include <algorithm>

#include "foundation/classlib/resource_files/resource_file.h"
#include "foundation/classlib/system/system_services.h"
#include "platform/win32/menus.h"
#include "platform/win32/messages.h"
#include "platform/win32/windows.h"
#include "ui/classlib/commands/command_observers.h"
#include "ui/classlib/commands/named_command.h"
#include "ui/classlib/drawing/port_variants.h"
#include "ui/classlib/menus/menu.h"
#include "ui/classlib/panes/pane.h"

namespace kz {

namespace {

constexpr FourCharCode kMenuBarType = "XMBR"_code;
constexpr size_t kCountOffset = 64;
// Commands of the window frame's own menu, which the frame's procedure answers.
constexpr uintptr_t kFirstSystemCommand = 0xF000;

// Bars enter in their constructor and leave in their destructor; the list does not own them.
std::vector<MenuBar*> bars;
win32::WindowProcedure savedFrameProcedure = nullptr;
win32::Window* hookedFrame = nullptr;

// A menu without a command counts as off, so its bar item is disabled.
bool IsOn(const NamedCommand* command) {
    return command != nullptr && command->IsEnabled();
}

// The bar item of a menu: its title, enabled as its command is.
void DescribeBarItem(const Menu& menu, win32::MenuItem& item) {
    item.text = menu.GetTitle().ToBytes(TextEncoding::Windows);
    item.enabled = IsOn(menu.GetCommand());
    item.submenu = menu.GetNativeMenu();
}

// The fallback also covers messages that arrive while the hook is being installed, before the old
// procedure has been stored.
intptr_t PassToFrame(win32::Window* window, win32::Message message, uintptr_t wParam,
                     intptr_t lParam) {
    return savedFrameProcedure != nullptr ? savedFrameProcedure(window, message, wParam, lParam)
                                          : win32::DefWindowProc(window, message, wParam, lParam);
}

bool IsMenuMessage(win32::Message message) {
    switch (message) {
        case win32::Message::DrawItem:
        case win32::Message::MeasureItem:
        case win32::Message::Command:
        case win32::Message::InitMenu:
        case win32::Message::MenuSelect:
        case win32::Message::EnterIdle:
        case win32::Message::EnterMenuLoop: return true;
        default: return false;
    }
}

// The tests run from cheapest to most specific, because every message of the frame passes through
// here.
intptr_t FrameMenuHook(win32::Window* window, win32::Message message, uintptr_t wParam,
                       intptr_t lParam) {
    if (!MenuBar::AnyExists() || !IsMenuMessage(message))
        return PassToFrame(window, message, wParam, lParam);
    // A menu that is no bar's is the frame's own, and so are its messages.
    MenuBar* bar = MenuBar::FindShown(win32::GetMenu(window));
    if (bar == nullptr) return PassToFrame(window, message, wParam, lParam);
    if (message == win32::Message::Command) {
        // A wParam with anything in its high word is also above this limit: 0x10005 goes to the
        // frame, while 5 is looked up as an item id.
        if (wParam >= kFirstSystemCommand) return PassToFrame(window, message, wParam, lParam);
        // The frame's own procedure does not see the command, whether or not the id was found.
        static_cast<void>(bar->Choose(wParam));
        return 0;
    }
    return MenuTrackingProcFor(PassToFrame, window, message, wParam, lParam);
}

}  // namespace

// --- The resource

std::vector<int16_t> ReadMenuBarResource(ByteSpan bytes, ByteOrder order) {
    ByteReader reader(bytes, order);
    reader.Seek(kCountOffset);
    const int16_t count = reader.I16();
    std::vector<int16_t> ids;
    // The count is not trusted alone: with a count of 5 and 4 bytes left, two ids are read. A zero
    // or negative count gives an empty list.
    for (int16_t i = 0; i < count && reader.Remaining() >= sizeof(int16_t); ++i)
        ids.push_back(reader.I16());
    return ids;
}

// The inverse of the reader, with the unread head written as zeros. Three ids make 64 + 2 + 3 * 2
// = 72 bytes.
ByteVector WriteMenuBarResource(const std::vector<int16_t>& menuIds, ByteOrder order) {
    ByteWriter writer(order);
    writer.Zeros(kCountOffset);
    writer.I16(static_cast<int16_t>(menuIds.size()));
    for (const int16_t id : menuIds) writer.I16(id);
    return writer.Take();
}

// --- Life

MenuBar::MenuBar(Pane* owner, ResourceFile* file, int16_t menuBarId) : owner_(owner) {
    bars.push_back(this);
    if (file != nullptr) Load(*file, menuBarId);
}

MenuBar::~MenuBar() {
    for (Menu* menu : menus_) {
        if (NamedCommand* command = menu->GetCommand()) command->RemoveMenuBar(this);
    }
    std::erase(bars, this);
    if (native_ != nullptr) {
        // The menus destroy their own native menus; the bar lets go of them first.
        while (win32::GetMenuItemCount(native_) > 0) {
            // Deleting a native item would destroy its submenu too, and the menu would then
            // destroy the same handle again.
            if (win32::MenuItem* item = win32::GetMenuItem(native_, 0)) item->submenu = nullptr;
            static_cast<void>(win32::DeleteMenu(native_, 0));
        }
        // A bar destroyed while shown gives the frame back the menu it had before the bar.
        win32::Window* frame = SystemServices::GetMainWindow();
        // The oldest menu kept is the frame's own. After two Shows in a row the list holds the
        // frame's menu and then this bar's, so the last one could be the menu about to be
        // destroyed.
        if (frame != nullptr && win32::GetMenu(frame) == native_)
            win32::SetMenu(frame, previousMenus_.empty() ? nullptr : previousMenus_.front());
        win32::DestroyMenu(native_);
    }
    // Owned menus go last, because the steps above still ask them for their commands.
    ownedMenus_.clear();
}

void MenuBar::Load(ResourceFile& file, int16_t menuBarId) {
    const ByteVector bytes = CopyResourceBytes(file, kMenuBarType, menuBarId);
    if (bytes.empty()) return;
    BitmapPort port;
    // The bytes are already in the machine's order. The port serves only while the menus are
    // constructed and ends with this function.
    for (const int16_t id : ReadMenuBarResource(bytes, kNativeOrder))
        AddMenu(new ResourceMenu(owner_, &port, 0, &file, id), MenuOwnership::Owned);
}

// Must be called before the first Show, which builds the native items once. A borrowed menu has to
// outlive the bar, whose destructor still uses it; an owned one may be added only once, as each
// call makes another owner.
void MenuBar::AddMenu(Menu* menu, MenuOwnership ownership) {
    if (menu == nullptr) return;
    menus_.push_back(menu);
    if (ownership == MenuOwnership::Owned) ownedMenus_.emplace_back(menu);
}

Menu* MenuBar::GetMenu(int32_t position) const {
    if (position < 1 || position > CountMenus()) return nullptr;
    return menus_[position - 1];
}

bool MenuBar::AnyExists() {
    return !bars.empty();
}

MenuBar* MenuBar::FindShown(win32::Menu* frameMenu) {
    // A bar that has not been built has a null native menu too, so without this test a frame
    // without a menu would match it.
    if (frameMenu == nullptr) return nullptr;
    const auto found = std::ranges::find_if(
        bars, [frameMenu](const MenuBar* bar) { return bar->native_ == frameMenu; });
    return found != bars.end() ? *found : nullptr;
}

// --- Showing

void MenuBar::Show() {
    win32::Window* frame = SystemServices::GetMainWindow();
    if (frame == nullptr) return;
    previousMenus_.push_back(win32::GetMenu(frame));
    if (shown_) return;
    shown_ = true;
    if (native_ == nullptr) Build();
    win32::SetMenu(frame, native_);
}

void MenuBar::Build() {
    native_ = win32::CreateMenu();
    BitmapPort port;
    for (Menu* menu : menus_) {
        // The native menu must exist before the item is described, since the item takes it as its
        // submenu.
        menu->BuildNative(&port, false);
        if (NamedCommand* command = menu->GetCommand()) command->AddMenuBar(this);
        win32::MenuItem item;
        DescribeBarItem(*menu, item);
        // Position -1 appends, which keeps native item n in step with menus_[n].
        win32::InsertMenuItem(native_, -1, item);
    }
}

void MenuBar::Hide() {
    shown_ = false;
    win32::Window* frame = SystemServices::GetMainWindow();
    win32::Menu* previous = nullptr;
    if (!previousMenus_.empty()) {
        previous = previousMenus_.back();
        previousMenus_.pop_back();
    }
    // With nothing kept, the frame is left without a menu.
    if (frame != nullptr) win32::SetMenu(frame, previous);
}

// --- Commands

int32_t MenuBar::PositionOfCommand(const NamedCommand& command) const {
    const auto found = std::ranges::find_if(
        menus_, [&command](const Menu* menu) { return menu->GetCommand() == &command; });
    return found != menus_.end() ? static_cast<int32_t>(found - menus_.begin()) + 1 : 0;
}

void MenuBar::UpdateCommandItem(NamedCommand& command) {
    // Nothing to update before the first Show: Build reads the state of each command afresh.
    if (native_ == nullptr) return;
    const int32_t position = PositionOfCommand(command);
    if (position == 0) return;
    Menu& menu = *menus_[position - 1];
    if (win32::MenuItem* item = win32::GetMenuItem(native_, position - 1)) {
        DescribeBarItem(menu, *item);
        if (shown_) win32::DrawMenuBar();
    }
    menu.CommandChanged(command);
}

// The menu must still hold the command when this is called, as the item is found through it. The
// item is disabled directly, because the command may still report itself enabled; its text and
// submenu stay.
void MenuBar::ForgetCommand(NamedCommand& command) {
    const int32_t position = PositionOfCommand(command);
    if (native_ == nullptr || position == 0) return;
    if (win32::MenuItem* item = win32::GetMenuItem(native_, position - 1)) {
        item->enabled = false;
        if (shown_) win32::DrawMenuBar();
    }
}

bool MenuBar::Choose(uintptr_t itemId) {
    const MenuIdEntry* entry = MenuIdEntry::Lookup(static_cast<int32_t>(itemId));
    if (entry == nullptr) return false;
    // Recorded before the choice is carried out, so code run by the command can already read it.
    // The menu may be a submenu, not one in the bar's own list.
    pendingMenu_ = entry->GetMenu();
    pendingItem_ = entry->GetItem();
    static_cast<void>(pendingMenu_->Choose(pendingItem_));
    return true;
}

NamedCommand* MenuBar::GetCommandAt(int32_t commandId) {
    return owner_ != nullptr ? owner_->GetCommandAt(commandId) : nullptr;
}

KeyCommand* MenuBar::FindCommandByKey(int32_t commandId) {
    return owner_ != nullptr ? owner_->FindCommandByKey(commandId) : nullptr;
}

bool MenuBar::HandleMessage(Pane* sender, int32_t code, MessageData data) {
    return owner_ != nullptr && owner_->HandleMessage(sender, code, data);
}

GdiPort* MenuBar::GetMenuPort() {
    // A second call replaces the port, so a pointer from an earlier call is no longer valid.
    port_ = std::make_unique<BitmapPort>();
    return port_.get();
}

void MenuBar::ReleaseMenuPort() {
    port_.reset();
}

// --- What the commands tell the bars

void MenuBarCommandChanged(MenuBar& bar, NamedCommand& command) {
    bar.UpdateCommandItem(command);
}

void MenuBarCommandDestroyed(MenuBar& bar, NamedCommand& command) {
    bar.ForgetCommand(command);
}

// --- The frame's hook

void InstallFrameMenuHook() {
    win32::Window* frame = SystemServices::GetMainWindow();
    // Hooking twice would store the hook as its own saved procedure, and passing a message on
    // would then never end.
    if (frame == nullptr || hookedFrame != nullptr) return;
    hookedFrame = frame;
    savedFrameProcedure = win32::SetWindowProcedure(frame, FrameMenuHook);
}

void RemoveFrameMenuHook() {
    if (hookedFrame != nullptr) win32::SetWindowProcedure(hookedFrame, savedFrameProcedure);
    hookedFrame = nullptr;
    savedFrameProcedure = nullptr;
    // Only the registry is emptied. A bar deleted later simply finds no entry of its own to erase.
    bars.clear();
}

}  // namespace kz
