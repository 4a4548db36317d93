// The commands through which a method takes part in the editor's interaction: the actions it is
// told of, the menu choices it receives, the menu commands it runs as if the user had chosen
// them, and the items it enables or dims.
//
// The language names an item of the editor's menus by a code, 1000 x menu + item, where the
// first menu is 50000 + item and the file and chart menus have codes of their own; codes 1 to 7
// stand for the tools of the tool strip.
#include <algorithm>

#include "chart/chart_results.h"
#include "chart/commands/command_handlers.h"
#include "chart/commands/command_operations.h"
#include "chart/document/menu_state.h"
#include "chart/document/selection.h"
#include "chart/editor/editor_menus.h"
#include "chart/editor/tools.h"
#include "platform/toolbox/menus.h"

namespace kz::chart {
namespace {

// The positions after the area; the action method's command takes no area. A menu command is
// named by its code, which the commands on an item's state take too.
struct ActionMaskParameter {
    enum : int { kMask = 2 };
};
struct ActionMethodParameter {
    enum : int { kMethod = 1 };
};
struct MenuMethodParameter {
    enum : int { kMethod = 2 };
};
struct MenuCodeParameter {
    enum : int { kCode = 2 };
};
struct MenuItemStateParameter {
    // GetMenuItemState writes its three answers back at these positions; the code of the item
    // comes in before them.
    enum : int { kChecked = 3, kEnabled = 4, kText = 5 };
};
struct RestrictMenusParameter {
    enum : int { kState = 2 };
};
struct EnableItemParameter {
    enum : int { kState = 3 };
};

constexpr ResultCode kBadMenuCode = 3;
constexpr ResultCode kItemDisabled = 4;

constexpr int32_t kFirstAboutCode = 50000;
constexpr int32_t kLastMenuCode = 50999;
constexpr int32_t kCodesPerMenu = 1000;
constexpr int16_t kFirstToolCode = 1;
constexpr int16_t kLastToolCode = 7;
// Tools from the pointer on; the pointer cannot be restricted.
constexpr int16_t kFirstRestrictableTool = 2;
constexpr int16_t kAboutMenu = 1;
// Entry 0 of the document's menu states belongs to the tool strip, which leaves the entries from 1
// on to be indexed by menu number.
constexpr int kToolStripEntry = 0;
// The item of the file menu that editing follows.
constexpr int16_t kEditingItem = 14;
// An item of the object menu above 3 is passed on one lower.
constexpr int kShiftedMenu = 13;
constexpr int16_t kLastUnshiftedItem = 3;
// Menus whose items are palettes, without a text of their own.
constexpr int kPaletteFillMenu = 19;
constexpr int kPaletteLastMenu = 22;

bool IsToolCode(int32_t code) {
    return code >= kFirstToolCode && code <= kLastToolCode;
}

// Indexed by the menu number itself, while the tables in the globals are indexed by the number
// less one. Mixing the two would silently reach the neighbouring menu.
MenuState& StateOf(ChartDocument& document, int menu) {
    return document.menuStates[static_cast<size_t>(menu)];
}

// An item outside the tracked range answers false, which also keeps the shift within the width of
// the word.
bool HasBit(uint32_t bits, int item) {
    return item >= 0 && item < kTrackedItems && (bits & (uint32_t{1} << item)) != 0;
}

// The enable bits of the menu as the user sees them: the editor's, and the application's too
// while it restricts the menus.
uint32_t EffectiveBits(const ChartDocument& document, int menu) {
    // With enable bits 1011 and an allowed mask of 0011 the result is 0011 while the menus are
    // restricted, and 1011 otherwise. The application can thus take items away but not enable one
    // that the editor has dimmed.
    const MenuState& state = document.menuStates[static_cast<size_t>(menu)];
    uint32_t bits = state.enableFlags;
    if (document.menusRestricted != 0) bits &= static_cast<uint32_t>(state.allowedMask);
    return bits;
}

// Bit 0 stands for the menu as a whole, and without it no item counts as enabled. Items past the
// tracked range have no bit of their own and follow the menu.
bool IsEnabledItem(uint32_t bits, int16_t item) {
    return HasBit(bits, 0) && (item == 0 || item >= kTrackedItems || HasBit(bits, item));
}

// The item must be below kTrackedItems, which the caller checks, as the shift here is unguarded.
// The mask is changed as an unsigned number and stored back as a signed one.
void SetAllowed(MenuState& state, int item, bool allowed) {
    const uint32_t bit = uint32_t{1} << item;
    auto mask = static_cast<uint32_t>(state.allowedMask);
    mask = allowed ? mask | bit : mask & ~bit;
    state.allowedMask = static_cast<int32_t>(mask);
}

// Keeps the document's editing setting in step with the file menu's editing item. It has to run
// after the restriction or the mask has changed, because it reads both through IsEditingAllowed.
void FollowEditingItem(ChartDocument& document) {
    document.settings.editingAllowed = IsEditingAllowed(document) ? 1 : 0;
    RedrawView(document);
}

}  // namespace

// Turns a code into a menu and item, writing the two outputs only on success. Codes from 50000
// belong to the first menu, so 50002 is menu 1, item 2. Others are looked up in the table of
// special codes first and split by arithmetic when they are not there: 3005 would give menu 3005 /
// 1000 + 1 = 4 and item 5.
bool MenuCodeToMenuItem(const ChartDocument& document, int32_t code, int16_t& menu, int16_t& item) {
    if (code < 1 || code > kLastMenuCode) return false;
    int16_t foundMenu = 0;
    int16_t foundItem = 0;
    if (code >= kFirstAboutCode) {
        foundMenu = kAboutMenu;
        foundItem = static_cast<int16_t>(code - kFirstAboutCode);
    } else if (!MenuItemOfTableCode(code, foundMenu, foundItem)) {
        foundMenu = static_cast<int16_t>(code / kCodesPerMenu + 1);
        foundItem = static_cast<int16_t>(code % kCodesPerMenu);
    }
    if (foundMenu < 1 || foundMenu > kMenuCount) return false;
    // Item 0 names the menu itself, so there is no item to count or to look up among the defaults.
    if (foundItem != 0) {
        const ChartGlobals* globals = CurrentGlobals();
        const MenuHandle handle =
            globals != nullptr ? globals->menus[static_cast<size_t>(foundMenu - 1)] : nullptr;
        // Without globals or a menu handle the count is 0 and the next test refuses the item, so
        // the globals are known to exist where the defaults are read.
        const int items = handle != nullptr ? toolbox::CountMenuItems(handle) : 0;
        if (foundItem < 1 || foundItem > items) return false;
        // An item that is off in the menu's defaults cannot be named by a code at all, whatever
        // its present state in the document.
        if (foundItem < kTrackedItems &&
            !HasBit(globals->menuEnableDefaults[static_cast<size_t>(foundMenu - 1)], foundItem)) {
            return false;
        }
        // Comes after the checks because those use the numbering of the menu on screen: item 6 is
        // counted and looked up as 6, then passed on as 5.
        if (foundMenu == kShiftedMenu && foundItem > kLastUnshiftedItem) --foundItem;
    }
    static_cast<void>(document);
    menu = foundMenu;
    item = foundItem;
    return true;
}

// Looks at the bit of the item alone; bit 0 of the file menu, which IsEnabledItem would also ask
// for, plays no part.
bool IsEditingAllowed(const ChartDocument& document) {
    return HasBit(EffectiveBits(document, kFileMenu), kEditingItem);
}

// Brings one item of the menu on screen in line with the document's effective bits. Without
// globals, a valid menu number or a handle it does nothing and reports nothing.
void UpdateMenuItem(ChartDocument& document, int16_t menu, int16_t item) {
    const ChartGlobals* globals = CurrentGlobals();
    if (globals == nullptr || menu < 1 || menu > kMenuCount) return;
    const MenuHandle handle = globals->menus[static_cast<size_t>(menu - 1)];
    if (handle == nullptr) return;
    if (HasBit(EffectiveBits(document, menu), item)) {
        toolbox::EnableMenuItem(handle, item);
    } else {
        toolbox::DisableMenuItem(handle, item);
    }
}

}  // namespace kz::chart

