/*
 * Builds key and command lists as raw bytes and checks what the loaders make of them, then checks
 * how key events are taken from the system's queue. A list is a 16-bit count followed by entries
 * of fixed size; the static helpers write these, Add stores them in a packed resource file in
 * memory, and a loader fills the shared list of commands from it. Positions in that list count
 * from 1. The queue test uses no fixture and starts by emptying the queue, which is shared by the
 * whole process.
 */
#include "ui/classlib/commands/command_resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/classlib/containers/object_list.h"
#include "foundation/classlib/handle_manager.h"
#include "foundation/classlib/resource_files/packed_resource_file.h"
#include "foundation/classlib/system/system_services.h"
#include "foundation/classlib/text/strings.h"
#include "platform/byte_io.h"
#include "platform/toolbox/events.h"
#include "support/counted_object.h"
#include "ui/classlib/commands/key_event.h"
#include "ui/classlib/commands/named_command.h"

namespace kz {
namespace {

using namespace key_modifier;

class CommandResources : public testing::Test {
protected:
    // Empties the list and destroys what the loaders put there, so a test does not delete its
    // commands itself.
    ~CommandResources() override { commands.RemoveAll(RemovedObjects::Destroy); }

    // Entries in the machine's order, as the resource file hands them out.
    void Add(FourCharCode type, int16_t id, const char* name, const ByteWriter& data) {
        // A null name still needs some text to build the object, but the resource is then added
        // without a name, not with an empty one.
        const Text255 resourceName(name != nullptr ? name : "");
        ASSERT_EQ(resources.AddResource(type, id, name != nullptr ? &resourceName : nullptr,
                                        data.View().data(), static_cast<int32_t>(data.Size())),
                  id);
    }
    // The count is written as given and not tied to the entries that follow, which lets a test
    // announce more than it supplies.
    static ByteWriter Entries(int16_t count) {
        ByteWriter data(kNativeOrder);
        data.I16(count);
        return data;
    }
    static void Key(ByteWriter& data, int32_t command, uint8_t key, uint8_t flags) {
        data.I32(command);
        data.U8(key);
        data.U8(flags);
    }
    static void Named(ByteWriter& data, int32_t command, const char* name) {
        data.I32(command);
        data.WritePStringField(name, 32);
    }
    std::string NameOf(int32_t position) const {
        Text255 name;
        static_cast<const NamedCommand*>(commands.GetAt(position))->GetName(name);
        return name.ToBytes(TextEncoding::Mac);
    }

