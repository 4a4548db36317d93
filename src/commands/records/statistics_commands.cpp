// Sums, averages, extremes and spreads of a numeric field over a table's selection, of a subfield
// over the current record's subselection, or of the totals that printing with breaks keeps for a
// field or a variable.
#include <cmath>

#include "commands/command_handlers.h"
#include "db/engine/errors.h"
#include "db/engine/queries/record_walks.h"
#include "db/engine/queries/statistics.h"
#include "db/engine/records/stored_record.h"
#include "db/engine/table_state.h"
#include "foundation/numbers/numerics.h"
#include "language/fields/field_access.h"
#include "language/runtime/break_totals.h"
#include "language/variables/variable_access.h"
#include "print/break_printing.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

// Computes one figure from many values and gives it back as the command's result. ComputeStatistic
// and ComputeSpread choose the source from the parameter: a variable is read from the break
// accumulators, a subfield from the subrecords of its record, and a field from the accumulators
// while records print with breaks, otherwise from the table's selection. Values walked through in
// this code are gathered in Totals, which keeps running sums and not the values. Each handler
// serves several commands and asks RunningCommand which figure is wanted. The two type tests
// differ, so a field that one handler takes may be refused by the other.
bool IsNumericField(FieldType type) {
    using enum FieldType;
    return type == Real || type == Integer || type == Longint || type == Time || type == EightByte;
}

// The spreads leave out the types whose values are no quantities.
bool IsSpreadField(FieldType type) {
    using enum FieldType;
    // Time and EightByte pass IsNumericField but not this test: they can be summed or averaged,
    // but have no variance.
    return type == Real || type == Integer || type == Longint;
}

// What a run of values adds up to.
struct Totals {
    int32_t count = 0;
    double sum = 0;
    double sumOfSquares = 0;
    // The two bounds start far apart and the wrong way round, so that the first value replaces
    // both: after adding 7 alone, lowest and highest are 7. Give does not show the starting
    // bounds, as it returns 0 while count is 0.
    double lowest = 1e50;
    double highest = -1e50;

    void Add(double value) {
        ++count;
        sum += value;
        // The squares are summed as they come, without the mean, which is not known until the end.
        // SampleVariance takes the mean out afterwards.
        sumOfSquares += value * value;
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }

    // Nothing has no extremes: 0, as for the other statistics.
    double Give(Statistic statistic) const {
        if (count == 0) return 0;
        switch (statistic) {
            case Statistic::Sum: return sum;
            // The sum is a double, so the average keeps its fraction.
            case Statistic::Average: return sum / count;
            case Statistic::Maximum: return highest;
            case Statistic::Minimum: return lowest;
        }
        // Reached only for a value that is none of the enumerators above.
        return 0;
    }

    // With one value or none this is 0 / 0: no number.
    double SampleVariance() const {
        // A double keeps the products below out of integer arithmetic: for 50000 values n * (n -
        // 1) is about 2.5 billion, more than an int32_t holds.
        const double n = count;
        // For 2, 4 and 6 the count is 3, the sum 12 and the sum of squares 56, so this gives (3 *
        // 56 - 144) / (3 * 2) = 24 / 6 = 4.
        return (n * sumOfSquares - sum * sum) / (n * (n - 1));
    }
};

void SetStatisticResult(Frame frame, double value, bool isTime) {
    // A time result is a whole number, so an average with a fraction is rounded: 5 over 3 values
    // is 1.67 and becomes 2.
    if (isTime) return SetResultTime(frame, RoundDoubleToLong(value));
    SetResultReal(frame, value);
}

// A subfield goes through the subtable field of the current record: the subtable field's own
// token is the subfield's with its path one shorter.
struct Subfield {
    // May be null; TotalSubselection then adds nothing.
    RecordBuffer* record = nullptr;
    FieldNumber subtableField = 0;
    FieldNumber field = 0;
    FieldType type = FieldType::None;
};

// The token must be a subfield's, with at least one step in its path; the callers test IsSubfield
// first. With the path {3, 2}, the parent keeps {3} and names the subtable field, and the last
// step, 2, is the field inside the subtable. No error is raised here for an empty result, and the
// callers then return without setting a result.
std::optional<Subfield> ResolveSubfield(const FieldToken& token) {
    FieldToken parent = token;
    --parent.pathLength;
    const ResolvedField subtable = ResolveFieldTokenInRecord(parent);
    if (subtable.fields == nullptr || subtable.number == 0) return std::nullopt;
    const FieldDescriptor& descriptor = subtable.Descriptor();
    // The type alone is not enough: the subtable's description is followed below and must be
    // there.
    if (descriptor.type != FieldType::Subtable || !descriptor.subtable) return std::nullopt;
    const FieldNumber field = token.path[token.pathLength - 1];
    if (!descriptor.subtable->HasField(field)) return std::nullopt;
    return Subfield{subtable.record, subtable.number, field,
                    descriptor.subtable->Field(field).type};
}

