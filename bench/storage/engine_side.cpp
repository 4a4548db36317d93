/*
 * Times five cases on the engine's own storage code: filling a table, then looking up, range
 * querying, sorting and scanning it. Each case makes a Database, which declares the table and
 * opens the file before the timed work begins, then works through that table's current record or
 * selection and returns a number drawn from the result. Insert has to run first, since it replaces
 * the file that the others read.
 */
#include "bench/storage/sides.h"
#include "bench/storage/workload.h"
#include "db/engine/data_file.h"
#include "db/engine/indexes/indexes.h"
#include "db/engine/records/current_record.h"
#include "db/engine/records/record_reader.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/table_state.h"
#include "db/files/structure.h"
#include "platform/check.h"
#include "shell/memory/engine_heap.h"
#include "shell/shell_services.h"

namespace kz::bench::engine {
namespace {

// The constructor below appends its one table to an empty directory, which gives it this number;
// the field numbers likewise follow the order in which the fields are appended.
constexpr TableNumber kTable = 1;
enum : FieldNumber { kKey = 1, kName, kAmount };

std::string DataPath() {
    return ScratchFolder() / "Bench.KZD";
}

// The data file, open with a cold cache in the heap that the program makes for it, at its default
// settings. The heap is made afresh for each case as the program makes it when a database opens,
// so each case pays for bringing in its memory.
class Database {
public:
    Database() {
        FieldArray& fields = TableFields(AppendTable("Items"));
        fields.Append({.name = "Key", .type = FieldType::Longint, .attributes = kFieldIndexed});
        fields.Append({.name = "Name", .alphaLength = 20, .attributes = kFieldIndexed});
        fields.Append({.name = "Amount", .type = FieldType::Real});
        AllocateEngineHeap(DataPath());
        if (EngineHeapSize() == 0) Fatal("no memory for the heap");
        if (OpenDataFile(DataPath()) != kNoError) Fatal("cannot open the data file");
        NoteOnEachLine("cache " + std::to_string(DataFileCacheBytes() >> 10) + " KB");
    }
    ~Database() {
        AbandonDataFile();
        // Leaves the directory empty for the next case, whose table must again be number 1.
        TableDirectory.clear();
        ReleaseEngineHeap();
    }
};

// Adds up record numbers, so the order in which a query leaves its selection does not change the
// result.
uint64_t SumOfSelected() {
    const Selection& selection = TableStateOf(kTable).selection;
    uint64_t sum = 0;
    for (int32_t i = 0; i < selection.Count(); ++i) sum += static_cast<uint64_t>(selection.At(i));
    return sum;
}

}  // namespace

Run Insert() {
    // Has to precede the opening, or records from an earlier run would still be in the table.
    std::filesystem::remove(DataPath());
    const Database database;
    return Timed([] {
        for (int32_t i = 0; i < kRecords; ++i) {
            LoadRecord(kNewRecord, kTable);
            RecordBuffer& record = *TableStateOf(kTable).record;
            const bool filled =
                SetRecordFieldValue(record, kKey, KeyOf(i)) == kNoError &&
                SetRecordFieldValue(record, kName, PString80(NameOf(i))) == kNoError &&
                SetRecordFieldValue(record, kAmount, AmountOf(i)) == kNoError;
            if (!filled) Fatal("cannot fill a record");
            SaveRecord(kTable);
        }
        // Part of the timed work, so the cost of flushing counts towards the insertion.
        if (FlushDataFile() != kNoError) Fatal("cannot flush");
        return static_cast<uint64_t>(CountTableRecords(kTable));
    });
}

Run Lookup() {
    const Database database;
    return Timed([] {
        uint64_t digest = 0;
        for (int32_t i = 0; i < kLookups; ++i) {
            LoadRecord(FindFirstRecordByKey(LookupKey(i), kKey, kTable), kTable);
            const RecordBuffer& record = *TableStateOf(kTable).record;
            // Only the name's first letter goes in, and the amount loses its fraction: record 1
            // holds 414217.25 and adds 414217.
            digest = Digest(digest, FieldValueText(GetRecordFieldValue(record, kName))[0]);
            digest =
                Digest(digest, int64_t(FieldValueNumber(GetRecordFieldValue(record, kAmount))));
        }
        return digest;
    });
}

Run Range() {
    const Database database;
    return Timed([] {
        uint64_t digest = 0;
        for (int32_t i = 0; i < kRanges; ++i) {
            const int32_t first = RangeStart(i);
            // The keys are 0 to 999,999, each used once, so a half-open range of 1,000 matches
            // exactly 1,000 records: range 1 takes 236,069 to 237,068.
            RunQuery(kTable,
                     {{.field = kKey, .comparison = QueryOperator::GreaterOrEqual, .value = first},
                      {.field = kKey,
                       .comparison = QueryOperator::Less,
                       .value = first + kRangeLength}});
            digest += SumOfSelected();
        }
        return digest;
    });
}

Run Sort() {
    const Database database;
    return Timed([] {
        SelectAllRecords(kTable);
        AddSortCriterion(kTable, {.field = kAmount});
        SortSelection(kTable);
        uint64_t digest = 0;
        // No two amounts are equal, so only one order is right, and this digest depends on it.
        for (int32_t i = 0; i < kRecords; ++i)
            digest = Digest(digest, GetSelectedRecordNumber(i, kTable));
        return digest;
    });
}

Run Scan() {
    const Database database;
    return Timed([] {
        // Amount has no index. The last amount below the limit is 99,999.25, so 100,000 records
        // match.
        RunQuery(kTable,
                 {{.field = kAmount, .comparison = QueryOperator::Less, .value = kScanLimit}});
        return SumOfSelected();
    });
}

}  // namespace kz::bench::engine
