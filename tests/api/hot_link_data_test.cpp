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
#include "forms/dialogs/dialog_user.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "platform/toolbox/paths.h"
#include "print/printer_reservation.h"
#include "support/database_fixture.h"
#include "support/program_resources.h"
#include "support/test_folders.h"
#include "ui/toolkit/hier/hier_list.h"
#include "ui/toolkit/hier/hier_list_drawing.h"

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

// The user chooses a link for an area in a dialog that lists the links of the kinds asked for.
class HotLinkChoice : public EngineTest {
protected:
    HotLinkChoice() {
        UseProgramResources();
        ForgetHotLinks();
        for (const auto& [name, kind] :
             {std::pair{"Portrait", kKind}, {"Sales", "CHRT"_code}, {"Logo", kKind}}) {
            HotLinkList().push_back({.name = name, .kind = kind, .version = 1});
        }
    }
    ~HotLinkChoice() override { ForgetHotLinks(); }

    // The centre of a row of the dialog's list, on the screen.
    static Point RowOnScreen(int row) {
        DialogContext* dialog = DialogOfWindow(toolbox::FrontWindow());
        if (dialog == nullptr) {
            ADD_FAILURE() << "no dialog in front";
            return {};
        }
        HierList* list = HierListFromReference(GetDialogVariableLong(*dialog, "ListLink"));
        if (list == nullptr) {
            ADD_FAILURE() << "no list of links";
            return {};
        }
        const Point centre = HierListRowRect(list, row).Center();
        const Point origin = dialog->formWindow->window->contentRegion.Bounds().TopLeft();
        return {static_cast<int16_t>(origin.v + centre.v),
                static_cast<int16_t>(origin.h + centre.h)};
    }

    // Asks to choose only, among the kinds given.
    static Block Choose(const std::vector<FourCharCode>& kinds) {
        Block choose;
        choose->number1 = static_cast<int32_t>(KZAddressToSlot(kinds.data()));
        choose->number2 = static_cast<int32_t>(kinds.size());
        choose->number4 = KZHotLinkChooseOnly;
        EXPECT_EQ(choose.Call(KZEpChooseHotLink), 0);
        return choose;
    }
};

TEST_F(HotLinkChoice, TheUserPicksALinkOfTheKindsAskedFor) {
    user::Then([] { user::DoubleClick(RowOnScreen(2)); });
    std::string name;
    int32_t kind = 0;
    RunInProcess([&] {
        Block chosen = Choose({kKind});
        name = chosen.Name();
        kind = chosen->number1;
        EXPECT_EQ(chosen->number4, 0) << "choosing only";
    });
    EXPECT_EQ(name, "Logo") << "the second link of its kind";
    EXPECT_EQ(kind, static_cast<int32_t>(kKind));
}

TEST_F(HotLinkChoice, CancellingOrAnEmptyListChoosesNothing) {
    for (const std::vector<FourCharCode>& kinds :
         {std::vector<FourCharCode>{}, std::vector<FourCharCode>{"NONE"_code}}) {
        std::string name = "?";
        int32_t kind = -1;
        bool acceptable = true;
        user::Then([&] {
            acceptable = IsDialogVariableEnabled(*DialogOfWindow(toolbox::FrontWindow()), "bOk");
        });
        ClickDialogObjectWhenShown("bCancel");
        RunInProcess([&] {
            Block chosen = Choose(kinds);
            name = chosen.Name();
            kind = chosen->number1;
        });
        EXPECT_EQ(name, "");
        EXPECT_EQ(kind, 0);
        EXPECT_EQ(acceptable, kinds.empty()) << "only a list with links can be accepted";
    }
}

}  // namespace
}  // namespace kz::test
