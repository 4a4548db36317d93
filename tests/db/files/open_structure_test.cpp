// Opening a database, and what a damaged or busy file gives instead.
#include <algorithm>
#include <fstream>

#include "db/engine/data_file.h"
#include "db/files/structure.h"
#include "db/files/structure_file.h"
#include "db/files/structure_format.h"
#include "db/files/structure_storage.h"
#include "platform/host/file_system.h"
#include "shell/event_log.h"
#include "shell/resources/res_file.h"
#include "shell/resources/res_file_inspection.h"
#include "shell/resources/semaphores.h"
#include "support/program_resources.h"
#include "support/structure_fixture.h"

namespace kz::test {
namespace {

using Opening = StructureTest;

// Checks the whole way from the editing functions through the stored resources to the tables in
// memory, including the links between them, which are rebuilt on loading.
TEST_F(Opening, ReadsTheTablesThatTheEditingWrote) {
    BuildShop();
    ASSERT_EQ(Open(), std::nullopt);
    ASSERT_TRUE(StructureOpen);
    ASSERT_EQ(TableCount(), 2);
    EXPECT_EQ(TableName(1), "Customers");
    EXPECT_EQ(TableName(2), "Orders");

    const FieldArray& customers = TableFields(1);
    ASSERT_EQ(customers.FieldCount(), 2);
    EXPECT_EQ(customers.Field(1).name, "Id");
    EXPECT_TRUE(customers.Field(1).Has(kFieldIndexed));
    EXPECT_TRUE(customers.Field(1).Has(kFieldUnique));
    EXPECT_EQ(customers.Field(2).type, FieldType::Alpha);
    EXPECT_EQ(customers.Field(2).alphaLength, 40);

    const FieldArray& orders = TableFields(2);
    ASSERT_EQ(orders.FieldCount(), 3);
    // The relation is held as numbers, table 1 and field 1, and so leads to the Id of Customers.
    const FieldDescriptor& customer = orders.Field(1);
    EXPECT_EQ(customer.relatedTable, 1);
    EXPECT_EQ(customer.relatedField, 1);
    EXPECT_TRUE(customer.Has(kFieldIndexed));
    const FieldDescriptor& lines = orders.Field(2);
    ASSERT_EQ(lines.type, FieldType::Subtable);
    ASSERT_TRUE(lines.subtable);
    // The parent must be the very array that the table list holds, not a copy of it, hence the
    // comparison of addresses.
    EXPECT_EQ(lines.subtable->parent, &orders);
    EXPECT_EQ(lines.subtable->FieldCount(), 2);
    EXPECT_EQ(lines.subtable->Field(2).name, "Quantity");
    // A subtable has no table number of its own; the number found is that of the table it belongs
    // to, here 2 for Orders.
    EXPECT_EQ(GetOwningTableNumber(*lines.subtable), 2);
    EXPECT_EQ(orders.Field(3).type, FieldType::Text);
    // Longint, subtable and text.
    EXPECT_EQ(orders.fixedDataSize, 4 + 8);
    EXPECT_TRUE(IsDataFileOpen());
    // The data file lies beside the structure, with the same stem and another extension.
    EXPECT_TRUE(host::Exists(HostPath("Shop.KZD")));
}

TEST_F(Opening, KeepsTheRecordsAcrossClosingAndOpening) {
    BuildShop();
    ASSERT_EQ(Open(), std::nullopt);
    const RecordNumber ada = AddRecord(1, {7, Alpha("Ada")});
    ASSERT_NE(ada, kNoRecord);
    CloseDatabaseFiles();
    EXPECT_FALSE(StructureOpen);
    EXPECT_FALSE(IsDataFileOpen());
    // With no table left in memory, whatever the second opening shows must come from the files.
    EXPECT_EQ(TableCount(), 0);

    ASSERT_EQ(Open(), std::nullopt);
    EXPECT_EQ(StoredValue(1, ada, 2), "Ada");
    // The unique index came through as well.
    EXPECT_EQ(AddRecord(1, {7, Alpha("Bob")}), kNoRecord);
    TakeError();
    ExpectSoundDataFile();
}

// The first opening makes sure that there is a data file to lock. It is closed again before the
// lock is tried, so that the database itself does not hold the file.
TEST_F(Opening, RefusesADataFileThatAnotherProgramHolds) {
    BuildShop();
    ASSERT_EQ(Open(), std::nullopt);
    CloseDatabaseFiles();

    // This second handle, opened directly through the host's files, plays the part of the other
    // program.
    auto [code, holder] = host::Files().Open(HostPath("Shop.KZD"), host::OpenMode::ReadWrite);
    ASSERT_EQ(code, kNoError);
    ASSERT_EQ(holder->TryLock(host::LockKind::Exclusive), kNoError);
    EXPECT_EQ(Open(), OpenProblem::DataFileInUse);
    // Nothing is left open, so the structure can be opened once the other program lets go.
    EXPECT_FALSE(StructureOpen);
    EXPECT_EQ(TableCount(), 0);
    // The structure is read before the data file is opened, so a failure at the data file has to
    // undo that: the tables and the resource file must both be gone.
    EXPECT_EQ(StructureResourceFile, kNoResFile);
    // Destroying the handle closes the file and with it gives up the lock.
    holder.reset();
    EXPECT_EQ(Open(), std::nullopt);
}

TEST_F(Opening, TellsTheEventLogOfADatabaseOnceItIsOpen) {
    UseProgramResources();
    StartEventLog("KZ");
    BuildShop();
    // Capturing begins after the shop is built, so the lines counted below come from the opening
    // alone.
    testing::internal::CaptureStderr();
    ASSERT_EQ(Open(), std::nullopt);
    const std::string logged = testing::internal::GetCapturedStderr();
    // Text searched for begins with a space because each line has something in front of the name,
    // which the test leaves open.
    EXPECT_NE(logged.find(" KZ: The database Shop.KZB is open.\n"), std::string::npos) << logged;
    // The size is worked out from the cache in use, in whole kilobytes: 1500000 bytes would read
    // as 1464 KB.
    const std::string cache = " KZ: The data file of Shop.KZB has a cache of " +
                              std::to_string(DataFileCacheBytes() / 1024) + " KB.\n";
    EXPECT_TRUE(logged.ends_with(cache)) << logged;
    // Two line ends mean exactly two messages, so nothing else was reported between or before
    // them.
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 2) << logged;
    CloseDatabaseFiles();

