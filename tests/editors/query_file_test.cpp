// Query files read back what was saved, and a file that cannot be what it claims leaves the lines
// that the editor had.
#include "editors/query/query_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/database_fixture.h"
#include "support/faulty_file_system.h"
#include "support/test_folders.h"

namespace kz {
namespace {

// A saved file is a two-byte count, then a 96-byte record for each line, then a 12-byte path
// record for each line. The paths come after all the lines, so the path of line i, counted from 0
// among n lines, starts at 2 + n * 96 + i * 12.
constexpr size_t kCountSize = 2;
constexpr size_t kLineSize = 96;
constexpr size_t kPathSize = 12;

class QueryFile : public test::DatabaseTest {
protected:
    // Fields are numbered from 1 in this order, and Sample relies on it: its value for field 3 is
    // a Date because Day is third. Moving a field here means changing Sample and the type bytes
    // tested below.
    QueryFile() {
        table = DefineTable("Visits", {{"Name", FieldType::Alpha},
                                       {"Paid", FieldType::Real},
                                       {"Day", FieldType::Date},
                                       {"Member", FieldType::Boolean},
                                       {"Rooms", FieldType::Integer},
                                       {"Guests", FieldType::Longint},
                                       {"Arrival", FieldType::Time}});
        OpenData();
    }

    // 70000 does not fit in 16 bits and would come back as 4464 if it were cut. Only the last line
    // names a table and a path, so it alone shows that these survive.
    static std::vector<QueryLine> Sample() {
        return {
            {.field = 1, .comparison = QueryOperator::Contains, .value = PString80("Ada")},
            {.conjunction = QueryConjunction::And,
             .field = 2,
             .comparison = QueryOperator::Greater,
             .value = 12.5},
            {.conjunction = QueryConjunction::Or, .field = 3, .value = Date{3, 7, 2024}},
            {.conjunction = QueryConjunction::Except, .field = 4, .value = true},
            {.field = 5, .value = int32_t{-3}},
            {.field = 6, .value = int32_t{70000}},
            {.field = 7, .value = int32_t{3600}},
            {.table = 4, .path = {2, 3}, .field = 1, .value = int32_t{9}},
        };
    }

    std::string File(const char* name) { return (test::ScratchFolder() / name).string(); }

    TableNumber table = 0;
};

// A failed ASSERT here returns from this helper only, which keeps the loop from indexing past the
// shorter list; the calling test goes on.
void ExpectSameLines(const std::vector<QueryLine>& got, const std::vector<QueryLine>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].conjunction, expected[i].conjunction) << i;
        EXPECT_EQ(got[i].table, expected[i].table) << i;
        EXPECT_EQ(got[i].path, expected[i].path) << i;
        EXPECT_EQ(got[i].field, expected[i].field) << i;
        EXPECT_EQ(got[i].comparison, expected[i].comparison) << i;
        EXPECT_EQ(test::Show(got[i].value), test::Show(expected[i].value)) << i;
    }
}

TEST_F(QueryFile, SavedLinesLoadAsTheyWere) {
    const std::string path = File("lines.fnd");
    ASSERT_EQ(SaveQueryFile(path, table, {{.field = 1}}), kNoError);
    ASSERT_EQ(SaveQueryFile(path, table, Sample()), kNoError);  // over the older file
    std::vector<QueryLine> loaded;
    ASSERT_EQ(LoadQueryFile(path, loaded), kNoError);
    ExpectSameLines(loaded, Sample());
    // Lines without a path still take a path record: 2 + 8 * (96 + 12) = 866 bytes.
    EXPECT_EQ(std::filesystem::file_size(path),
              kCountSize + Sample().size() * (kLineSize + kPathSize));
}

// A save that fails at any step leaves a whole file: the one that was there, or once the new one
// has taken its name (a failure to sync the folder after that), the new one.
TEST_F(QueryFile, AFailedSaveLeavesAWholeFile) {
    const std::string path = File("kept.fnd");
    ASSERT_EQ(SaveQueryFile(path, table, Sample()), kNoError);
    // Each round fails a later operation than the last. The loop ends at the first save that
    // finishes before reaching its nth change.
    for (int nth = 1;; ++nth) {
        test::FaultyFileSystem disk;
        disk.FailNth(nth, test::FileOperations::Changes);
        const ResultCode saved = SaveQueryFile(path, table, {{.field = 1}});
        const bool failed = disk.HasFailed();
        // The load below must read through a working disk, so that it judges the file and not the
        // injected fault.
        disk.StopFailing();
        std::vector<QueryLine> loaded;
        ASSERT_EQ(LoadQueryFile(path, loaded), kNoError) << nth;
        if (!failed) {
            EXPECT_EQ(saved, kNoError);
            EXPECT_EQ(loaded.size(), 1u);
            break;
        }
        EXPECT_NE(saved, kNoError) << nth;
        // The sizes tell the files apart: one line is the new file, and anything else must be the
        // whole sample.
        if (loaded.size() != 1u) ExpectSameLines(loaded, Sample());
    }
}

// The same lines always give the same bytes: nothing of the memory they came from gets in.
TEST_F(QueryFile, ReservedBytesAndTheRestOfTheValueAreZeros) {
    const ByteVector bytes = EncodeQueryFile(table, Sample());
    const size_t line = kCountSize;  // the first line, alpha "Ada"
    for (const size_t reserved : {5u, 7u, 93u, 94u, 95u})
        EXPECT_EQ(bytes[line + reserved], 0) << reserved;
    // The value starts at byte 8, and "Ada" takes four bytes there, its length and three letters,
    // so zeros start at 12.
    for (size_t at = 8 + 4; at < 92; ++at) EXPECT_EQ(bytes[line + at], 0) << at;
    EXPECT_EQ(bytes[line + 6], 0);              // alpha
    EXPECT_EQ(bytes[line + kLineSize + 6], 1);  // real
}

TEST_F(QueryFile, AFileThatCannotHoldItsCountLeavesTheLines) {
    const ByteVector whole = EncodeQueryFile(table, Sample());
    ByteVector negative = whole;
    // The count is stored high byte first, so 00 08 becomes FF 08, which is -248 as a signed
    // number.
    negative[0] = 0xFF;
    ByteVector deepPath = whole;
    // This is the second byte of the first path record, at 2 + 8 * 96 + 1 = 771.
    deepPath[kCountSize + Sample().size() * kLineSize + 1] = 6;
    const struct {
        const char* name;
        ByteVector bytes;
        ResultCode code;
    } cases[] = {
        {"empty", {}, kEndOfFile},
        {"negative count", negative, kIoError},
        {"short of its lines", ByteVector(whole.begin(), whole.begin() + 100), kEndOfFile},
        {"short of its paths", ByteVector(whole.begin(), whole.end() - 1), kEndOfFile},
        {"path too deep", deepPath, kIoError},
    };
    for (const auto& [name, bytes, code] : cases) {
        const std::string path = File("damaged.fnd");
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before the load.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        // Field 2 differs from field 1 of the sample's first line, so a line taken from the
        // damaged file would show.
        std::vector<QueryLine> lines = {{.field = 2}};
        EXPECT_EQ(LoadQueryFile(path, lines), code) << name;
        ASSERT_EQ(lines.size(), 1u) << name;
        EXPECT_EQ(lines[0].field, 2) << name;
    }
    std::vector<QueryLine> lines = {{.field = 2}};
    EXPECT_NE(LoadQueryFile(File("missing.fnd"), lines), kNoError);
    EXPECT_EQ(lines.size(), 1u);
}

}  // namespace
}  // namespace kz
