// The values of the sort levels, compared record by record to find the level whose value changed,
// as the sort compares them.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <variant>

#include "language/runtime/break_totals.h"
#include "language/runtime/methods.h"
#include "language/text/collation.h"
#include "language/values/operators.h"
#include "print/print_process_state.h"
#include "print/records/records_printer.h"

namespace kz::record_printing {
namespace {

// Texts of sort levels are told apart by this many characters, as the sort does.
constexpr size_t kComparedTextLength = 80;

bool SameLevelValue(const LevelValue& before, const LevelValue& now) {
    // A change of type counts as a change of value, for instance when a related record is missing
    // for one of the two records.
    if (before.index() != now.index()) return false;
    if (const auto* text = std::get_if<std::string>(&before)) {
        return CompareTextCollated(*text, std::get<std::string>(now), CompareMode::SortOrder) ==
               TextOrder::Equal;
    }
    if (const auto* real = std::get_if<double>(&before)) {
        // Reals closer than the precision stay in one group, so rounding in a computed value does
        // not open a new one.
        return std::abs(*real - std::get<double>(now)) <= RealComparisonPrecision;
    }
    // Eight-byte values are no quantities on this platform, so they always differ.
    if (std::holds_alternative<int64_t>(before)) return false;
    return before == now;
}

// A formula's result, by its type, with texts told apart as the sort tells them apart.
LevelValue FormulaLevelValue(const MethodCode& formula, TableNumber table) {
    // The cell belongs to this result, so the text below is copied into a string before the result
    // goes away.
    const OwnedValue result = EvaluateFormulaInTable(formula, FormulaUse::Expression, table);
    const ValueCell& cell = *result;
    if (cell.IsText()) {
        const std::string_view text = GetValueCellText(cell);
        return std::string(text.substr(0, std::min(text.size(), kComparedTextLength)));
    }
    switch (cell.type) {
        case ValueType::Real: return cell.real;
        case ValueType::Date: return cell.date;
        case ValueType::Boolean: return cell.boolean != 0;
        // Widened to the alternative that Longint uses, so that a formula giving an Integer for
        // one record and a Longint for the next is compared by value.
        case ValueType::Integer: return int32_t{cell.integer};
        case ValueType::Longint: return cell.longint;
        case ValueType::Time: return cell.time;
        // The zero is never compared: SameLevelValue looks only at the type here.
        case ValueType::EightByte: return int64_t{0};
        default: return std::monostate{};
    }
}

}  // namespace

LevelValue RecordsPrinter::CurrentLevelValue(int16_t level) const {
    const SortCriteria& sort = TableStateOf(table_).sortCriteria;
    const SortCriterion& criterion = sort.criteria[level - 1];
    if (criterion.formula != nullptr) return FormulaLevelValue(*criterion.formula, table_);
    const TableNumber owner = criterion.table == 0 ? table_ : criterion.table;
    if (!IsTableNumber(owner)) return std::monostate{};
    const TableState& state = TableStateOf(owner);
    // Without a loaded record or such a field the value is empty. Two empty values are equal, so
    // consecutive records without a related record stay in one group.
    if (!state.IsLoaded() || !TableFields(owner).HasField(criterion.field)) return {};
    const FieldValue value = GetRecordFieldValue(*state.record, criterion.field);
    return std::visit(
        [](const auto& held) -> LevelValue {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, PString80>) {
                return std::string(held.View());
            } else if constexpr (std::is_same_v<Held, ByteSpan>) {
                return std::string(AsText(held.first(std::min(held.size(), kComparedTextLength))));
            } else {
                return held;
            }
        },
        value);
}

// Compares from the outermost level and stops at the first difference, since a change there closes
// every deeper level too. With three levels, going from A, x, 1 to A, y, 1 returns 2, though the
// third value is the same. No change returns levels_ + 1, which PrintGroupChange takes as nothing
// to print.
int16_t RecordsPrinter::ChangedLevel() const {
    for (int16_t level = 1; level <= levels_; ++level) {
        if (!SameLevelValue(previousValues_[level], CurrentLevelValue(level))) return level;
    }
    return static_cast<int16_t>(levels_ + 1);
}

void RecordsPrinter::ChooseLevels(RecordsToPrint records) {
    const PrintProcessState& print = CurrentPrintState();
    const auto sortLevels = static_cast<int16_t>(TableStateOf(table_).sortCriteria.criteria.size());
    accumulating_ = CurrentBreakTotals().declared && records != RecordsToPrint::CurrentRecord;
    // Without an explicit request, the last sort criterion only orders the records and does not
    // break: three criteria give two levels, and one or none gives zero. A request is cut to the
    // number of criteria, which keeps CurrentLevelValue within them.
    levels_ = print.explicitBreakLevels ? std::min(print.breakLevelRequest, sortLevels)
                                        : static_cast<int16_t>(std::max(0, sortLevels - 1));
    if (accumulating_) ResetRunningTotals(levels_);
    // One more than the levels, so that a level is its own index; slot 0 stays unused.
    previousValues_.assign(levels_ + 1, LevelValue{});
}

void RecordsPrinter::KeepLevelValues(RecordNumber record) {
    // PrintRecords calls this after the detail, so a record is added only once the break areas of
    // the group before it have printed, and their subtotals leave it out.
    if (accumulating_) AccumulateCurrentValues();
    for (int16_t level = 1; level <= levels_; ++level) {
        previousValues_[level] = CurrentLevelValue(level);
    }
    // PrintGroupChange and Print load this record again before the break areas, which show the
    // group that closes.
    previousRecord_ = record;
}

}  // namespace kz::record_printing
