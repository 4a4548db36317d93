// The entries of a ResourceMenu: text items with an optional colour icon and check mark, items
// that show their command's name, separators, and items that open another 'XMNU' menu. An entry
// knows its owner menu and its command; it gives the text and state that the native menu shows,
// and measures and draws itself when its menu draws it (items with an icon, which the native
// menu leaves to its owner).
//
// An entry joins its menu's list when it is made and leaves it when it is deleted; a marked item
// owns its icon, a submenu item its submenu. An item whose command id does not resolve has no
// command: it is shown disabled, with no mark and no shortcut, and choosing it does nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/classlib/base_object.h"
#include "foundation/classlib/text/strings.h"
#include "platform/pstring.h"

namespace kz {

class GdiPort;
class IconShape;
class Menu;
class NamedCommand;
class ResourceFile;
class ResourceMenu;
class String;
class ValueBase;

// What MarkedMenuItem::GetMarkKind answers.
enum class MenuMark : int16_t { None = 0, Check = 48, Bullet = 49, Mixed = 50 };

class MenuEntry : public BaseObject {
public:
    explicit MenuEntry(Menu* menu);
    // Leaves the menu's list.
    ~MenuEntry() override;
    MenuEntry(const MenuEntry&) = delete;
    MenuEntry& operator=(const MenuEntry&) = delete;

    virtual bool IsMenuItem() const { return false; }
    Menu* GetOwnerMenu() const { return menu_; }

private:
    Menu* menu_;
};

// The widths that a drawn item needs, by column.
struct MenuColumns {
    int32_t mark = 0;
    int32_t text = 0;
    int32_t modifier = 0;
    int32_t key = 0;
};

class MenuItem : public MenuEntry {
public:
    MenuItem(Menu* menu, int32_t commandId);

    bool IsMenuItem() const override { return true; }
    virtual bool HasSubmenu() const { return false; }
    // Sets the item's row height from `rowHeight` and answers it; `columns` gets its widths.
    virtual int16_t Measure(GdiPort& port, int16_t rowHeight, MenuColumns& columns);
    virtual void Draw(GdiPort& port, bool highlighted, int32_t width, const MenuColumns& columns);
    virtual void GetText(String& text) const { text.ClearText(); }
    virtual bool IsSeparator() const { return false; }
    virtual void SetLook(int16_t look) { look_ = look; }
    virtual bool HasIcon() const { return false; }

    NamedCommand* GetCommand() const { return command_; }
    void ForgetCommand() { command_ = nullptr; }
    int16_t GetRowHeight() const { return rowHeight_; }
    bool IsItemEnabled() const { return enabled_; }
    void SetItemEnabled(bool enabled) { enabled_ = enabled; }
    bool IsCheckable() const { return checkable_; }
    void SetFontRole(uint8_t role) { fontRole_ = role; }
    uint8_t GetFontRole() const { return fontRole_; }
    int16_t GetTag() const { return tag_; }
    void SetTag(int16_t tag) { tag_ = tag; }

protected:
    void SetRowHeight(int16_t height) { rowHeight_ = height; }
    void SetCheckable(bool checkable) { checkable_ = checkable; }
    int16_t GetLookIndex() const { return look_; }

private:
    NamedCommand* command_ = nullptr;
    int16_t rowHeight_ = 0;
    bool enabled_ = true;
    bool checkable_ = false;
    uint8_t fontRole_ = 0;
    int16_t look_ = -1;
    int16_t tag_ = 0;
};

class SeparatorMenuItem final : public MenuItem {
public:
    SeparatorMenuItem(Menu* menu, GdiPort* port);

    int16_t Measure(GdiPort& port, int16_t rowHeight, MenuColumns& columns) override;
    void Draw(GdiPort& port, bool highlighted, int32_t width, const MenuColumns& columns) override;
    bool IsSeparator() const override { return true; }
};

class MarkedMenuItem : public MenuItem {
public:
    // The text may refer to a string-list item; a non-zero icon id loads that 'cicn'.
    MarkedMenuItem(Menu* menu, GdiPort* port, int32_t commandId, ResourceFile* file,
                   PStringView text, int16_t iconId, bool checkable);
    ~MarkedMenuItem() override;