Totals TotalSubselection(const Subfield& subfield) {
    Totals totals;
    // Totals without values make Give return 0, so a sum over no record is 0 and not an error.
    if (subfield.record == nullptr) return totals;
    for (const RecordPtr& subrecord :
         GetSubrecordSelection(*subfield.record, subfield.subtableField)) {
        totals.Add(FieldValueNumber(GetRecordFieldValue(*subrecord, subfield.field)));
    }
    return totals;
}

// Average falls to Sum because no accumulator holds an average; FromAccumulators divides the sum
// by the count.
AccumulatorKind AccumulatorOf(Statistic statistic) {
    if (statistic == Statistic::Maximum) return AccumulatorKind::Maximum;
    if (statistic == Statistic::Minimum) return AccumulatorKind::Minimum;
    return AccumulatorKind::Sum;
}

// The totals are looked up by a field or by a variable's name; the callers fill in one and pass
// the other empty.
double FromAccumulators(Statistic statistic, const FieldToken& field, PStringView variable) {
    const double value = GetAccumulatorValue(AccumulatorOf(statistic), field, variable);
    if (statistic != Statistic::Average) return value;
    const double count = GetAccumulatorValue(AccumulatorKind::Count, field, variable);
    // With a sum of 12 and a count of 3 this is 4. With a count of 0 it is 0, the same answer that
    // Totals::Give has for no values.
    return count != 0 ? value / count : 0;
}

// The field of a token, with the running method's table for table 0.
std::optional<ResolvedField> ResolveNumericField(const FieldToken& token,
                                                 bool (*accepts)(FieldType type)) {
    const ResolvedField field = ResolveFieldTokenInRecord(token);
    // A token that leads to no field and a field of the wrong type raise different errors. Which
    // types are right is up to the caller, through `accepts`.
    if (field.fields == nullptr || field.number == 0) {
        RaiseSyntaxError(SyntaxError::NumericFieldMissing);
        return std::nullopt;
    }
    const FieldType type = field.Descriptor().type;
    if (!accepts(type)) {
        RaiseSyntaxError(SyntaxError::NumericFieldExpected);
        return std::nullopt;
    }
    return field;
}

// ComputeSum has no case of its own and takes the default. Another command sent to
// ComputeStatistic without a case here would give a sum.
Statistic StatisticOf(Command command) {
    switch (command) {
        case Command::ComputeAverage: return Statistic::Average;
        case Command::ComputeMaximum: return Statistic::Maximum;
        case Command::ComputeMinimum: return Statistic::Minimum;
        default: return Statistic::Sum;
    }
}

void ComputeStatistic(Frame frame) {
    const Statistic statistic = StatisticOf(RunningCommand(frame));
    // The position is named after ComputeSum but is used for all four commands that come here.
    if (!IsFieldParam(frame, parameters::ComputeSum::kSubject)) {
        const std::optional<VariableRef> variable =
            GetParamVariable(frame, parameters::ComputeSum::kSubject);
        if (!variable) return;
        // A variable has no field type, so the type of its present value decides whether the
        // result is a time.
        const bool isTime =
            GetParamValue(frame, parameters::ComputeSum::kSubject).type == ValueType::Time;
        return SetStatisticResult(frame, FromAccumulators(statistic, {}, variable->name), isTime);
    }
    const FieldToken token = GetParamField(frame, parameters::ComputeSum::kSubject);
    if (token.IsSubfield()) {
        const std::optional<Subfield> subfield = ResolveSubfield(token);
        if (!subfield) return;
        if (!IsNumericField(subfield->type))
            return RaiseSyntaxError(SyntaxError::NumericSubfieldExpected);
        return SetStatisticResult(frame, TotalSubselection(*subfield).Give(statistic),
                                  subfield->type == FieldType::Time);
    }
    // Tested after the subfield case, so a subfield is totalled from its subrecords even while
    // printing with breaks.
    if (PrintsRecordsWithBreaks()) {
        const auto field = ResolveNumericField(token, IsNumericField);
        if (!field) return;
        // The accumulators are asked with the completed token, not with the one that the method
        // passed.
        return SetStatisticResult(frame, FromAccumulators(statistic, CompleteFieldToken(token), {}),
                                  field->Descriptor().type == FieldType::Time);
    }
    const ResolvedField field = ResolveFieldToken(token);
    if (field.fields == nullptr || field.number == 0 || !IsNumericField(field.Descriptor().type))
        return;
    const TableNumber table = GetOwningTableNumber(*field.fields);
    const double value = ComputeSelectionStatistic(statistic, table, field.number);
    // After a failed computation the command sets no result.
    if (ErrorVariable != 0) return;
    SetStatisticResult(frame, value, field.Descriptor().type == FieldType::Time);
}

