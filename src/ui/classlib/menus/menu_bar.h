// A row of class-library menus in the frame's menu bar, in place of the menu the frame had, which
// it gives back when hidden. The menus come from an 'XMBR' resource or are handed to the bar. A
// bar item is enabled while its menu's command exists and is enabled, and follows the command as
// it changes.
//
//   MenuBar bar(ownerPane, &resources, 200);   // the 'XMNU' menus that 'XMBR' 200 names
//   bar.Show();                                // the frame shows them ... until
//   bar.Hide();
//
// 'XMBR', stored big-endian and turned into the machine's order on load:
//
//   offset  size       content
//   0       64         not read
//   64      2          count
//   66      2 each     'XMNU' ids, in bar order; read only as far as the resource holds them
//
// The frame's procedure is hooked from start-up (InstallFrameMenuHook) to shutdown: while the
// frame shows a bar, the bar's menus measure and draw their items and a chosen item is carried
// out through its menu; every other message, and every message while the frame shows no bar, goes
// to the frame's own procedure.
//
// States: made (registered, menus loaded) -> shown -> hidden (the native bar is kept for the next
// Show) -> destroyed (detached from its commands, unregistered, owned menus deleted). Each Show
// keeps the frame's menu of the moment, also when the bar is shown already; each Hide gives back
// the last one kept. Nothing here yields; a chosen item's command may run code that does.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/classlib/base_object.h"
#include "platform/byte_io.h"
#include "ui/classlib/commands/command_target.h"

namespace kz {

class BitmapPort;
class GdiPort;
class KeyCommand;
class Menu;
class NamedCommand;
class Pane;
class ResourceFile;
class String;
namespace win32 {
struct Menu;
}

// The 'XMNU' ids of an 'XMBR'.
std::vector<int16_t> ReadMenuBarResource(ByteSpan bytes, ByteOrder order);
ByteVector WriteMenuBarResource(const std::vector<int16_t>& menuIds, ByteOrder order);

enum class MenuOwnership : uint8_t { Borrowed, Owned };

class MenuBar : public BaseObject {
public:
    // With a file, loads the 'XMBR' of that id; a missing one gives an empty bar.
    MenuBar(Pane* owner, ResourceFile* file, int16_t menuBarId);
    ~MenuBar() override;
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;

    void AddMenu(Menu* menu, MenuOwnership ownership);
    void Show();
    void Hide();
    // A dock bar's two texts, which play no part in the bar.
    void SetFirstText(const String&) {}
    void SetSecondText(const String&) {}
    // The command's state or name changed: its bar item follows, and so do its menu's items.
    void UpdateCommandItem(NamedCommand& command);
    // The command goes away: its bar item is disabled.
    void ForgetCommand(NamedCommand& command);

    // --- For the owner chain of the menus: the owner pane answers

    NamedCommand* GetCommandAt(int32_t commandId);
    KeyCommand* FindCommandByKey(int32_t commandId);
    bool HandleMessage(Pane* sender, int32_t code, MessageData data);
    // A port of the bar's own, for measuring, until ReleaseMenuPort.
    GdiPort* GetMenuPort();
    void ReleaseMenuPort();

    bool IsShown() const { return shown_; }
    int32_t CountMenus() const { return static_cast<int32_t>(menus_.size()); }
    Menu* GetMenu(int32_t position) const;
    win32::Menu* GetNativeBar() const { return native_; }
    // The menu and item of the last choice made in the bar.
    Menu* GetPendingMenu() const { return pendingMenu_; }
    int16_t GetPendingItem() const { return pendingItem_; }
    // The frame hook's part: records the choice of the item with that id and carries it out.
    // False when the id is not one of the menu id table's.
    bool Choose(uintptr_t itemId);

    // The bar whose native bar the frame shows, or null.
    static MenuBar* FindShown(win32::Menu* frameMenu);
    static bool AnyExists();

private:
    void Load(ResourceFile& file, int16_t menuBarId);
    void Build();
    // 1-based; 0 when no menu has the command.
    int32_t PositionOfCommand(const NamedCommand& command) const;

    bool shown_ = false;
    Pane* owner_;
    std::unique_ptr<BitmapPort> port_;
    win32::Menu* native_ = nullptr;
    std::vector<Menu*> menus_;
    std::vector<std::unique_ptr<Menu>> ownedMenus_;
    std::vector<win32::Menu*> previousMenus_;
    Menu* pendingMenu_ = nullptr;
    int16_t pendingItem_ = 0;
};

// At the class library's start-up and shutdown.
void InstallFrameMenuHook();
void RemoveFrameMenuHook();

}  // namespace kz
