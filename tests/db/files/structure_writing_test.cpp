// Changes to a structure, cut short at every write: each leaves a structure that opens, and keeps
// every change that was reported as made.
#include <filesystem>

#include "db/files/structure.h"
#include "db/files/structure_editing.h"
#include "db/files/structure_file.h"
#include "platform/toolbox/paths.h"
#include "shell/resources/res_file.h"
#include "support/fake_clock.h"
#include "support/faulty_file_system.h"
#include "support/structure_fixture.h"

namespace kz::test {
namespace {

using StructureWriting = StructureTest;

// Makes the changes in order, and gives how many of them were reported as made before the first
// that failed.
int MakeChanges(ResFileRef file) {
    int made = 0;
    bool failed = false;
    const auto step = [&](bool succeeded) {
        failed = failed || !succeeded;
        if (!failed) ++made;
    };
    step(AddTableToStructure(file, "Orders", TableVisibility::Visible, {}).Ok());
    step(AddFieldToStructure(file, 2, 0, {"Customer", FieldType::Longint}).Ok());
    step(AddFieldToStructure(file, 2, 0, {"Lines", FieldType::Subtable}).Ok());
    step(AddFieldToStructure(file, 2, 2, {"Item", FieldType::Alpha, 20}).Ok());
    step(SetFieldRelationInStructure(file, 2, 1, 1, 1) == kNoError);
    step(ArrangeStructureTables(file) == kNoError);
    return made;
}

TEST_F(StructureWriting, AnInterruptedChangeLeavesAStructureThatOpens) {
    {
        const ResFileRef file = NewStructure("Base.KZB");
        ASSERT_EQ(AddTableToStructure(file, "Customers", TableVisibility::Visible, {}).value, 1);
        ASSERT_EQ(AddFieldToStructure(file, 1, 0, {"Id", FieldType::Longint}).value, 1);
        ASSERT_EQ(ResFileCloseFile(file), kNoError);
    }
    for (int nth = 1;; ++nth) {
        std::filesystem::copy_file(HostPath("Base.KZB"), HostPath("Shop.KZB"),
                                   std::filesystem::copy_options::overwrite_existing);
        int made = 0;
        bool interrupted = false;
        {
            // The files' retries after a failure wait on this clock, not the real one.
            FakeClock clock;
            FaultyFileSystem disk;
            disk.FailFromNth(nth);
            const ResFileRef file = ResFileOpen("Shop.KZB", kDefaultVolume);
            ASSERT_NE(file, kNoResFile);
            made = MakeChanges(file);
            interrupted = disk.HasFailed();
            disk.CutPower(Survival::Torn, static_cast<uint64_t>(nth));
            ResFileInit();
        }

        // The structure alone: its data file has nothing to do with it.
        const ResFileRef reopened = ResFileOpen("Shop.KZB", kDefaultVolume);
        ASSERT_NE(reopened, kNoResFile) << "failing from write " << nth;
        ASSERT_EQ(LoadStructure(reopened), kNoError) << "failing from write " << nth;
        ASSERT_GE(TableCount(), made >= 1 ? 2 : 1) << nth;
        EXPECT_EQ(TableFields(1).FieldCount(), 1) << nth;
        if (TableCount() == 2) {
            const FieldArray& orders = TableFields(2);
            EXPECT_GE(orders.FieldCount(), std::min(made - 1, 2)) << nth;
            if (orders.FieldCount() >= 2) {
                ASSERT_TRUE(orders.Field(2).subtable) << nth;
                EXPECT_GE(orders.Field(2).subtable->FieldCount(), made >= 4 ? 1 : 0) << nth;
            }
            if (made >= 5) {
                EXPECT_EQ(orders.Field(1).relatedTable, 1) << nth;
            }
        }
        ForgetStructure();
        ASSERT_EQ(ResFileCloseFile(reopened), kNoError);
        if (!interrupted) {
            EXPECT_EQ(made, 6);
            EXPECT_GT(nth, 6);
            break;
        }
    }
}

// A structure holds as many tables as a table number can name, and a field list as many fields as
// the editing grants; one more is refused and leaves the structure as it was.
TEST_F(StructureWriting, ATableOrAFieldBeyondTheLimitIsRefused) {
    const ResFileRef file = NewStructure();
    for (int table = 1; table <= kMaxTables; ++table) {
        ASSERT_EQ(AddTableToStructure(file, PString31("T" + std::to_string(table)),
                                      TableVisibility::Visible, {})
                      .value,
                  table);
    }
    EXPECT_EQ(AddTableToStructure(file, "Over", TableVisibility::Visible, {}).code,
              kBadStructureTable);
    const int fieldLimit = 101;
    for (int field = 1; field <= fieldLimit; ++field) {
        ASSERT_EQ(AddFieldToStructure(file, kMaxTables, 0,
                                      {PString31("F" + std::to_string(field)), FieldType::Real})
                      .value,
                  field);
    }
    EXPECT_EQ(AddFieldToStructure(file, kMaxTables, 0, {"Over", FieldType::Real}).code,
              kBadStructureField);
    ASSERT_EQ(ResFileCloseFile(file), kNoError);

    const ResFileRef reopened = ResFileOpen("Shop.KZB", kDefaultVolume);
    ASSERT_EQ(LoadStructure(reopened), kNoError);
    EXPECT_EQ(TableCount(), kMaxTables);
    EXPECT_EQ(TableFields(kMaxTables).FieldCount(), fieldLimit);
    EXPECT_EQ(TableFields(kMaxTables).Field(fieldLimit).name.View(), "F101");
    ForgetStructure();
    ASSERT_EQ(ResFileCloseFile(reopened), kNoError);
}

}  // namespace
}  // namespace kz::test
