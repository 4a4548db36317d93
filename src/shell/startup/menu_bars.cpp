/*
 * Builds eighteen menu lists, one for each layout, and keeps them as handles so that a whole bar
 * can be fetched by its number. BuildEnvironmentMenuBars makes two menus by hand; then, for each
 * layout, BuildBar clears the layer's current menu list and fills it anew through Insert and
 * MenuOf, and the result is captured into Bars. The current list is shared state that lookups by
 * id read, so a menu has to be inserted before its items can be marked as openers. Bars owns the
 * captured lists until the next build or the release.
 */
#include "shell/startup/menu_bars.h"

#include <array>
#include <initializer_list>
#include <vector>

#include "foundation/resources.h"
#include "platform/toolbox/drawing/screen.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/traps.h"
#include "shell/processes/main_loop.h"
#include "shell/processes/process_number.h"
#include "shell/processes/scheduler.h"
#include "shell/startup/environment.h"
#include "ui/toolkit/menus/palette_menus.h"

namespace kz {
namespace {

constexpr int16_t kApplicationMenu = 1;
constexpr int16_t kFontMenu = 281;
constexpr int16_t kFileMenuWithModules = 255;
constexpr int16_t kFontMenuTitle = 70;
// Set as an item's command key, this value tells the menu layer that the item opens a submenu; the
// item's mark then holds the submenu's id instead of a character.
constexpr uint8_t kSubmenuCommand = 27;

// A menu of the bar, and the submenus that its items open: item, then the submenu's id.
struct Submenu {
    int item;
    int16_t id;
};
// The position in kLayouts is the bar's number less one, so reordering the rows renumbers the
// bars.
struct BarLayout {
    bool onBase;  // after menus 1, 261, 262 and 345, else after menu 1 alone
    std::vector<int16_t> menus;
    std::vector<int16_t> submenus;
    // Items of the bar's last menu that open submenus; empty when they open none.
    int16_t openerMenu = 0;
    // Each id here must also stand in submenus, which is what puts the menu in the list; this
    // field only links items to it.
    std::vector<Submenu> openers;
};

// Every bar draws in colour, so the colour variants of the menus are the ones used.
const std::array<BarLayout, kEnvironmentMenuBarCount> kLayouts = {{
    {true, {265}, {150}, 265, {{7, 150}}},
    {true, {}},
    {true, {271}},
    {true, {343, 344}},
    {true, {}},
    {true, {128}},
    {true, {803}},
    {true, {851}},
    {true, {}},
    {true,
     {289, 288, 281, 282},
     {101, 108, 105, 106, 109, 103, 104},
     288,
     {{1, 101}, {2, 103}, {3, 104}, {4, 108}}},
    {true, {291}},
    {true,
     {301, 302},
     {121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133},
     302,
     {{1, 121},
      {2, 122},
      {3, 123},
      {4, 124},
      {5, 125},
      {6, 126},
      {7, 127},
      {8, 128},
      {9, 129},
      {10, 130},
      {11, 131},
      {12, 132},
      {13, 133}}},
    {true, {311}},
    {false, {262, 271}},
    {false, {251, 262, 328, 329, 330}},
    {false, {331, 332, 281, 282}},
    {false, {857, 262}},
    {false, {251, 262, 263, 253, 254, 255, 256, 404}},
}};
constexpr int16_t kBaseMenus[] = {261, 262, 345};
constexpr int16_t kFillPatternMenu = 101;
constexpr int16_t kBorderPatternMenu = 103;
constexpr int16_t kLineWidthMenu = 104;
constexpr int16_t kForeBackColorMenu = 108;
// Drawn by the program: patterns, colours and the like. They start empty.
constexpr int16_t kOwnDrawnMenus[] = {kFillPatternMenu,
                                      kBorderPatternMenu,
                                      kLineWidthMenu,
                                      kForeBackColorMenu,
                                      150,
                                      121,
                                      122,
                                      123,
                                      124,
                                      125,
                                      126,
                                      127,
                                      128,
                                      129,
                                      130,
                                      131,
                                      132,
                                      133};

std::array<Handle, kEnvironmentMenuBarCount> Bars{};
// Menus the program makes rather than loads. Clearing the bar between layouts drops them from the
// menu list, so each layout finds them here.
std::vector<MenuHandle> MadeMenus;

bool IsOwnDrawn(int16_t id) {
    return std::ranges::find(kOwnDrawnMenus, id) != std::end(kOwnDrawnMenus);
}

// The fill and border patterns, the line widths, the foreground and background colours of an
// object, and single colours.
MenuDefinitionProc DefinitionOf(int16_t id) {
    // Call this only for ids that IsOwnDrawn accepts: the default serves 150 and 121 to 133, but
    // it would give any other id a colour palette as well.
    switch (id) {
        case kFillPatternMenu:
        case kBorderPatternMenu: return PatternMenu;
        case kLineWidthMenu: return LineWidthMenu;
        case kForeBackColorMenu: return ForeBackColorMenu;
        default: return ColorPaletteMenu;
    }
}

// Looks in the current list first, then among the made menus, and only then creates or loads. Menu
// 281 in the tenth bar, for example, has been dropped from the list by the clearing, is found in
// MadeMenus, and so never reaches GetMenu. The answer can be null when the resource is missing,
// which Insert allows for.
MenuHandle MenuOf(int16_t id) {
    if (const MenuHandle loaded = toolbox::GetMenuHandle(id)) return loaded;
    for (const MenuHandle made : MadeMenus) {
        if ((*made)->id == id) return made;
    }
    if (!IsOwnDrawn(id)) return toolbox::GetMenu(id);
    const MenuHandle drawn = toolbox::NewMenu(id, "");
    toolbox::SetMenuDefinition(drawn, DefinitionOf(id));
    return drawn;
}

MenuHandle MakeApplicationMenu() {
    const std::string title(1, kApplicationMenuTitle);
    const MenuHandle menu = toolbox::NewMenu(kApplicationMenu, title);
    const PString255 aboutItem = GetIndStringCached(kApplicationMenuTexts, 1);
    std::string_view about = aboutItem.View();
    // The text may carry a separator item after the name, in the menu layer's item syntax. Three
    // characters are cut, so "About;(-" leaves "About"; a text without the ending stays whole.
    if (about.ends_with(";(-")) about.remove_suffix(3);
    if (!about.empty()) toolbox::AppendMenuItem(menu, {.text = std::string(about)});
    MadeMenus.push_back(menu);
    return menu;
}

MenuHandle MakeFontMenu() {
    const MenuHandle menu = toolbox::NewMenu(kFontMenu, GetIndStringCached(kFontMenuTitle, 1));
    toolbox::AddResourceMenu(menu, "FONT"_code);
    MadeMenus.push_back(menu);
    return menu;
}

void AddModulesItem() {
    const MenuHandle file = toolbox::GetMenuHandle(kFileMenuWithModules);
    const Handle modules = toolbox::GetResource("MODU"_code, 1);
    // Without the menu or the resource the bar stays as it is, with no stray separator, because
    // both are tested before anything is appended.
    if (file == nullptr || modules == nullptr) return;
    const ResourceInfo info = toolbox::GetResourceInfo(modules);
    toolbox::AppendMenu(file, "(-");
    toolbox::AppendMenuItem(file, {.text = std::string(info.name.View())});
}

void Insert(int16_t id, int16_t where) {
    if (const MenuHandle menu = MenuOf(id)) toolbox::InsertMenu(menu, where);
}

void BuildBar(const BarLayout& layout) {
    // Each layout starts from an empty list; otherwise the menus of the bar before would be
    // captured in this one too.
    toolbox::ClearMenuBar();
    Insert(kApplicationMenu, kAtEndOfMenuBar);
    if (layout.onBase) {
        for (const int16_t id : kBaseMenus) Insert(id, kAtEndOfMenuBar);
    }
    for (const int16_t id : layout.menus) Insert(id, kAtEndOfMenuBar);
    for (const int16_t id : layout.submenus) Insert(id, kAsSubmenu);
    // The opener is found only because the loops above have already inserted it. A layout whose
    // openerMenu is 0 has no openers either, so nothing is marked for it.
    if (const MenuHandle opener = toolbox::GetMenuHandle(layout.openerMenu)) {
        for (const auto& [item, submenu] : layout.openers) {
            toolbox::SetMenuItemCommandKey(opener, item, kSubmenuCommand);
            // The mark is one byte, so a submenu's id must not exceed 255. In the first bar, item
            // 7 of menu 265 gets command key 27 and mark 150, and so opens menu 150.
            toolbox::SetMenuItemMark(opener, item, static_cast<uint8_t>(submenu));
        }
    }
}

}  // namespace

void BuildEnvironmentMenuBars() {
    MenuPalette = EnvironmentPalette;
    MadeMenus.clear();
    MakeApplicationMenu();
    MakeFontMenu();
    for (const int16_t id : {261, 262, 263, 345, 251}) MenuOf(static_cast<int16_t>(id));
    AddModulesItem();
    for (size_t bar = 0; bar < Bars.size(); ++bar) {
        BuildBar(kLayouts[bar]);
        // The new list is captured before the old handle is disposed of, so a repeated build frees
        // the earlier list; on the first build the old handle is null.
        toolbox::DisposeHandle(std::exchange(Bars[bar], toolbox::GetMenuBar()));
    }
    // The last layout is still the current list here. It is replaced by the application menu
    // alone.
    toolbox::ClearMenuBar();
    Insert(kApplicationMenu, kAtEndOfMenuBar);
}

// Numbers count from 1, so 18 reads Bars[17]. The handle still belongs to Bars and must not be
// kept across a rebuild or a release.
Handle EnvironmentMenuBar(int number) {
    if (number < 1 || number > kEnvironmentMenuBarCount) return nullptr;
    return Bars[static_cast<size_t>(number - 1)];
}

void ReleaseEnvironmentMenuBars() {
    for (Handle& bar : Bars) toolbox::DisposeHandle(std::exchange(bar, nullptr));
    MadeMenus.clear();
}

void RestorePatchesAtExit() {
    // From any other process this returns with nothing done, so the scheduler is shut down only
    // from the main loop.
    if (CurrentProcessNumber != kMainLoop) return;
    ShutDownScheduler();
}

}  // namespace kz
