/*
 * Checks a table that finds commands by id, and the words keys and edit commands use to describe
 * themselves. The table is loaded from command lists in a packed resource file in memory; its
 * capacity is the largest id it holds, and ids without a command give null. The key names come
 * from whatever resource file the global ApplicationResources points at, so a test has to set it
 * before describing a key and put it back before that file goes away.
 */
#include <gtest/gtest.h>

#include "foundation/classlib/class_library.h"
#include "foundation/classlib/handle_manager.h"
#include "foundation/classlib/resource_files/packed_resource_file.h"
#include "foundation/classlib/resource_files/toolbox_resource_file.h"
#include "foundation/classlib/text/strings.h"
#include "platform/byte_io.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/resources.h"
#include "support/program_resources.h"
#include "ui/classlib/commands/command_table.h"
#include "ui/classlib/commands/key_event.h"
#include "ui/classlib/commands/named_command.h"
#include "ui/classlib/panes/container_pane.h"

namespace kz {
namespace {

class CommandTableResources : public testing::Test {
protected:
    // Entries in the machine's order, as the resource file hands them out.
    void Add(int16_t id, const char* name, const ByteWriter& data) {
        // Built even for a null name, but then not passed on, so that only groups' lists carry a
        // name to be found by.
        const Text255 resourceName(name != nullptr ? name : "");
        ASSERT_EQ(resources.AddResource("XCOM"_code, id, name != nullptr ? &resourceName : nullptr,
                                        data.View().data(), static_cast<int32_t>(data.Size())),
                  id);
    }
    static ByteWriter Entries(int16_t count) {
        ByteWriter data(kNativeOrder);
        data.I16(count);
        return data;
    }
    static void Named(ByteWriter& data, int32_t command, const char* name) {
        data.I32(command);
        data.WritePStringField(name, 32);
    }
    static std::string NameOf(const NamedCommand* command) {
        Text255 name;
        command->GetName(name);
        return name.ToBytes(TextEncoding::Mac);
    }

