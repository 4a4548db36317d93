/*
 * Builds a hierarchical pop-up menu from a string list, marks the current settings in it, shows it
 * and turns the choice into a kind and a 32-bit value. Build gives the strings that match a
 * keyword a submenu and keeps its handle in a field of its own. The Check methods and Interpret
 * work from those fields, so Build has to run before them. PopUp first fills the formats submenu
 * for the value kind, then tracks the menu and hands the result to Interpret. The destructor uses
 * submenus_ to take the submenus out of the menu list and dispose of them.
 */
#include "ui/toolkit/kit/format_popup_menu.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "debugger/table_field_menus.h"
#include "forms/nodes/form_document.h"
#include "foundation/resources.h"
#include "language/formats/number_formats.h"
#include "platform/byte_io.h"
#include "platform/pstring.h"
#include "platform/toolbox/cursors.h"
#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/resources/string_list.h"

namespace kz {
namespace {

constexpr int16_t kMainMenuId = 992;
constexpr int16_t kKeywordList = 658;
constexpr int16_t kFormatTypeNames = 72;
constexpr int kFormatsTitleItem = 32;
constexpr int kKindCount = 6;
constexpr int kFormatTypeCount = 5;

// The values are positions in the keyword list: KeywordOf's index is passed on as the kind, so the
// list and this enum must keep the same order.
enum SubmenuKind { kFonts = 1, kSizes, kAlignment, kStyles, kFields, kFormats };

struct SubmenuSource {
    int16_t menuResource;  // 0 for one that the kit makes
    int16_t id;
};
// Indexed by SubmenuKind, with slot 0 as filler. The ids must fit in a byte, because AddSubmenu
// stores them in the mark character of the parent item.
constexpr SubmenuSource kSubmenus[kKindCount + 1] = {
    {0, 0}, {855, 4}, {854, 3}, {853, 2}, {852, 6}, {0, 249}, {0, 248},
};

struct FormatList {
    int16_t list;
    bool namedFirst;
};
// Indexed by format type, 1 to 5, with slot 0 as filler. FillFormats puts the named formats ahead
// of the list's own strings where namedFirst is set.
constexpr FormatList kFormatLists[kFormatTypeCount + 1] = {
    {0, false}, {74, true}, {73, false}, {75, false}, {148, false}, {156, true},
};

constexpr int kAllTypes = 0;
constexpr int kNoFormats = -1;

// The format type that a value kind is offered.
int FormatTypeOf(int16_t valueKind) {
    switch (valueKind) {
        case 0:
        case 2:
        case 18:
        case 21:
        case 24: return 5;
        case 1:
        case 8:
        case 9:
        case 14:
        case 15:
        case 16:
        case 25:
        case 26:
        case 27:
        case 28:
        case 29: return 1;
        case 3:
        case 10:
        case 19: return 3;
        case 4:
        case 17: return 2;
        case 11: return 4;
        case 5: return kNoFormats;
        // Kinds not listed above, such as the initial 12, are offered the formats of all five
        // types.
        default: return kAllTypes;
    }
}

// The keyword index of an entry: the highest item of the keyword list that equals it, else 0.
int KeywordOf(PStringView text) {
    const Handle keywords = toolbox::GetResource("STR#"_code, kKeywordList);
    if (keywords == nullptr || text.empty()) return 0;
    const ByteSpan list = HandleBytes(keywords);
    for (int index = StringListCount(list); index >= 1; --index) {
        if (StringListItem(list, index) == std::optional(text)) return index;
    }
    return 0;
}

// The form that asks for a size the menu does not list; 0 when it is cancelled or missing. Yields.
int AskForTextSize(int16_t current) {
    const int32_t size = ChooseAnotherSize(current);
    return size == kSizeNotChosen ? 0 : size;
}

// Appended with a placeholder and then named, so that no character of the text acts as a menu
// command.
void AppendLiteral(MenuHandle menu, PStringView text) {
    toolbox::AppendMenu(menu, " ");
    // The placeholder is the last item at this point, so the item count is its number.
    toolbox::SetMenuItemText(menu, toolbox::CountMenuItems(menu), text);
}

}  // namespace

FormatPopupMenu::FormatPopupMenu() : mainMenu_(toolbox::NewMenu(kMainMenuId, "")) {}

FormatPopupMenu::~FormatPopupMenu() {
    // The ids are read through the handles, so the menus leave the menu list before any of them is
    // disposed of.
    for (MenuHandle submenu : submenus_) toolbox::DeleteMenu((*submenu)->id);
    if (mainMenu_ != nullptr) toolbox::DeleteMenu((*mainMenu_)->id);
    for (MenuHandle submenu : submenus_) toolbox::DisposeMenu(submenu);
    toolbox::DisposeMenu(mainMenu_);
}

void FormatPopupMenu::Build(int16_t stringList) {
    stringList_ = stringList;
    if (mainMenu_ == nullptr) return;
    for (int n = 1;; ++n) {
        const PString255 text = toolbox::GetIndexedString(stringList, n);
        if (text.empty()) break;
        const int keyword = KeywordOf(text);
        if (keyword == 0) {
            AppendLiteral(mainMenu_, text);
            continue;
        }
        // A matched entry is shown without its first character. There is one to drop, because
        // KeywordOf answers 0 for an empty text.
        AppendLiteral(mainMenu_, PStringView(text).substr(1));
        // A keyword past the sixth keeps the shortened text but gets no submenu. The string index
        // n serves as the item number because the menu starts empty and each string appends one
        // item.
        if (keyword <= kKindCount) AttachSubmenu(keyword, n);
    }
}

MenuHandle FormatPopupMenu::MakeSubmenu(int kind) {
    const SubmenuSource& source = kSubmenus[kind];
    if (kind == kFields) return BuildTableFieldMenus(submenus_, source.id);
    if (kind == kFormats) {
        // Created empty; PrepareFormats fills it when the value kind is known.
        return toolbox::NewMenu(source.id,
                                toolbox::GetIndexedString(kProgramTextsList, kFormatsTitleItem));
    }
    MenuHandle menu = toolbox::GetMenu(source.menuResource);
    if (menu == nullptr) return nullptr;
    // Once detached, the menu no longer belongs to its resource file, so the destructor can
    // dispose of it. The id is then replaced, since a resource number such as 855 would not fit in
    // the mark byte.
    toolbox::DetachResource(AsHandle(menu));
    (*menu)->id = source.id;
    if (kind == kFonts) toolbox::AddResourceMenu(menu, "FONT"_code);
    return menu;
}

void FormatPopupMenu::AddSubmenu(MenuHandle submenu, int item) {
    submenus_.push_back(submenu);
    // The Menu Manager takes an item with this command key as the parent of a submenu and reads
    // the submenu's id from the item's mark. The submenu must also be in the menu list to be
    // found.
    toolbox::SetMenuItemCommandKey(mainMenu_, item, kSubmenuKey);
    toolbox::SetMenuItemMark(mainMenu_, item, static_cast<uint8_t>((*submenu)->id));
    toolbox::InsertMenu(submenu, kAsSubmenu);
}

void FormatPopupMenu::AttachSubmenu(int kind, int item) {
    MenuHandle submenu = MakeSubmenu(kind);
    // Without its submenu the entry stays in the main menu as a plain item.
    if (submenu == nullptr) return;
    switch (kind) {
        case kFonts: fontsMenu_ = submenu; break;
        case kSizes: sizesMenu_ = submenu; break;
        case kAlignment: alignmentMenu_ = submenu; break;
        case kStyles: stylesMenu_ = submenu; break;
        case kFields: fieldsMenu_ = submenu; break;
        case kFormats:
            formatsMenu_ = submenu;
            formatsItem_ = static_cast<int16_t>(item);
            break;
        default: break;
    }
    AddSubmenu(submenu, item);
}

void FormatPopupMenu::CheckFont(int16_t font) {
    if (fontsMenu_ == nullptr || font == -1) return;
    // Fonts are matched by number, looked up from each item's name, because the item's position
    // says nothing about the font number.
    for (int item = toolbox::CountMenuItems(fontsMenu_); item >= 1; --item) {
        if (toolbox::GetFontNumber(toolbox::GetMenuItemText(fontsMenu_, item)) == font) {
            toolbox::CheckMenuItem(fontsMenu_, item, true);
            return;
        }
    }
}

void FormatPopupMenu::CheckSize(int16_t size) {
    if (sizesMenu_ == nullptr) return;
    // Kept even when nothing gets marked, because Interpret passes it to the form that asks for
    // another size.
    currentSize_ = size;
    if (size <= 0) return;
    constexpr int16_t kListed[] = {9, 10, 12, 14, 18, 24, 36};
    const auto* found = std::ranges::find(kListed, size);
    // The position in kListed gives the item: 14 is at index 3 and marks item 4. A size not
    // listed, such as 11, marks item 8.
    const int item = found != std::end(kListed) ? static_cast<int>(found - kListed) + 1 : 8;
    toolbox::CheckMenuItem(sizesMenu_, item, true);
}

void FormatPopupMenu::CheckStyle(int16_t face) {
    // A low byte of 0xFF leaves all items unmarked.
    if (stylesMenu_ == nullptr || (face & 0xFF) == 0xFF) return;
    if (face == 0) {
        toolbox::CheckMenuItem(stylesMenu_, 1, true);
        return;
    }
    // Item 1 stands for no style, so item n shows bit n - 2. A face of 5 has bits 0 and 2 set and
    // checks items 2 and 4.
    for (int item = 2; item <= toolbox::CountMenuItems(stylesMenu_); ++item)
        toolbox::CheckMenuItem(stylesMenu_, item, (face >> (item - 2) & 1) != 0);
}

void FormatPopupMenu::CheckAlignment(int16_t code) {
    if (alignmentMenu_ == nullptr || code == -1) return;
    // Codes 9, 10 and 11 mark items 4, 2 and 3; any other code except -1 marks item 1.
    const int item = code == 9 ? 4 : code == 10 ? 2 : code == 11 ? 3 : 1;
    toolbox::CheckMenuItem(alignmentMenu_, item, true);
}

void FormatPopupMenu::FillFormats(MenuHandle menu, int type) {
    const FormatList& list = kFormatLists[type];
    if (list.namedFirst) {
        for (const std::string& name : NamedFormatNames()) AppendLiteral(menu, PString255(name));
    }
    for (int n = 1;; ++n) {
        const PString255 text = toolbox::GetIndexedString(list.list, n);
        if (text.empty()) break;
        AppendLiteral(menu, text);
    }
}

void FormatPopupMenu::PrepareFormats() {
    // formatsMenu_ is set only by Build, which returns early without a main menu, so mainMenu_ is
    // not null past this test.
    if (formatsMenu_ == nullptr) return;
    const int type = FormatTypeOf(valueKind_);
    if (type == kNoFormats) {
        toolbox::DisableMenuItem(mainMenu_, formatsItem_);
        return;
    }
    if (type != kAllTypes) {
        // With a single type the parent entry takes the type's name, and the formats go straight
        // into its submenu.
        toolbox::SetMenuItemText(mainMenu_, formatsItem_,
                                 toolbox::GetIndexedString(kFormatTypeNames, type));
        FillFormats(formatsMenu_, type);
        return;
    }
    for (int each = 1; each <= kFormatTypeCount; ++each) {
        // The ids run from formatsBaseId_ + 1 to formatsBaseId_ + 5, which is 231 to 235 with the
        // initial base. Interpret recognises these submenus by that range alone, as no field keeps
        // their handles.
        MenuHandle submenu = toolbox::NewMenu(static_cast<int16_t>(formatsBaseId_ + each), "");
        if (submenu == nullptr) continue;
        AppendLiteral(formatsMenu_, toolbox::GetIndexedString(kFormatTypeNames, each));
        FillFormats(submenu, each);
        submenus_.push_back(submenu);
        // Counted rather than taken from each, because a type whose menu could not be made adds no
        // item: if type 2 fails, type 3 is item 2.
        const int item = toolbox::CountMenuItems(formatsMenu_);
        toolbox::SetMenuItemCommandKey(formatsMenu_, item, kSubmenuKey);
        toolbox::SetMenuItemMark(formatsMenu_, item, static_cast<uint8_t>(formatsBaseId_ + each));
        toolbox::InsertMenu(submenu, kAsSubmenu);
    }
}

int32_t FormatPopupMenu::PopUp(Point point, int16_t& kind) {
    PrepareFormats();
    kind = format_choice::kNone;
    if (mainMenu_ == nullptr) return 0;
    // PopUpMenuSelect needs the menu in the menu list; inserted as a submenu, it does not show in
    // the menu bar.
    toolbox::InsertMenu(mainMenu_, kAsSubmenu);
    const Point global = toolbox::LocalToGlobal(point);
    toolbox::SetCursor(ArrowCursor());
    const MenuChoice choice = toolbox::PopUpMenuSelect(mainMenu_, global.v + 2, global.h + 2, 0);
    return Interpret(choice, kind);
}

int32_t FormatPopupMenu::Interpret(MenuChoice choice, int16_t& kind) {
    kind = format_choice::kNone;
    const int32_t raw = choice.Packed();
    const auto isMenu = [&](MenuHandle menu) {
        return menu != nullptr && (*menu)->id == choice.menuId;
    };
    // With nothing chosen, the raw result goes back with the kind still kNone.
    if (!choice) return raw;
    const PString255 text =
        toolbox::GetMenuItemText(toolbox::GetMenuHandle(choice.menuId), choice.item);
    if (isMenu(fontsMenu_)) {
        kind = format_choice::kFont;
        return toolbox::GetFontNumber(text);
    }
    if (isMenu(sizesMenu_)) {
        double number = 0;
        // The size is read from the item's text, so "12" gives 12. A text that is no number gives
        // 0, which brings up the form; if that yields nothing either, the kind becomes kCancelled.
        int size = TextToReal(text, number) ? static_cast<int>(number) : 0;
        if (size == 0) size = AskForTextSize(currentSize_);
        if (size > 0) {
            kind = format_choice::kSize;
            return size;
        }
        kind = format_choice::kCancelled;
        return raw;
    }
    if (isMenu(stylesMenu_)) {
        kind = format_choice::kStyle;
        // The sign tells the caller whether to add or remove: item 3 answers 3 when unchecked and
        // -3 when checked.
        const bool checked = toolbox::GetMenuItemMark(stylesMenu_, choice.item) != 0;
        return checked ? -choice.item : choice.item;
    }
    if (isMenu(alignmentMenu_)) {
        kind = format_choice::kAlignment;
        return choice.item;
    }
    if (isMenu(formatsMenu_) ||
        (choice.menuId > formatsBaseId_ && choice.menuId <= formatsBaseId_ + kFormatTypeCount)) {
        kind = format_choice::kFormat;
        // One length byte plus the characters, so "0.00" takes 5 bytes. If the allocation fails
        // the answer is 0 while the kind is still kFormat, so the caller must test the value
        // before using it.
        auto* block = static_cast<uint8_t*>(std::malloc(text.size() + 1));
        if (block == nullptr) return 0;
        PStringRef(block, text.size()).Assign(text);
        return Ref32<uint8_t>(block).Value();
    }
    if (fieldsMenu_ != nullptr) {
        // The lookup gets the whole packed choice, menu and item together. An answer of 0 or less
        // means no field, and the choice is returned raw.
        const int field = FieldOfMenuChoice(fieldsMenu_, raw);
        if (field > 0) {
            kind = format_choice::kField;
            return field;
        }
    }
    return raw;
}

}  // namespace kz