    // An opening that fails at the data file, after the structure was read, reports nothing.
    auto [code, holder] = host::Files().Open(HostPath("Shop.KZD"), host::OpenMode::ReadWrite);
    ASSERT_EQ(code, kNoError);
    ASSERT_EQ(holder->TryLock(host::LockKind::Exclusive), kNoError);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Open(), OpenProblem::DataFileInUse);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    StopEventLog();
}

TEST_F(Opening, NamesTheProblemOfAFileThatIsNoSoundStructure) {
    // A resource file that holds no structure, and one whose fields are cut short.
    {
        // The file has the type of a structure and is a sound resource file, but nothing has been
        // put into it.
        const ResFileRef file =
            ResFileCreate("Empty.KZB", kDefaultVolume, "KZ06"_code, kStructureFileType);
        ASSERT_EQ(ResFileCloseFile(file), kNoError);
    }
    BuildShop("Cut.KZB");
    {
        const ResFileRef file = ResFileOpen("Cut.KZB", kDefaultVolume);
        const auto [code, bytes] = ReadOwnResource(file, kFieldListType, 1);
        ASSERT_EQ(code, kNoError);
        // The shortened list is written back through the resource file, so the file around it
        // stays sound and the damage shows up just when the fields are decoded.
        const ByteVector cut(bytes.begin(), bytes.end() - 10);
        ASSERT_EQ(WriteOwnResource(file, kFieldListType, 1, cut), kNoError);
        ASSERT_EQ(ResFileCloseFile(file), kNoError);
    }
    // A method whose code was wiped on disk, behind the resource file's back.
    BuildShop("Wiped.KZB");
    {
        const ResFileRef file = ResFileOpen("Wiped.KZB", kDefaultVolume);
        const ByteVector code(200, 0x5A);
        ASSERT_EQ(WriteOwnResource(file, kMethodCodeType, 1, code), kNoError);
        // The listing tells where the method's bytes lie in the file. It has to be taken while the
        // file is still open.
        const std::vector<ResourceListing> listed = ResFileListResources(file);
        const auto method = std::ranges::find(listed, kMethodCodeType, &ResourceListing::type);
        ASSERT_NE(method, listed.end());
        ASSERT_EQ(ResFileCloseFile(file), kNoError);
        // Opening for both reading and writing keeps the file's contents, where writing alone
        // would empty it. Only the 200 bytes written below change.
        std::fstream wiped(HostPath("Wiped.KZB"), std::ios::in | std::ios::out | std::ios::binary);
        wiped.seekp(method->dataOffset + 8);
        wiped << std::string(code.size(), '\0');
    }
    BuildShop("Garbled.KZB");
    // This structure is sound; the fault lies in its data file, so the opening gets past the
    // structure before it fails.
    WriteFile("Garbled.KZD", std::string(20000, 'x'));
    WriteFile("Text.KZB", "Not a structure, but a letter.");

    const struct {
        const char* name;
        OpenProblem expected;
    } cases[] = {
        {"Missing.KZB", OpenProblem::StructureNotFound}, {"Text.KZB", OpenProblem::NotAStructure},
        {"Empty.KZB", OpenProblem::NotAStructure},       {"Cut.KZB", OpenProblem::StructureDamaged},
        {"Wiped.KZB", OpenProblem::StructureDamaged},    {"Garbled.KZB", OpenProblem::NotADataFile},
    };
    // A description consists of the path, the problem in words and the code in brackets, here -2
    // for kResFileDamaged.
    EXPECT_EQ(DescribeOpenFailure({OpenProblem::StructureDamaged, kResFileDamaged, "/a/Shop.KZB"}),
              "/a/Shop.KZB: The structure is damaged. (-2)");
    for (const auto& [name, expected] : cases) {
        const std::optional<OpenFailure> failure = OpenStructure(name);
        ASSERT_TRUE(failure) << name;
        EXPECT_EQ(failure->problem, expected) << name << " " << failure->code;
        EXPECT_FALSE(StructureOpen) << name;
        // Each failed opening must close whatever it had opened, at whichever stage it stopped, or
        // the next case would start with files left over.
        EXPECT_EQ(ResFileOpenCount(), 0) << name;
        // Only the part before the dot is looked for, "Garbled" for Garbled.KZB, so the message
        // may name the structure or its data file.
        const std::string stem = std::string(name).substr(0, std::string(name).find('.'));
        EXPECT_NE(DescribeOpenFailure(*failure).find(stem), std::string::npos)
            << DescribeOpenFailure(*failure);
    }
}

