/*
 * Turns menu choices and typed keys into commands on a chart document, and swaps the program's
 * menu bar for the editor's. A choice from the bar, a shortcut or a function key ends in
 * RunMenuCommand, which hands it to the document's menu method as a number or to the built-in
 * handler of that menu. The menu handles lie in the globals, not in the document, so
 * InstallEditorMenuBar writes the document's enable flags into them and RemoveEditorMenuBar reads
 * them back. The two come in pairs, since `savedMenuBar` holds the program's bar in between, and
 * LoadEditorMenus has to run before them.
 */
#include "chart/editor/editor_menus.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "chart/chart_results.h"
#include "chart/chart_services.h"
#include "chart/dialogs/chart_menu.h"
#include "chart/document/documents.h"
#include "chart/document/menu_state.h"
#include "chart/document/selection.h"
#include "chart/draw/view.h"
#include "chart/edit/edit_menu.h"
#include "chart/editor/mouse_tracking.h"
#include "chart/editor/page_setup.h"
#include "chart/editor/tools.h"
#include "chart/engine/engine_calls.h"
#include "chart/graph/graph_record.h"
#include "chart/support/chart_dialogs.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/layer.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/resources.h"

namespace kz::chart {
namespace {

// Menus up to this number get a title in the bar, the higher ones are inserted as submenus.
// SetEditingMenus ends its run over the titles here too.
constexpr int kLastMenuInBar = 7;
constexpr int kAboutMenu = 1;
constexpr int kViewMenu = 18;
constexpr int k2DTypeMenu = 13;
constexpr int k3DTypeMenu = 14;
constexpr int16_t kAboutItem = 1;

// Menu codes handed to a menu method, and read back from methods: the file and chart menus have
// codes of their own. A row that is only read (`Use::Read`) is a further code by which a method
// may name an item; a menu method never receives it.
constexpr int32_t kAboutMenuCodes = 50000;
enum class Use : uint8_t { Both, Read };
struct CodeRow {
    int32_t code;
    int16_t menu;
    int16_t item;
    Use use = Use::Both;
};
constexpr int16_t kDepthItem = 6;
constexpr int32_t kDepthCode2D = 4008;
constexpr int32_t kDepthCode3D = 4012;
// Codes are unique, but an item may have several: 4001 and 4002 both lead to item 1 of the chart
// menu, and 4001 is the one sent. For each item at most one row may be `Use::Both`, because
// CodeFromTable takes the first it meets.
constexpr CodeRow kCodeRows[] = {
    {1001, kFileMenu, 1},
    {1002, kFileMenu, 2},
    {1013, kFileMenu, 3},
    {1003, kFileMenu, 4},
    {1004, kFileMenu, 5},
    {1015, kFileMenu, 6},
    {1014, kFileMenu, 7},
    {1006, kFileMenu, 8},
    {1008, kFileMenu, 10},
    {1009, kFileMenu, 11},
    {1010, kFileMenu, 12},
    {1012, kFileMenu, 14},
    {4016, kEditMenu, 12, Use::Read},
    {4001, kGraphMenu, 1},
    {4002, kGraphMenu, 1, Use::Read},
    {4003, kGraphMenu, 2},
    {4004, kGraphMenu, 3},
    {4005, kGraphMenu, 4},
    {4006, kGraphMenu, 5},
    {4007, kGraphMenu, 5, Use::Read},
    // The depth item's code tells a flat graph from one in 3D (DepthCode).
    {kDepthCode2D, kGraphMenu, kDepthItem, Use::Read},
    {kDepthCode3D, kGraphMenu, kDepthItem, Use::Read},
    {4009, kGraphMenu, 7},
    {4017, kGraphMenu, 8},
    {4010, kGraphMenu, 9},
    {4014, kGraphMenu, 11},
};

// The items that only make sense while the chart window is in front.
constexpr std::array<int16_t, 4> kFileEditingItems{4, 5, 10, 11};
// Switched on when the chart window leaves the front, and left alone by SetEditingMenus when it
// comes back.
constexpr std::array<int16_t, 4> kEditClipboardItems{3, 4, 5, 6};
constexpr std::array<int16_t, 2> kEditEditingItems{7, 9};
constexpr int16_t kUndoItem = 1;
// Menus 1 to 3 keep their titles enabled whichever window is in front; from this one on the whole
// menu is switched.
constexpr int kFirstToggledMenu = 4;

// Keys.
constexpr uint8_t kFirstPrintable = 32;
constexpr int16_t kHelpResource = 14500;
constexpr FourCharCode kHelpResourceType = "KHLP"_code;
struct FunctionKey {
    uint8_t keyCode;
    int16_t editItem;  // 0: taken, doing nothing
};
// Key codes, not characters, since function keys share the one character `key::kFunction`. The
// rows with item 0 still count as used, so such a key goes no further.
constexpr FunctionKey kFunctionKeys[] = {
    {122, 1}, {120, 3}, {99, 4},  {118, 5}, {96, 0},  {97, 0},  {98, 0},  {100, 0},
    {101, 0}, {103, 0}, {105, 0}, {107, 0}, {109, 0}, {111, 0}, {113, 0},
};

MenuHandle EditorMenu(int menu) {
    return ChartMenuHandle(menu);
}

// Bit 0 of the flags stands for the whole menu and bit n for item n. With flags 0b1001 item 3 is
// enabled and item 2 is not; with 0b1000 nothing is, because the menu itself is off. Items past
// the last flagged one have no bit and follow the menu alone.
bool IsEnabled(MenuHandle menu, int item) {
    const uint32_t flags = (*menu)->enableFlags;
    if (item > kLastFlaggedMenuItem) return (flags & 1u) != 0;
    return (flags & 1u) != 0 && (flags >> item & 1u) != 0;
}

// Item 0 means the menu as a whole. A null menu is one whose resource was missing, and is passed
// over.
void SetItemState(MenuHandle menu, int item, bool on) {
    if (menu == nullptr) return;
    if (on) {
        toolbox::EnableMenuItem(menu, item);
    } else {
        toolbox::DisableMenuItem(menu, item);
    }
}

// An item of the file or chart menu without a code of its own is handed on as its number: the
// codes near it name other items.
int32_t CodeFromTable(int menu, int16_t item) {
    // Read rows are skipped, so item 5 of the chart menu yields 4006 and not 4007. Item 10 of that
    // menu has no row and comes back as plain 10.
    const auto found = std::ranges::find_if(kCodeRows, [menu, item](const CodeRow& row) {
        return row.use == Use::Both && row.menu == menu && row.item == item;
    });
    return found != std::end(kCodeRows) ? found->code : item;
}

// 0 when the selection is not a single graph. A graph object without a graph record counts as
// flat, so only a record with `is2D` at 0 gives 4012.
int32_t DepthCode(const ChartDocument& document) {
    const ChartObject* one = SingleSelected(document, AllowGroup::No);
    if (one == nullptr || one->kind != ChartObjectKind::Graph) return 0;
    const Graph* graph = one->As<GraphContent>().graph.get();
    return graph != nullptr && graph->is2D == 0 ? kDepthCode3D : kDepthCode2D;
}

// The document's menu method hears of the choice in place of the built-in handler.
void CallMenuMethod(const ChartGlobals& globals, ChartDocument& document, int menu, int16_t item) {
    // The order is the method's parameter order: document reference, code of the choice,
    // modifiers. The modifiers are read from the keyboard at the moment of the call, not from the
    // event that made the choice.
    const int32_t values[] = {ReferenceOfDocument(globals, document),
                              MenuChoiceCode(document, menu, item),
                              ModifierWord(toolbox::GetKeys().Modifiers())};
    CallMethodWithLongs(globals.interfaceVersion, document.menuMethod, values);
}

// The View menu's zoom items follow its display toggles, after a separator.
constexpr int16_t kFirstZoomItem = 7;
// The position in this array is the item number less 7, so the order must stay that of the menu.
constexpr ZoomStep kZoomItems[] = {ZoomStep::In, ZoomStep::Out, ZoomStep::ActualSize,
                                   ZoomStep::Fit};

// The values of DisplayOption double as item numbers, which is why the item can be cast. An item
// in neither range, such as the separator, does nothing and still counts as success.
ResultCode ViewMenuCommand(ChartDocument& document, int16_t item) {
    if (item >= static_cast<int16_t>(DisplayOption::MenuBar) &&
        item <= static_cast<int16_t>(DisplayOption::Rulers)) {
        ToggleOption(document, static_cast<DisplayOption>(item));
    }
    // Item 8 gives 8 - 7 = 1, which is ZoomStep::Out; an item below 7 gives a negative number and
    // fails the test.
    const int zoom = item - kFirstZoomItem;
    if (zoom >= 0 && zoom < static_cast<int>(std::size(kZoomItems))) {
        StepZoom(document, kZoomItems[zoom]);
    }
    return kNoError;
}

ResultCode RunHandler(ChartDocument& document, int menu, int16_t item) {
    switch (menu) {
        case kAboutMenu: return AboutOrDeskAccessory(document, item);
        case kFileMenu: return FileMenuCommand(document, item);
        case kEditMenu: return EditMenuCommand(document, item);
        case kGraphMenu: return ChartMenuCommand(document, item);
        case kObjectMenu: return HotLinkMenuCommand(document, item);
        case k2DTypeMenu:
        case k3DTypeMenu: return ChartTypeMenuCommand(document, static_cast<int16_t>(menu), item);
        case kFirstGraphPartMenu: return AxesMenuCommand(document, item);
        case kFirstGraphPartMenu + 1: return GridMenuCommand(document, item);
        case kLastGraphPartMenu: return TitlesMenuCommand(document, item);
        case kViewMenu: return ViewMenuCommand(document, item);
        // The remaining menus share one handler, which gets the menu number to tell them apart.
        default: return FormatMenuCommand(document, menu, item);
    }
}

// Command keys are upper case while the chart window shows the menus, so that the bar's lookup
// needs no Shift; lower case again in an engine window.
void SetKeyCase(int (*change)(int)) {
    for (int menu = 1; menu <= kMenuCount; ++menu) {
        MenuHandle handle = EditorMenu(menu);
        if (handle == nullptr) continue;
        for (int item = 1; item <= toolbox::CountMenuItems(handle); ++item) {
            const uint8_t key = toolbox::GetMenuItemCommandKey(handle, item);
            // In an item that opens a submenu the key field holds a mark instead of a character,
            // and changing its case could destroy the mark.
            if (key == 0 || key == kSubmenuKey) continue;
            toolbox::SetMenuItemCommandKey(handle, item, static_cast<uint8_t>(change(key)));
        }
    }
}

// Home, End, Page Up and Page Down move the vertical scroll bar, which counts 8 pixels a step.
bool ScrollKey(ChartDocument& document, uint8_t character) {
    // True means the key was used, even when there is no bar or the view cannot move further.
    ControlRecord** bar = document.verticalScrollBar;
    const int page = document.drawRect.Height() / kScrollStep;
    if (bar == nullptr) return true;
    const int minimum = (*bar)->minimum;
    const int maximum = (*bar)->maximum;
    const int old = toolbox::GetControlValue(bar);
    int value = old;
    switch (character) {
        case key::kHome: value = minimum; break;
        case key::kEnd: value = maximum; break;
        case key::kPageUp: value = old - page; break;
        case key::kPageDown: value = old + page; break;
        default: return false;
    }
    // The distance scrolled comes from the clamped value, so view and bar stay together. With a
    // height of 400 a page is 50 steps; Page Up at value 30 with minimum 0 gives -20, clamped to
    // 0, and the view moves by -30 x 8 = -240 pixels.
    value = std::clamp(value, minimum, maximum);
    if (value == old) return true;
    toolbox::SetControlValue(bar, static_cast<int16_t>(value));
    ScrollView(document, 0, (value - old) * kScrollStep);
    return true;
}

bool IsScrollKey(uint8_t character) {
    return character == key::kHome || character == key::kEnd || character == key::kPageUp ||
           character == key::kPageDown;
}

// Relies on the arrow codes being consecutive, with left the first and down the last.
bool IsArrow(uint8_t character) {
    return character >= key::kLeft && character <= key::kDown;
}

StepSize ArrowStep(const ChartDocument& document) {
    return document.settings.gridSnap != 0 ? StepSize::Grid : StepSize::Point;
}

enum class WithCommand : uint8_t { No, Yes };

// Handles the keys that act on the text being edited or on the selection, and answers whether the
// key was used; a false lets HandleKey go on to function keys and shortcuts. While a text is
// edited the arrows belong to the text, with or without Command. Otherwise they move the
// selection, or resize it with Command.
bool EditingKey(ChartDocument& document, uint8_t character, WithCommand command) {
    switch (character) {
        case key::kEnter:
            if (document.editObject == nullptr) return false;
            // Enter leaves the text by picking the select tool; Return is the key that is typed
            // into it.
            SelectTool(document, Tool::Select);
            return true;
        case key::kBackspace:
            // Taken without effect, so that Command with Backspace neither deletes nor reaches the
            // menu shortcuts.
            if (command == WithCommand::Yes) return true;
            if (document.editObject != nullptr) {
                TypeInEditedText(document, character);
                return true;
            }
            ClearSelectedContent(document, ClearSource::Keyboard);
            document.redrawPending = 1;
            return true;
        default: break;
    }
    if (!IsArrow(character)) return false;
    if (document.editObject != nullptr) {
        TypeInEditedText(document, character);
    } else if (command == WithCommand::Yes) {
        ResizeByKey(document, ArrowStep(document), character);
    } else {
        NudgeSelection(document, ArrowStep(document), character);
    }
    return true;
}

bool FunctionKeyUsed(ChartDocument& document, uint8_t keyCode) {
    const auto found = std::ranges::find(kFunctionKeys, keyCode, &FunctionKey::keyCode);
    if (found == std::end(kFunctionKeys)) return false;
    if (found->editItem != 0) {
        // Goes through RunMenuCommand like a choice with the mouse, so a document's menu method
        // hears of it too. The key counts as used even if the command fails.
        ReportMenuFailure(document, RunMenuCommand(document, kEditMenu, found->editItem));
    }
    return true;
}

// The help key opens the package's help file where one is named; there is none to open here.
bool HelpKey() {
    if (toolbox::GetResource(kHelpResourceType, kHelpResource) == nullptr) {
        toolbox::SystemBeep(1);
        return false;
    }
    return true;
}

// The chart window puts its own menus in place of the program's, whose Quit goes with them, and
// hides the program's windows: the program's Quit key still ends the program from there. The quit
// asks the window about its changes before it ends anything.
bool ProgramQuitKey(const ChartDocument& document, uint8_t character) {
    // Reached only after the bar's own lookup found nothing, so an editor item with the same key
    // would come first.
    constexpr uint8_t kQuitKey = 'Q';
    if (document.hostKind != HostKind::OwnWindow || std::toupper(character) != kQuitKey) {
        return false;
    }
    toolbox::PostMenuCommand(kQuitCommand);
    return true;
}

// Finds the command for a key in one of two ways. A document outside `HostKind::Host` uses the
// bar's lookup; one in its host has no bar of its own, so its shortcuts need Shift as well and are
// searched by FindMenuKey, which leaves plain Command keys to the program.
bool MenuShortcut(ChartDocument& document, uint8_t character, uint16_t modifiers) {
    if ((modifiers & kOptionKey) != 0) return false;
    ChartGlobals* globals = CurrentGlobals();
    // Must be set before the command runs: an origin left at Language would make RunMenuCommand
    // pass over the document's menu method.
    if (globals != nullptr) globals->commandOrigin = CommandOrigin::KeyEquivalent;
    if (document.hostKind != HostKind::Host) {
        const MenuChoice choice = toolbox::MenuKey(character);
        if (!choice) return ProgramQuitKey(document, character);
        // Packs the choice as RunMenuChoice unpacks it: menu 5, item 7 becomes 0x00050007.
        return RunMenuChoice(document, static_cast<int32_t>(choice.menuId) << 16 | choice.item);
    }
    if ((modifiers & kShiftKey) == 0) return false;
    const MenuKeyMatch match = FindMenuKey(document, character);
    if (!match.found) return false;
    // A disabled item is found but has menu 0: nothing runs, yet the key is used up.
    if (match.menu != 0)
        ReportMenuFailure(document, RunMenuCommand(document, match.menu, match.item));
    return true;
}

// The bar of menus 1 to 7, with the rest as their submenus, as they stand.
void PutEditorMenusInBar() {
    // Clears the current bar without keeping it, so a caller that needs it back must have saved it
    // before.
    toolbox::ClearMenuBar();
    for (int menu = 1; menu <= kMenuCount; ++menu) {
        MenuHandle handle = EditorMenu(menu);
        if (handle == nullptr) continue;
        // Each title goes to the end of the bar, so the rising loop sets their order from left to
        // right.
        toolbox::InsertMenu(handle, menu <= kLastMenuInBar ? kAtEndOfMenuBar : kAsSubmenu);
    }
    SetKeyCase([](int c) { return std::toupper(c); });
    toolbox::DrawMenuBar();
}

}  // namespace

void LoadEditorMenus(ChartGlobals& globals) {
    for (int menu = 1; menu <= kMenuCount; ++menu) {
        MenuHandle& slot = globals.menus[static_cast<size_t>(menu - 1)];
        // A filled slot is left alone; reading its flags again would take a document's current
        // state for the defaults.
        if (slot != nullptr) continue;
        // The slots count from 0 and the menus from 1, while `menuStates` of a document is indexed
        // by the menu number itself. The id is then replaced by the index, so 14505 becomes 5.
        slot = toolbox::GetMenu(static_cast<int16_t>(kFirstEditorMenuId + menu));
        if (slot == nullptr) continue;
        (*slot)->id = static_cast<int16_t>(menu);
        globals.menuEnableDefaults[static_cast<size_t>(menu - 1)] = (*slot)->enableFlags;
    }
    if (MenuHandle fonts = globals.menus[static_cast<size_t>(kFontMenu - 1)]) {
        // Adding appends to the menu, so a font menu that already has items would list the fonts
        // twice.
        if (toolbox::CountMenuItems(fonts) == 0) toolbox::AddResourceMenu(fonts, "FONT"_code);
    }
}

void ReleaseEditorMenus(ChartGlobals& globals) {
    for (MenuHandle& slot : globals.menus) {
        if (slot != nullptr) toolbox::ReleaseResource(AsHandle(slot));
        // The null slot is what makes the next LoadEditorMenus read this menu again.
        slot = nullptr;
    }
}

void InstallEditorMenuBar(ChartDocument& document) {
    // Has to come before PutEditorMenusInBar, which clears the bar.
    document.savedMenuBar = toolbox::GetMenuBar();
    for (int menu = 1; menu <= kMenuCount; ++menu) {
        if (MenuHandle handle = EditorMenu(menu)) {
            (*handle)->enableFlags = document.menuStates[static_cast<size_t>(menu)].enableFlags;
        }
    }
    PutEditorMenusInBar();
}

void ReinstateEditorMenuBar(const ChartDocument& document) {
    // A null `savedMenuBar` means that the editor's bar is not installed, and the program's must
    // stay.
    if (document.savedMenuBar == nullptr) return;
    const MenuHandle file = EditorMenu(kFileMenu);
    const std::vector<MenuHandle> bar = toolbox::GetMenuBarMenus();
    // The file menu stands for the whole set: if it is in the bar, nothing has replaced the bar
    // and no rebuilding or redrawing is needed.
    if (file == nullptr || std::ranges::find(bar, file) != bar.end()) return;
    PutEditorMenusInBar();
}

void RemoveEditorMenuBar(ChartDocument& document) {
    for (int menu = 1; menu <= kMenuCount; ++menu) {
        MenuHandle handle = EditorMenu(menu);
        if (handle != nullptr) {
            // Kept in the document before anything else changes, for the next
            // InstallEditorMenuBar.
            document.menuStates[static_cast<size_t>(menu)].enableFlags = (*handle)->enableFlags;
        }
    }
    toolbox::ClearMenuBar();
    SetKeyCase([](int c) { return std::tolower(c); });
    if (document.savedMenuBar != nullptr) {
        toolbox::SetMenuBar(document.savedMenuBar);
        // Disposed of only after it has been put back. Setting the field to null then tells
        // ReinstateEditorMenuBar that the editor's bar is gone.
        toolbox::DisposeHandle(document.savedMenuBar);
        document.savedMenuBar = nullptr;
    }
    toolbox::DrawMenuBar();
}

// Menu 6, item 3 gives 5 x 1000 + 3 = 5003. Item 12 of the edit menu is sent as 2012, although a
// method may also name it by 4016. Only the depth item needs the document, because its code
// depends on the selected graph.
int32_t MenuChoiceCode(const ChartDocument& document, int menu, int16_t item) {
    switch (menu) {
        case kAboutMenu: return kAboutMenuCodes + item;
        case kFileMenu: return CodeFromTable(menu, item);
        case kGraphMenu:
            if (item == kDepthItem) return DepthCode(document);
            return CodeFromTable(menu, item);
        default: return (menu - 1) * 1000 + item;
    }
}

// Read rows count here as well, so 4008 and 4012 both lead to the depth item.
bool MenuItemOfTableCode(int32_t code, int16_t& menu, int16_t& item) {
    const auto found = std::ranges::find(kCodeRows, code, &CodeRow::code);
    if (found == std::end(kCodeRows)) return false;
    menu = found->menu;
    item = found->item;
    return true;
}

// Command with Option gives 1 + 4 = 5.
int32_t ModifierWord(uint16_t modifiers) {
    int32_t word = 0;
    if ((modifiers & kCommandKey) != 0) word |= 1;
    if ((modifiers & kShiftKey) != 0) word |= 2;
    if ((modifiers & kOptionKey) != 0) word |= 4;
    if ((modifiers & kControlKey) != 0) word |= 8;
    return word;
}

ResultCode RunMenuCommand(ChartDocument& document, int menu, int16_t item) {
    if (menu < 1 || menu > kMenuCount) return kNoSuchMenu;
    ChartGlobals* globals = CurrentGlobals();
    ResultCode result = kNoError;
    // A choice that comes from the language goes straight to the handler, so a menu method that
    // asks for the built-in command in this way is not called again for it. Without globals the
    // handler runs too.
    if (globals != nullptr && globals->commandOrigin != CommandOrigin::Language &&
        !document.menuMethod.empty()) {
        // The method's outcome is not passed on: the result stays kNoError.
        CallMenuMethod(*globals, document, menu, item);
    } else {
        result = RunHandler(document, menu, item);
    }
    // Takes the highlight off the menu title, whether the command succeeded or not.
    if (document.hostKind == HostKind::OwnWindow) toolbox::HighlightMenu(0);
    return result;
}

void ReportMenuFailure(ChartDocument& document, ResultCode code) {
    if (code == kNoError || code == kCancelled || code == kUserCancelled) return;
    ShowChartError(&document, code);
}

bool RunMenuChoice(ChartDocument& document, int32_t choice) {
    const auto number = static_cast<int16_t>(choice >> 16);
    const auto item = static_cast<int16_t>(choice & 0xFFFF);
    const ChartGlobals* globals = CurrentGlobals();
    // 0 stands for a number that is no editor menu, such as one of the program's own menus; the
    // choice is then left to the caller.
    const int menu = globals != nullptr ? MenuIndexOf(*globals, number) : 0;
    if (menu == 0) return false;
    const ResultCode result = RunMenuCommand(document, menu, item);
    ReportMenuFailure(document, result);
    return result == kNoError;
}

MenuKeyMatch FindMenuKey(const ChartDocument&, uint8_t character) {
    const int wanted = std::toupper(character);
    for (int menu = 1; menu <= kMenuCount; ++menu) {
        MenuHandle handle = EditorMenu(menu);
        if (handle == nullptr) continue;
        for (int item = 1; item <= toolbox::CountMenuItems(handle); ++item) {
            const uint8_t key = toolbox::GetMenuItemCommandKey(handle, item);
            if (key == 0 || key == kSubmenuKey || std::toupper(key) != wanted) continue;
            // The search ends at the first item with the key even if it is disabled; a later item
            // with the same key is not tried.
            if (!IsEnabled(handle, item)) return {.found = true};
            return {.found = true, .menu = menu, .item = static_cast<int16_t>(item)};
        }
    }
    return {};
}

void SetEditingMenus(ChartDocument& document, EditingMenus state) {
    const bool on = state == EditingMenus::On;
    // `menusActive` remembers the last state set, so repeated activations cost nothing and do not
    // redraw the bar.
    if (on == (document.menusActive != 0)) return;
    for (const int16_t item : kFileEditingItems) SetItemState(EditorMenu(kFileMenu), item, on);
    // Leaving the front does not merely switch things off: undo follows whether the document has
    // something to undo, and the clipboard items are enabled.
    if (!on) {
        SetItemState(EditorMenu(kEditMenu), kUndoItem, document.undoKind != 0);
        for (const int16_t item : kEditClipboardItems) {
            SetItemState(EditorMenu(kEditMenu), item, true);
        }
    }
    for (const int16_t item : kEditEditingItems) SetItemState(EditorMenu(kEditMenu), item, on);
    bool changed = false;
    for (int menu = kFirstToggledMenu; menu <= kLastMenuInBar; ++menu) {
        MenuHandle handle = EditorMenu(menu);
        // Compares the menu's own bit with the wanted state and skips a menu that already has it,
        // so the bar is redrawn only when a title changes.
        if (handle == nullptr || ((*handle)->enableFlags & 1u) == (on ? 1u : 0u)) continue;
        SetItemState(handle, 0, on);
        changed = true;
    }
    if (changed) toolbox::DrawMenuBar();
    document.menusActive = on ? 1 : 0;
}

// The order of the tests decides who gets a key. Scroll keys come first, even while a text is
// edited; with Command held the editing keys go before function keys and shortcuts, so Command
// with an arrow resizes and is never looked up in the menus. False leaves the key to the caller.
bool HandleKey(ChartDocument& document, int32_t message, uint16_t modifiers) {
    uint8_t character = static_cast<uint8_t>(message);
    // The character is the low byte and the key code the next one: 0x7A10 splits into character
    // 0x10 and key code 0x7A = 122, the first row of kFunctionKeys.
    const auto keyCode = static_cast<uint8_t>(message >> 8);
    if (IsScrollKey(character)) return ScrollKey(document, character);
    if (character == key::kHelp) return HelpKey();
    // From here on both delete keys act alike.
    if (character == key::kDelete) character = key::kBackspace;
    if ((modifiers & kCommandKey) != 0) {
        if (EditingKey(document, character, WithCommand::Yes)) return true;
        if (character == key::kFunction && FunctionKeyUsed(document, keyCode)) return true;
        return MenuShortcut(document, character, modifiers);
    }
    // Return and Tab are control characters below 32 and have to be named; Enter is left out so
    // that it reaches EditingKey.
    const bool typed = (character >= kFirstPrintable && character != key::kDelete) ||
                       character == key::kReturn || character == key::kTab;
    if (typed) {
        if (document.editObject == nullptr) return false;
        TypeInEditedText(document, character);
        MarkModified(document);
        return true;
    }
    if (EditingKey(document, character, WithCommand::No)) return true;
    return character == key::kFunction && FunctionKeyUsed(document, keyCode);
}

ResultCode AboutOrDeskAccessory(ChartDocument&, int16_t item) {
    if (item == kAboutItem) RunAboutDialog();
    return kNoError;
}

}  // namespace kz::chart