    struct Image {
        ~Image() { HandleManager::DisposeHandle(handle); }
        Handle handle = HandleManager::NewEmptyHandle();
    } image;
    // Uses the handle of image and must stay below it, since members are constructed in the order
    // of their declaration.
    PackedResourceFile resources{image.handle, PackedImage::Create};
};

TEST_F(CommandTableResources, EntriesGoToTheirIdsAndTheTableEndsAtTheLargest) {
    ByteWriter window = Entries(5);
    Named(window, 5, "Open");
    // Id 0 gives no command, and the entries after it are still read.
    Named(window, 0, "Skipped");
    Named(window, -7, "Sizes");
    Named(window, 12, "Close");
    window.I32(40);  // an entry that the data ends inside
    Add(1, nullptr, window);
    ByteWriter sizes = Entries(2);
    Named(sizes, 8, "Small");
    Named(sizes, 9, "Large");
    Add(2, "Sizes", sizes);

    const CommandTable table(&resources, 1);
    // The largest complete entry is 12. The one for 40 is cut off after its id and does not
    // stretch the table.
    EXPECT_EQ(table.GetCapacity(), 12);
    const struct {
        int32_t id;
        const char* name;
    } present[] = {{5, "Open"}, {7, "Sizes"}, {8, "Small"}, {9, "Large"}, {12, "Close"}};
    for (const auto& [id, name] : present) {
        ASSERT_NE(table.GetAt(id), nullptr) << id;
        EXPECT_EQ(NameOf(table.GetAt(id)), name);
    }
    // 1, 6, 10 and 11 are gaps inside the table, 13 and 40 lie past its end; both kinds answer
    // null.
    for (int32_t id : {1, 6, 10, 11, 13, 40}) EXPECT_EQ(table.GetAt(id), nullptr) << id;
    const NamedCommand* leader = table.GetAt(7);
    EXPECT_TRUE(leader->IsRadioLeader());
    EXPECT_EQ(leader->GetRadioMembers().Count(), 2);
    // Members are stored under their own ids, 8 and 9, and keep the link to the leader at 7.
    EXPECT_EQ(table.GetAt(9)->GetRadioLeader(), leader);
}

// The table is dense: a damaged id must not make it claim memory for millions of entries.
TEST_F(CommandTableResources, AnIdBeyondTheLimitIsSkipped) {
    ByteWriter window = Entries(3);
    // Comes first on purpose of the check: skipping it must not stop the entries that follow.
    // 65535 is still accepted, and the capacity then equals it.
    Named(window, 2'000'000'000, "Huge");
    Named(window, 5, "Open");
    Named(window, 65535, "Last");
    Add(1, nullptr, window);
    const CommandTable table(&resources, 1);
    EXPECT_EQ(table.GetCapacity(), 65535);
    EXPECT_NE(table.GetAt(5), nullptr);
    EXPECT_NE(table.GetAt(65535), nullptr);
}

TEST_F(CommandTableResources, AMissingResourceLeavesTheTableEmpty) {
    CommandTable table(&resources, 3);
    EXPECT_EQ(table.GetCapacity(), 0);
    Text255 name;
    // Adding to an empty table works: it makes room for id 2 by itself.
    ASSERT_NE(table.AddCommand(2, name), nullptr);
    // Loading replaces the contents even when there is no such resource, so command 2 is gone.
    // LoadKeyCommands, by contrast, leaves its list alone in that case.
    table.LoadFromResource(resources, 3);
    EXPECT_EQ(table.GetAt(2), nullptr);
}

// The key names come from the application's list: modifiers first, each with "+", then the key.
TEST_F(CommandTableResources, AKeyDescribesItselfWithTheNamesOfItsList) {
    ByteWriter names(kNativeOrder);
    // The count has to equal the number of strings written below.
    names.I16(5);
    for (const char* name : {"", "Ctrl", "Alt", "Shift", "F1"}) names.WritePString(name);
    ASSERT_EQ(resources.AddResource("STR#"_code, 9000, nullptr, names.View().data(),
                                    static_cast<int32_t>(names.Size())),
              9000);
    // Only EXPECT checks follow until the pointer is cleared, so a failure cannot return early and
    // leave the global pointing at a member of this fixture.
    ApplicationResources = &resources;
    Text255 text;
    KeyEvent(0, 158, KeyModifiers::Command | KeyModifiers::Shift).Describe(text);
    EXPECT_EQ(text.ToBytes(), "Ctrl+Shift+F1");
    KeyEvent(0, 'S', KeyModifiers::Option).Describe(text);
    EXPECT_EQ(text.ToBytes(), "Alt+S") << "a letter names itself";
    // Keypad keys start at 128 for 0, so 130 is described as 130 - 128 = 2.
    KeyEvent(0, 130, KeyModifiers::None).Describe(text);
    EXPECT_EQ(text.ToBytes(), "2") << "a keypad digit";
    ApplicationResources = nullptr;
}

// The program's own resources name the keys and the edit commands, so that shortcuts and the
// Undo item read as words rather than as the characters of key codes.
TEST(ProgramTexts, NameTheKeysAndTheEditCommands) {
    // Has to run first, because the next line wraps whichever resource file is current at that
    // moment.
    test::UseProgramResources();
    ToolboxResourceFile program(toolbox::CurrentResourceFile());
    // Puts the old pointer back when the test ends. It is declared after program and so destroyed
    // before it, and the global does not outlast the file it points at.
    const ScopedValue application(ApplicationResources, static_cast<ResourceFile*>(&program));
    // F12 is eleven codes after F1: 158 + 11 = 169. Tab and Return keep their character codes 9
    // and 13, and no character is passed, so the names come from the key alone.
    const struct {
        KeyEvent key;
        const char* described;
    } cases[] = {
        {KeyEvent(0, 158, KeyModifiers::Command | KeyModifiers::Shift), "Ctrl+Shift+F1"},
        {KeyEvent(0, 169, KeyModifiers::Option), "Alt+F12"},
        {KeyEvent(0, 9, KeyModifiers::Shift), "Shift+Tab"},
        {KeyEvent(0, 149, KeyModifiers::None), "Backspace"},
        {KeyEvent(0, 150, KeyModifiers::None), "Del"},
        {KeyEvent(0, 141, KeyModifiers::Command), "Ctrl+Page Down"},
        {KeyEvent(0, 153, KeyModifiers::None), "Esc"},
        {KeyEvent(0, 13, KeyModifiers::None), "Return"},
    };
    for (const auto& [key, described] : cases) {
        Text255 text;
        key.Describe(text);
        EXPECT_EQ(text.ToBytes(), described);
    }
    // A pane without a parent and with nothing to undo, so the texts are the bare words.
    ContainerPane pane(nullptr);
    Text255 undo;
    Text255 redo;
    pane.GetUndoText(undo);
    pane.GetRedoText(redo);
    EXPECT_EQ(undo.ToBytes(), "Undo");
    EXPECT_EQ(redo.ToBytes(), "Redo");
}

}  // namespace
}  // namespace kz
