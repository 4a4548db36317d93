/*
 * Runs the picture library against a real resource file in a scratch folder. The library is a list
 * of ids and names, pictures stored under those ids, and settings records kept beside them for a
 * picture or a user. Many checks bypass the store, or make a second one on the same file, so that
 * they see what the file holds and not what one store remembers. The fixture's file reference is
 * shared by all steps: a test that closes the file must put the reopened reference back in it.
 */
#include "editors/pictures/picture_library_store.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/toolbox/memory.h"
#include "platform/toolbox/paths.h"
#include "support/engine_fixture.h"
#include "support/faulty_file_system.h"
#include "support/test_folders.h"

namespace kz {
namespace {

// A resource file of its own, as a structure would hold the library.
class LibraryStore : public test::EngineTest {
protected:
    LibraryStore() {
        const std::filesystem::path folder = test::ScratchFolder() / "library";
        // Clears what an earlier run left, so that the library starts without a list.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directory(folder);
        // The file is created by bare name on the default volume, so the default folder has to be
        // set first. These checks are EXPECTs because an ASSERT cannot be used in a constructor.
        EXPECT_EQ(SetDefaultFolder(folder), kNoError);
        file_ = ResFileCreate("Pictures.KZB", kDefaultVolume, "KZ06"_code, "BAS5"_code);
        EXPECT_NE(file_, kNoResFile);
    }
    ~LibraryStore() override { static_cast<void>(ResFileCloseFile(file_)); }

    // Twelve equal bytes, not real PICT data: these tests store pictures without drawing them, and
    // the fill value tells one from another.
    static Handle Picture(uint8_t fill) {
        Handle picture = toolbox::NewHandle(12);
        std::ranges::fill(HandleBytes(picture), fill);
        return picture;
    }

    bool Exists(FourCharCode type, int16_t id) const {
        // ResFileGet1Resource looks in the current resource file alone, so the fixture's file is
        // made current for the lookup.
        const CurrentResFileScope scope(file_);
        return ResFileGet1Resource(type, id) != nullptr;
    }