namespace kz::chart::commands {

// The new mask replaces the old one whole, so a method that wants one more action has to pass the
// earlier bits again.
ResultCode SetActionMask(CommandContext& command) {
    command.document.actionMask =
        static_cast<uint32_t>(command.Argument<int32_t>(ActionMaskParameter::kMask));
    return kNoError;
}

// The name is kept in the globals and so is shared by all documents, whereas the action mask and
// the menu method belong to one document. A name that is too long is cut, not refused.
ResultCode SetActionMethod(CommandContext& command) {
    ChartGlobals* globals = CurrentGlobals();
    if (globals == nullptr) return kNotAvailable;
    globals->actionMethod =
        command.StringArgument(ActionMethodParameter::kMethod).substr(0, kMaxMethodNameLength);
    return kNoError;
}

// Actions are numbered from 1 and answered as a single bit: action 1 gives 1, action 3 gives 4. No
// action gives 0, which is set apart because the shift would otherwise be by -1.
ResultCode GetLastAction(CommandContext& command) {
    const uint16_t action = command.document.lastAction;
    *command.result = action == 0 ? 0 : static_cast<int32_t>(uint32_t{1} << (action - 1));
    return kNoError;
}

ResultCode SetMenuMethod(CommandContext& command) {
    command.document.menuMethod =
        command.StringArgument(MenuMethodParameter::kMethod).substr(0, kMaxMethodNameLength);
    return kNoError;
}

ResultCode DoMenuCommand(CommandContext& command) {
    ChartDocument& document = command.document;
    const int32_t code = command.Argument<int32_t>(MenuCodeParameter::kCode);
    if (IsToolCode(code)) {
        // Tool codes start at 1 and tools at 0, so code 1 selects tool 0. The tools from Line on
        // stay selected after use; those before it do not.
        const auto tool = static_cast<Tool>(code - 1);
        SelectTool(document, tool);
        document.settings.keepTool = tool >= Tool::Line ? 1 : 0;
        return kNoError;
    }
    int16_t menu = 0;
    int16_t item = 0;
    if (!MenuCodeToMenuItem(document, code, menu, item)) return kBadMenuCode;
    // Tests the editor's own bits and not the effective ones, so a method can still run an item
    // that it has withheld from the user. A hidden document skips the test altogether.
    if (document.hidden == 0 && !IsEnabledItem(StateOf(document, menu).enableFlags, item)) {
        return kItemDisabled;
    }
    // Set before the command runs, so that the origin is already in place for whatever reads it
    // during the run.
    if (ChartGlobals* globals = CurrentGlobals()) globals->commandOrigin = CommandOrigin::Language;
    // The document counts as active while the command runs. The former value is put back before
    // returning, whether the command succeeded or failed, so a document in the background does not
    // stay marked as active.
    const uint8_t wasActive = std::exchange(document.active, uint8_t{1});
    const ResultCode ran = RunMenuCommand(document, menu, item);
    document.active = wasActive;
    return ran;
}

ResultCode GetMenuItemState(CommandContext& command) {
    ChartDocument& document = command.document;
    // The answers are cleared before the code is examined, so a bad code leaves the method with 0,
    // 0 and an empty text instead of old values. Tools and palette items rely on this too, as they
    // set no text.
    command.SetArgument<int16_t>(MenuItemStateParameter::kChecked, 0);
    command.SetArgument<int16_t>(MenuItemStateParameter::kEnabled, 0);
    command.SetStringArgument(MenuItemStateParameter::kText, {});
    const int32_t code = command.Argument<int32_t>(MenuCodeParameter::kCode);
    if (IsToolCode(code)) {
        command.SetArgument<int16_t>(MenuItemStateParameter::kChecked,
                                     document.settings.currentTool == code - 1 ? 1 : 0);
        command.SetArgument<int16_t>(MenuItemStateParameter::kEnabled,
                                     document.toolEnabled[static_cast<size_t>(code - 1)]);
        return kNoError;
    }
    int16_t menu = 0;
    int16_t item = 0;
    if (!MenuCodeToMenuItem(document, code, menu, item)) return kBadMenuCode;
    // Unlike DoMenuCommand, this takes the application's restrictions into account and so reports
    // what the user sees.
    const uint32_t bits = EffectiveBits(document, menu);
    command.SetArgument<int16_t>(MenuItemStateParameter::kEnabled,
                                 IsEnabledItem(bits, item) ? 1 : 0);
    // A code for a whole menu has no check mark or text to report, only whether the menu is
    // enabled.
    if (item == 0) return kNoError;
    const ChartGlobals* globals = CurrentGlobals();
    const MenuState& state = StateOf(document, menu);
    // The checked field is read in one of two ways. With the menu's entry in menuTouched set it is
    // a set of bits, otherwise the number of the one checked item: a value of 5 marks items 0 and
    // 2 in the first case and item 5 in the second.
    const bool severalChecked =
        globals != nullptr && globals->menuTouched[static_cast<size_t>(menu - 1)] != 0;
    const bool checked =
        severalChecked ? HasBit(static_cast<uint32_t>(state.checked), item) : state.checked == item;
    command.SetArgument<int16_t>(MenuItemStateParameter::kChecked, checked ? 1 : 0);
    const bool palette = menu >= kPaletteFillMenu && menu <= kPaletteLastMenu;
    const MenuHandle handle =
        globals != nullptr ? globals->menus[static_cast<size_t>(menu - 1)] : nullptr;
    if (!palette && handle != nullptr)
        command.SetStringArgument(5, toolbox::GetMenuItemText(handle, item).View());
    return kNoError;
}

ResultCode RestrictMenus(CommandContext& command) {
    ChartDocument& document = command.document;
    const int16_t state = command.Argument<int16_t>(RestrictMenusParameter::kState);
    // A negative state asks instead of setting: the present restriction is written back into the
    // same argument. Zero lifts the restriction and a positive number imposes it.
    if (state < 0) {
        command.SetArgument<int16_t>(RestrictMenusParameter::kState, document.menusRestricted);
        return kNoError;
    }
    const uint8_t restricted = state > 0 ? 1 : 0;
    // Asking for the state already in force ends here, which spares the redraw and the rebuilding
    // of the menus.
    if (restricted == document.menusRestricted) return kNoError;
    document.menusRestricted = restricted;
    // Must follow the assignment above, since whether editing is allowed depends on
    // menusRestricted.
    FollowEditingItem(document);
    document.menusDirty = 1;
    return kNoError;
}

ResultCode EnableMenuItem(CommandContext& command) {
    ChartDocument& document = command.document;
    const int32_t code = command.Argument<int32_t>(MenuCodeParameter::kCode);
    const int16_t state = command.Argument<int16_t>(EnableItemParameter::kState);
    int menu = kToolStripEntry;
    int16_t item = 0;
    if (code == kFirstToolCode) return kBadMenuCode;
    // Tool codes 2 to 7 use bits 1 to 6 of the tool strip's entry, so code 4 is bit 3. They are
    // handled before the menu codes are decoded, as those also accept small numbers.
    if (code >= kFirstRestrictableTool && code <= kLastToolCode) {
        item = static_cast<int16_t>(code - 1);
    } else {
        int16_t decodedMenu = 0;
        if (!MenuCodeToMenuItem(document, code, decodedMenu, item)) return kBadMenuCode;
        menu = decodedMenu;
        const bool palette = menu >= kPaletteFillMenu && menu <= kPaletteLastMenu;
        // A palette menu can be restricted only as a whole, through item 0. Items past the tracked
        // range have no bit in the mask and are refused before SetAllowed would shift by them.
        if ((palette && item != 0) || item >= kTrackedItems) return kBadMenuCode;
    }
    MenuState& entry = StateOf(document, menu);
    if (state < 0) {
        command.SetArgument<int16_t>(
            EnableItemParameter::kState,
            HasBit(static_cast<uint32_t>(entry.allowedMask), item) ? 1 : 0);
        return kNoError;
    }
    // The mask is recorded even while the menus are not restricted. It then changes nothing on
    // screen, but comes into force when RestrictMenus turns the restriction on.
    SetAllowed(entry, item, state == 0);
    if (document.menusRestricted == 0) return kNoError;
    // Works on the mask just stored; run any earlier, it would set editing by the old one.
    if (menu == kFileMenu && item == kEditingItem) FollowEditingItem(document);
    // The menu handles are shared through the globals, so only the active document may change them
    // at once. The tool strip has no such menu and relies on the dirty mark below.
    if (document.active != 0 && menu != kToolStripEntry) {
        UpdateMenuItem(document, static_cast<int16_t>(menu), item);
    }
    document.menusDirty = 1;
    return kNoError;
}

}  // namespace kz::chart::commands
