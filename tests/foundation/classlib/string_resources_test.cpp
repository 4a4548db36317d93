/*
 * Checks how strings are kept in resource files and bare handles, how paths are split, and how
 * text moves between C and Pascal form. The resource tests share a fixture that creates a file in
 * a scratch folder, opens it before the test and closes it afterwards. Strings of different
 * storage are compared as Windows bytes through one helper.
 */
#include <gtest/gtest.h>

#include "foundation/classlib/resource_files/toolbox_resource_file.h"
#include "foundation/classlib/text/plain_text.h"
#include "foundation/classlib/text/strings.h"
#include "foundation/classlib/text/text_paths.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "support/test_folders.h"

namespace kz {
namespace {

std::string Text(const String& text) {
    return text.ToBytes(TextEncoding::Windows);
}

class StringResources : public testing::Test {
protected:
    void SetUp() override {
        const std::string path = (test::ScratchFolder() / "texts.RSR").string();
        toolbox::CreateResourceFile(path);
        reference = toolbox::OpenResourceFile(path);
        // A fatal failure in SetUp keeps the test body from running, so no test works on a file
        // that did not open.
        ASSERT_NE(reference, kNoResourceFile);
    }
    void TearDown() override { toolbox::CloseResourceFile(reference); }
    ResourceFileRef reference = kNoResourceFile;
};

TEST_F(StringResources, SaveAndLoadTextsByIdOrName) {
    ToolboxResourceFile file(reference);
    const Text255 long_text("caf\xE9 au lait");
    // Passing -1 lets the file pick a free id, which is returned; a result of -1 means that
    // nothing was saved. Passing the returned id later writes to the same resource.
    const int16_t id = long_text.SaveText(file, -1);
    ASSERT_NE(id, -1);
    Text255 loaded("old");
    EXPECT_EQ(loaded.LoadText(file, id), 0);
    EXPECT_EQ(Text(loaded), "caf\xE9 au lait");
    EXPECT_EQ(WinText8("short").SaveText(file, id), id);  // replaces it
    EXPECT_EQ(loaded.LoadText(file, id), 0);
    EXPECT_EQ(Text(loaded), "short");

    const WinText8 missing("nobody");
    // A name, when given, decides the lookup: the id still exists, yet the load fails. The old
    // text is emptied rather than kept, and it is empty, not null.
    EXPECT_EQ(loaded.LoadText(file, id, &missing), -1);
    EXPECT_TRUE(loaded.IsEmpty());
    EXPECT_FALSE(loaded.IsNull());

    EXPECT_EQ(WinText15("one line").SaveStr(file, 200), 200);
    WinText31 line("x");
    line.AppendStrResource(file, 200);
    EXPECT_EQ(Text(line), "xone line");
    // No resource 201 exists, so the line loses its text.
    line.LoadStr(file, 201);
    EXPECT_TRUE(line.IsEmpty());
}

TEST(StringHandles, CarryBareCharactersWithOrWithoutAZero) {
    const Handle handle = toolbox::NewHandle(3);
    // Copies three bytes, so the handle includes the closing zero. The zero must end the text
    // without becoming part of it.
    std::memcpy(*handle, "ab", 3);
    WinText8 text;
    text.SetFromHandle(handle, TextEncoding::Windows);
    EXPECT_EQ(Text(text), "ab");
    ASSERT_EQ(toolbox::SetHandleSize(handle, 2), kNoError);
    text.SetFromHandle(handle, TextEncoding::Windows);
    EXPECT_EQ(Text(text), "ab");

    EXPECT_TRUE(text.WriteToHandle(handle, TextEncoding::Wide, Terminator::Add));
    // Two characters and the zero, at two bytes each, make 6.
    EXPECT_EQ(toolbox::GetHandleSize(handle), 6);
    Text255 wide;
    wide.SetFromHandle(handle, TextEncoding::Wide);
    EXPECT_EQ(wide.ToWide(), u"ab");
    toolbox::DisposeHandle(handle);

    const Handle mac = Text255("\xE9").NewHandleFromText(TextEncoding::Mac, Terminator::Omit);
    ASSERT_NE(mac, nullptr);
    EXPECT_EQ(toolbox::GetHandleSize(mac), 1);
    // The character é is 0xE9 in Windows encoding and 0x8E in Mac Roman; with the terminator
    // omitted, that one byte is the whole block.
    EXPECT_EQ(**mac, 0x8E);
    toolbox::DisposeHandle(mac);

    WinText8 none("gone");
    none.SetFromHandle(nullptr);
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_FALSE(none.IsNull());
}

TEST(Paths, CutIntoFolderAndName) {
    const struct {
        const char* path;
        const char* name;
        const char* stripped;
        const char* folder;
    } cases[] = {
        {"C:\\dir\\name.txt", "name.txt", "name", "C:\\dir"},
        {"name.txt", "name.txt", "name.txt", ""},
        {"C:\\dir.x\\name", "name", "name", "C:\\dir.x"},
        {"\\name.txt", "name.txt", "name.txt", ""},
        {"C:\\", "", "", "C:"},
    };
    for (const auto& [path, name, stripped, folder] : cases) {
        const WinText80 text(path);
        Text255 result;
        FileNameOf(text, result, Extension::Keep);
        EXPECT_EQ(Text(result), name) << path;
        // The extension comes off when a folder of at least one character stands before the name:
        // "C:\dir\name.txt" gives "name", but "name.txt" and "\name.txt" stay whole. A dot inside
        // the folder, as in "C:\dir.x\name", does not count.
        FileNameOf(text, result, Extension::Strip);
        EXPECT_EQ(Text(result), stripped) << path;
        FolderOf(text, result);
        EXPECT_EQ(Text(result), folder) << path;
    }
    WinText80 same("C:\\a\\b");
    // Path and result are the same object here, so FolderOf must not clear its result before it
    // has finished with the path.
    FolderOf(same, same);
    EXPECT_EQ(Text(same), "C:\\a");
}

TEST(PlainTexts, ACutCopyStoresTheCutLength) {
    uint8_t destination[4] = {9, 9, 9, 9};
    // The four bytes hold one length byte and three characters. The stored length must be 3; the
    // source's 6 would send readers past the end.
    PStrCopyBytes("abcdef", destination);
    EXPECT_EQ(destination[0], 3);
    EXPECT_EQ(std::string(destination + 1, destination + 4), "abc");
    CStrToPStr("abcdef", destination);
    EXPECT_EQ(destination[0], 3);
    char c[4];
    // The same four bytes as a C string hold three characters and the closing zero.
    PStrToCStr("abcdef", c);
    EXPECT_STREQ(c, "abc");
}

}  // namespace
}  // namespace kz
