/*
 * Tests named shared memory blocks: creating and opening them, who may write, where transfers
 * stop, and how the list of names is kept. Most tests use two objects on one name within a single
 * process, one as creator and one as the other party. Data written through one must show up in the
 * other, since both see the same mapping.
 */
#include "foundation/classlib/shared_memory.h"

#include <gtest/gtest.h>

#include <cstring>

#include "foundation/classlib/handle_manager.h"
#include "platform/win32/named_objects.h"
#include "platform/win32/registry.h"

namespace kz {
namespace {

using Names = std::vector<std::string>;

TEST(SharedMemory, CreatingSizesTheMappingAndRefusesANameInUse) {
    SharedMemoryBlock first;
    ASSERT_TRUE(first.CreateBlock("orders", 10, 0));
    int32_t protection = -1;
    EXPECT_EQ(first.GetBlockInfo(&protection), 10);
    EXPECT_EQ(protection, 0);
    // The data begin eight bytes after the size field, so ten bytes need at least 18; the mapping
    // is padded to 24.
    EXPECT_EQ(win32::OpenFileMappingA("orders")->Size(), 24u);
    EXPECT_EQ(first.WriteBytes("0123456789", 10, 0), 10);

    SharedMemoryBlock second;
    // The failed attempt must leave the size and bytes of the existing block alone.
    EXPECT_FALSE(second.CreateBlock("orders", 40, 1));
    EXPECT_EQ(second.GetBlockInfo(), 0);
    char bytes[10] = {};
    EXPECT_EQ(first.ReadBytes(bytes, 10, 0), 10);
    EXPECT_EQ(std::string_view(bytes, 10), "0123456789");
    EXPECT_EQ(first.GetBlockInfo(), 10);
}

TEST(SharedMemory, ProtectionDecidesWhoMayWrite) {
    // With 0 everyone may write. Both 1 and 2 make the write calls of others fail, but 2 still
    // leaves them a writable view.
    const struct {
        int32_t protection;
        bool othersWrite;
        bool othersViewWritable;
    } cases[] = {{0, true, true}, {1, false, false}, {2, false, true}};
    for (const auto& [protection, othersWrite, othersViewWritable] : cases) {
        SCOPED_TRACE(protection);
        SharedMemoryBlock creator;
        ASSERT_TRUE(creator.CreateBlock("counts", 16, protection));
        EXPECT_EQ(creator.WriteLong(7, 0), 0);
        SharedMemoryBlock other;
        ASSERT_TRUE(other.OpenBlock("counts"));
        EXPECT_FALSE(other.IsCreator());

        EXPECT_EQ(other.WriteBytes("ab", 2, 8), othersWrite ? 2 : 0);
        // AddLong answers the value before the addition, so 7 comes back whether or not the 5 is
        // added; the creator then reads 12 or 7.
        EXPECT_EQ(other.AddLong(5, 0), 7);
        EXPECT_EQ(creator.ReadLong(0), othersWrite ? 12 : 7);
        EXPECT_EQ(creator.WriteBytes("cd", 2, 12), 2);
        char bytes[2] = {};
        EXPECT_EQ(other.ReadBytes(bytes, 2, 12), 2);
        EXPECT_EQ(std::string_view(bytes, 2), "cd");

        // Only protection 1 maps the others' view read-only, so writing through it would fault.
        if (othersViewWritable) {
            other.GetData()[15] = 'x';
            EXPECT_EQ(creator.GetData()[15], 'x');
        }
    }
}

TEST(SharedMemory, TransfersStopAtTheEndOfTheData) {
    SharedMemoryBlock block;
    ASSERT_TRUE(block.CreateBlock("log", 120, 0));
    char bytes[100] = {};
    // Only 120 - 90 = 30 bytes are left. An offset at the end, past it or below zero moves
    // nothing.
    EXPECT_EQ(block.ReadBytes(bytes, 100, 90), 30);
    EXPECT_EQ(block.ReadBytes(bytes, 10, 120), 0);
    EXPECT_EQ(block.ReadBytes(bytes, 10, -1), 0);
    EXPECT_EQ(block.WriteBytes(bytes, 100, 115), 5);
    EXPECT_EQ(block.WriteBytes(bytes, 100, 200), 0);
}

TEST(SharedMemory, ASizeThatTheMappingCannotHoldIsNotBelieved) {
    SharedMemoryBlock creator;
    ASSERT_TRUE(creator.CreateBlock("claims", 16, 0));
    // Another program writes the header: the size field comes first.
    const int32_t claimed = 1 << 20;
    std::memcpy(creator.GetData() - 8, &claimed, sizeof claimed);
    SharedMemoryBlock reader;
    ASSERT_TRUE(reader.OpenBlock("claims"));
    // Opening succeeds, but a size of 1 MB does not fit the small mapping and is taken as 0, so
    // nothing can be read.
    EXPECT_EQ(reader.GetBlockInfo(), 0);
    char bytes[64] = {};
    EXPECT_EQ(reader.ReadBytes(bytes, 64, 0), 0);
}

TEST(SharedMemory, SlotsAreRoundedUpAndMustLieInsideTheData) {
    SharedMemoryBlock block;
    ASSERT_TRUE(block.CreateBlock("slots", 10, 0));
    EXPECT_EQ(block.WriteLong(7, 0), 0);
    EXPECT_EQ(block.AddLong(5, 0), 7);
    EXPECT_EQ(block.ReadLong(0), 12);
    // Offsets go up to the next multiple of four: 1 becomes 4, and 7 below becomes 8.
    EXPECT_EQ(block.WriteLong(99, 1), 0);
    EXPECT_EQ(block.ReadLong(4), 99);
    // The slot at 8 would end at 12, past the ten bytes.
    EXPECT_EQ(block.WriteLong(3, 7), 0);
    EXPECT_EQ(block.ReadLong(8), 0);
    int32_t raw[3] = {};
    EXPECT_EQ(block.ReadBytes(raw, 10, 0), 10);
    EXPECT_EQ(raw[0], 12);
    EXPECT_EQ(raw[1], 99);
    // Ten bytes fill two slots and the low half of the third, which shows that the refused write
    // left bytes 8 and 9 untouched.
    EXPECT_EQ(raw[2] & 0xFFFF, 0);
}

TEST(SharedMemory, TheListKeepsCreatedNamesUntilTheyAreGone) {
    {
        SharedMemoryBlock a;
        SharedMemoryBlock b;
        ASSERT_TRUE(a.CreateBlock("first", 4, 0));
        ASSERT_TRUE(b.CreateBlock("second", 4, 0));
        EXPECT_EQ(SharedMemoryBlock::ListBlockNames(), (Names{"first", "second"}));
        SharedMemoryBlock opener;
        ASSERT_TRUE(opener.OpenBlock("first"));
    }
    // Leaving the scope destroyed the creators, which takes their names off the list.
    EXPECT_EQ(SharedMemoryBlock::ListBlockNames(), Names{});

    // A creator that ended without closing its block leaves the name behind.
    const auto key =
        win32::RegCreateKeyExA(win32::LocalMachineKey(), R"(SOFTWARE\TEV\SharedMemory)");
    ASSERT_TRUE(key);
    ASSERT_TRUE(win32::RegSetValueExA(*key, "stale", win32::RegistryValue::Text("")));
    // Listing alone does not drop the stale name; the failed OpenBlock below does.
    EXPECT_EQ(SharedMemoryBlock::ListBlockNames(), Names{"stale"});
    SharedMemoryBlock block;
    EXPECT_FALSE(block.OpenBlock("stale"));
    EXPECT_EQ(block.ReadLong(0), 0);
    EXPECT_EQ(SharedMemoryBlock::ListBlockNames(), Names{});
}

TEST(SharedMemory, TheHandleManagerCopiesABlock) {
    HandleManager manager;
    EXPECT_EQ(manager.NewHandleFromSharedBlock("absent"), nullptr);
    EXPECT_EQ(manager.GetStatus(), HandleManager::kSharedCopyFailed);

    const Handle source = HandleManager::NewHandleFromData("shared text", 11);
    SharedMemoryBlock block;
    ASSERT_TRUE(block.CreateBlockFromHandle("text", source, 1));
    // The block holds its own copy of the bytes, so the source can go before anyone reads them.
    HandleManager::DisposeHandle(source);
    const Handle copy = manager.NewHandleFromSharedBlock("text");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(manager.GetStatus(), 0);
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(*copy),
                               static_cast<size_t>(HandleManager::GetHandleSize(copy))),
              "shared text");
    HandleManager::DisposeHandle(copy);
}

}  // namespace
}  // namespace kz
