/*
 * Tests the data file as a whole: who may open it, how damage and a full disk show, how segments
 * share the load, and what the cache keeps and the flush process writes. The tests fill one table
 * in which the record numbered n holds the id n and a text made from n, so any record's right
 * content can be worked out again without a copy. AddUpTo extends that row and ExpectRecords
 * checks it to the end. To see what really reached the disk, a test closes or abandons the file
 * and opens it again.
 */
#include "db/engine/data_file.h"

#include <filesystem>

#include "db/engine/errors.h"
#include "db/engine/flush_process.h"
#include "db/engine/records/record_reader.h"
#include "db/engine/storage/page.h"
#include "foundation/memory/handle_heap.h"
#include "platform/host/file_system.h"
#include "shell/processes/scheduler.h"
#include "support/database_fixture.h"
#include "support/fake_clock.h"
#include "support/faulty_file_system.h"
#include "support/test_folders.h"

namespace kz::test {
namespace {

using storage::kPageSize;

class DataFile : public DatabaseTest {
protected:
    static std::string TextOf(int32_t id) { return std::string(1500, 't') + std::to_string(id); }

    // Gives how many were accepted before the first refusal.
    int32_t AddUpTo(int32_t count) const {
        // Starting from the present count lets a test call this again to add only what is lacking:
        // AddUpTo(3) after AddUpTo(2) adds one record. The error of a refusal is left for the test
        // to take.
        int32_t id = CountTableRecords(table);
        while (id < count && AddRecord(table, {id, AsBytes(TextOf(id))}) != kNoRecord) ++id;
        return id;
    }

    void ExpectRecords(int32_t count) const {
        ASSERT_EQ(CountTableRecords(table), count);
        // The id serves as the record number too, which holds as long as a test adds records in
        // order and deletes none.
        for (int32_t id = 0; id < count; ++id) ASSERT_EQ(StoredValue(table, id, 2), TextOf(id));
        ExpectSoundDataFile();
    }

