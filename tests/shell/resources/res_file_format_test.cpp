// What the engine's resource files look like on disk, damaged and interrupted ones included.
#include "shell/resources/res_file/block_allocator.h"
#include "shell/resources/res_file_fixture.h"
#include "support/fake_clock.h"
#include "support/faulty_file_system.h"

namespace kz::test {
namespace {

using ResFileFormat = ResFileTest;

// Overwrites bytes of a copy. As long as they fit, the image keeps its length and all other
// offsets stay valid.
std::string Patched(std::string image, size_t offset, std::string_view hex) {
    const std::string bytes = Hex(hex);
    return image.replace(offset, bytes.size(), bytes);
}

// 'mem!' 1 and 2, each one long, in blocks 89 and 90 to 91.
constexpr size_t kFirstEntry = 4680;
// An entry is 20 bytes long. Its fields are the checksum at 0, the data's offset at 4, its length
// at 8, the id at 14 and the modification time at 16.
constexpr size_t kSecondEntry = 4700;
std::string BigEndianImage() {
    std::string image(5888, 0);
    // After the signature come the end of the allocated space (5888), the offset of the map
    // (4672), the offset of the page table (64) and the length of the map: 8 + 2 * 20 = 48.
    image = Patched(image, 0, "44445556 00001700 00001240 00000040 00000030");
    image = Patched(image, 64, "00001040");
    // One bit stands for a block of 64 bytes, lowest bit first. Eleven full bytes and four bits
    // are 92 blocks, and 92 * 64 = 5888, the end given in the header.
    image = Patched(image, 4160, "ffffffffffffffffffffff0f");
    image = Patched(image, 4672, "0001 0002 6d656d21");
    image = Patched(image, kFirstEntry, "deadbeef 00001640 0000000c c0ff 0001 00000007");
    // The length 0x4c is 76 bytes with the 8 byte block header, which is why this resource needs
    // two blocks.
    image = Patched(image, kSecondEntry, "00000000 00001680 0000004c 0000 0002 ffffffff");
    // A block begins with a two byte marker, the type and the id; the contents follow at offset 8.
    image = Patched(image, 5696, "4446 6d656d21 0001 01020304");
    return Patched(image, 5760, "4446 6d656d21 0002");
}

TEST_F(ResFileFormat, ANewFileHasExactlyTheseBytes) {
    std::string expected(5698, 0);
    // The same fields in little-endian order. The end is 5696, and the map is 2 bytes long, just a
    // type count of zero. The last field is 1, where the older image above has 0.
    expected = Patched(expected, 0, "56554444 40160000 40120000 40000000 02000000 01000000");
    expected = Patched(expected, 64, "40100000");
    // 89 blocks are in use: 89 * 64 = 5696.
    expected = Patched(expected, 4160, "ffffffffffffffffffffff01");

    const ResFileRef file = Reopen(Create());
    EXPECT_EQ(ReadFile("a.KZB"), expected);
    EXPECT_TRUE(ResFileIsNative(file));
    EXPECT_EQ(ResFileCount1Types(), 0);
}

TEST_F(ResFileFormat, ABigEndianFileStaysBigEndian) {
    WriteFile("a.KZB", Patched(BigEndianImage(), 3, "57"));
    ResFileRef file = ResFileOpen("a.KZB", 0);
    // Opening alone has already put the last byte of the signature back to 56, before any update.
    EXPECT_EQ(ReadFile("a.KZB"), BigEndianImage());
    EXPECT_FALSE(ResFileIsNative(file));
    EXPECT_EQ(ResFileGet1ModTime("mem!"_code, 1), 7u);
    // The stored time ffffffff is not handed out as it stands.
    EXPECT_NE(ResFileGet1ModTime("mem!"_code, 2), 0xFFFFFFFFu);

    const Handle handle = ResFileGetResource("mem!"_code, 1);
    // The file holds 01020304. This type is swapped as one long on loading, so callers see it in
    // the machine's own order.
    EXPECT_EQ(Contents(handle), Hex("04030201"));
    SetContents(handle, Hex("0d0c0b0a"));
    ASSERT_EQ(ResFileChangedResource(handle), kNoError);
    ASSERT_EQ(ResFileUpdateFile(file), kNoError);
    // Writing has to swap the bytes for the file, but the caller's handle must come out of the
    // update unswapped.
    EXPECT_EQ(Contents(handle), Hex("0d0c0b0a"));

    file = Reopen(file);
    const std::string image = ReadFile("a.KZB");
    EXPECT_EQ(image.substr(0, 4), "DDUV");
    // The offset is asked for again because an update may store the resource in another block.
    EXPECT_EQ(image.substr(ResFileListResources(file)[0].dataOffset, 12),
              Hex("4446 6d656d21 0001 0a0b0c0d"));
    EXPECT_EQ(Contents(ResFileGetResource("mem!"_code, 1)), Hex("0d0c0b0a"));
    EXPECT_TRUE(ResFileVerifyAllocation(file, {}));
}

// Every case spoils one field of an image that otherwise opens. Some values are chosen to catch
// careless arithmetic: the length 7ffffff0 added to the offset 5696 no longer fits in a signed 32
// bit number, and a length of 7 is one less than the block header.
TEST_F(ResFileFormat, DamageIsRefusedOnOpening) {
    const struct {
        const char* what;
        size_t offset;
        const char* bytes;
        // Cases that name no result expect this one.
        ResultCode expected = kResFileDamaged;
    } cases[] = {
        {"signature", 0, "44445558", kResFileWrongSignature},
        {"previous format", 0, "55554444", kResFilePreviousFormat},
        {"negative end", 4, "80000000"},
        {"more pages than there are", 4, "00100000"},
        {"map past the end", 8, "000016f0"},
        {"huge map", 16, "7fffffff"},
        {"page on the map", 64, "00001240"},
        {"negative type count", 4672, "ffff"},
        {"too many entries", 4674, "0003"},
        {"data in the page table", kFirstEntry + 4, "00000040"},
        {"data past the end", kFirstEntry + 8, "7ffffff0"},
        {"data shorter than its header", kFirstEntry + 8, "00000007"},
    };
    for (const auto& [what, offset, bytes, expected] : cases) {
        WriteFile("a.KZB", Patched(BigEndianImage(), offset, bytes));
        EXPECT_EQ(ResFileOpen("a.KZB", 0), kNoResFile) << what;
        EXPECT_EQ(ResFileLastError, expected) << what;
    }
    // A refused file must not stay behind as an open one.
    EXPECT_EQ(ResFileOpenCount(), 0);
}

// The image above comes from before blocks had checksums: it opens as it is, and its next update
// gives every block one, so that damage to a block that was never rewritten is found as well.
TEST_F(ResFileFormat, ABlockThatDoesNotMatchItsChecksumIsDamage) {
    WriteFile("a.KZB", BigEndianImage());
    ResFileRef file = ResFileOpen("a.KZB", 0);
    ASSERT_NE(file, kNoResFile);
    Add(1, "note");
    file = Reopen(file);
    ASSERT_NE(file, kNoResFile);
    // The field that is 1 in a new file is now 1 here too, in the file's own big-endian order.
    EXPECT_EQ(ReadFile("a.KZB").substr(20, 4), Hex("00000001"));
    EXPECT_EQ(Contents(ResFileGetResource("mem!"_code, 1)), Hex("04030201"));
    EXPECT_EQ(Note(1), "note");
    // The listing follows the map: 'mem!' 1, 'mem!' 2, then the new note.
    const int32_t oldBlock = ResFileListResources(file)[0].dataOffset;
    const int32_t newBlock = ResFileListResources(file)[2].dataOffset;
    ASSERT_EQ(ResFileCloseFile(file), kNoError);
    const std::string sound = ReadFile("a.KZB");
    // The map's first entry follows its type count, its first type's entry count and that type.
    size_t firstEntry = 8;
    // Reads the map's offset from the header, highest byte first, since the update may have moved
    // the map. With 0x00001240 the result would be 4672 + 8 = 4680. The cast keeps bytes above 7f
    // from being extended as negative numbers.
    for (size_t i = 8; i < 12; ++i)
        firstEntry += size_t{static_cast<uint8_t>(sound[i])} << (8 * (11 - i));

    const struct {
        const char* what;
        size_t offset;
        const char* bytes;
    } cases[] = {
        {"contents of a block from before", static_cast<size_t>(oldBlock) + 9, "00"},
        {"contents of a new block", static_cast<size_t>(newBlock) + 8, "00000000"},
        {"a block's marker", static_cast<size_t>(newBlock), "0000"},
        {"a checksum", firstEntry, "00000000"},
    };
    for (const auto& [what, offset, bytes] : cases) {
        WriteFile("a.KZB", Patched(sound, offset, bytes));
        EXPECT_EQ(ResFileOpen("a.KZB", 0), kNoResFile) << what;
        EXPECT_EQ(ResFileLastError, kResFileDamaged) << what;
    }

    // Each block matches its own checksum, so what tells a map that sends a resource to another
    // one's block is the key that the block begins with.
    std::string swapped = sound;
    // Exchanges the ids of the first two entries, at 14 and at 20 + 14. Both copies come from the
    // untouched image, so the second does not pick up what the first one wrote.
    swapped.replace(firstEntry + 14, 2, sound, firstEntry + 34, 2);
    swapped.replace(firstEntry + 34, 2, sound, firstEntry + 14, 2);
    std::string misdirected = sound;
    // The first 12 bytes are checksum, offset and length. The first entry now describes the second
    // one's block correctly in all three, and only the id differs.
    misdirected.replace(firstEntry, 12, sound, firstEntry + 20, 12);
    for (const std::string& image : {swapped, misdirected}) {
        WriteFile("a.KZB", image);
        EXPECT_EQ(ResFileOpen("a.KZB", 0), kNoResFile);
        EXPECT_EQ(ResFileLastError, kResFileDamaged);
    }

    // Damage done while the file is open is found when the block is read.
    WriteFile("a.KZB", sound);
    file = ResFileOpen("a.KZB", 0);
    ASSERT_NE(file, kNoResFile);
    WriteFile("a.KZB", Patched(sound, static_cast<size_t>(newBlock) + 8, "00000000"));
    EXPECT_EQ(ResFileGetResource(kNote, 1), nullptr);
    EXPECT_EQ(ResFileLastError, kResFileDamaged);
}

TEST_F(ResFileFormat, InspectionFindsWhatOpeningLetsPass) {
    const auto open = [](size_t offset, const char* bytes) {
        // Forgets the file that the previous step left open, so that each image is opened afresh.
        ResFileInit();
        WriteFile("a.KZB", Patched(BigEndianImage(), offset, bytes));
        return ResFileOpen("a.KZB", 0);
    };

    // A second resource under the same key, block and all.
    ResFileInit();
    // The id is changed in the map entry and in the block's own header, at 5760 + 6, so that the
    // two still agree.
    WriteFile("a.KZB", Patched(Patched(BigEndianImage(), kSecondEntry + 14, "0001"), 5766, "0001"));
    ResFileRef file = ResFileOpen("a.KZB", 0);
    const std::vector<ResourceListing> hidden = ResFileFindDuplicates(file, {});
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_EQ(hidden[0].dataOffset, 5696);
    EXPECT_EQ(hidden[0].size, 68);
    // A lookup reaches the later entry: 76 bytes less the 8 of the block header are 68.
    EXPECT_EQ(ResFileGet1Size("mem!"_code, 1), 68);
    // Both entries count, the hidden one too: 12 bytes take one block and 76 bytes take two.
    EXPECT_EQ(ResFileSpaceInfo(file).used, 64 + 128);
    // Returning true from the callback stops the check, and that is reported as a cancellation,
    // not as a bad allocation.
    EXPECT_FALSE(ResFileVerifyAllocation(file, [](int32_t step, int32_t) { return step == 2; }));
    EXPECT_EQ(ResFileLastError, kUserCancelled);

    // The first entry reaches into the second one's first block, and only there.
    EXPECT_FALSE(ResFileVerifyAllocation(open(kFirstEntry + 8, "00000050"), {}));
    EXPECT_EQ(ResFileLastError, kResFileBadAllocation);

    // A page that calls used blocks free is reported, and not believed.
    file = open(4171, "01");
    EXPECT_FALSE(ResFileVerifyAllocation(file, {}));
    Add(1, "new");
    file = Reopen(file);
    EXPECT_EQ(Contents(ResFileGetResource("mem!"_code, 1)), Hex("04030201"));
    EXPECT_TRUE(ResFileVerifyAllocation(file, {}));
}

TEST_F(ResFileFormat, SpaceIsReusedAndPagesAreAddedAsTheFileGrows) {
    ResFileRef file = Create();
    const std::string large(300'000, 'L');
    Add(1, large);
    Add(2, "small");
    file = Reopen(file);
    // 5696 + 300008, rounded up to 512.
    EXPECT_EQ(ReadFile("a.KZB").substr(68, 4), Hex("00ac0400"));

    for (int round = 0; round < 20; ++round) {
        Change(2, std::string(2000, static_cast<char>('a' + round)));
        ASSERT_EQ(ResFileUpdateFile(file), kNoError);
    }
    file = Reopen(file);
    // A round stores 2008 bytes with the header. Without reuse, twenty rounds would add more than
    // 40000 bytes to the 306176 already there; the limit leaves less than 9000.
    EXPECT_LT(ResFileSpaceInfo(file).fileLength, 315'000);
    EXPECT_EQ(Note(1), large);
    EXPECT_EQ(Note(2), std::string(2000, 't'));
    EXPECT_TRUE(ResFileVerifyAllocation(file, {}));
}

TEST(ResFileAllocator, RefusesToOutgrowThePageTable) {
    res_file::BlockAllocator space;
    EXPECT_FALSE(space.Allocate(res_file::kMaxAllocatedEnd - 1024));
    // A refused request must leave the allocator as it was.
    EXPECT_EQ(space.allocatedEnd, 0);
}

TEST_F(ResFileFormat, AReadOnlyFileServesButReportsUnwrittenChanges) {
    ResFileRef file = Create();
    Add(1, "stored");
    ASSERT_EQ(ResFileCloseFile(file), kNoError);
    MakeReadOnly("a.KZB");

    // Without changes, closing a read-only file is no error; the helper checks that.
    file = Reopen(ResFileOpen("a.KZB", 0));
    EXPECT_EQ(Note(1), "stored");
    Change(1, "lost");
    // The change was accepted in memory, so closing is the last chance to report that it is lost.
    // The file is closed all the same.
    EXPECT_EQ(ResFileCloseFile(file), kNotOpenForWriting);
    EXPECT_EQ(ResFileOpenCount(), 0);
}

class ResFileInterruption : public ResFileTest {
protected:
    void SetUp() override {
        ResFileTest::SetUp();
        const ResFileRef file = Create();
        for (ResourceId id = 1; id <= 3; ++id) Add(id, std::string(100, 'o'));
        // Taken while the file is open. The image has to wait until the file is closed, when
        // everything has been written.
        before_ = Summary();
        ASSERT_EQ(ResFileCloseFile(file), kNoError);
        image_ = ReadFile("a.KZB");
    }

    // Changes a resource within its blocks, frees one, and needs another allocation page.
    static ResFileRef OpenAndChange() {
        const ResFileRef file = ResFileOpen("a.KZB", 0);
        // 108 and 98 bytes with the header both take two blocks.
        Change(1, std::string(90, 'n'));
        ResFileRemoveResourceById(kNote, 2);
        Add(4, std::string(100, 'n'));
        // More than the 262144 bytes that a single allocation page covers.
        Add(5, std::string(270'000, 'n'));
        return file;
    }

    // Fetches all notes and keeps a hash of each, so that two states compare quickly even with the
    // very large one. A note that cannot be read changes the result as well.
    static std::map<ResourceId, size_t> Summary() {
        std::map<ResourceId, size_t> hashes;
        for (const ResourceId id : ResFileGetIDList(kNote)) {
            hashes[id] = std::hash<std::string>()(Note(id));
        }
        return hashes;
    }

    FakeClock clock_;
    std::string image_;
    std::map<ResourceId, size_t> before_;
};

TEST_F(ResFileInterruption, APowerCutOrAKillLeavesTheOldFileOrTheNew) {
    for (const Survival survival : {Survival::Nothing, Survival::Torn, Survival::Everything}) {
        // Moves the failure one disk operation further each time. The loop ends with the first
        // update that finishes before the failure is reached, so every step of an update gets its
        // turn.
        for (int nth = 1;; ++nth) {
            SCOPED_TRACE(nth);
            WriteFile("a.KZB", image_);
            FaultyFileSystem disk;
            ResFileRef file = OpenAndChange();
            // Taken before the failure is set, so that reading the notes does not use up the
            // count.
            const auto after = Summary();
            disk.FailFromNth(nth);
            const bool saved = ResFileUpdateFile(file) == kNoError;
            // An update may neither hide a failed operation nor report one that did not happen.
            EXPECT_EQ(saved, !disk.HasFailed());
            disk.CutPower(survival, nth);
            // Drops all that is in memory, as a restart would; only the disk counts from here.
            ResFileInit();

            file = ResFileOpen("a.KZB", 0);
            ASSERT_EQ(ResFileLastError, kNoError);
            // The new state is acceptable even if the update reported failure, as the failure may
            // come after the new contents are in place. The old state is acceptable only if it
            // did.
            EXPECT_TRUE(Summary() == after || (!saved && Summary() == before_));
            EXPECT_TRUE(ResFileVerifyAllocation(file, {}));
            ResFileInit();
            if (saved) break;
        }
    }
}

TEST_F(ResFileInterruption, AnUpdateThatMetAFullDiskCanBeRepeated) {
    for (int nth = 1;; ++nth) {
        SCOPED_TRACE(nth);
        WriteFile("a.KZB", image_);
        FaultyFileSystem disk;
        ResFileRef file = OpenAndChange();
        const auto after = Summary();
        // Just one operation fails this time, and the disk works again afterwards.
        disk.FailNth(nth, FileOperations::Changes, kDiskFull);
        const ResultCode result = ResFileUpdateFile(file);
        if (!disk.HasFailed()) break;
        EXPECT_EQ(result, kDiskFull);

        // Closing repeats the update and must succeed, so the failed one has to leave all the
        // changes marked as unsaved.
        file = Reopen(file);
        EXPECT_EQ(Summary(), after);
        EXPECT_TRUE(ResFileVerifyAllocation(file, {}));
        ResFileInit();
    }
}

}  // namespace
}  // namespace kz::test