    ResFileRef file_ = kNoResFile;
};

TEST_F(LibraryStore, AddedPicturesTakeConsecutiveFreeIds) {
    PictureLibraryStore store(file_);
    EXPECT_EQ(store.Count(), 0);
    {
        const CurrentResFileScope scope(file_);
        // Added past the store, so id 12 is taken in the file but has no entry in the list.
        ASSERT_EQ(ResFileAddResource(Picture(9), kLibraryPictureType, 12), kNoError);
    }
    ASSERT_TRUE(store.Add("First", 10, Picture(1)));
    for (const char* name : {"Second", "Third"}) {
        // Asked anew after each addition: with 10 in use the first answer is 11, and the next
        // skips 12 and gives 13.
        const int16_t id = store.NewId();
        ASSERT_TRUE(store.Add(name, id, Picture(2)));
    }
    EXPECT_EQ(store.Count(), 3);
    EXPECT_EQ(store.IdAt(1), 11);
    EXPECT_EQ(store.IdAt(2), 13) << "12 is taken by a picture outside the list";
    EXPECT_EQ(store.IndexOfId(13), 2);
    // An index past the end answers -1 instead of failing.
    EXPECT_EQ(store.IdAt(3), -1);
    EXPECT_EQ(HandleBytes(store.GetPicture(0))[0], 1);
    EXPECT_FALSE(store.IsIdFree(12));
    EXPECT_TRUE(store.IsIdFree(14));

    EXPECT_EQ(store.Rename("A name of forty characters, far too long", 0), kNoError);
    // The name is cut to its first 31 characters. Reading it through a new store shows that the
    // shortened name is in the file.
    EXPECT_EQ(PictureLibraryStore(file_).NameAt(0).View(), "A name of forty characters, far");
}

// Before any addition the store proposes an id that no picture of the file has, even in a file
// without a list; the list is made by the first addition, and a settings record has no stray bytes.
TEST_F(LibraryStore, AFileWithoutAListTakesItsFirstPicture) {
    {
        const CurrentResFileScope scope(file_);
        // Occupies id 1 without making a list, so the store must look at the pictures themselves
        // to find a free id.
        ASSERT_EQ(ResFileAddResource(Picture(9), kLibraryPictureType, 1), kNoError);
    }
    PictureLibraryStore store(file_);
    const int16_t id = store.NewId();
    EXPECT_TRUE(store.IsIdFree(id));
    EXPECT_GT(id, 0);
    ASSERT_TRUE(store.Add("First", id, Picture(1)));
    EXPECT_EQ(PictureLibraryStore(file_).Count(), 1);

    AddPictureSettings(file_, id,
                       {.accepted = true, .columns = 3, .rows = 2, .matrixDefined = true});
    const CurrentResFileScope scope(file_);
    const Handle record = ResFileGet1Resource(kPictureSettingsType, id);
    ASSERT_NE(record, nullptr);
    // The 20 bytes are type and version (4 each), then accepted at 8, columns at 10, rows at 12
    // and the matrix flag at 14 (2 each), and 4 unused bytes at 16.
    ASSERT_EQ(toolbox::GetHandleSize(record), 20);
    ByteReader in(HandleBytes(record), kNativeOrder);
    in.Skip(8);
    EXPECT_EQ(in.I16(), 1) << "accepted";
    EXPECT_EQ(in.I16(), 3) << "columns";
    EXPECT_EQ(in.I16(), 2) << "rows";
    EXPECT_EQ(in.I16(), 1) << "a matrix";
    EXPECT_EQ(in.U32(), 0u) << "the unused bytes";
}

// The window reads a picture's settings, making them when missing, and writes them back over the
// settings alone: the reserved bytes stay.
TEST_F(LibraryStore, PictureSettingsAreReadMadeAndRewrittenInPlace) {
    EXPECT_EQ(ReadPictureSettings(file_, 5).columns, 1);
    EXPECT_TRUE(Exists(kPictureSettingsType, 5)) << "made with the defaults";
    {
        const CurrentResFileScope scope(file_);
        const Handle record = ResFileGet1Resource(kPictureSettingsType, 5);
        ASSERT_NE(record, nullptr);
        // Marks the first of the four unused bytes; a write that rebuilt the whole record would
        // lose it.
        HandleBytes(record)[16] = 0x5A;
        HandleBytes(record)[12] = 0xFF;  // columns -1, which reads as 1
        HandleBytes(record)[13] = 0xFF;
    }
    EXPECT_EQ(ReadPictureSettings(file_, 5).columns, 1);
    WritePictureSettings(file_, 5,
                         {.accepted = true, .columns = 4, .rows = 2, .matrixDefined = true});
    const PictureSettings read = ReadPictureSettings(file_, 5);
    EXPECT_TRUE(read.accepted);
    EXPECT_EQ(read.columns, 4);
    EXPECT_EQ(read.rows, 2);
    EXPECT_TRUE(read.matrixDefined);
    const CurrentResFileScope scope(file_);
    const Handle record = ResFileGet1Resource(kPictureSettingsType, 5);
    EXPECT_EQ(HandleBytes(record)[16], 0x5A);
    ByteReader in(HandleBytes(record), kNativeOrder);
    EXPECT_EQ(in.U32(), kPictureSettingsType);
    EXPECT_EQ(in.I32(), 1) << "version";
}

TEST_F(LibraryStore, RemovingAnEntryTakesItsPictureAndCompanionsAlong) {
    PictureLibraryStore store(file_);
    // Settings go along with a removed entry because their type is registered here, before the
    // removal.
    store.AddCompanionType(kPictureSettingsType);
    for (int16_t id = 1; id <= 3; ++id) {
        ASSERT_TRUE(store.Add("P" + std::to_string(id), id, Picture(static_cast<uint8_t>(id))));
        AddPictureSettings(file_, id, {});
    }
    EXPECT_EQ(store.RemoveAt(0), kNoError);
    // An index without an entry is no error and leaves the list as it was.
    EXPECT_EQ(store.RemoveAt(7), kNoError) << "no such entry";
    EXPECT_EQ(store.Count(), 2);
    EXPECT_EQ(store.NameAt(0).View(), "P2");
    EXPECT_EQ(store.NameAt(1).View(), "P3");
    EXPECT_FALSE(Exists(kLibraryPictureType, 1));
    EXPECT_FALSE(Exists(kPictureSettingsType, 1));
    EXPECT_TRUE(Exists(kPictureSettingsType, 2));
    {
        const CurrentResFileScope scope(file_);
        // The list has 2 bytes at its head and 34 for each entry, so the two entries left make 70:
        // the resource shrinks with the removal.
        EXPECT_EQ(toolbox::GetHandleSize(ResFileGet1Resource(kPictureIndexType, kPictureIndexId)),
                  2 + 2 * 34);
    }
    // Answers the index the entry had: after P1 went, id 3 stood at 1. An id that is not in the
    // list gives -1.
    EXPECT_EQ(store.RemoveEntryForId(3), 1);
    EXPECT_TRUE(Exists(kLibraryPictureType, 3)) << "only the entry goes";
    EXPECT_EQ(store.RemoveEntryForId(3), -1);
}

// A full disk is told to whoever renames or removes a picture, and a later write can succeed.
TEST_F(LibraryStore, AListThatCannotBeWrittenIsAFailure) {
    ASSERT_TRUE(PictureLibraryStore(file_).Add("Kept", 1, Picture(1)));
    // Closing puts the entry on the disk while writes still work. The file is then opened again
    // with the faulty file system in place.
    ASSERT_EQ(ResFileCloseFile(file_), kNoError);
    test::FaultyFileSystem disk;
    file_ = ResFileOpen("Pictures.KZB", kDefaultVolume);
    ASSERT_NE(file_, kNoResFile);
    PictureLibraryStore store(file_);

    // Every write from the first one on fails until StopFailing.
    disk.FailFromNth(1, test::FileOperations::Writes, kDiskFull);
    EXPECT_EQ(store.Rename("Other", 0), kDiskFull);
    // A list that cannot be written gives the same -1 as an id that is not there.
    EXPECT_EQ(store.RemoveEntryForId(1), -1);
    EXPECT_EQ(store.Flush(), kDiskFull);
    disk.StopFailing();
    EXPECT_EQ(store.Flush(), kNoError);
}

TEST_F(LibraryStore, NoticesEntriesAddedElsewhereAndRepairsShortSettings) {
    // Both stores are made before the addition, so the first one's knowledge of the list is out of
    // date, while the one that adds is up to date.
    PictureLibraryStore watching(file_);
    PictureLibraryStore other(file_);
    ASSERT_TRUE(other.Add("Elsewhere", 5, Picture(5)));
    EXPECT_EQ(watching.CheckChanged(), PictureLibraryStore::ListChange::More);
    EXPECT_EQ(other.CheckChanged(), PictureLibraryStore::ListChange::Same);

    // Sixteen zero bytes, 4 short of a full record and without type or version.
    Handle shortRecord = toolbox::NewHandleClear(16);
    {
        const CurrentResFileScope scope(file_);
        ASSERT_EQ(ResFileAddResource(shortRecord, kPictureSettingsType, 5), kNoError);
    }
    EXPECT_TRUE(RepairPictureSettings(shortRecord));
    ASSERT_EQ(toolbox::GetHandleSize(shortRecord), 20);
    // The reader is made after the repair, since growing a handle may move its bytes.
    ByteReader record(HandleBytes(shortRecord), kNativeOrder);
    EXPECT_EQ(record.U32(), kPictureSettingsType);
    EXPECT_EQ(record.I32(), 1);
    EXPECT_EQ(record.I16(), 0) << "not accepted";
    EXPECT_EQ(record.I16(), 1) << "one column";
    EXPECT_EQ(record.I16(), 1) << "one row";
    // The result tells whether anything had to be changed, so a repaired record gives false.
    EXPECT_FALSE(RepairPictureSettings(shortRecord));
}

// The window's settings for each user: a missing record is made with the defaults, what is written
// is read back after the file is reopened (its numbers pass through the file's byte order), and a
// record of another size is not trusted.
TEST_F(LibraryStore, WindowSettingsAreKeptForEachUser) {
    const LibraryWindowSettings defaults;
    EXPECT_EQ(ReadLibraryWindowSettings(file_, 3), defaults);
    EXPECT_TRUE(Exists(kLibraryWindowSettingsType, 3));

    // The expanded height of 70000 does not fit in 16 bits; a narrower field would give back 4464.
    const LibraryWindowSettings mine{LibraryView::Thumbnails, EditorPanel::Hidden, 640, 70000};
    // The user's number serves as the record's resource id, so users 3 and 4 must not disturb each
    // other.
    WriteLibraryWindowSettings(file_, 3, mine);
    WriteLibraryWindowSettings(file_, 4, {LibraryView::Names, EditorPanel::Shown, 1, 2});
    // Without closing and reopening, the settings could be read from memory and the byte order of
    // the file would go untested.
    ASSERT_EQ(ResFileCloseFile(file_), kNoError);
    file_ = ResFileOpen("Pictures.KZB", kDefaultVolume);
    ASSERT_NE(file_, kNoResFile);
    EXPECT_EQ(ReadLibraryWindowSettings(file_, 3), mine);
    EXPECT_EQ(ReadLibraryWindowSettings(file_, 4).expandedHeight, 2);

    // Filled with 0xFF so that any value taken from this short record would differ from the
    // defaults.
    Handle odd = toolbox::NewHandle(10);
    std::ranges::fill(HandleBytes(odd), 0xFF);
    {
        const CurrentResFileScope scope(file_);
        ASSERT_EQ(ResFileAddResource(odd, kLibraryWindowSettingsType, 5), kNoError);
    }
    EXPECT_EQ(ReadLibraryWindowSettings(file_, 5), defaults);
    EXPECT_EQ(toolbox::GetHandleSize(odd), 10)
        << "a record of another size is left alone when read";
    WriteLibraryWindowSettings(file_, 5, mine);
    EXPECT_EQ(ReadLibraryWindowSettings(file_, 5), mine) << "a short record grows when written";
}

}  // namespace
}  // namespace kz