    int16_t Measure(GdiPort& port, int16_t rowHeight, MenuColumns& columns) override;
    void Draw(GdiPort& port, bool highlighted, int32_t width, const MenuColumns& columns) override;
    void GetText(String& text) const override { text.Assign(title_); }
    bool HasIcon() const override { return icon_ != nullptr; }

    virtual int32_t GetContentWidth(GdiPort&) { return 0; }
    // Drawn in place of an empty text.
    virtual void DrawContent(GdiPort&, bool, int32_t, const MenuColumns&) {}
    // From the command's value, its radio leader's value and its id.
    virtual MenuMark GetMarkKind(const ValueBase* value, const ValueBase* leaderValue,
                                 int32_t commandId) const;

protected:
    void SetItemTitle(const String& title) { title_.Assign(title); }
    IconShape* GetIcon() const { return icon_.get(); }

private:
    // How the row is drawn: whether its command is enabled, the row highlighted, the text engraved.
    struct Appearance;

    // The shortcut of the item's command, or an empty text.
    void DescribeShortcut(String& text) const;
    void DrawEngravable(GdiPort& port, const String& text, bool engraved, int16_t textRole);
    // The mark of the command's value in the mark column, centred in the row.
    void DrawMark(GdiPort& port, const NamedCommand& command, const Appearance& look);
    // The item's icon and text after the mark column, or its content when the text is empty.
    void DrawTitle(GdiPort& port, const Appearance& look, int32_t width,
                   const MenuColumns& columns);

    Text255 title_;
    std::unique_ptr<IconShape> icon_;
};

// Shows its command's name.
class NameMenuItem final : public MarkedMenuItem {
public:
    using MarkedMenuItem::MarkedMenuItem;
    void GetText(String& text) const override;
};

class SubmenuItem : public MarkedMenuItem {
public:
    SubmenuItem(Menu* menu, GdiPort* port, int32_t commandId, ResourceFile* file, PStringView text,
                int16_t iconId);
    ~SubmenuItem() override;

    bool HasSubmenu() const override { return true; }
    void SetLook(int16_t look) override;
    // Made on first use by the kinds that make theirs late.
    virtual Menu* GetSubmenu(GdiPort* port);
    void ReleaseSubmenu(bool flag);
    Menu* PeekSubmenu() const { return submenu_.get(); }

protected:
    void AdoptSubmenu(std::unique_ptr<Menu> submenu) { submenu_ = std::move(submenu); }

private:
    std::unique_ptr<Menu> submenu_;
};

// Opens the 'XMNU' menu of an id of the same file, built with this item.
class HierMenuItem final : public SubmenuItem {
public:
    // Without a command, or when `refused` says the id is being built above, there is no submenu.
    HierMenuItem(ResourceMenu* menu, GdiPort* port, int32_t commandId, ResourceFile* file,
                 int16_t submenuId, int16_t iconId, bool refused);
    void GetText(String& text) const override;
};

// Opens the font-name menu of one of the system's font lists, made on first use.
class FontMenuItem final : public SubmenuItem {
public:
    enum class Fonts : uint8_t { TrueType = 0, All = 1 };
    FontMenuItem(Menu* menu, GdiPort* port, int32_t commandId, ResourceFile* file, PStringView text,
                 int16_t iconId, Fonts fonts)
        : SubmenuItem(menu, port, commandId, file, text, iconId), fonts_(fonts) {}
    // Without a command there is none.
    Menu* GetSubmenu(GdiPort* port) override;

private:
    Fonts fonts_;
};

// Open the colour grid and the pattern grid, made on first use over the item's command; without
// a command there is none.
class ColorMenuItem final : public SubmenuItem {
public:
    using SubmenuItem::SubmenuItem;
    Menu* GetSubmenu(GdiPort* port) override;
};

class PatternMenuItem final : public SubmenuItem {
public:
    using SubmenuItem::SubmenuItem;
    Menu* GetSubmenu(GdiPort* port) override;
};

// The shared mark icons, made on first use; freed at the class library's shutdown.
void FreeMenuMarks();

}  // namespace kz