// With the structure's switch on, a semaphore that is held is busy for its holder as well.
TEST_F(Opening, TheStructureCanShareItsSemaphores) {
    BuildShop("Shared.KZB");
    {
        const ResFileRef file = ResFileOpen("Shared.KZB", kDefaultVolume);
        // Only the settings are replaced; the tables stay those of the shop.
        ASSERT_EQ(WriteOwnResource(file, kStructureSettingsType, 0,
                                   EncodeStructureSettings({.sharedSemaphores = true})),
                  kNoError);
        ASSERT_EQ(ResFileCloseFile(file), kNoError);
    }
    BuildShop();
    InitSemaphores();
    for (const auto& [name, shared] : {std::pair{"Shared.KZB", true}, {"Shop.KZB", false}}) {
        ASSERT_EQ(Open(name), std::nullopt) << name;
        // False means that the semaphore was free and is now held. The second call, by the same
        // holder, is where the two structures differ: true, for busy, with the switch on, and
        // false with it off.
        EXPECT_FALSE(SetSemaphore("lock")) << name;
        EXPECT_EQ(SetSemaphore("lock"), shared) << name;
        ClearSemaphore("lock");
        // One clearing frees the semaphore even where it was set twice, so these calls do not nest
        // as the log write lock does.
        EXPECT_EQ(TestSemaphore("lock"), 0) << name;
        CloseDatabaseFiles();
    }
}

TEST_F(Opening, RefusesAStructureWhoseListsNameEachOther) {
    // A subtable field whose list is the table's own list would be read for ever.
    BuildShop();
    const ResFileRef file = ResFileOpen("Shop.KZB", kDefaultVolume);
    const auto [code, bytes] = ReadOwnResource(file, kFieldListType, 2);
    ASSERT_EQ(code, kNoError);
    std::optional<StoredFieldList> orders = DecodeFieldList(bytes);
    ASSERT_TRUE(orders);
    // The ids are counted from 0 and the fields from 1, so index 1 belongs to the second field,
    // Lines, whose own list is resource 3.
    ASSERT_EQ(orders->subtableIds[1], 3);
    orders->subtableIds[1] = 2;
    // The list is encoded afresh and is well formed in itself; it is only the id, 2, that leads
    // back to the list it stands in.
    ASSERT_EQ(WriteOwnResource(file, kFieldListType, 2,
                               EncodeFieldList(orders->fields, orders->subtableIds)),
              kNoError);
    ASSERT_EQ(ResFileCloseFile(file), kNoError);
    EXPECT_EQ(Open(), OpenProblem::StructureDamaged);
}

}  // namespace
}  // namespace kz::test
