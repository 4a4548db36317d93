/*
 * Damages a small data file at three depths: the raw file, its pages written back through
 * PageFile, and a single stored record. The fixture builds and closes the file afresh for each
 * test. The two file tests overwrite it for each input and then run the same sequence of opening,
 * searching, changing and deleting on it.
 */
#include <filesystem>
#include <fstream>

#include "db/engine/data_file.h"
#include "db/engine/indexes/indexes.h"
#include "db/engine/records/current_record.h"
#include "db/engine/records/stored_record.h"
#include "db/engine/storage/page_file.h"
#include "db/engine/table_state.h"
#include "fuzz/fuzzer.h"
#include "platform/host/file_system.h"
#include "support/database_fixture.h"

namespace kz::test {
namespace {

using storage::kPageSize;

class DataFileFuzz : public DatabaseTest {
protected:
    DataFileFuzz() {
        OpenData();
        // The names are long and distinct, and only id 7 carries a 4500-byte text. `sample` is
        // overwritten on each pass, so it ends as the stored form of id 59.
        for (int32_t id = 0; id < 60; ++id) {
            LoadRecord(kNewRecord, table);
            SetFields(table, {id, Alpha(std::string(70, 'n') + std::to_string(id)),
                              AsBytes(std::string(id == 7 ? 4500 : 20, 't'))});
            EXPECT_EQ(
                SetRecordFieldValue(*AddSubrecord(*TableStateOf(table).record, 4), 1, 0.5 * id),
                kNoError);
            sample = WriteStoredRecord(*TableStateOf(table).record);
            SaveRecord(table);
        }
        EXPECT_EQ(DeleteRecord(table, 3), kNoError);
        EXPECT_EQ(CloseDataFile(), kNoError);
    }

    // Whatever the file holds, using it may fail but must not crash or hang.
    void UseDataFile() const {
        if (OpenDataFile(DataPath(), {kSmallCache}) != kNoError) return;
        CheckDataFile();
        FindFirstRecordByKey(Alpha("n@5"), 2, table);
        ChangeRecord(table, 7, {-7, Alpha("changed"), Alpha("short")});
        AddRecord(table, {100, Alpha("added"), AsBytes(std::string(9000, 'a'))});
        for (RecordNumber record = 10; record < 50; ++record)
            EXPECT_EQ(DeleteRecord(table, record), kNoError);
        static_cast<void>(VerifyFieldIndex(table, 1));
        TakeError();
        // The file must not stay open, because the next input replaces it under the same path.
        AbandonDataFile();
    }

    // Page numbers start at 1, so page n belongs at offset (n - 1) * kPageSize; growing to n pages
    // and reading into the last one puts it there. The first unallocated page ends the loop.
    static ByteVector ReadPages() {
        storage::PageFile file;
        EXPECT_EQ(file.Open(DataPath()), kNoError);
        ByteVector pages;
        for (storage::PageId page = 1; file.IsAllocated(page); ++page) {
            pages.resize(page * kPageSize);
            EXPECT_EQ(file.Read(page, std::span(pages).last(kPageSize)), kNoError);
        }
        return pages;
    }

    static void WritePages(ByteSpan input) {
        std::filesystem::remove(DataPath());
        storage::PageFile file;
        ASSERT_EQ(file.Open(DataPath()), kNoError);
        ByteVector pages(input.begin(), input.end());
        // The size is rounded up and the gap filled with zeros, so kPageSize + 1 bytes make two
        // pages and an empty input makes none.
        pages.resize((pages.size() + kPageSize - 1) / kPageSize * kPageSize);
        for (size_t at = 0; at < pages.size(); at += kPageSize) {
            ASSERT_EQ(file.Write(file.Allocate(), ByteSpan(pages).subspan(at, kPageSize)),
                      kNoError);
        }
        ASSERT_EQ(file.Commit(), kNoError);
    }

    // Member initializers run before the constructor's body, so the table is defined by the time
    // OpenData is called there.
    const TableNumber table = DefineTable(
        "Things",
        {{"Id", FieldType::Longint, kFieldIndexed | kFieldUnique},
         {"Name", FieldType::Alpha, kFieldIndexed},
         {"Text", FieldType::Text},
         {"Parts", FieldType::Subtable, 0, {{"Weight", FieldType::Real, kFieldIndexed}}}});
    ByteVector sample;
};

TEST_F(DataFileFuzz, WholeFile) {
    const auto use = [&](ByteSpan input) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is opened.
        std::ofstream(DataPath(), std::ios::binary) << AsText(input);
        UseDataFile();
    };
    Fuzz("data_file", {host::ReadWholeFile(DataPath()).value}, use, 100);
}

// The checksums stop nearly all damage to a whole file; here they are made to fit.
TEST_F(DataFileFuzz, PagesWithSoundChecksums) {
    const auto use = [&](ByteSpan input) {
        WritePages(input);
        UseDataFile();
    };
    Fuzz("data_file_pages", {ReadPages()}, use, 100);
}

TEST_F(DataFileFuzz, StoredRecord) {
    Fuzz("stored_record", {sample}, [&](ByteSpan input) {
        const FieldArray& fields = TableFields(table);
        const RecordPtr record = ParseStoredRecord(fields, input);
        for (FieldNumber field = 1; field <= fields.FieldCount(); ++field) {
            // A field read by itself must not crash even when the record as a whole cannot be
            // parsed. When it can, both ways of reading must show the same value.
            const std::string alone = Show(ReadStoredField(fields, input, field));
            EXPECT_TRUE(!record || alone == Show(GetRecordFieldValue(*record, field)));
        }
    });
}

}  // namespace
}  // namespace kz::test
