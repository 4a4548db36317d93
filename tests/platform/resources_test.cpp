/*
 * Checks the resource calls on small files: which open file a lookup reaches, when changes get to
 * disk, how handles are emptied, purged and detached, and which error codes come back. Opening a
 * file makes it current, and additions and lookups start from the current one. Changes stay in
 * memory until the file is updated or closed, so several tests close and reopen it before they
 * compare contents. TbResError belongs to the call just made and is read right after it.
 */
#include "platform/toolbox/resources.h"

#include "platform/toolbox/files.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources/resource_byte_order.h"
#include "support/faulty_file_system.h"
#include "support/resource_test.h"

namespace kz::test {
namespace {

constexpr FourCharCode kNote = "note"_code;

class LayerResources : public ResourceTest {
protected:
    static ResourceFileRef Create(PStringView name) {
        TbCreateResFile(name);
        EXPECT_EQ(TbResError(), kNoError);
        return TbOpenResFile(name);
    }

    // Closing writes out the changes and opening reads them back, so what a test sees next comes
    // from disk. The old reference is dead afterwards; use the returned one.
    static ResourceFileRef Reopen(ResourceFileRef file, PStringView name) {
        TbCloseResFile(file);
        EXPECT_EQ(TbResError(), kNoError);
        return TbOpenResFile(name);
    }
};

TEST_F(LayerResources, SearchGoesFromTheCurrentFileToOlderOnes) {
    const ResourceFileRef older = Create("older.RSR");
    TbAddResource(HandleOf("older 1"), kNote, 1, "Première");
    TbAddResource(HandleOf("older 128"), kNote, 128, "Shared");
    const ResourceFileRef newer = Create("newer.RSR");
    // Has no name, so the search for a name below passes over it to the older file.
    TbAddResource(HandleOf("newer 128"), kNote, 128);
    TbAddResource(HandleOf("newer 129"), kNote, 129);

    EXPECT_EQ(Contents(TbGetResource(kNote, 128)), "newer 128");
    EXPECT_EQ(TbHomeResFile(TbGetResource(kNote, 1)), older);
    EXPECT_EQ(Contents(TbGetNamedResource(kNote, "SHARED")), "older 128");
    EXPECT_EQ(TbGet1NamedResource(kNote, "Shared"), nullptr);
    EXPECT_EQ(TbGet1Resource(kNote, 1), nullptr);
    EXPECT_EQ(TbResError(), kResourceNotFound);
    {
        // With the older file current, the newer one is out of reach for lookups, but counting and
        // indexing still take in both: 2 + 2 resources, newest file first, so the second is newer
        // 129.
        const CurrentResourceFileScope scope(older);
        EXPECT_EQ(TbGetResource(kNote, 129), nullptr);
        EXPECT_EQ(TbCountResources(kNote), 4);
        EXPECT_EQ(TbCount1Resources(kNote), 2);
        EXPECT_EQ(Contents(TbGetIndResource(kNote, 2)), "newer 129");
        // The older file holds 1 and 128, so its first free number from 128 up is 129; the newer
        // file uses 129 as well, which leaves 130 for both together.
        EXPECT_EQ(TbUnique1ID(kNote), 129);
        EXPECT_EQ(TbUniqueID(kNote), 130);
    }
    EXPECT_EQ(TbCurResFile(), newer);
    // A file already open is found whatever the case of its name and gives the same reference.
    EXPECT_EQ(TbOpenResFile("OLDER.rsr"), older);

    TbUseResFile(newer);
    TbCloseResFile(newer);
    EXPECT_EQ(TbCurResFile(), older);
    TbUseResFile(newer);
    EXPECT_EQ(TbResError(), kResourceFileNotFound);
    EXPECT_EQ(TbCurResFile(), older);
}

TEST_F(LayerResources, ChangesLastWhateverBecomesOfTheHandle) {
    ResourceFileRef file = Create("a.RSR");
    for (ResourceId id = 1; id <= 6; ++id) TbAddResource(HandleOf("old"), kNote, id);
    file = Reopen(file, "a.RSR");

    // Marks the resource as changed; the handles below then lose their contents or their tie to
    // the file in different ways before it is closed.
    const auto change = [](ResourceId id) {
        const Handle handle = TbGet1Resource(kNote, id);
        SetContents(handle, "new");
        TbChangedResource(handle);
        return handle;
    };
    TbEmptyHandle(change(1));
    TbDisposeHandle(change(2));
    const OwnedHandle detached(change(3));
    TbDetachResource(detached.get());
    const Handle renamed = change(4);
    TbReleaseResource(renamed);
    // Released already, yet the handle still stands for resource 4, which goes to the file as 40.
    TbSetResInfo(renamed, 40, "Forty");
    const OwnedHandle removed(TbGet1Resource(kNote, 5));
    TbRmveResource(removed.get());
    SetContents(TbGet1Resource(kNote, 6), "never marked");

    Reopen(file, "a.RSR");
    for (const ResourceId id : {1, 2, 3, 40}) EXPECT_EQ(Contents(TbGet1Resource(kNote, id)), "new");
    EXPECT_EQ(TbGetResInfo(TbGet1Resource(kNote, 40)).name, "Forty");
    EXPECT_EQ(Contents(TbGet1Resource(kNote, 6)), "old");
    // Number 5 was removed and 4 became 40, which leaves 1, 2, 3, 6 and 40.
    EXPECT_EQ(TbCount1Resources(kNote), 5);
    EXPECT_EQ(Contents(detached.get()) + Contents(removed.get()), "newold");
}

TEST_F(LayerResources, WithLoadingOffTheHandleIsEmptyUntilLoaded) {
    const ResourceFileRef file = Create("a.RSR");
    TbAddResource(HandleOf("twelve bytes"), kNote, 1);
    Reopen(file, "a.RSR");

    // While this scope lasts, a lookup gives a handle with no data behind it, though its size can
    // still be asked.
    const ResourceLoadingOffScope off;
    const Handle handle = TbGet1Resource(kNote, 1);
    EXPECT_EQ(*handle, nullptr);
    EXPECT_EQ(TbSizeResource(handle), 12);
    TbLoadResource(handle);
    EXPECT_EQ(Contents(handle), "twelve bytes");
}

TEST_F(LayerResources, APurgedResourceComesBackIntoItsHandle) {
    const ResourceFileRef file = Create("a.RSR");
    TbAddResource(HandleOf("contents"), kNote, 1);
    Reopen(file, "a.RSR");

    const Handle handle = TbGet1Resource(kNote, 1);
    EXPECT_EQ(TbHGetState(handle), kHandleIsResource);
    TbHPurge(handle);
    // Asking for one byte more than is free forces purgeable blocks out.
    TbPurgeMem(TbFreeMem() + 1);
    EXPECT_EQ(*handle, nullptr);
    EXPECT_EQ(TbGet1Resource(kNote, 1), handle);
    EXPECT_EQ(Contents(handle), "contents");
    EXPECT_EQ(TbHGetState(handle), kHandleIsResource | kHandlePurgeable);

    // Detaching clears only the resource flag. The test now owns the block, and the next lookup
    // has to make a new handle.
    const OwnedHandle detached(handle);
    TbDetachResource(handle);
    EXPECT_EQ(TbHGetState(handle), kHandlePurgeable);
    EXPECT_NE(TbGet1Resource(kNote, 1), handle);
}

TEST_F(LayerResources, EachTypeIsConvertedOnceByTheLayerTheProgramOrTheFile) {
    // Reversing is its own inverse, so one procedure serves both directions. A type converted
    // twice would show the wrong bytes in the file.
    const auto reverseAll = [](SwapDirection, FourCharCode, int32_t length, uint8_t* data) {
        std::reverse(data, data + length);
    };
    // In STR# only the two-byte count is swapped, from 0200 to 0002, and the strings stay; in mem!
    // each group of four bytes is reversed.
    const struct {
        FourCharCode type;
        std::string inMemory, inFile;
    } cases[] = {
        {"STR#"_code, Hex("0200 0141 024243"), Hex("0002 0141 024243")},
        {"mem!"_code, Hex("11121314 15161718"), Hex("14131211 18171615")},
        {"mine"_code, Hex("2122232425"), Hex("2524232221")},
    };

    ResourceFileRef file = Create("a.RSR");
    TbSetResFileProc(file, reverseAll);
    for (const auto& one : cases) TbAddResource(HandleOf(one.inMemory), one.type, 7);
    file = Reopen(file, "a.RSR");
    // The procedure goes with the open file, so it is set again after reopening and before the
    // first lookup.
    TbSetResFileProc(file, reverseAll);

    for (const auto& [type, inMemory, inFile] : cases) {
        EXPECT_NE(ReadFile("a.RSR").find(inFile), std::string::npos) << FourCharCodeText(type);
        EXPECT_EQ(Contents(TbGet1Resource(type, 7)), inMemory);
    }
    EXPECT_EQ(TbGetIndString(7, 2), "BC");
    EXPECT_EQ(TbGetIndString(7, 3), "");
    EXPECT_EQ(TbGetIndString(7, 0), "");
}

TEST_F(LayerResources, FailuresGiveCodes) {
    const ResourceFileRef program = TbCurResFile();
    const OwnedHandle data(HandleOf("data"));
    TbAddResource(data.get(), kNote, 1);
    EXPECT_EQ(TbResError(), kAddResourceFailed);
    TbChangedResource(TbGetResource("BROM"_code, 128));
    EXPECT_EQ(TbResError(), kNotOpenForWriting);
    TbReleaseResource(data.get());
    EXPECT_EQ(TbResError(), kResourceNotFound);

    const ResourceFileRef file = Create("whole.RSR");
    TbAddResource(HandleOf("data"), kNote, 1);
    TbCloseResFile(file);
    TbCreateResFile("whole.RSR");
    EXPECT_EQ(TbResError(), kFileExists);

    const std::string whole = ReadFile("whole.RSR");
    WriteFile("cut.RSR", whole.substr(0, whole.size() - 1));
    WriteFile("empty.RSR", "");
    for (const auto& [name, code] : {std::pair{"cut.RSR", kResourceFileDamaged},
                                     {"empty.RSR", kEndOfFile},
                                     {"missing.RSR", kFileNotFound}}) {
        EXPECT_EQ(TbOpenResFile(name), kNoResourceFile);
        EXPECT_EQ(TbResError(), code) << name;
        EXPECT_EQ(TbCurResFile(), program);
    }
}

TEST_F(LayerResources, StaleAndForeignHandlesAreNoResources) {
    const ResourceFileRef file = Create("a.RSR");
    const Handle stale = TbNewHandle(4);
    TbDisposeHandle(stale);
    Ptr block = nullptr;
    // The address of a plain pointer, which the memory manager never handed out.
    const Handle foreign = &block;
    const std::pair<const char*, void (*)(Handle)> calls[] = {
        {"GetResInfo", [](Handle handle) { static_cast<void>(TbGetResInfo(handle)); }},
        {"SetResInfo", [](Handle handle) { TbSetResInfo(handle, 2, "x"); }},
        {"HomeResFile", [](Handle handle) { static_cast<void>(TbHomeResFile(handle)); }},
        {"SizeResource", [](Handle handle) { EXPECT_EQ(TbSizeResource(handle), -1); }},
        {"GetResAttrs", [](Handle handle) { static_cast<void>(TbGetResAttrs(handle)); }},
        {"LoadResource", TbLoadResource},
        {"ChangedResource", TbChangedResource},
        {"WriteResource", TbWriteResource},
        {"RmveResource", TbRmveResource},
        {"ReleaseResource", TbReleaseResource},
        {"DetachResource", TbDetachResource},
        {"AddResource", [](Handle handle) { TbAddResource(handle, kNote, 1); }},
    };
    for (const Handle handle : {stale, foreign}) {
        for (const auto& [name, call] : calls) {
            call(handle);
            EXPECT_NE(TbResError(), kNoError) << name;
        }
    }
    EXPECT_EQ(TbCount1Resources(kNote), 0);
    TbCloseResFile(file);
    EXPECT_EQ(TbResError(), kNoError);
}

TEST_F(LayerResources, AFailedUpdateLeavesTheFileAndCanBeTriedAgain) {
    FaultyFileSystem disk;
    const ResourceFileRef file = Create("a.RSR");
    const std::string before = ReadFile("a.RSR");
    TbAddResource(HandleOf("kept"), kNote, 1);

    // The resource is only in memory so far; each write from the first on now fails.
    disk.FailFromNth(1, FileOperations::Writes, kDiskFull);
    TbUpdateResFile(file);
    EXPECT_EQ(TbResError(), kDiskFull);
    EXPECT_EQ(ReadFile("a.RSR"), before);

    disk.StopFailing();
    // The failed update left the change pending, so closing the file writes it now that the disk
    // works.
    Reopen(file, "a.RSR");
    EXPECT_EQ(Contents(TbGet1Resource(kNote, 1)), "kept");
}

}  // namespace
}  // namespace kz::test
