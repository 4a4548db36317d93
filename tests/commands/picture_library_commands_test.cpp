#include "editors/pictures/picture_library_store.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/memory.h"
#include "support/language_fixture.h"
#include "support/scratch_structure.h"

namespace kz {
namespace {

// The library of a structure of its own; the picture value `p` is eight bytes of 7 and a trailer.
class PictureLibraryCommands : public test::LanguageTest {
protected:
    PictureLibraryCommands() {
        test::OpenScratchStructure("library");
        Handle picture = toolbox::NewHandleClear(14);
        std::ranges::fill(HandleBytes(picture).first(8), 7);
        SetProcessVariableValue("p", OwnedValue::OfPicture(picture));
    }
    ~PictureLibraryCommands() override {
        EndAllProcesses();
        test::CloseScratchStructure();
    }

    static int32_t StoredSize(int16_t number) {
        const CurrentResFileScope scope(StructureResourceFile);
        const Handle picture = ResFileGet1Resource(kLibraryPictureType, number);
        return picture != nullptr ? toolbox::GetHandleSize(picture) : -1;
    }
};

TEST_F(PictureLibraryCommands, PicturesAreStoredListedReadAndRemovedByNumber) {
    ExpectRuns({
        {"SetLibraryPicture(p; 20; \"Logo\")\nSetLibraryPicture(p; 4; \"Map\")\n"
         "SetLibraryPicture(p; 40000; \"Out of range\")\nSetLibraryPicture(p; -1; \"Negative\")\n"
         "ListLibraryPictures($numbers; $names)\n"
         "$0 := ConvertToText($numbers{1}) + $names{1} + ConvertToText($numbers{2}) + $names{2} + "
         "ConvertToText(CountArrayElements($names))",
         "20Logo4Map2"},
        {"SetLibraryPicture(p; 20; \"New name\")\nListLibraryPictures($numbers; $names)\n"
         "$0 := $names{1} + ConvertToText(CountArrayElements($names))",
         "New name2"},
        {"GetLibraryPicture(4; $picture)\n$0 := ConvertToText(PictureByteSize($picture)) + "
         "ConvertToText(OK)",
         "141"},
        {"GetLibraryPicture(5; $picture)\n$0 := OK", "0"},
        {"RemoveLibraryPicture(20)\nRemoveLibraryPicture(99)\n"
         "ListLibraryPictures($numbers; $names)\n$0 := $names{1} + "
         "ConvertToText(CountArrayElements($names))",
         "Map1"},
    });
    EXPECT_EQ(StoredSize(4), 8) << "stored without the trailer";
    EXPECT_EQ(StoredSize(20), -1);
}

}  // namespace
}  // namespace kz
