// The pop-up menu through which the user picks a font, a size, a style, an alignment, a field of a
// table or a display format for an item's contents. Its top level comes from a string list of the
// item's owner; entries that read as one of six keywords become submenus that the kit fills.
#pragma once

#include <vector>

#include "foundation/classlib/base_object.h"
#include "platform/geometry.h"
#include "platform/toolbox/menu_format.h"
#include "platform/toolbox/menus.h"

namespace kz {

// What a choice was; the value answered goes with it.
namespace format_choice {
constexpr int16_t kNone = 0;       // the raw menu result
constexpr int16_t kFont = 1;       // the font number
constexpr int16_t kSize = 2;       // the size
constexpr int16_t kAlignment = 3;  // the item number
constexpr int16_t kStyle = 4;      // the item number, negative to remove a checked style
constexpr int16_t kField = 5;      // the field number
constexpr int16_t kFormat = 6;     // a block with the format as a length-prefixed text
constexpr int16_t kCancelled = -1;
}  // namespace format_choice

class FormatPopupMenu : public BaseObject {
public:
    FormatPopupMenu();
    // Takes the submenus and the main menu out of the menu list and disposes of them.
    ~FormatPopupMenu() override;

    // The main menu from the string list, its items from the first until an empty one.
    void Build(int16_t stringList);
    // Marks the current settings; each does nothing without its submenu.
    void CheckFont(int16_t font);
    void CheckSize(int16_t size);
    void CheckStyle(int16_t face);
    void CheckAlignment(int16_t code);

    // Pops the menu up at a point of the current port and answers the choice. A chosen format is
    // a block that the caller frees with std::free. Can yield.
    int32_t PopUp(Point point, int16_t& kind);
    // What a choice from the menu means; PopUp's second half.
    int32_t Interpret(MenuChoice choice, int16_t& kind);
    // Fills the formats submenu for the value kind; PopUp's first half.
    void PrepareFormats();

    MenuHandle GetMainMenu() const { return mainMenu_; }
    int16_t GetStringList() const { return stringList_; }
    void SetValueKind(int16_t kind) { valueKind_ = kind; }
    MenuHandle GetFormatsMenu() const { return formatsMenu_; }

private:
    void AttachSubmenu(int kind, int item);
    MenuHandle MakeSubmenu(int kind);
    void AddSubmenu(MenuHandle submenu, int item);
    void FillFormats(MenuHandle menu, int type);

    MenuHandle mainMenu_ = nullptr;
    std::vector<MenuHandle> submenus_;
    int16_t stringList_ = 0;
    int16_t valueKind_ = 12;
    int16_t formatsItem_ = 0;
    int16_t currentSize_ = 0;
    int16_t formatsBaseId_ = 230;
    MenuHandle fontsMenu_ = nullptr;
    MenuHandle sizesMenu_ = nullptr;
    MenuHandle alignmentMenu_ = nullptr;
    MenuHandle stylesMenu_ = nullptr;
    MenuHandle fieldsMenu_ = nullptr;
    MenuHandle formatsMenu_ = nullptr;
};

}  // namespace kz
