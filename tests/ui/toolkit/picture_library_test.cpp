/*
 * Stores pictures in a structure's library by name or by id, reads them back, and shares them
 * through a cache that counts references. The id passed to StorePictureInLibrary is both a wish
 * and an answer: storing by name may change it to the id really used. In the by-name test a result
 * of -1 goes with a new entry and 0 with a name already there. Every test starts with a new
 * structure as StructureResourceFile, so ids and entry positions start afresh.
 */
#include "ui/toolkit/pictures/picture_library.h"

#include <gtest/gtest.h>

#include "db/files/structure_file.h"
#include "foundation/last_error.h"
#include "platform/toolbox/memory.h"
#include "support/structure_fixture.h"

namespace kz::test {
namespace {

class PictureLibrary : public StructureTest {
protected:
    PictureLibrary() { StructureResourceFile = NewStructure(); }
    ~PictureLibrary() override {
        // The handles made by Picture stay the test's own and are disposed of here, so storing
        // must not take them over.
        for (Handle handle : made) toolbox::DisposeHandle(handle);
        StructureResourceFile = kNoResFile;
    }

    Handle Picture(std::string_view bytes) {
        made.push_back(
            toolbox::CopyPointerToHandle(bytes.data(), static_cast<int32_t>(bytes.size())));
        return made.back();
    }

    static std::string Contents(Handle picture) {
        if (picture == nullptr) return "(none)";
        return {reinterpret_cast<const char*>(*picture),
                static_cast<size_t>(toolbox::GetHandleSize(picture))};
    }

    std::vector<Handle> made;
};

TEST_F(PictureLibrary, StoringByNameAddsUnderAFreeIdAndNeverTwice) {
    int16_t id = 5;
    EXPECT_EQ(
        StorePictureInLibrary(Picture("first"), id, "Logo", StoreBy::Name, PictureTrailer::Keep),
        -1);
    EXPECT_EQ(LastError, kNoError);
    EXPECT_EQ(id, 5);
    id = 5;
    EXPECT_EQ(
        StorePictureInLibrary(Picture("second"), id, "Banner", StoreBy::Name, PictureTrailer::Keep),
        -1);
    EXPECT_EQ(id, 6) << "the first id from 5 up that is free";

    // Id 99 is free, but the name decides: "Logo" already belongs to entry 5, so the new bytes are
    // dropped and id turns from 99 to 5.
    id = 99;
    EXPECT_EQ(
        StorePictureInLibrary(Picture("again"), id, "Logo", StoreBy::Name, PictureTrailer::Keep),
        0);
    EXPECT_EQ(id, 5) << "the entry's id comes back";
    const std::optional<PictureIndex> index = LoadPictureLibraryList();
    ASSERT_TRUE(index);
    EXPECT_EQ(index->size(), 2u) << "nothing was added";
    EXPECT_EQ(Contents(GetLibraryPicture(5, "")), "first") << "nor overwritten";
    EXPECT_EQ(Contents(GetLibraryPicture(99, "Banner")), "second") << "found by its name";
}

TEST_F(PictureLibrary, StoringByIdReplacesAndStripsTheTrailer) {
    int16_t id = 3;
    static_cast<void>(
        StorePictureInLibrary(Picture("old"), id, "Chart", StoreBy::Id, PictureTrailer::Keep));
    // Strip cuts six bytes off the end: the 11 bytes of "newer123456" become the 5 of "newer".
    static_cast<void>(StorePictureInLibrary(Picture("newer123456"), id, "Chart 2", StoreBy::Id,
                                            PictureTrailer::Strip));
    EXPECT_EQ(LastError, kNoError);
    EXPECT_EQ(Contents(GetLibraryPicture(3, "")), "newer");
    // Entries are counted from 0. The second store reused id 3, so there is still one entry, now
    // under the later name.
    EXPECT_EQ(GetPictureLibraryEntry(0).name, "Chart 2");
    EXPECT_EQ(GetPictureLibraryEntry(1).id, 0) << "past the last entry";
    EXPECT_TRUE(GetPictureLibraryEntry(1).name.empty());
}

TEST_F(PictureLibrary, TheCacheSharesPicturesAndFlushesWhatNobodyHolds) {
    int16_t id = 8;
    static_cast<void>(
        StorePictureInLibrary(Picture("pixels"), id, "Cached", StoreBy::Id, PictureTrailer::Keep));
    // Each successful call adds a reference to the same handle, so two releases must come before a
    // flush can drop the picture.
    Handle first = AcquireCachedPicture(8, "");
    Handle second = AcquireCachedPicture(8, "");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(AcquireCachedPicture(40, "Nothing"), nullptr);
    ReleaseCachedPicture(8);
    EXPECT_EQ(FlushPictureCache(0), 0) << "one reference is left";
    ReleaseCachedPicture(8);
    EXPECT_EQ(FlushPictureCache(0), 4);
}

}  // namespace
}  // namespace kz::test
