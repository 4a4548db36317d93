/*
 * Checks that ObjectArray owns its strings, tells empty slots from empty texts, sorts, searches,
 * and comes back intact from streams and string list resources. Indexes start at 1, and GetAt
 * gives null for an empty slot. Texts and Words turn arrays into plain vectors and back, so most
 * checks compare whole contents. The last test lists the converter's names into two arrays that
 * run in parallel.
 */
#include "foundation/classlib/arrays/object_array.h"

#include <gtest/gtest.h>

#include "foundation/classlib/arrays/value_arrays.h"
#include "foundation/classlib/class_library.h"
#include "foundation/classlib/resource_files/toolbox_resource_file.h"
#include "foundation/classlib/streams/memory_streams.h"
#include "foundation/classlib/text/charset_converter.h"
#include "foundation/classlib/text/strings.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/standard_types.h"
#include "support/program_resources.h"
#include "support/test_folders.h"

namespace kz {
namespace {

std::vector<std::string> Texts(const ObjectArray& array) {
    std::vector<std::string> texts;
    for (int32_t index = 1; index <= array.GetCount(); ++index) {
        const String* text = array.GetAt(index);
        // The marker keeps a slot without a string apart from one that holds an empty string.
        texts.push_back(text != nullptr ? text->ToBytes(TextEncoding::Windows) : "<empty>");
    }
    return texts;
}

ObjectArray Words(std::initializer_list<const char*> words) {
    ObjectArray array;
    for (const char* word : words) array.AppendObject(std::make_unique<WinText31>(word));
    return array;
}

TEST(ObjectArrays, OwnTheirStringsAndSortEmptySlotsFirst) {
    ObjectArray array = Words({"pear", "Apple", "fig"});
    array.InsertGap(2, 1);
    EXPECT_EQ(Texts(array), (std::vector<std::string>{"pear", "<empty>", "Apple", "fig"}));
    array.Sort(SortOrder::Ascending);
    EXPECT_EQ(Texts(array), (std::vector<std::string>{"<empty>", "Apple", "fig", "pear"}));

    // A slot is given a string when something is stored in it, and a copy owns its own.
    array.SetLong(42, 1);
    const ObjectArray copy(array);
    array.SetAt(std::make_unique<WinText8>("kiwi"), 1);
    // The original's slot 1 now holds "kiwi"; the copy still reads 42 because it shares no strings
    // with it.
    EXPECT_EQ(copy.GetLong(1), 42);
    EXPECT_EQ(Texts(copy)[0], "42");
    // The slot holds a WinText8, yet the longer text must come back whole.
    array.AssignFromString(WinText80("a text longer than eight"), 1);
    EXPECT_EQ(Texts(array)[0], "a text longer than eight");
    array.RemoveElements(1, 2);
    EXPECT_EQ(Texts(array), (std::vector<std::string>{"fig", "pear"}));
}

TEST(ObjectArrays, FindHowTheTextStandsToEachElement) {
    ObjectArray array = Words({"apple", "fig", "pear"});
    array.InsertGap(1, 1);  // an empty slot before them all
    EXPECT_EQ(array.FindObject(WinText8("FIG")), 3);
    EXPECT_EQ(array.FindObject(WinText8("pe@")), 4);
    // The mode tells how the text stands to the element, not the other way round. The slots are
    // empty, "apple", "fig", "pear": "b" is first less than "fig" in slot 3, and it is already
    // greater than the empty slot 1.
    EXPECT_EQ(array.FindObject(WinText8("b"), 1, SearchDirection::Forward, SearchMode::Less), 3);
    EXPECT_EQ(array.FindObject(WinText8("b"), 1, SearchDirection::Forward, SearchMode::Greater), 1);
    EXPECT_EQ(array.FindObject(WinText8("zzz")), kElementNotFound);
    EXPECT_EQ(array.FindValue(WinText8("pear")), 4);
}

TEST(ObjectArrays, StreamEveryStorageAndTheEmptySlots) {
    ObjectArray array;
    array.AppendObject(std::make_unique<MacText15>("mac"));
    array.AppendObject(nullptr);
    array.AppendObject(std::make_unique<WideHandleString>(Text255("wide")));
    // The stream stores the handle it fills in this variable, so the test disposes of it at the
    // end.
    Handle handle = nullptr;
    HandleStream stream(handle);
    stream.SetByteOrders(StreamOrder::Native, StreamOrder::Big);
    ASSERT_EQ(stream.OpenWrite(), 0);
    ASSERT_EQ(array.WriteTo(stream, kTaggedValue), 0);
    EXPECT_EQ(stream.CloseWrite(Truncate::Yes), kNoError);

    stream.SetByteOrders(StreamOrder::Big, StreamOrder::Native);
    ASSERT_EQ(stream.OpenRead(), 0);
    // Tagged writing put the kind in front. It is consumed here, so ReadFrom is called without the
    // tag option.
    EXPECT_EQ(stream.ReadLong(), int32_t(ValueKind::ObjectArray));
    ObjectArray read(5);
    ASSERT_EQ(read.ReadFrom(stream, 0), 0);
    EXPECT_EQ(stream.CloseRead(), kNoError);
    EXPECT_EQ(Texts(read), Texts(array));
    // The third element keeps its wide handle storage, not just its text.
    EXPECT_EQ(read.GetAt(3)->GetStorageKind(), StorageKind::WideHandle);
    toolbox::DisposeHandle(handle);
}

class StringListFiles : public testing::Test {
protected:
    void SetUp() override {
        const std::string path = (test::ScratchFolder() / "lists.RSR").string();
        toolbox::CreateResourceFile(path);
        reference = toolbox::OpenResourceFile(path);
        ASSERT_NE(reference, kNoResourceFile);
    }
    void TearDown() override { toolbox::CloseResourceFile(reference); }
    ResourceFileRef reference = kNoResourceFile;
};

TEST_F(StringListFiles, ASaveThatCannotBeStoredKeepsTheOldList) {
    ToolboxResourceFile file(reference);
    // A successful save returns the resource number, a failed one -1.
    EXPECT_EQ(Words({"one", "two"}).SaveStringList(file, 300), 300);
    ObjectArray loaded;
    loaded.LoadStringList(file, 300);
    EXPECT_EQ(Texts(loaded), (std::vector<std::string>{"one", "two"}));

    const ObjectArray replacement = Words({"three"});
    // Fetching the old list while allocation still works leaves the failure to strike within the
    // save.
    static_cast<void>(file.GetResource(kStringListType, 300, nullptr));
    FailNthAllocation(1);
    EXPECT_EQ(replacement.SaveStringList(file, 300), -1);
    // Loading replaces what the array held: two elements remain, not four.
    loaded.LoadStringList(file, 300);
    EXPECT_EQ(Texts(loaded), (std::vector<std::string>{"one", "two"}));
}

TEST(CharsetNames, ListEveryKeyAndText) {
    test::UseProgramResources();
    ASSERT_TRUE(StartClassLibraryCore());
    ToolboxResourceFile file(toolbox::CurrentResourceFile());
    ApplicationResources = &file;
    LongArray keys;
    ObjectArray names;
    TheCharsetConverter->ListNames(&keys, &names);
    // Cleared before the assertions, since a failing one returns at once and would leave the
    // global pointing to a dead local.
    ApplicationResources = nullptr;
    ASSERT_EQ(keys.GetCount(), names.GetCount());
    ASSERT_GT(keys.GetCount(), 1);
    const int32_t english = keys.Find(1033);
    ASSERT_NE(english, kElementNotFound);
    // Find counts from 1 and the vector from 0.
    EXPECT_EQ(Texts(names)[english - 1], "English");
    StopClassLibraryCore();
}

}  // namespace
}  // namespace kz
