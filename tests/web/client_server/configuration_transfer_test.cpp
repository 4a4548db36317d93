// A shared configuration between two engines on the loopback: the server's folders and catalogue,
// and what its clients fetch, which stays out of the plug-in folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "api/engine_bridge.h"
#include "api/entry_point.h"
#include "db/files/structure_file.h"
#include "form_application.h"
#include "platform/toolbox/paths.h"
#include "platform/win32/profile.h"
#include "shell/preferences.h"
#include "shell/processes/scheduler.h"
#include "shell/resources/companion_files.h"
#include "web/client_server/catalogue_file.h"
#include "web/client_server/net_tasks.h"
#include "web_client.h"

namespace kz::test {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing file fails the comparison
// with its expected text instead of throwing.
std::string Contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Server and client run as processes of one scheduler, on one structure folder and one set of
// settings: the server works in Config Ex1, and the client puts what it fetches in Fetched. SetUp
// starts no server, because each test first decides whether a catalogue exists, and that decides
// what a client is given.
class ConfigurationTransfer : public FormApplicationTest {
protected:
    void SetUp() override {
        ASSERT_EQ(OpenForTasks(), "");
        structure_ = HostPathOf("", StructureFolder).value;
        // The same address and port go to the server task and, through the preference set below,
        // to the client, which takes no address as an argument.
        name_ = "127.0.0.1:" + std::to_string(FreeLoopbackPort());
        ASSERT_TRUE(win32::WritePrivateProfileString("Configuration transfer", "Secret",
                                                     "our words", "KZ.INI"));
        // The server's name, in a preference file of the test's own.
        savedPreferences_ = PreferenceFile;
        PreferenceFile = {.name = "Transfer prefs", .folder = kDefaultVolume};
        RunInProcess([&] {
            CreateRsrResourceFile("Transfer prefs");
            ASSERT_EQ(SetPreferenceString("STR "_code, kServerNameId, name_), kNoError);
        });
        const fs::path shared = structure_ / "Config Ex1" / "Shared";
        fs::create_directories(shared / "RedEVE");
        fs::create_directories(shared / "TEV");
        std::ofstream(shared / "RedEVE" / "Tools.KZX", std::ios::binary) << std::string(5000, 'p');
        std::ofstream(shared / "TEV" / "readme.TXT") << "shared notes";
        std::ofstream(shared / "TEV" / "ignored.doc") << "not shared";
    }
    void TearDown() override {
        // server_ is still null when a test stopped before StartServer. The server is stopped from
        // within a process, and before the class library is shut down.
        if (server_ != nullptr) InProcess([&] { server_->Stop(); });
        StopClassLibrary();
        PreferenceFile = savedPreferences_;
    }

    // body and done are captured by reference, which holds because the call does not return until
    // done is set. An ASSERT that fails inside body leaves body alone, so done is still set and
    // the wait ends.
    void InProcess(const std::function<void()>& body) {
        bool done = false;
        StartWindowedProcess([&] {
            body();
            done = true;
        });
        RunUntil([&] { return done; });
    }

    void StartServer() {
        server_ = std::make_unique<NetConfigTask>("Configuration", name_);
        InProcess([&] { ASSERT_EQ(server_->Start(), 1); });
        // The scheduler runs on after Start has returned, so that no client is run before the
        // server listens. The second condition ends the wait when the server is not ready and
        // would never listen; IsReady then tells the two outcomes apart.
        RunUntil([&] { return server_->IsListening() || !server_->IsReady(); });
    }

    int32_t RunClient() {
        // Stays -1 if the client's process never gets to its call, which a 0 for nothing fetched
        // could not show.
        int32_t fetched = -1;
        RunInProcess([&] { fetched = RunConfigurationClient(); });
        return fetched;
    }

    // The full rewrite, which lists every shared file to be fetched and copies it aside.
    void ListEverythingToBeFetched() const {
        const fs::path config = structure_ / "Config Ex1";
        fs::create_directories(config / "Outgoing");
        std::vector<CatalogueEntry> catalogue;
        ASSERT_EQ(CatalogueBuilder(config.string())
                      .RewriteCatalogue(catalogue, (config / "Outgoing").string(),
                                        (config / "Diff ConfigOne").string()),
                  kNoError);
        ASSERT_EQ(WriteCatalogueFile((config / "ConfigOne").string(), catalogue), kNoError);
    }

    std::vector<CatalogueEntry> Catalogue() const {
        return ReadCatalogueFile((structure_ / "Config Ex1" / "ConfigOne").string()).value;
    }

