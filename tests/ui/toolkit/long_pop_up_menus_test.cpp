// Pop-up menus longer than the layer can show, chosen from with the keyboard: their last item
// opens a list of every item, whose choice comes back with the item's own number.
#include "ui/toolkit/menus/long_pop_up_menus.h"

#include <string>

#include "platform/toolbox/memory.h"
#include "platform/toolbox/menu_format.h"
#include "support/desktop_fixture.h"
#include "support/program_resources.h"

namespace kz::test {
namespace {

constexpr int16_t kMenuId = 31;

class LongPopUpMenus : public DesktopTest {
protected:
    LongPopUpMenus() { UseProgramResources(); }
    ~LongPopUpMenus() override {
        for (const MenuHandle menu : menus_) toolbox::DisposeMenu(menu);
    }

    // Items "Part 1" to "Part N", made in one block: appending them one by one takes too long.
    MenuHandle MenuOf(int count) {
        MenuData data{.id = kMenuId};
        for (int i = 1; i <= count; ++i)
            data.items.push_back({.text = "Part " + std::to_string(i)});
        return menus_.emplace_back(HandleTo<MenuRecord>(NewHandleFrom(EncodeMenu(data))));
    }

    std::vector<MenuHandle> menus_;
};

TEST_F(LongPopUpMenus, AChoiceBeyondTheMenusLastShownItemComesFromTheList) {
    const auto up = [] { user::HitKey(VirtualKey::Up); };
    const auto down = [] { user::HitKey(VirtualKey::Down); };
    const auto enter = [] { user::HitKey(VirtualKey::Return); };
    const auto escape = [] { user::HitKey(VirtualKey::Escape); };
    // "M" picks the only item that begins with it: the one that opens the list.
    const auto more = [] { user::Type("M"); };
    const auto type = [](const char* text) { return [text] { user::Type(text); }; };
    const struct {
        const char* name;
        int items;
        std::vector<std::function<void()>> script;
        int32_t chosen;
    } cases[] = {
        {"the list's choice, with its own number", 40000, {more, type("Part 39000"), enter}, 39000},
        {"an item of the menu itself", 40000, {down, down, enter}, 2},
        {"the last item shown before the list's", 32768, {up, up, enter}, 32766},
        {"the list's first item beyond the menu",
         32768,
         {up, enter, type("Part 32767"), enter},
         32767},
        {"the list cancelled", 40000, {more, escape}, 0},
        {"a menu short enough is shown whole", 32767, {up, enter}, 32767},
    };
    for (const auto& [name, items, script, chosen] : cases) {
        const MenuHandle menu = MenuOf(items);
        for (const auto& step : script) step();
        const LongMenuChoice choice = PopUpMenuSelectLarge(menu, 100, 200, 0);
        EXPECT_EQ(choice, (LongMenuChoice{chosen != 0 ? kMenuId : int16_t{0}, chosen})) << name;
        EXPECT_EQ(toolbox::CountMenuItems(menu), items) << name << ": the menu is left as it was";
    }
    EXPECT_EQ(toolbox::GetWindowList(), nullptr) << "the list's window is gone";
}

TEST_F(LongPopUpMenus, AMenuOfTheMenuListPopsUpAtAPointOfThePort) {
    const MenuHandle menu = MenuOf(40000);
    toolbox::InsertMenu(menu, kAsSubmenu);
    user::Type("M");
    user::Type("Part 40000\r");
    EXPECT_EQ(PopUpMenuAtLocalPoint({20, 30}, kMenuId, 0), (LongMenuChoice{kMenuId, 40000}));
    EXPECT_EQ(PopUpMenuAtLocalPoint({20, 30}, kMenuId + 1, 0), LongMenuChoice{})
        << "no menu has that id";
    toolbox::DeleteMenu(kMenuId);
}

}  // namespace
}  // namespace kz::test
