// The data of a hot link that no area subscribes to comes from its source: a picture or BLOB of a
// stored record, or a file looked for in the link's folder, the structure's and the data file's.
// A link whose source gives nothing goes. No package publishes here, so nobody is asked and the
// data stay empty; what is tested is which links have data at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "api/entry_test_block.h"
#include "api/field_watch.h"
#include "api/packages/hot_links.h"
#include "db/files/structure_file.h"
#include "platform/toolbox/paths.h"
#include "print/printer_reservation.h"
#include "support/database_fixture.h"
#include "support/test_folders.h"

namespace kz::test {
namespace {

constexpr FourCharCode kKind = "PICT"_code;

class HotLinkData : public DatabaseTest {
protected:
    enum : FieldNumber { kName = 1, kPhoto, kNotes };

    HotLinkData() {
        people = DefineTable("People", {{"Name", FieldType::Alpha},
                                        {"Photo", FieldType::Picture},
                                        {"Notes", FieldType::Blob}});
        OpenData();
        static const uint8_t kBytes[] = {1, 2, 3, 4};
        AddRecord(people, {Alpha("Ada"), ByteSpan(kBytes)});
        AddRecord(people, {Alpha("Bob")});
        ForgetHotLinks();
    }
    ~HotLinkData() override { ForgetHotLinks(); }

    static std::filesystem::path Folder(const char* name) {
        const std::filesystem::path folder = ScratchFolder() / name;
        std::filesystem::create_directories(folder);
        return folder;
    }

    static VolumeRef VolumeOf(const std::filesystem::path& folder) {
        const auto [error, volume] = WorkingDirectoryOf(folder.string());
        EXPECT_EQ(error, kNoError);
        return volume;
    }

    // A link to a file, published as a package publishes one.
    static void PublishFile(std::string_view name, VolumeRef folder) {
        Block publish;
        publish.SetName("Portrait");
        publish.SetAlpha(name);
        publish->number1 = static_cast<int32_t>(kKind);
        publish->number2 = 1;
        publish->number3 = folder;
        publish->reference = Ref32<void>::FromValue(KZHotLinkNoChange);
        publish->number4 = KZHotLinkNoChange;
        ASSERT_EQ(publish.Call(KZEpPublishHotLink), 0);
    }

    // A link to a field of a record, as the links file gives one back.
    static void AddFieldLink(FieldNumber field, int32_t record) {
        HotLinkList().push_back(
            {.name = "Portrait",
             .kind = kKind,
             .version = 1,
             .source = {.fromField = true, .table = 1, .field = field, .record = record}});
    }

    // The result of asking for the data, and the version answered.
    static std::pair<int16_t, int32_t> Ask() {
        Block ask;
        ask.SetName("Portrait");
        ask->number1 = static_cast<int32_t>(kKind);
        const int16_t result = ask.Call(KZEpGetHotLinkData);
        return {result, ask->number2};
    }

    static bool LinkExists() { return FindHotLink("Portrait", kKind) != 0; }

    TableNumber people = 0;
};

TEST_F(HotLinkData, AFieldSourceGivesDataOnlyForAPictureOrBlobOfAStoredRecord) {
    struct Case {
        FieldNumber field;
        int32_t record;
        bool hasData;
    };
    const Case cases[] = {
        {kPhoto, 0, true},    // the picture
        {kPhoto, 1, true},    // an empty picture is data too, empty
        {kNotes, 0, true},    // a BLOB
        {kName, 0, false},    // an alpha
        {kPhoto, 2, false},   // past the last record
        {kPhoto, -3, false},  // a record that was never saved
        {9, 0, false},        // no such field
    };
    for (const Case& c : cases) {
        ForgetHotLinks();
        AddFieldLink(c.field, c.record);
        EXPECT_EQ(Ask().first, c.hasData ? 0 : KZResultNoHotLink) << c.field << " " << c.record;
        EXPECT_EQ(LinkExists(), c.hasData) << c.field << " " << c.record;
    }
}

TEST_F(HotLinkData, AFileIsLookedForInTheLinksFolderThenTheStructuresAndNeverElsewhere) {
    const std::filesystem::path own = Folder("own");
    const std::filesystem::path structure = Folder("structure");
    std::ofstream(own / "face.pct") << "picture";
    std::ofstream(structure / "shared.pct") << "picture";
    std::ofstream(ScratchFolder() / "outside.pct") << "picture";
    StructureFolder = VolumeOf(structure);
    struct Case {
        const char* name;
        bool hasData;
    };
    for (const Case& c : {Case{"face.pct", true}, Case{"shared.pct", true}, Case{"gone.pct", false},
                          Case{"../outside.pct", false}}) {
        ForgetHotLinks();
        PublishFile(c.name, VolumeOf(own));
        EXPECT_EQ(Ask().first, c.hasData ? 0 : KZResultNoHotLink) << c.name;
        EXPECT_EQ(LinkExists(), c.hasData) << c.name;
    }
}

using Answer = std::pair<int16_t, int32_t>;

TEST_F(HotLinkData, WhilePrintingALinkThatDependsOnRecordsIsAskedAgainEachTime) {
    AddFieldLink(kPhoto, 0);
    EXPECT_EQ(Ask(), Answer(0, 1));
    HotLinkAt(1).allFields = true;
    EXPECT_EQ(Ask(), Answer(0, 1)) << "not printing";
    PrintNesting = 1;
    EXPECT_EQ(Ask(), Answer(0, 2));
    EXPECT_EQ(Ask(), Answer(0, 3));
    PrintNesting = 0;
}

}  // namespace
}  // namespace kz::test
