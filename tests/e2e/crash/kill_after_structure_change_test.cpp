// A structure change is written to the structure at once, but reaches the data file only with the
// next flush. Each round forks a process that opens the database, saves a few people and flushes,
// makes one change to the structure, and is killed with SIGKILL before anything flushes again. The
// reopened database must then be sound, and every field that the structure marks indexed must find
// each of its table's records through its own index.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "db/engine/data_file.h"
#include "db/engine/errors.h"
#include "db/engine/indexes/indexes.h"
#include "db/engine/queries/sort.h"
#include "db/engine/records/record_reader.h"
#include "db/engine/table_state.h"
#include "db/files/close_database.h"
#include "db/files/structure_file.h"
#include "program_run.h"
#include "support/structure_fixture.h"

namespace kz::test {
namespace {

constexpr TableNumber kPeople = 1;
constexpr FieldNumber kId = 1;
constexpr FieldNumber kName = 2;
constexpr FieldNumber kAge = 3;
constexpr int kPeoplePerRound = 7;
constexpr uint16_t kUsual = kFieldModifiable | kFieldEnterable;
constexpr uint16_t kIndexed = kUsual | kFieldIndexed;

// What a process that is killed has made of the structure, through the calls that the commands
// and the structure editor use.
using Change = std::function<ResultCode()>;

ResultCode SetIndex(TableNumber table, FieldNumber field, bool indexed) {
    FieldArray& fields = TableFields(table);
    const ResultCode error =
        indexed ? CreateFieldIndex(fields, field) : DeleteFieldIndex(fields, field);
    return error ? error : WriteTableDefinition(fields);
}

ResultCode BuildIndexes(TableNumber table) {
    for (FieldDescriptor& field : TableFields(table).descriptors) {
        if (field.HasIndex() && !BeginIndexAccess(field.indexNumber)) return kDataDamaged;
    }
    return kNoError;
}

class KillAfterStructureChange : public StructureTest {
protected:
    KillAfterStructureChange() {
        const ResFileRef file = NewStructure("People.KZB");
        EXPECT_EQ(AddTableToStructure(file, "People", TableVisibility::Visible, {}).value, kPeople);
        const uint16_t unique = kIndexed | kFieldUnique;
        EXPECT_EQ(
            AddFieldToStructure(file, kPeople, 0, {"Id", FieldType::Longint, 0, unique}).value,
            kId);
        EXPECT_EQ(AddFieldToStructure(file, kPeople, 0, {"Name", FieldType::Alpha, 30}).value,
                  kName);
        EXPECT_EQ(AddFieldToStructure(file, kPeople, 0, {"Age", FieldType::Longint}).value, kAge);
        EXPECT_EQ(ResFileCloseFile(file), kNoError);
        people_ = 0;
    }

    // Saves a few people and flushes, makes the change, and dies. The exit code of the child tells
    // which step failed when it was not killed.
    void KillAfter(const Change& change) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (Open("People.KZB")) _exit(10);
            for (int i = 0; i < kPeoplePerRound; ++i) {
                const int id = ++people_;
                if (AddRecord(kPeople, {id, Alpha("Person " + std::to_string(id % 5)), id % 3}) ==
                    kNoRecord) {
                    _exit(11);
                }
            }
            if (FlushDataFile()) _exit(12);
            if (change()) _exit(13);
            raise(SIGKILL);
            _exit(14);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "round " << rounds_ << ": the process " << DescribeStatus(status);
        people_ += kPeoplePerRound;
        ++rounds_;
    }

    // Reopens the database and checks each indexed field of each table against its records.
    void ExpectIndexesAgreeWithRecords() {
        ASSERT_EQ(Open("People.KZB"), std::nullopt) << "after round " << rounds_;
        EXPECT_EQ(CheckDataFile(), std::vector<std::string>()) << "after round " << rounds_;
        EXPECT_EQ(CountTableRecords(kPeople), people_);
        for (TableNumber table = 1; table <= TableCount(); ++table) {
            const FieldArray& fields = TableFields(table);
            for (FieldNumber field = 1; field <= fields.FieldCount(); ++field) {
                if (fields.Field(field).Has(kFieldIndexed)) ExpectIndexAgrees(table, field);
            }
        }
        CloseDatabaseFiles();
    }

    void ExpectIndexAgrees(TableNumber table, FieldNumber field) {
        const std::string where = "round " + std::to_string(rounds_) + ", field " +
                                  PString31(TableFields(table).Field(field).name).ToString();
        EXPECT_TRUE(TableFields(table).Field(field).HasIndex()) << where;
        const int32_t count = CountTableRecords(table);
        ASSERT_TRUE(SelectRecordsByIndexOrder(table, field, SortDirection::Ascending, count + 1))
            << where;
        EXPECT_EQ(Selected(table).size(), static_cast<size_t>(count)) << where;
        if (table != kPeople || field > kAge) return;
        for (RecordNumber record = 0; record < count; ++record) {
            const int id = record + 1;
            const FieldValue value = field == kId     ? FieldValue{id}
                                     : field == kName ? Alpha("Person " + std::to_string(id % 5))
                                                      : FieldValue{id % 3};
            const RecordNumber found = FindFirstRecordByKey(value, field, table);
            EXPECT_EQ(StoredValue(table, found, field), Show(value))
                << where << ": " << Show(value);
        }
    }

    // Given to the records in turn; the child counts on from the parent's count.
    inline static int people_ = 0;
    int rounds_ = 0;
};

TEST_F(KillAfterStructureChange, TheIndexesAgreeWithTheRecordsAfterEachKind) {
    const struct {
        const char* what;
        Change change;
    } rounds[] = {
        {"an index added and left unbuilt", [] { return SetIndex(kPeople, kName, true); }},
        {"an index dropped", [] { return SetIndex(kPeople, kName, false); }},
        {"an index added and built",
         [] {
             const ResultCode error = SetIndex(kPeople, kAge, true);
             return error ? error : BuildIndexes(kPeople);
         }},
        // The new index takes the number that the dropped one had.
        {"an index dropped and another added",
         [] {
             const ResultCode error = SetIndex(kPeople, kAge, false);
             return error ? error : SetIndex(kPeople, kName, true);
         }},
        {"a field added with an index",
         [] {
             return AddFieldToStructure(StructureResourceFile, kPeople, 0,
                                        {"Code", FieldType::Longint, 0, kIndexed})
                 .code;
         }},
        {"a table added with an indexed field",
         [] {
             const auto table =
                 AddTableToStructure(StructureResourceFile, "Places", TableVisibility::Visible, {});
             if (!table.Ok()) return table.code;
             return AddFieldToStructure(StructureResourceFile, table.value, 0,
                                        {"Code", FieldType::Longint, 0, kIndexed})
                 .code;
         }},
        {"every index dropped but the unique one",
         [] {
             ResultCode error = SetIndex(kPeople, kName, false);
             if (!error) error = SetIndex(kPeople, 4, false);
             return error ? error : SetIndex(2, 1, false);
         }},
        {"indexes added again",
         [] {
             ResultCode error = SetIndex(kPeople, kAge, true);
             if (!error) error = SetIndex(2, 1, true);
             return error ? error : SetIndex(kPeople, kName, true);
         }},
    };
    for (const auto& [what, change] : rounds) {
        SCOPED_TRACE(what);
        ASSERT_NO_FATAL_FAILURE(KillAfter(change));
        ASSERT_NO_FATAL_FAILURE(ExpectIndexesAgreeWithRecords());
    }
    EXPECT_EQ(rounds_, 8);
}

}  // namespace
}  // namespace kz::test
