/*
 * Checks what callers of the resource files rely on while files are open: which file a search
 * reaches, who owns a handle, and what is left after closing. Most tests add notes to a new file,
 * reopen it so that the contents must come from the disk, and then change or fetch them. A file
 * becomes the current one when it is created or opened, and many of the calls depend on which one
 * that is.
 */
#include "shell/resources/res_file_fixture.h"

namespace kz::test {
namespace {

using ResFiles = ResFileTest;

TEST_F(ResFiles, SearchGoesFromTheCurrentFileToOlderOnes) {
    const ResFileRef a = Create("a.KZB");
    Add(1, "a1");
    Add(2, "a2");
    const ResFileRef b = Create("b.KZB");
    Add(2, "b2");
    Add(3, "b3");

    EXPECT_EQ(Note(1) + Note(2), "a1b2");
    // This call looks in the current file alone, although the older one has the resource.
    EXPECT_EQ(ResFileGet1Resource(kNote, 1), nullptr);
    EXPECT_EQ(ResFileLastError, kResFileResourceNotFound);
    // Unlike a search, this finds the older file's copy even though the current file has a loaded
    // one too.
    EXPECT_EQ(Contents(ResFileFindLoaded(kNote, 2)), "a2");
    ResFileUseFile(a);
    // With the older file current, the newer one is out of reach, so note 3 is not found.
    EXPECT_EQ(Note(2) + Note(3), "a2(null)");

    ResFileSetDefault(b);
    // Asking for no file is an error and changes nothing, while the unknown reference below
    // selects the default file without an error.
    ResFileUseFile(kNoResFile);
    EXPECT_EQ(ResFileLastError, kResFileNotOpen);
    EXPECT_EQ(ResFileGetCurrent(), a);
    ResFileUseFile(999);
    EXPECT_EQ(ResFileLastError, kNoError);
    EXPECT_EQ(ResFileGetCurrent(), b);

    EXPECT_EQ(ResFileCloseFile(b), kNoError);
    EXPECT_EQ(ResFileGetCurrent(), a);
    EXPECT_EQ(ResFileCloseFile(a), kNoError);
    EXPECT_EQ(ResFileCloseFile(a), kResFileNotOpen);
    EXPECT_EQ(Note(1), "(null)");
    EXPECT_EQ(ResFileAddResource(nullptr, kNote, 1), kResFileNoCurrentFile);

    // The existing file is opened with its contents intact, so the reference is good even though
    // an error is set.
    EXPECT_NE(ResFileCreate("a.KZB", 0, 0, 0), kNoResFile);
    EXPECT_EQ(ResFileLastError, kFileExists);
    EXPECT_EQ(Note(1), "a1");
}

TEST_F(ResFiles, ChangesOfEveryKindSurviveClosing) {
    const size_t handlesBefore = LiveHandleCount();
    ResFileRef file = Create();
    // Added from 5 down to 1, because the list of ids further down keeps the order of adding.
    for (ResourceId id = 5; id >= 1; --id) Add(id, "old");
    file = Reopen(file);

    const Handle replaced = ResFileGetResource(kNote, 1);
    Add(1, "replaced");
    // Adding under a key that is in use frees the handle that was there.
    EXPECT_FALSE(IsLiveHandle(replaced));
    Change(2, std::string(500, 'x'));
    // Here the resource's own handle is added under its own key, so it must not be freed as the
    // one being replaced. Of the three calls that touch note 2, two are counted.
    EXPECT_EQ(ResFileAddResource(Change(2, "twice"), kNote, 2), kNoError);
    EXPECT_EQ(ResFileChangeCount(kNote, 2), 2);
    ResFileRemoveResourceById(kNote, 3);

    const Handle detached = Change(4, "detached");
    // The handle now belongs to the caller, who disposes of it, but the unsaved contents must
    // still reach the file. They are 8 bytes long.
    ResFileDetachResource(detached);
    toolbox::DisposeHandle(detached);
    EXPECT_EQ(ResFileGet1Size(kNote, 4), 8);
    // This handle already belongs to note 1. Both notes must end up with contents of their own, or
    // closing would free one handle twice.
    EXPECT_EQ(ResFileAddResource(ResFileGetResource(kNote, 1), kNote, 6), kNoError);

    file = Reopen(file);
    EXPECT_EQ(ResFileGetIDList(kNote), (std::vector<ResourceId>{5, 4, 2, 1, 6}));
    EXPECT_EQ(Note(1) + Note(2) + Note(4) + Note(5) + Note(6), "replacedtwicedetachedoldreplaced");
    EXPECT_EQ(ResFileChangeCount(kNote, 2), 0);
    EXPECT_TRUE(ResFileVerifyAllocation(file, {}));
    EXPECT_EQ(ResFileCloseFile(file), kNoError);
    // Closing frees the handles that the file took over, so none may be left.
    EXPECT_EQ(LiveHandleCount(), handlesBefore);
}

TEST_F(ResFiles, HandlesThatOthersHoldAreNeverFreed) {
    const ResFileRef file = Create();
    Add(1, "");
    Add(2, "stored");
    Reopen(file);

    // An empty resource must still count as loaded, or a second fetch would replace a handle that
    // someone holds.
    const Handle empty = ResFileGetResource(kNote, 1);
    EXPECT_EQ(ResFileGetResource(kNote, 1), empty);

    ResFileSetLoad(false);
    // With loading off the handle comes back empty. The later fetch fills this same handle, so
    // references to it stay good.
    const Handle held = ResFileGetResource(kNote, 2);
    EXPECT_EQ(Contents(held), "");
    ResFileSetLoad(true);
    EXPECT_EQ(ResFileGetResource(kNote, 2), held);
    EXPECT_EQ(Contents(held), "stored");

    const OwnedHandle other(HandleOf("written at once"));
    // The contents are copied into the handle already given out; the one passed in stays with its
    // owner.
    EXPECT_EQ(ResFileWriteResourceAt(other.get(), kNote, 2, 1234), kNoError);
    EXPECT_EQ(Contents(held), "written at once");
    EXPECT_EQ(ResFileGetModTime(held), 1234u);
    // Source and target are the same handle here, and the contents must not be lost on the way.
    EXPECT_EQ(ResFileWriteResource(held, kNote, 2), kNoError);
    EXPECT_EQ(Contents(held), "written at once");
}

TEST_F(ResFiles, PurgeTakesOnlyWhatIsMarkedAndCanBeReadAgain) {
    const ResFileRef file = Create();
    for (ResourceId id = 1; id <= 5; ++id) Add(id, "0123456789");
    Reopen(file);

    const Handle once = ResFileGetResource(kNote, 1);
    ResFileGetResource(kNote, 2);
    const Handle twice = ResFileGetResource(kNote, 2);
    const Handle changed = Change(3, "changed");
    const Handle locked = ResFileGetResource(kNote, 4);
    ResFileLockResource(locked);
    const Handle fetchedAgain = ResFileGetResource(kNote, 5);
    for (const Handle handle : {once, twice, changed, locked, fetchedAgain}) {
        ResFileMarkPurgeable(handle);
    }
    // Fetching a marked resource takes the mark off again, so note 5 survives both purges below.
    // The call still tells that the mark was there.
    EXPECT_TRUE(ResFileWasPurgeable(ResFileGetResource(kNote, 5)));

    // The second fetch wraps the count round to 0, which the first pass takes.
    EXPECT_EQ(ResFilePurge(1), 10);
    EXPECT_TRUE(IsLiveHandle(once));
    // Only 10 of the 1000 bytes can be had: note 3 is unsaved, note 4 is locked and note 5 is in
    // use again.
    EXPECT_EQ(ResFilePurge(1000), 10);
    EXPECT_FALSE(IsLiveHandle(once) || IsLiveHandle(twice));
    EXPECT_EQ(Note(1) + Note(3), "0123456789changed");
}

TEST_F(ResFiles, ALoadWithoutMemoryLeavesTheResourceReadable) {
    const ResFileRef file = Create();
    Add(1, "contents");
    Reopen(file);
    // Memory runs out at different points of the load. Neither may leave the resource looking
    // loaded.
    for (const int nth : {1, 2}) {
        FailNthAllocation(nth, 10);
        EXPECT_EQ(Note(1), "(null)");
        EXPECT_EQ(ResFileLastError, kMemoryFull);
    }
    FailNthAllocation(0);
    EXPECT_EQ(Note(1), "contents");
}

TEST_F(ResFiles, NamesStayInTheFileOfTheirResource) {
    const ResFileRef a = Create("a.KZB");
    Add(1, "a");
    ASSERT_EQ(ResFileSetResName(kNote, 1, "First"), kNoError);
    const std::string listOfA = Contents(ResFileGetResource("NAM#"_code, 128));
    // Little-endian: one type, 'Note', one name, id 1 and the length 5. The text is filled up with
    // zeros to 31 bytes, 5 + 26.
    EXPECT_EQ(listOfA, Hex("01000000 65746f4e 01000000 0100 05") + "First" + std::string(26, 0));

    ResFileRef b = Create("b.KZB");
    for (const ResourceId id : {2, 3, 4}) Add(id, "b");
    EXPECT_EQ(ResFileSetResName(kNote, 2, "Second"), kNoError);
    // Longer names are cut to 31 characters.
    EXPECT_EQ(ResFileSetResName(kNote, 3, std::string(40, 'n')), kNoError);
    EXPECT_EQ(ResFileSetResName(kNote, 9, "Nobody"), kResFileResourceNotFound);
    b = Reopen(b, "b.KZB");

    // Lists the current file's notes in their order, with an empty name for the one that has none.
    EXPECT_EQ(ResFileGetNameList(kNote),
              (std::vector<PString31>{"Second", std::string(31, 'n'), ""}));
    EXPECT_EQ(ResFileGetResName(kNote, 1), "First");
    // Upper and lower case count as the same.
    EXPECT_EQ(ResFileGetNamedID(kNote, "SECOND"), 2);
    // The name has to go with its resource, or the lookup below would give an id that no longer
    // exists.
    ResFileDeleteResource(kNote, 2);
    EXPECT_EQ(ResFileGetNamedID(kNote, "Second"), 0);
    EXPECT_EQ(ResFileLastError, kResFileResourceNotFound);

    ResFileUseFile(a);
    EXPECT_EQ(Contents(ResFileGetResource("NAM#"_code, 128)), listOfA);

    // A resource found further down the chain is named in its own file's list.
    ResFileUseFile(b);
    const std::string listOfB = Contents(ResFileGetResource("NAM#"_code, 128));
    EXPECT_EQ(ResFileSetResName(kNote, 1, "Renamed"), kNoError);
    EXPECT_EQ(Contents(ResFileGetResource("NAM#"_code, 128)), listOfB);
    ResFileUseFile(a);
    EXPECT_EQ(Contents(ResFileGetResource("NAM#"_code, 128)),
              Hex("01000000 65746f4e 01000000 0100 07") + "Renamed" + std::string(24, 0));
}

TEST_F(ResFiles, UniqueIdFindsTheLastFreeOne) {
    Create();
    // An int, because a 16 bit counter could never pass INT16_MAX to end the loop.
    for (int id = 1; id <= INT16_MAX; ++id) {
        if (id == 20000) continue;
        ASSERT_EQ(ResFileAddResource(nullptr, kNote, static_cast<ResourceId>(id)), kNoError);
    }
    EXPECT_EQ(ResFileUniqueID(kNote), 20000);
    Add(20000, "last");
    // With all positive ids taken the answer is 0.
    EXPECT_EQ(ResFileUniqueID(kNote), 0);
    // The id -1 is free, but the type already holds 32767 resources and takes no more.
    EXPECT_EQ(ResFileAddResource(nullptr, kNote, -1), kDiskFull);
}

TEST_F(ResFiles, TypedResourcesAreNamedAfterTheirOwner) {
    Create();
    // The two bytes of the id are the characters A and B, which end the type 'FiAB' below.
    const Handle owner = Add(0x4142, "owner");
    ASSERT_EQ(AddTypedResource(owner, 5, HandleOf("typed")), kNoError);
    EXPECT_EQ(ResFileGetTypeList(), (std::vector{kNote, "FiAB"_code}));
    EXPECT_EQ(Contents(GetTypedResource(owner, 5)), "typed");
    DeleteTypedResource(owner, 5);
    // A type disappears with its last resource.
    EXPECT_EQ(ResFileCount1Types(), 1);
}

}  // namespace
}  // namespace kz::test