    fs::path structure_;
    std::string name_;
    PreferenceFileLocation savedPreferences_;
    std::unique_ptr<NetConfigTask> server_;
};

TEST_F(ConfigurationTransfer, TheServerNotesItsSharedFilesAndMirrorsThem) {
    StartServer();
    EXPECT_TRUE(server_->IsReady());
    const fs::path config = structure_ / "Config Ex1";
    for (const char* half : {"Shared", "Mirror"}) {
        // SetUp made only Shared/TEV and Shared/RedEVE, so the other ten of these twelve folders
        // come from the server's start.
        for (const char* name : {"TEV", "Critical", "Struct", "Appli", "MacKZX", "RedEVE"}) {
            EXPECT_TRUE(fs::is_directory(config / half / name)) << half << "/" << name;
        }
    }
    EXPECT_EQ(Contents(config / "Mirror" / "TEV" / "readme.TXT"), "shared notes");
    EXPECT_FALSE(fs::exists(config / "Mirror" / "TEV" / "ignored.doc"));
    const std::vector<CatalogueEntry> noted = Catalogue();
    ASSERT_EQ(noted.size(), 2u);
    // Entries are expected in the order of the folder list above, TEV before RedEVE, not in that
    // of the alphabet. Their paths begin at Shared, not at the disk's root.
    EXPECT_EQ(noted[0].path, "Shared\\TEV\\readme.TXT");
    EXPECT_EQ(noted[0].type, "TEXT"_code);
    EXPECT_EQ(noted[1].path, "Shared\\RedEVE\\Tools.KZX");
    for (const CatalogueEntry& entry : noted) {
        EXPECT_EQ(entry.folderIndex, kNotedOnlyFolderIndex);
        EXPECT_EQ(entry.useCount, 0);
    }
    // Noted files are not fetched.
    EXPECT_EQ(RunClient(), 0);
    EXPECT_TRUE(fs::exists(structure_ / "Fetched" / "Config"));
    EXPECT_FALSE(fs::exists(structure_ / "Fetched" / "RedEVE" / "Tools.KZX"));
}

// Once the catalogue lists them to be fetched, a client takes every file into its own folder for
// fetched files; the plug-in folder beside the structure is left alone.
TEST_F(ConfigurationTransfer, AClientFetchesWhatTheCatalogueListsAndInstallsNothing) {
    const fs::path config = structure_ / "Config Ex1";
    // The catalogue has to be there before the start: without one the server only notes the files,
    // and the client would fetch 0 of them, as in the test above.
    ListEverythingToBeFetched();
    StartServer();
    ASSERT_TRUE(server_->IsReady());
    EXPECT_EQ(Contents(config / "Outgoing" / "Tools.KZX"), std::string(5000, 'p'));

    EXPECT_EQ(RunClient(), 2);
    const fs::path fetched = structure_ / "Fetched" / "RedEVE";
    EXPECT_EQ(Contents(fetched / "Tools.KZX"), std::string(5000, 'p'));
    // This file was shared under TEV, yet it arrives beside Tools.KZX in Fetched/RedEVE: the
    // shared subfolder is not carried over.
    EXPECT_EQ(Contents(fetched / "readme.TXT"), "shared notes");
    EXPECT_FALSE(fs::exists(structure_ / "RedEVE" / "Tools.KZX"));
    // The start raised the use counts.
    for (const CatalogueEntry& entry : Catalogue()) EXPECT_EQ(entry.useCount, 1) << entry.path;
    EXPECT_EQ(server_->ClientsServed(), 1);
}

TEST_F(ConfigurationTransfer, AClientWithAnotherSecretFetchesNothing) {
    // The files are listed first so that the 0 below speaks for the secret: with files that are
    // merely noted, a client with the right secret gets 0 as well.
    ListEverythingToBeFetched();
    StartServer();
    // Both engines read the same settings here: the client's secret changes after the server's
    // ports were made.
    ASSERT_TRUE(
        win32::WritePrivateProfileString("Configuration transfer", "Secret", "guess", "KZ.INI"));
    EXPECT_EQ(RunClient(), 0);
    EXPECT_FALSE(fs::exists(structure_ / "Fetched" / "RedEVE" / "Tools.KZX"));
}

TEST(Catalogues, ACatalogueOfTheOtherByteOrderIsReadSwapped) {
    const std::vector<CatalogueEntry> entries = {
        {.folderIndex = 3,
         .useCount = 2,
         .type = "KZpx"_code,
         .creator = "KZ  "_code,
         .path = "Shared\\RedEVE\\Tools.KZX"},
        {.folderIndex = 0, .useCount = -1, .type = "TEXT"_code, .creator = 0, .path = "a"}};
    EXPECT_EQ(DecodeCatalogue(EncodeCatalogue(entries)).value, entries);

    // Built by hand in big-endian order, which is the other one on a little-endian host: a header
    // of 32 bytes, four numbers and sixteen zero bytes, then one entry of four numbers and a path.
    ByteWriter other(ByteOrder::Big);
    other.I32(0);
    other.I32(-1);
    other.I32(0);
    other.I32(1);
    other.Zeros(16);
    other.I32(3);
    other.I32(7);
    other.U32("TEXT"_code);
    other.U32("ttxt"_code);
    for (const char c : std::string_view("x\\y")) other.U16(static_cast<uint16_t>(c));
    // The path has a fixed width in 16-bit units: three are written for x, backslash and y, and
    // zeros fill the rest. The decoded path is expected without this padding.
    other.Zeros(2 * (kCataloguePathCharacters - 3));
    const ResultOr<std::vector<CatalogueEntry>> swapped = DecodeCatalogue(other.View());
    ASSERT_TRUE(swapped.Ok());
    ASSERT_EQ(swapped.value.size(), 1u);
    EXPECT_EQ(swapped.value[0], (CatalogueEntry{.folderIndex = 3,
                                                .useCount = 7,
                                                .type = "TEXT"_code,
                                                .creator = "ttxt"_code,
                                                .path = "x\\y"}));
    // A count that the bytes cannot hold.
    EXPECT_FALSE(DecodeCatalogue(ByteSpan(other.View().data(), 100)).Ok());
}

}  // namespace
}  // namespace kz::test
