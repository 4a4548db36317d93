/*
 * Builds a menu from a damaged resource, turns it into a native menu, chooses each item and
 * releases it again. The seed is written by the program's own menu writer. Two bounds are checked:
 * the menu has no more items than the bytes can hold, and the native menu has exactly as many
 * entries as the menu object.
 */
#include <gtest/gtest.h>

#include "foundation/classlib/handle_manager.h"
#include "foundation/classlib/resource_files/packed_resource_file.h"
#include "foundation/classlib/text/strings.h"
#include "fuzz/fuzzer.h"
#include "platform/win32/menus.h"
#include "ui/classlib/commands/command_table.h"
#include "ui/classlib/menus/menu.h"
#include "ui/classlib/menus/menu_resource.h"
#include "ui/classlib/panes/container_pane.h"

namespace kz::test {
namespace {

// A pane whose commands 1 to 9 exist.
class Owner final : public ContainerPane {
public:
    Owner() : ContainerPane(nullptr), commands_(nullptr, 0) {
        // The seed uses commands 1 to 5 for its items and 9 for the menu itself, so all of them
        // are found here.
        for (int32_t id = 1; id <= 9; ++id) commands_.AddCommand(id, Text255("Command"));
    }
    NamedCommand* GetCommandAt(int32_t id) override { return commands_.GetAt(id); }

private:
    CommandTable commands_;
};

ByteVector MenuSeed() {
    MenuResource menu{.title = "Seed", .commandId = 9};
    const FourCharCode kinds[] = {menu_kind::kText, menu_kind::kName, menu_kind::kLine,
                                  menu_kind::kHier, menu_kind::kColors};
    // Makes one item of each kind. The fourth, of kind kHier, has the text "300", which is the id
    // that the test gives the resource.
    for (int16_t i = 0; i < 5; ++i) {
        menu.items.push_back({.text = i == 3 ? "300" : "Item",
                              .commandId = i + 1,
                              .kind = kinds[i],
                              .checkable = i == 0,
                              .tag = i});
    }
    return WriteMenuResource(menu, kNativeOrder);
}

// A damaged 'XMNU', which may name itself or its twin as a submenu, builds a menu of whole items
// and a native menu with an item for each entry.
TEST(ClassLibraryMenusFuzz, MenuResources) {
    CreateMenuIdTable();
    Fuzz("classlib_menus", {MenuSeed()}, [](ByteSpan input) {
        Handle image = HandleManager::NewEmptyHandle();
        {
            PackedResourceFile resources(image, PackedImage::Create);
            const auto size = static_cast<int32_t>(input.size());
            // The same bytes go in under 300 and 301. The seed's submenu entry therefore leads
            // back to its own menu, and a changed digit can lead to the twin, so building must end
            // even when menus refer to each other in a circle.
            ASSERT_EQ(resources.AddResource("XMNU"_code, 300, nullptr, input.data(), size), 300);
            ASSERT_EQ(resources.AddResource("XMNU"_code, 301, nullptr, input.data(), size), 301);
            Owner owner;
            ResourceMenu menu(&owner, nullptr, 0, &resources, 300);
            // The sizes are unsigned, so an input shorter than the header is handled first; the
            // subtraction would otherwise wrap to a huge number. An incomplete item at the end is
            // lost in the division.
            const size_t whole = input.size() < kMenuHeaderSize
                                     ? 0
                                     : (input.size() - kMenuHeaderSize) / kMenuItemSize;
            EXPECT_LE(static_cast<size_t>(menu.CountItems()), whole);
            // The native menu has to be built before GetNativeMenu is asked for it, and is
            // released below while menu still exists.
            menu.BuildNative(nullptr, true);
            EXPECT_EQ(win32::GetMenuItemCount(menu.GetNativeMenu()), menu.CountItems());
            // Items count from 1. What Choose returns does not matter here, only that each item of
            // a damaged menu can be chosen.
            for (int16_t item = 1; item <= menu.CountItems(); ++item)
                static_cast<void>(menu.Choose(item));
            menu.ReleaseNative(true);
        }
        HandleManager::DisposeHandle(image);
    });
    FreeMenuGlobals();
}

}  // namespace
}  // namespace kz::test
