#include "fuzz/fuzzer.h"
#include "platform/toolbox/resources/resource_container.h"
#include "shell/resources/res_file_fixture.h"
#include "shell/resources/resource_flipper.h"

namespace kz::test {
namespace {

using ResourceFileFuzz = ResFileTest;

ByteVector Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

std::vector<std::string> ReadEverything() {
    std::vector<std::string> all;
    for (const FourCharCode type : ResFileGetTypeList()) {
        if (type == "Late"_code) continue;
        ResFileGetNameList(type);
        for (int index = 1; index <= ResFileCount1Resources(type); ++index) {
            all.emplace_back(AsText(HandleBytes(ResFileGet1IndResource(type, index))));
        }
    }
    return all;
}

// The parts of a new file that nothing reads are left out of the input, so that mutations land on
// the header, the first page, the map and the data.
constexpr size_t kGapStart = 72;
constexpr size_t kGapSize = 4080;

TEST_F(ResourceFileFuzz, EngineFile) {
    const ResFileRef seedFile = Create();
    for (ResourceId id = 1; id <= 4; ++id) Add(id, std::string(id * 30, 'x'));
    ASSERT_EQ(ResFileSetResName(kNote, 2, "Second"), kNoError);
    // The second update brings the map back to the front.
    ASSERT_EQ(ResFileUpdateFile(seedFile), kNoError);
    ASSERT_EQ(ResFileAddResource(nullptr, kNote, 1), kNoError);
    ASSERT_EQ(ResFileCloseFile(seedFile), kNoError);
    const std::string seed = ReadFile("a.KZB").erase(kGapStart, kGapSize);

    // Whatever opens can be read, and still reads the same after something else has been added.
    Fuzz(
        "engine_resource_file", {Bytes(seed)},
        [](ByteSpan input) {
            std::string image(AsText(input));
            if (image.size() > kGapStart) image.insert(kGapStart, kGapSize, 0);
            WriteFile("a.KZB", image);
            ResFileRef file = ResFileOpen("a.KZB", 0);
            if (file == kNoResFile) return;

            const std::vector<std::string> before = ReadEverything();
            ResFileSpaceInfo(file);
            ResFileFindDuplicates(file, {});
            ResFileVerifyAllocation(file, {});
            EXPECT_EQ(ResFileAddResource(HandleOf("added"), "Late"_code, 1), kNoError);
            file = Reopen(file);
            EXPECT_NE(file, kNoResFile);
            EXPECT_EQ(ReadEverything(), before);
            ResFileInit();
        },
        300);
}

TEST_F(ResourceFileFuzz, LayerFile) {
    const ByteVector seed = EncodeResourceContainer(
        {.resources = {{"STR#"_code, 1, "Names", Bytes(Hex("0002 0141 024243"))},
                       {"PICT"_code, 2, "", ByteVector(12)}}});
    Fuzz("layer_resource_file", {seed}, [](ByteSpan input) {
        WriteFile("a.RSR", AsText(input));
        const ResourceFileRef file = toolbox::OpenResourceFile("a.RSR");
        if (file == kNoResourceFile) return;
        toolbox::GetIndexedString(1, 2);
        for (int index = 1; index <= toolbox::CountTypesInCurrentFile(); ++index) {
            EXPECT_NE(toolbox::GetIndexedResourceInCurrentFile(
                          toolbox::GetIndexedTypeInCurrentFile(index), 1),
                      nullptr);
        }
        toolbox::CloseResourceFile(file);
    });
}

TEST_F(ResourceFileFuzz, ByteOrderConversion) {
    const ByteVector form =
        Bytes(Hex("0d0d 0001 1200 0102030405060708 0900") + std::string(150, 1));
    Fuzz("resource_byte_order", {form, ByteVector(64)}, [](ByteSpan input) {
        for (const char* name : {"FOKZ", "CCKZ", "PAKZ", "FOHE", "NAM#", "PIC#", "clut", "FON#",
                                 "Styl", "SYNT", "MENK", "MITM", "MMBR", "WKTA", "ExtW"}) {
            ByteVector data(input.begin(), input.end());
            ResConvertToNative(ByteOrder::Big, MakeFourCharCode(name), data);
            ConvertLayerResource(SwapDirection::ToFile, MakeFourCharCode(name), data, nullptr);
        }
    });
}

}  // namespace
}  // namespace kz::test
