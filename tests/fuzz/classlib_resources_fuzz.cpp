/*
 * Loads command tables and keyboard commands from damaged resources. Each input is stored as two
 * command resources and one key resource, then a table and a key list are built from them. A table
 * may have empty places, but a command that is present must carry the id it is found under.
 */
#include <gtest/gtest.h>

#include "foundation/classlib/containers/object_list.h"
#include "foundation/classlib/handle_manager.h"
#include "foundation/classlib/resource_files/packed_resource_file.h"
#include "foundation/classlib/text/strings.h"
#include "fuzz/fuzzer.h"
#include "ui/classlib/commands/command_resources.h"
#include "ui/classlib/commands/command_table.h"
#include "ui/classlib/commands/named_command.h"

namespace kz::test {
namespace {

ByteVector CommandsSeed() {
    ByteWriter data(kNativeOrder);
    // The count has to match the four entries below. Their ids include a negative one and zero as
    // well as ordinary ones.
    data.I16(4);
    for (const auto& [id, name] :
         {std::pair{5, "Open"}, {-7, "Sizes"}, {0, "None"}, {12, ":300,2"}}) {
        data.I32(id);
        data.WritePStringField(name, 32);
    }
    return ByteVector(data.View().begin(), data.View().end());
}

ByteVector KeysSeed() {
    ByteWriter data(kNativeOrder);
    // Two entries follow, each a 4-byte id and two single bytes, so the whole seed is 2 + 2 * 6 =
    // 14 bytes.
    data.I16(2);
    data.I32(5);
    data.U8('O');
    data.U8(0x88);
    data.I32(12);
    data.U8(158);
    data.U8(0x20);
    return ByteVector(data.View().begin(), data.View().end());
}

// A damaged command or key resource gives a table of whole commands, each at its own id, or none.
TEST(ClassLibraryResourcesFuzz, CommandAndKeyResources) {
    Fuzz("classlib_resources", {CommandsSeed(), KeysSeed()}, [](ByteSpan input) {
        Handle image = HandleManager::NewEmptyHandle();
        {
            PackedResourceFile resources(image, PackedImage::Create);
            const auto size = static_cast<int32_t>(input.size());
            ASSERT_EQ(resources.AddResource("XCOM"_code, 1, nullptr, input.data(), size), 1);
            // The second command resource bears the name "Sizes", the same as the seed's entry
            // with the id -7.
            const Text255 group("Sizes");
            ASSERT_EQ(resources.AddResource("XCOM"_code, 2, &group, input.data(), size), 2);
            // Key data is the same input again, so each seed is also read as the kind of resource
            // it is not.
            ASSERT_EQ(resources.AddResource("XKEY"_code, 1, nullptr, input.data(), size), 1);
            const CommandTable table(&resources, 1);
            // Ids count from 1 up to and including the capacity.
            for (int32_t id = 1; id <= table.GetCapacity(); ++id) {
                const NamedCommand* command = table.GetAt(id);
                if (command != nullptr) {
                    EXPECT_EQ(command->GetId(), id);
                }
            }
            ObjectList keys;
            LoadKeyCommands(keys, resources, 1);
            // The keys are destroyed explicitly, before the list itself goes out of scope.
            keys.RemoveAll(RemovedObjects::Destroy);
        }
        // By now the table and the resource file are gone, as the block above has ended, so
        // nothing still uses the image.
        HandleManager::DisposeHandle(image);
    });
}

}  // namespace
}  // namespace kz::test