    const TableNumber table = DefineTable(
        "Notes", {{"Id", FieldType::Longint, kFieldIndexed}, {"Text", FieldType::Text}});
};

TEST_F(DataFile, IsRefusedWhenLockedOrForeign) {
    OpenData();
    const auto second = host::Files().Open(DataPath(), host::OpenMode::ReadWrite);
    EXPECT_EQ(second.value->TryLock(host::LockKind::Exclusive), kFileAlreadyOpen);
    ASSERT_EQ(CloseDataFile(), kNoError);
    ASSERT_EQ(second.value->TryLock(host::LockKind::Exclusive), kNoError);
    EXPECT_EQ(OpenDataFile(DataPath()), kFileAlreadyOpen);

    const ByteVector letter(3 * kPageSize, 'x');
    ASSERT_EQ(host::ReplaceWholeFile(DataPath(), letter), kNoError);
    EXPECT_EQ(OpenDataFile(DataPath()), kNotADataFile);
    // Refusing a foreign file must leave its bytes as they were.
    EXPECT_EQ(host::ReadWholeFile(DataPath()).value, letter);
}

TEST_F(DataFile, DamageToAnyPageIsNoticedOrHarmless) {
    OpenData();
    AddUpTo(20);
    ASSERT_EQ(CloseDataFile(), kNoError);
    const ByteVector sound = host::ReadWholeFile(DataPath()).value;
    int noticed = 0;
    for (size_t page = 0; page < sound.size() / kPageSize; ++page) {
        ByteVector damaged = sound;
        // One bit is flipped in a fresh copy each time, so that every round has damage in a single
        // page.
        damaged[page * kPageSize + 8000] ^= 4;
        ASSERT_EQ(host::ReplaceWholeFile(DataPath(), damaged), kNoError);
        const ResultCode opening = OpenDataFile(DataPath());
        // Either header will do.
        EXPECT_TRUE(opening == kNoError || (opening == kDataDamaged && page >= 2)) << page;
        for (int32_t id = 0; !opening && id < 20; ++id) {
            const std::string text = StoredValue(table, id, 2);
            // A record either reads back exactly or shows as a dash with kDataDamaged raised; a
            // wrong text without an error is the one outcome not allowed.
            EXPECT_EQ(text, TakeError() == kDataDamaged ? "-" : TextOf(id)) << page;
        }
        // A page counts once, whether opening refuses the file or the check finds fault; the check
        // runs only on a file that did open.
        noticed += opening || !CheckDataFile().empty();
        AbandonDataFile();
    }
    // The root, the map, the catalog, the index, and the records' four leaves and their parent.
    EXPECT_EQ(noticed, 9);
}

TEST_F(DataFile, AFullDiskStopsNewWorkButLosesNone) {
    FaultyFileSystem disk;
    OpenData();
    disk.FailFromNth(1, FileOperations::Writes, kDiskFull);
    const int32_t accepted = AddUpTo(1000);
    EXPECT_EQ(TakeError(), kDiskFull);
    // Changes that cannot be written must stay in memory, so new records have to be refused before
    // the cache grows far past its size.
    EXPECT_LT(CacheStatistics(CacheGroup::All).bytes, int64_t{2 * kSmallCache});
    EXPECT_EQ(CloseDataFile(), kDiskFull);
    // The failed close has left the file open, and the accepted records are still read through it.
    ExpectRecords(accepted);

    disk.StopFailing();
    AddUpTo(accepted + 1);
    ReopenData();
    ExpectRecords(accepted + 1);
}

TEST_F(DataFile, SegmentsTakeOverAtTheirLimitsAndMoveWithTheirFolder) {
    const std::filesystem::path folder = ScratchFolder() / "first";
    const std::filesystem::path moved = ScratchFolder() / "second";
    std::filesystem::create_directory(folder);
    constexpr uint64_t kLimit = 24 * kPageSize;
    ASSERT_EQ(OpenDataFile(folder / "Data.KZD", {kSmallCache}), kNoError);
    ASSERT_EQ(SetDataSegmentLimit(0, kLimit), kNoError);
    EXPECT_LT(AddUpTo(300), 300);
    EXPECT_EQ(TakeError(), kDiskFull);
    ASSERT_EQ(CreateDataSegment(folder / "Two.DAX", kLimit), kNoError);
    ASSERT_EQ(CreateDataSegment(folder / "Three.DAX", 0), kNoError);
    AddUpTo(300);
    EXPECT_EQ(DataSegmentTable()[1].size, kLimit);
    ASSERT_EQ(CloseDataFile(), kNoError);

    std::filesystem::rename(folder, moved);
    ASSERT_EQ(OpenDataFile(moved / "Data.KZD"), kNoError);
    ExpectRecords(300);
    ASSERT_EQ(CloseDataFile(), kNoError);
    // The rename replaces Two.DAX, so a file of the expected name is there but it is the wrong
    // segment.
    std::filesystem::rename(moved / "Three.DAX", moved / "Two.DAX");
    EXPECT_EQ(OpenDataFile(moved / "Data.KZD"), kSegmentMismatch);
}

TEST_F(DataFile, ASegmentBeyondTheLimitIsRefusedAndTheFileStaysWhole) {
    OpenData();
    const auto segment = [](int n) { return DataPath() + "." + std::to_string(n); };
    // The data file itself is segment 0, so one fewer than kMaxSegments can be added.
    for (int n = 1; n < kMaxSegments; ++n) ASSERT_EQ(CreateDataSegment(segment(n), 0), kNoError);
    EXPECT_EQ(CreateDataSegment(segment(kMaxSegments), 0), kTooManySegments);
    EXPECT_FALSE(std::filesystem::exists(segment(kMaxSegments)));
    AddUpTo(40);
    ASSERT_EQ(CloseDataFile(), kNoError);

    ASSERT_EQ(OpenDataFile(DataPath()), kNoError);
    EXPECT_EQ(DataSegmentTable().size(), size_t{kMaxSegments});
    ExpectRecords(40);
}

TEST_F(DataFile, RewritingRecordsReusesTheRoomOfEarlierFlushes) {
    OpenData();
    AddUpTo(50);
    uint64_t settled = 0;
    for (int round = 0; round < 12; ++round) {
        for (int32_t id = 0; id < 50; ++id) ChangeRecord(table, id, {id + round});
        ASSERT_EQ(FlushDataFile(), kNoError);
        // The first four rounds may still extend the file; the eight after them must manage with
        // the room that earlier flushes gave up.
        if (round == 3) settled = DataSegmentTable()[0].size;
    }
    EXPECT_EQ(DataSegmentTable()[0].size, settled);
}

TEST_F(DataFile, AWalkPassesThroughTheCacheWithoutDrivingOutWhatWasThere) {
    // The texts come to about 3 MB and 8 MiB is allowed, so a low page count after the walk is not
    // owed to a lack of room.
    constexpr size_t kRoomForAll = 8 << 20;
    OpenData(kRoomForAll);
    AddUpTo(2000);
    ASSERT_EQ(FlushDataFile(), kNoError);
    ReopenData(kRoomForAll);
    const auto pages = [] { return CacheStatistics(CacheGroup::Records).pages; };
    const auto misses = [] {
        const CacheCounters counters = CacheStatistics(CacheGroup::Records);
        return counters.lookups - counters.hits;
    };
    const RecordNumber looked[] = {3, 1000, 1990};
    for (const RecordNumber record : looked) ASSERT_TRUE(RecordExists(record, table));
    const int32_t pagesLooked = pages();

    int32_t walked = 0;
    for (RecordReader reader(table); reader.Next();) ++walked;
    EXPECT_EQ(walked, 2000);
    // A walk keeps a few leaves in turn: the table has hundreds.
    EXPECT_LE(pages(), pagesLooked + 20);
    const uint64_t missesAfterWalk = misses();
    for (const RecordNumber record : looked) ASSERT_TRUE(RecordExists(record, table));
    EXPECT_EQ(misses(), missesAfterWalk);
    ExpectRecords(2000);
}

TEST_F(DataFile, TheCacheLivesInTheHeapAndGivesBackOnlyWhatIsWritten) {
    constexpr int32_t kHeapSize = 1 << 20;
    std::vector<std::max_align_t> memory(kHeapSize / sizeof(std::max_align_t));
    HandleHeapBase = reinterpret_cast<Ptr>(memory.data());
    ASSERT_TRUE(HeapInit(kHeapSize));
    OpenData(0);
    AddUpTo(400);
    // The 400 texts alone take over 600,000 bytes, more than half of the heap's 1,048,576.
    EXPECT_LT(HeapTotalFree(), kHeapSize / 2);
    EXPECT_EQ(PurgeDatabaseCaches(INT32_MAX), 0);

    ASSERT_EQ(FlushDataFile(), kNoError);
    // Less than half the heap was free, so this request succeeds only if the cache gives up pages,
    // which it can do now that they are written.
    const Handle large = HeapNewHandle(kHeapSize / 2);
    EXPECT_TRUE(IsHeapHandle(large));
    ExpectRecords(400);
    HeapDisposeHandle(large);
    // The file goes before the heap that holds its cache.
    AbandonDataFile();
    HeapShutDown();
}

TEST_F(DataFile, TheFlushProcessWritesWhenDueWhenAskedAndAtTheEnd) {
    FakeClock clock;
    OpenData();
    StructureHeader.flushPeriodMinutes = 2;
    FlushProcessNumber = StartProcess(CacheFlushProcessBody);
    const auto flushed = [] { return !HasUnflushedChanges(); };
    RunInProcess([&] {
        AddUpTo(1);
        clock.Advance(std::chrono::seconds(100));
        // The delay gives the flush process a turn at 100 of the 120 seconds, so that finding
        // nothing written means it chose to wait. At 121 seconds the flush is due.
        DelayCurrentProcess(1);
        EXPECT_FALSE(flushed());
        clock.Advance(std::chrono::seconds(21));
        RunUntil(flushed);

        AddUpTo(2);
        RequestCacheFlush();
        RunUntil(flushed);

        AddUpTo(3);
        StopFlushProcess();
    });
    // Abandoning the file writes nothing, so the third record can be found again only if stopping
    // the process flushed it.
    AbandonDataFile();
    OpenData();
    ExpectRecords(3);
}

}  // namespace
}  // namespace kz::test