    // Declared before the resource file, which is built on this handle. Members are destroyed in
    // reverse order, so the handle is disposed of only after the file is gone.
    struct Image {
        ~Image() { HandleManager::DisposeHandle(handle); }
        Handle handle = HandleManager::NewEmptyHandle();
    } image;
    PackedResourceFile resources{image.handle, PackedImage::Create};
    ObjectList commands;
};

TEST_F(CommandResources, KeysTakeTheirModifiersAndMustMatchBits) {
    // Announces three entries, but the third has only its 4-byte id and lacks the key and flags.
    // It is dropped, leaving two commands.
    ByteWriter data = Entries(3);
    Key(data, 12, 'S', 0x80 | 0x08);                // command, and command must match
    Key(data, -4, 152, 0x40 | 0x20 | 0x10 | 0x06);  // option, shift, extra; both must match
    data.I32(99);                                   // an entry cut short by the end of the data
    Add("XKEY"_code, 128, nullptr, data);
    int alive = 0;
    // An object already in the list. The alive count of 0 after loading shows that the loader
    // destroys the old contents first.
    commands.Add(new test::CountedObject(alive));

    LoadKeyCommands(commands, resources, 128);
    EXPECT_EQ(alive, 0);
    ASSERT_EQ(commands.Count(), 2);
    const auto& save = *static_cast<const KeyCommand*>(commands.GetAt(1));
    EXPECT_EQ(save.GetCommandId(), 12);
    EXPECT_EQ(save.GetKey(), 'S');
    EXPECT_EQ(save.GetCharacter(), 0);
    EXPECT_EQ(save.GetModifiers(), kCommand | kCommandMustMatch);
    EXPECT_EQ(save.GetExtra(), 0);
    const auto& enter = *static_cast<const KeyCommand*>(commands.GetAt(2));
    EXPECT_EQ(enter.GetCommandId(), -4);
    EXPECT_EQ(enter.GetModifiers(), kOption | kShift | kOptionMustMatch | kShiftMustMatch);
    EXPECT_NE(enter.GetExtra(), 0);

    // A key from the keyboard matches when the modifiers it must agree on agree.
    EXPECT_TRUE(save.Equals(KeyEvent(u's', 'S', KeyModifiers::Command | KeyModifiers::Option)));
    // Only command is marked as having to match, so the Option held above did no harm, while a
    // missing Command does.
    EXPECT_FALSE(save.Equals(KeyEvent(u's', 'S', KeyModifiers::None)));
    // The same comparison from the other side: the stored key's conditions hold whichever of the
    // two is asked.
    EXPECT_FALSE(KeyEvent(u's', 'S', KeyModifiers::None).Equals(save));

    // There is no list 129, and the commands stay as they were. List 130 exists with a count of 0,
    // and that does clear them.
    LoadKeyCommands(commands, resources, 129);
    EXPECT_EQ(commands.Count(), 2);
    Add("XKEY"_code, 130, nullptr, Entries(0));
    LoadKeyCommands(commands, resources, 130);
    EXPECT_TRUE(commands.IsEmpty());
}

TEST_F(CommandResources, GroupsListTheirMembersAfterThemselves) {
    ByteWriter menu = Entries(3);
    Named(menu, 5, "Open");
    // The minus sign marks a group, and the command itself gets id 7. Its members come from the
    // resource named "Sizes".
    Named(menu, -7, "Sizes");
    // No resource has this name, so the command becomes a leader without members.
    Named(menu, -9, "Missing");
    Add("XCOM"_code, 1, nullptr, menu);
    ByteWriter sizes = Entries(2);
    Named(sizes, 8, "Small");
    // Inside a group the sign is dropped without starting another group: Large is plain command
    // 10.
    Named(sizes, -10, "Large");
    Add("XCOM"_code, 2, "Sizes", sizes);

    LoadNamedCommands(commands, resources, 1);
    const struct {
        int32_t id;
        const char* name;
        bool leader;
    } expected[] = {{5, "Open", false},
                    {7, "Sizes", true},
                    {8, "Small", false},
                    {10, "Large", false},
                    {9, "Missing", true}};
    // Three entries plus the two members of Sizes, which are put right after their leader and
    // before Missing.
    ASSERT_EQ(commands.Count(), 5);
    for (int32_t position = 1; position <= 5; ++position) {
        const auto& command = *static_cast<const NamedCommand*>(commands.GetAt(position));
        const auto& [id, name, leader] = expected[position - 1];
        EXPECT_EQ(command.GetId(), id) << name;
        EXPECT_EQ(NameOf(position), name);
        EXPECT_EQ(command.IsRadioLeader(), leader) << name;
    }
    const auto* group = static_cast<NamedCommand*>(commands.GetAt(2));
    ASSERT_EQ(group->GetRadioMembers().Count(), 2);
    EXPECT_EQ(group->GetRadioMembers().GetAt(1), commands.GetAt(3));
    EXPECT_EQ(static_cast<NamedCommand*>(commands.GetAt(4))->GetRadioLeader(), group);
    EXPECT_TRUE(static_cast<NamedCommand*>(commands.GetAt(5))->GetRadioMembers().IsEmpty());
}

TEST(KeyEvents, TakenFromTheQueueUnlessModifiedAndRefused) {
    // Clears events left by earlier tests, which would otherwise be taken in place of the ones
    // posted here.
    toolbox::FlushEvents(-1);
    EXPECT_EQ(SystemServices::TakeKeyEvent(SystemServices::IfModified::Take), nullptr);

    // The key code is in the high byte and the character in the low one. 0x33 with 0x7F comes out
    // as character 8 and key 149.
    EventRecord* queued = toolbox::PostEvent(EventKind::KeyDown, 0x3300 | 0x7F);
    queued->modifiers = kShiftKey;
    // A modified key is refused with Leave but stays queued, so the next call with Take still gets
    // it.
    EXPECT_EQ(SystemServices::TakeKeyEvent(SystemServices::IfModified::Leave), nullptr);
    const auto backspace = SystemServices::TakeKeyEvent(SystemServices::IfModified::Take);
    ASSERT_NE(backspace, nullptr);
    EXPECT_EQ(backspace->GetCharacter(), 8);
    EXPECT_EQ(backspace->GetKey(), 149);
    // Command is reported along with shift, although only shift was set on the queued event.
    EXPECT_EQ(backspace->GetModifiers(), kCommand | kShift);
    EXPECT_EQ(SystemServices::TakeKeyEvent(SystemServices::IfModified::Take), nullptr);

    // With no modifiers even Leave takes the event. Key code 82 becomes key 128, the keypad's 0,
    // and not the character '0'.
    toolbox::PostEvent(EventKind::KeyDown, (82 << 8) | '0')->modifiers = 0;
    const auto digit = SystemServices::TakeKeyEvent(SystemServices::IfModified::Leave);
    ASSERT_NE(digit, nullptr);
    EXPECT_EQ(digit->GetCharacter(), u'0');
    EXPECT_EQ(digit->GetKey(), 128);
}

}  // namespace
}  // namespace kz
