/*
 * Computes sums, averages and extremes of a field over a table's selection, from index keys or
 * stored records. A bitmap of the records still to count joins the two ways: the index walk
 * strikes off those it meets, and the table scan reads what is left. Without an index the scan
 * starts from the full bitmap and does all the work. Both feed one accumulator.
 */
#include "db/engine/queries/statistics.h"

#include <algorithm>
#include <cmath>

#include "db/engine/errors.h"
#include "db/engine/indexes/indexes.h"
#include "db/engine/queries/record_walks.h"
#include "db/engine/table_state.h"
#include "language/errors.h"

namespace kz {
namespace {

class Accumulator {
public:
    Accumulator(const TableState& state, FieldNumber field)
        : current_(state.IsLoaded() ? state.recordNumber : kNoRecord),
          currentValue_(
              state.IsLoaded() ? FieldValueNumber(GetRecordFieldValue(*state.record, field)) : 0) {}

    void Add(RecordNumber record, double value) {
        // The loaded record counts with its value in memory, unsaved changes included, whatever
        // the index or the table holds for it.
        if (record == current_) value = currentValue_;
        ++count_;
        sum_ += value;
        lowest_ = std::min(lowest_, value);
        highest_ = std::max(highest_, value);
    }

    double Result(Statistic statistic) const {
        // Without this, an empty selection would give infinite extremes and divide zero by zero
        // for the average.
        if (count_ == 0) return 0;
        if (statistic == Statistic::Minimum) return lowest_;
        if (statistic == Statistic::Maximum) return highest_;
        return static_cast<double>(statistic == Statistic::Average ? sum_ / count_ : sum_);
    }

private:
    RecordNumber current_;
    double currentValue_;
    int32_t count_ = 0;
    // The wider sum keeps the order in which the values come from showing in the result.
    long double sum_ = 0;
    double lowest_ = HUGE_VAL;
    double highest_ = -HUGE_VAL;
};

// Fields of other types, even indexed ones, are left to the scan by ComputeSelectionStatistic.
bool HasNumberKeys(FieldType type) {
    using enum FieldType;
    return type == Real || type == Integer || type == Longint || type == Time;
}

// Reads from the table the records of `uncounted`, and gives the result.
double CountTheRestAndFinish(Accumulator& accumulator, const RecordBitmap& uncounted,
                             Statistic statistic, TableNumber table, FieldNumber field,
                             LongOperation& operation) {
    WalkRecords(table, &uncounted, operation, [&](RecordNumber record, StoredRecord stored) {
        accumulator.Add(record,
                        FieldValueNumber(ReadStoredField(TableFields(table), stored, field)));
        return true;
    });
    // A stopped or failed operation gives 0, not the figure reached so far.
    return operation.Finish() ? accumulator.Result(statistic) : 0;
}

bool HasIndexOfNumbers(const FieldDescriptor& field) {
    return HasNumberKeys(field.type) && field.HasUsableIndex();
}

}  // namespace

double ComputeIndexStatistic(Statistic statistic, TableNumber table, FieldNumber field) {
    const FieldDescriptor* descriptor = FindField(table, field);
    if (!descriptor) return 0;
    const TableState& state = TableStateOf(table);
    Accumulator accumulator(state, field);
    LongOperation operation(database_text::kReading, table);
    RecordBitmap uncounted = state.selection.ToBitmap();
    if (!HasIndexOfNumbers(*descriptor)) operation.Note(kFieldNotIndexed);
    WalkIndex(table, descriptor->indexNumber, {}, SortDirection::Ascending, operation,
              [&](RecordNumber record, std::string_view key) {
                  // Each record counts once, under the first key met. If its key moves from 3 to
                  // 10 during the walk, it may be met at both, and the 10 is ignored. If it moves
                  // from 10 to 3 after the walk has passed 3, it stays in the bitmap for the scan.
                  if (uncounted.Contains(record)) accumulator.Add(record, NumberOfKey(key));
                  uncounted.Remove(record);
                  return true;
              });
    // After the index, these are the records whose keys another process moved behind the walk.
    return CountTheRestAndFinish(accumulator, uncounted, statistic, table, field, operation);
}

double ComputeSelectionStatistic(Statistic statistic, TableNumber table, FieldNumber field) {
    const FieldDescriptor* descriptor = FindField(table, field);
    if (!descriptor) return 0;
    const TableState& state = TableStateOf(table);
    // An index that cannot be taken, having been dropped meanwhile, leaves the work to the scan.
    const bool useIndex = HasIndexOfNumbers(*descriptor) &&
                          IsIndexWorthWalking(*descriptor, table, state.selection.Count()) &&
                          BeginIndexAccess(descriptor->indexNumber);
    // Taking the index can raise an error, and neither way is tried while one stands.
    if (ErrorVariable != 0) return 0;
    if (useIndex) return ComputeIndexStatistic(statistic, table, field);
    Accumulator accumulator(state, field);
    LongOperation operation(database_text::kReading, table);
    return CountTheRestAndFinish(accumulator, state.selection.ToBitmap(), statistic, table, field,
                                 operation);
}

}  // namespace kz
