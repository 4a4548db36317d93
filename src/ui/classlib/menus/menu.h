// The class library's menus. A menu belongs to one owner, a pane or the menu it is a submenu of,
// and is bound to a named command through a command id. It never draws itself as a list: it
// builds a native menu of the layer (win32/menus.h), which the desktop shows and tracks in the
// same panels as the Toolbox's menus, and turns the item chosen into a command value and a
// message to its owner.
//
//   ResourceMenu menu(pane, port, 0, file, 300);   // from 'XMNU' 300
//   menu.SetLook(port->GetLook());
//   menu.TrackPopup(h, v);                          // chooses, sends, releases the native menu
//
// Owner services run up the owner chain: a submenu asks its parent menu, a menu owned by a pane
// asks the pane. Every native item but a separator gets an id from one table (MenuIdEntry), which
// maps the id back to its menu and position.
//
// States: a menu is unbuilt (no native menu) or built, from BuildNative to ReleaseNative or
// DestroyNative. A popup is built, tracked and released inside one TrackPopup. A menu listens to
// its commands only while built; a command that goes away clears every link to it.
//
// TrackPopup owns the input until the menu closes, and the owner's message may run code that
// yields; nothing else here yields.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/classlib/base_object.h"
#include "foundation/classlib/containers/object_list.h"
#include "foundation/classlib/text/strings.h"

namespace kz {

class GdiPort;
class KeyCommand;
class MenuEntry;
class MenuItem;
class NamedCommand;
class Pane;
class ResourceFile;
struct MenuResource;
namespace win32 {
struct Menu;
struct Window;
enum class Message : uint32_t;
using WindowProcedure = intptr_t (*)(Window* window, Message message, uintptr_t wParam,
                                     intptr_t lParam);
}  // namespace win32

// The look index of a menu that has none of its own.
constexpr uint8_t kNoMenuLook = 255;

class Menu : public BaseObject {
public:
    Menu(Pane* owner, int32_t commandId);
    Menu(Menu* parent, int32_t commandId);
    // Destroys the native menu and leaves its command.
    ~Menu() override;
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // --- Owner services, passed up to the owner pane

    NamedCommand* ResolveMenuCommand(int32_t commandId);
    KeyCommand* FindMenuKeyBinding(int32_t commandId);
    // The choice goes to the owner as a message; true when it was handled.
    bool SendMenuCommand(Menu* source, int32_t commandId, int16_t tag);
    // Null without an owner that has one.
    GdiPort* GetMenuPort();
    void ReleaseMenuPort();

    // --- Operations

    // Builds the native menu, or brings a built one up to date.
    virtual void BuildNative(GdiPort* port, bool popup) = 0;
    virtual void ReleaseNative(bool flag);
    virtual void DestroyNative();
    // Builds the menu as a popup at the screen point, tracks it and carries out the choice.
    // Answers the command id that the choice sent, 0 when nothing was chosen.
    virtual int32_t TrackPopup(int32_t screenH, int32_t screenV);
    virtual int32_t GetCommandId() const;
    virtual NamedCommand* GetCommand() const { return command_; }
    virtual void CommandChanged(NamedCommand& command);
    // Stores the item number in the command's value and sends the command; the id sent, or 0.
    virtual int32_t Choose(int16_t item);
    virtual void SetFontRole(uint8_t role) { fontRole_ = role; }
    virtual void Measure(GdiPort& port, int32_t& width, int32_t& height);
    virtual void DrawFrame(GdiPort& port, int32_t width, int32_t height);
    virtual void SetLook(uint8_t look) { look_ = look; }
    virtual bool IsItemList() const { return false; }
    virtual int16_t CountItems() const { return 0; }
    // 1-based; null here.
    virtual MenuEntry* GetEntry(int16_t position) const;
    virtual int16_t GetWidth() const { return 0; }
    virtual void DrawItem(GdiPort& port, MenuItem& item, int32_t width, bool selected);
    virtual bool IsGrid() const { return false; }

    // A command that goes away is forgotten by the menu and its entries.
    virtual void ForgetCommand(NamedCommand& command);