// Outside printing a field's spread is that of its values over the selection.
std::optional<Totals> TotalSelection(TableNumber table, FieldNumber field) {
    const TableState& state = TableStateOf(table);
    // The loaded record is known by its number. With none loaded this is kNoRecord, so that the
    // buffer is not used for a record of the selection.
    const RecordNumber current = state.IsLoaded() ? state.recordNumber : kNoRecord;
    const FieldArray& fields = TableFields(table);
    Totals totals;
    LongOperation operation(database_text::kReading, table);
    WalkSelection(table, state.selection, 0, state.selection.Count(), operation,
                  [&](RecordNumber record, const std::optional<StoredRecord>& stored) {
                      // The loaded record is read from its buffer, so values changed there but not
                      // yet saved count as they stand now. The other records are read as stored,
                      // and one that has no stored form is left out of the count as well as the
                      // sums.
                      if (record == current && state.record) {
                          totals.Add(FieldValueNumber(GetRecordFieldValue(*state.record, field)));
                      } else if (stored) {
                          totals.Add(FieldValueNumber(ReadStoredField(fields, *stored, field)));
                      }
                      return true;
                  });
    // If the operation did not finish, the partial totals are dropped rather than given as if they
    // were whole.
    if (!operation.Finish()) return std::nullopt;
    return totals;
}

enum class Spread { StandardDeviation, Variance, SumOfSquares };

// ComputeSumOfSquares is the command that takes the default.
Spread SpreadOf(Command command) {
    switch (command) {
        case Command::ComputeStandardDeviation: return Spread::StandardDeviation;
        case Command::ComputeVariance: return Spread::Variance;
        default: return Spread::SumOfSquares;
    }
}

void SetSpreadResult(Frame frame, Spread spread, double sumOfSquares, double variance) {
    // The sum of squares is given back before the variance is looked at, so it is a proper number
    // even for a single value, where the variance is 0 / 0.
    if (spread == Spread::SumOfSquares) return SetResultReal(frame, sumOfSquares);
    // The standard deviation is the square root of the variance: 4 gives 2. A variance that is no
    // number stays so through the power.
    SetResultReal(frame, spread == Spread::StandardDeviation ? std::pow(variance, 0.5) : variance);
}

void ComputeSpread(Frame frame) {
    const Spread spread = SpreadOf(RunningCommand(frame));
    if (!IsFieldParam(frame, parameters::ComputeStandardDeviation::kSubject)) {
        const std::optional<VariableRef> variable =
            GetParamVariable(frame, parameters::ComputeStandardDeviation::kSubject);
        if (!variable) return;
        const double sum = GetAccumulatorValue(AccumulatorKind::Sum, {}, variable->name);
        const double squares =
            GetAccumulatorValue(AccumulatorKind::SumOfSquares, {}, variable->name);
        const double count = GetAccumulatorValue(AccumulatorKind::Count, {}, variable->name);
        return SetSpreadResult(frame, spread, squares, squares - sum * sum / count);
    }
    const FieldToken token = GetParamField(frame, parameters::ComputeStandardDeviation::kSubject);
    if (token.IsSubfield()) {
        const std::optional<Subfield> subfield = ResolveSubfield(token);
        if (!subfield) return;
        if (!IsSpreadField(subfield->type))
            return RaiseSyntaxError(SyntaxError::NumericSubfieldExpected);
        const Totals totals = TotalSubselection(*subfield);
        return SetSpreadResult(frame, spread, totals.sumOfSquares, totals.SampleVariance());
    }
    // The field is resolved before the printing test, so the same errors are raised for a wrong
    // field whether its values come from the accumulators or from the selection.
    const auto field = ResolveNumericField(token, IsSpreadField);
    if (!field) return;
    if (PrintsRecordsWithBreaks()) {
        const FieldToken complete = CompleteFieldToken(token);
        // The accumulators are copied into Totals so that SampleVariance serves printing too. Only
        // these three members are filled; the extremes keep their starting bounds and must not be
        // read from this object.
        Totals totals;
        totals.count =
            static_cast<int32_t>(GetAccumulatorValue(AccumulatorKind::Count, complete, {}));
        totals.sum = GetAccumulatorValue(AccumulatorKind::Sum, complete, {});
        totals.sumOfSquares = GetAccumulatorValue(AccumulatorKind::SumOfSquares, complete, {});
        return SetSpreadResult(frame, spread, totals.sumOfSquares, totals.SampleVariance());
    }
    const std::optional<Totals> totals =
        TotalSelection(GetOwningTableNumber(*field->fields), field->number);
    // Without totals the walk did not finish, and no result is set.
    if (totals) SetSpreadResult(frame, spread, totals->sumOfSquares, totals->SampleVariance());
}

// Two functions cover all seven commands; each command added here also needs its case in
// StatisticOf or SpreadOf, unless the default there suits it.
constexpr CommandHandlerEntry kHandlers[] = {
    {Command::ComputeSum, ComputeStatistic},
    {Command::ComputeAverage, ComputeStatistic},
    {Command::ComputeMaximum, ComputeStatistic},
    {Command::ComputeMinimum, ComputeStatistic},
    {Command::ComputeStandardDeviation, ComputeSpread},
    {Command::ComputeVariance, ComputeSpread},
    {Command::ComputeSumOfSquares, ComputeSpread},
};

}  // namespace

// The table is a constant with static storage, so the span stays valid after the return.
std::span<const CommandHandlerEntry> StatisticsCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
