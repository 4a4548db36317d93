/*
 * Builds controls of many kinds from one damaged resource image. Each input is stored under every
 * resource type with the same id, and then each control constructor reads the entry for its own
 * type. The constructors are not checked for what they build; the test is that they finish on any
 * bytes. The drop-down reader is also called directly, to bound the number of items it accepts.
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundation/classlib/handle_manager.h"
#include "foundation/classlib/resource_files/packed_resource_file.h"
#include "foundation/classlib/text/strings.h"
#include "fuzz/fuzzer.h"
#include "platform/byte_order.h"
#include "ui/classlib/commands/command_table.h"
#include "ui/classlib/controls/buttons.h"
#include "ui/classlib/controls/choosers.h"
#include "ui/classlib/controls/control_resources.h"
#include "ui/classlib/controls/display_controls.h"
#include "ui/classlib/controls/edit_control.h"
#include "ui/classlib/controls/lists/drop_down_control.h"
#include "ui/classlib/menus/menu.h"
#include "ui/classlib/panes/container_pane.h"

namespace kz::test {
namespace {

// A pane whose commands 1 to 9 exist.
class Owner final : public ContainerPane {
public:
    Owner() : ContainerPane(nullptr), commands_(nullptr, 0) {
        for (int32_t id = 1; id <= 9; ++id) commands_.AddCommand(id, Text255("Command"));
    }
    // Dispose has to run here, while commands_ still exists and GetCommandAt still resolves to
    // this class. By the time the base destructor runs, neither holds.
    ~Owner() override { Dispose(); }
    NamedCommand* GetCommandAt(int32_t id) override { return commands_.GetAt(id); }

private:
    CommandTable commands_;
};

// A resource of every control kind, with command 1 and a title; the list has two text items.
ByteVector Seed(size_t size) {
    // Bytes that are not set below stay zero. The size must be at least 25, since the title's four
    // letters end at offset 24.
    ByteVector bytes(size, 0);
    StoreInteger(bytes.data(), int32_t{1}, kNativeOrder);
    StoreInteger(bytes.data() + 12, int32_t{80}, kNativeOrder);
    StoreInteger(bytes.data() + 16, int32_t{20}, kNativeOrder);
    bytes[20] = 4;
    std::copy_n("Name", 4, bytes.begin() + 21);
    // The list needs its 68 bytes of header and two items of 66, so 200 bytes. Shorter seeds leave
    // it out, because these writes would run past the end.
    if (size >= 68 + 2 * 66) {
        StoreInteger(bytes.data() + 58, static_cast<int32_t>("TEXT"_code), kNativeOrder);
        StoreInteger(bytes.data() + 64, int16_t{2}, kNativeOrder);
        bytes[68] = 1;
        bytes[69] = 'A';
        // The second item starts 66 bytes after the first, at 134. Each item is a length byte
        // followed by its text.
        bytes[68 + 66] = 1;
        bytes[69 + 66] = 'B';
    }
    return bytes;
}

// A damaged control resource of any kind builds a control of its default place or of what the
// resource holds, and never reads past its end.
TEST(ClassLibraryControlsFuzz, ControlResources) {
    // Made once for all inputs and released after the last one by FreeMenuGlobals.
    CreateMenuIdTable();
    // The seeds are 57, 200 and 26 bytes long, so one resource is cut off at several places.
    Fuzz("classlib_controls", {Seed(57), Seed(68 + 2 * 66), Seed(26)}, [](ByteSpan input) {
        Handle image = HandleManager::NewEmptyHandle();
        {
            // The inner block makes owner and then resources go out of scope before the image
            // handle is disposed of.
            PackedResourceFile resources(image, PackedImage::Create);
            const auto size = static_cast<int32_t>(input.size());
            for (const FourCharCode type :
                 {"XCHK"_code, "XBUT"_code, "XIC#"_code, "XMBU"_code, "XEDT"_code, "XDRP"_code,
                  "XTXT"_code, "XKLI"_code, "XICO"_code, "XCCH"_code}) {
                // All types share id 7, so every constructor below can ask for the same number and
                // get this input.
                ASSERT_EQ(resources.AddResource(type, 7, nullptr, input.data(), size), 7);
            }
            Owner owner;
            new CheckBoxControl(&owner, nullptr, &resources, 7, 0);
            new ButtonControl(&owner, nullptr, &resources, 7, 0);
            new MenuButtonControl(&owner, nullptr, &resources, 7, 0);
            new EditControl(&owner, nullptr, &resources, 7, 0);
            new DropDownControl(&owner, nullptr, &resources, 7, 0);
            new StaticTextControl(&owner, nullptr, &resources, 7, 0);
            new KeyListControl(&owner, nullptr, &resources, 7, 0);
            new IconControl(&owner, nullptr, &resources, 7, 0);
            new ColourChooserControl(&owner, nullptr, &resources, 7, 0);
            if (const auto dropDown = ReadDropDownResource(input)) {
                // An item takes 66 bytes, so 200 bytes can hold at most 200 / 66 = 3. A damaged
                // count field must not produce more items than the input has room for.
                EXPECT_LE(dropDown->items.size(), input.size() / 66);
            }
        }
        HandleManager::DisposeHandle(image);
    });
    FreeMenuGlobals();
}

}  // namespace
}  // namespace kz::test