    Menu* GetParentMenu() const { return parent_; }
    Pane* GetOwnerPane() const { return ownerPane_; }
    // A menu that clones of a control share answers to the control that pops it up, and one
    // whose owner goes away answers to nobody until the next popup.
    void SetOwnerPane(Pane* owner) { ownerPane_ = owner; }
    win32::Menu* GetNativeMenu() const { return native_; }
    const Text255& GetTitle() const { return title_; }
    uint8_t GetLook() const { return look_; }
    uint8_t GetFontRole() const { return fontRole_; }

protected:
    void SetTitle(const String& title) { title_.Assign(title); }
    void SetCommand(NamedCommand* command) { command_ = command; }
    void SetNativeMenu(win32::Menu* native) { native_ = native; }
    // The pane at the top of the owner chain.
    Pane* RootPane() const;

private:
    Pane* ownerPane_ = nullptr;
    Menu* parent_ = nullptr;
    NamedCommand* command_ = nullptr;
    Text255 title_;
    win32::Menu* native_ = nullptr;
    uint8_t look_ = kNoMenuLook;
    uint8_t fontRole_ = 0;
};

// A menu of entries built from an 'XMNU' resource. Deleting it deletes its entries.
class ResourceMenu : public Menu {
public:
    // A zero id, no file or a missing resource gives a menu without entries. Submenus of 'HIER'
    // items are built at once; one whose id is already being built further up is left out, so a
    // resource that leads back to itself ends.
    ResourceMenu(Pane* owner, GdiPort* port, int32_t commandId, ResourceFile* file, int16_t menuId);
    ResourceMenu(Menu* parent, GdiPort* port, int32_t commandId, ResourceFile* file,
                 int16_t menuId);
    ~ResourceMenu() override;

    void BuildNative(GdiPort* port, bool popup) override;
    void ReleaseNative(bool flag) override;
    void CommandChanged(NamedCommand& command) override;
    // Radio members send their leader; checkable items toggle between 1 and 0.
    int32_t Choose(int16_t item) override;
    void SetFontRole(uint8_t role) override;
    void Measure(GdiPort& port, int32_t& width, int32_t& height) override;
    void SetLook(uint8_t look) override;
    bool IsItemList() const override { return true; }
    int16_t CountItems() const override { return static_cast<int16_t>(entries_.Count()); }
    MenuEntry* GetEntry(int16_t position) const override;
    // The four columns and the margin.
    int16_t GetWidth() const override;
    void DrawItem(GdiPort& port, MenuItem& item, int32_t width, bool selected) override;
    void ForgetCommand(NamedCommand& command) override;

    // Entries join and leave the list as they are made and deleted.
    void AddEntry(MenuEntry* entry);
    void RemoveEntry(MenuEntry* entry);
    int16_t GetMenuId() const { return menuId_; }
    ResourceFile* GetResourceFile() const { return file_; }
    int16_t GetRowHeight() const { return rowHeight_; }
    int16_t GetMarkColumnWidth() const { return markWidth_; }
    int16_t GetTextColumnWidth() const { return textWidth_; }

private:
    void Load(GdiPort* port);
    void MakeEntries(GdiPort* port, const MenuResource& resource);
    // Whether this menu or one above it is built from that resource.
    bool IsBuildingAbove(int16_t menuId) const;
    void InsertItems(GdiPort* port, bool popup);
    void RefreshItems();

    ResourceFile* file_;
    int16_t menuId_;
    ObjectList entries_;
    int16_t rowHeight_ = 0;
    int16_t markWidth_ = 0;
    int16_t textWidth_ = 0;
    int16_t modifierWidth_ = 0;
    int16_t keyWidth_ = 0;
    // A submenu may change a command while its parent builds: the build sees that itself.
    bool building_ = false;
};

// An id of a native item: its menu and its 1-based position there. The id is the entry's slot in
// one table, which takes the first free slot, so ids freed by a release serve the next menu.
class MenuIdEntry final : public BaseObject {
public:
    MenuIdEntry(Menu* menu, int16_t item);
    ~MenuIdEntry() override;
    MenuIdEntry(const MenuIdEntry&) = delete;
    MenuIdEntry& operator=(const MenuIdEntry&) = delete;

    // Null for a free or unknown id.
    static MenuIdEntry* Lookup(int32_t id);
    static void ReleaseIdsOf(Menu* menu);

    Menu* GetMenu() const { return menu_; }
    int16_t GetItem() const { return item_; }
    uint16_t GetId() const { return id_; }

private:
    Menu* menu_;
    int16_t item_;
    uint16_t id_ = 0;  // 0 when the table is full
};

// How many items a column of a menu of `count` items holds: as many as the screen has rows, or,
// when there are more items, as many as make columns of equal height.
int32_t RowsPerMenuColumn(int32_t count);

// Measures and draws the owner-drawn items of the menus for a window that tracks them; every other
// message goes on to `passOn`.
intptr_t MenuTrackingProcFor(win32::WindowProcedure passOn, win32::Window* window,
                             win32::Message message, uintptr_t wParam, intptr_t lParam);

// At the class library's start-up and shutdown; FreeMenuGlobals deletes the ids left and the
// shared mark icons.
void CreateMenuIdTable();
void FreeMenuGlobals();

}  // namespace kz
