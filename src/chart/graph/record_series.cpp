// Data series read from the records of a table through the engine: a category field and, for each
// series, a field or a formula evaluated record by record.
#include <cstring>

#include "chart/document/chart_globals.h"
#include "chart/engine/engine_calls.h"
#include "chart/graph/data_series.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/memory.h"

namespace kz::chart {

namespace {

// From this interface on a formula is compiled once and the compiled form evaluated.
constexpr uint16_t kCompilingEngine = 1104;
// The length given to a text series filled by a formula: its first value says nothing of how long
// the later ones are, so room is made for the longest.
constexpr int kLongestAlpha = 255;

// Without globals the answer is false, and formulas are then evaluated from their text.
bool CompilingEngine() {
    const ChartGlobals* globals = CurrentGlobals();
    return globals != nullptr && globals->interfaceVersion >= kCompilingEngine;
}

// The view points into the entry's own bytes, so it must not outlive the entry or a change to its
// formula. An entry without a formula gives an empty view.
std::string_view FormulaText(const SeriesEntry& entry) {
    if (!entry.formula.has_value()) return {};
    return {reinterpret_cast<const char*>(entry.formula->data()), entry.formula->size()};
}

// The value of the entry's formula for the current record.
ResultCode EvaluateFormula(const SeriesEntry& entry, int32_t compiled, ChartValue& value) {
    // A compiled form of 0 means there is none, and the text is evaluated afresh for the record.
    if (compiled != 0) return ChartEpEvaluateFormula(value, compiled);
    return ChartEpEvaluateText(FormulaText(entry), value);
}

// Leaves `compiled` at 0 and still answers kNoError for a field or for an engine below
// kCompilingEngine; EvaluateFormula takes that 0 as the sign to use the text.
ResultCode CompileFormula(const SeriesEntry& entry, int32_t& compiled) {
    compiled = 0;
    if (entry.number > 0 || !CompilingEngine()) return kNoError;
    const std::string_view text = FormulaText(entry);
    // The engine takes the formula as a handle, so the text is copied into one that is owned here
    // for the length of the call.
    OwnedHandle handle(toolbox::NewHandle(static_cast<int32_t>(text.size())));
    if (handle == nullptr) return toolbox::MemoryError();
    std::memcpy(HandleBytes(handle.get()).data(), text.data(), text.size());
    return ChartEpCompileFormula(handle.get(), compiled);
}

// The series a field or a formula fills: of the field's type (a fixed text of its length), or of
// the type of the formula's first value.
ResultCode SeriesForSource(int16_t table, const SeriesEntry& entry, int32_t compiled, int32_t count,
                           DataSeries& series) {
    int32_t type = 0;
    int32_t length = 0;
    if (entry.number > 0) {
        ResultCode code = ChartEpGetFieldType(table, entry.number, type);
        // The length is asked for fixed text alone; for the other field types it stays 0.
        if (code == kNoError && type == static_cast<int32_t>(SeriesValueType::FixedText)) {
            code = ChartEpGetFieldLength(table, entry.number, length);
        }
        if (code != kNoError) return code;
    } else {
        ChartValue value;
        // Evaluated for whichever record is current, since this runs before ForEachRecord goes to
        // the first one. The type found here holds for the whole series, and StoreValue fits later
        // values to it.
        const ResultCode code = EvaluateFormula(entry, compiled, value);
        if (code != kNoError) return code;
        type = static_cast<int32_t>(value.type);
        length = kLongestAlpha;
    }
    series = NewDataSeries(static_cast<SeriesValueType>(type), count, length);
    return kNoError;
}

void StoreText(const ChartValue& value, int index, DataSeries& series) {
    // A missing or empty text leaves the item as NewDataSeries made it.
    if (value.handle == nullptr || value.textLength <= 0) return;
    const std::span<uint8_t> bytes = HandleBytes(value.handle);
    // The stated length is held to the handle's real size, so the copy cannot read past its end.
    const size_t length = std::min(bytes.size(), static_cast<size_t>(value.textLength));
    series.texts[static_cast<size_t>(index - 1)] =
        ByteVector(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(length));
}

// The value as item `index` of the series, converted to the series' type where it can be.
void StoreValue(const ChartValue& value, int index, DataSeries& series) {
    // Items count from 1, and an index outside the series is dropped without an error. Item 3 of a
    // series with 8-byte items starts at byte 16.
    if (index < 1 || index > series.count) return;
    const size_t at = static_cast<size_t>(index - 1) * static_cast<size_t>(series.itemSize);
    switch (series.Type()) {
        case SeriesValueType::FixedText: {
            // The first byte of the item holds the length, so the text gets one byte less than
            // itemSize: with an itemSize of 11, a text of 14 characters is cut to 10.
            const size_t length =
                std::min(value.alpha.size(), static_cast<size_t>(series.itemSize - 1));
            series.items[at] = static_cast<uint8_t>(length);
            std::memcpy(series.items.data() + at + 1, value.alpha.data(), length);
            return;
        }
        case SeriesValueType::Text: StoreText(value, index, series); return;
        case SeriesValueType::Date: {
            // A date item is three 16-bit words in the order day, month, year, 6 bytes in all.
            const int16_t words[3] = {value.date.day, value.date.month, value.date.year};
            std::memcpy(series.items.data() + at, words, sizeof(words));
            return;
        }
        case SeriesValueType::Boolean: series.items[at] = value.number != 0 ? 1 : 0; return;
        case SeriesValueType::Real: SetSeriesValue(index, value.real, series); return;
        case SeriesValueType::Time:
        case SeriesValueType::Long: std::memcpy(series.items.data() + at, &value.number, 4); return;
        default: SetSeriesValue(index, value.number, series); return;
    }
}

ResultCode ReadSource(int16_t table, const SeriesEntry& entry, int32_t compiled, int index,
                      DataSeries& series) {
    ChartValue value;
    const ResultCode code = entry.number > 0 ? ChartEpGetFieldValue(table, entry.number, value)
                                             : EvaluateFormula(entry, compiled, value);
    if (code == kNoError) StoreValue(value, index, series);
    return code;
}

// Goes through `count` records from the first, calling `read` with each record's index.
template <typename Read>
ResultCode ForEachRecord(int16_t table, int32_t count, const Read& read) {
    int32_t position = 0;
    ResultCode code = ChartEpSelectedRecordNumber(table, position);
    if (code != kNoError) return code;
    // Set up only once the position is known; from here on, each way out, a failed read included,
    // returns to the record that was current.
    const ScopeExit back([&] {
        DiscardResult(ChartEpGotoSelectedRecord(table, position),
                      "the record that was current is only put back");
    });
    code = ChartEpFirstRecord(table);
    for (int32_t index = 1; index <= count && code == kNoError; ++index) {
        code = read(static_cast<int>(index));
        // No step is taken after the last record, so the walk does not run past the end of the
        // selection: a count of 3 makes three reads and two steps. With a count of 0 nothing is
        // read.
        if (code == kNoError && index < count) code = ChartEpNextRecord(table);
    }
    return code;
}

}  // namespace

ResultCode LoadSeriesFromRecords(int32_t count, int16_t table, int16_t categoryField,
                                 SeriesList& list, DataSeries& categories) {
    const SeriesEntry categorySource{categoryField, std::nullopt, {}};
    // The work is done on a copy, which keeps each entry's number and formula and gets new values.
    // The caller's list and categories change only after the last record has been read, so a
    // failure leaves both as they were.
    SeriesList made = list;
    DataSeries madeCategories;
    // Runs parallel to `made`: the compiled form at one index belongs to the entry at the same
    // index.
    std::vector<int32_t> compiled(made.size(), 0);
    ResultCode code = SeriesForSource(table, categorySource, 0, count, madeCategories);
    for (size_t at = 0; at < made.size() && code == kNoError; ++at) {
        code = CompileFormula(made[at], compiled[at]);
        if (code == kNoError)
            code = SeriesForSource(table, made[at], compiled[at], count, made[at].values);
    }
    if (code == kNoError) {
        // One walk fills the categories and all the series together, so item n of each comes from
        // the same record. The first failed read ends the walk.
        code = ForEachRecord(table, count, [&](int index) {
            ResultCode read = ReadSource(table, categorySource, 0, index, madeCategories);
            for (size_t at = 0; at < made.size() && read == kNoError; ++at) {
                read = ReadSource(table, made[at], compiled[at], index, made[at].values);
            }
            return read;
        });
    }
    if (code != kNoError) return code;
    list = std::move(made);
    categories = std::move(madeCategories);
    return kNoError;
}

// Works like LoadSeriesFromRecords for three plain fields, and likewise replaces `series` only on
// full success. Each field number has to be above 0, because SeriesForSource and ReadSource take
// any other number for a formula, and these sources have none.
ResultCode LoadFieldsFromRecords(int32_t count, int16_t table, const std::array<int16_t, 3>& fields,
                                 std::array<DataSeries, 3>& series) {
    std::array<SeriesEntry, 3> sources;
    std::array<DataSeries, 3> made;
    for (size_t at = 0; at < sources.size(); ++at) {
        sources[at].number = fields[at];
        const ResultCode code = SeriesForSource(table, sources[at], 0, count, made[at]);
        if (code != kNoError) return code;
    }
    const ResultCode code = ForEachRecord(table, count, [&](int index) {
        ResultCode read = kNoError;
        for (size_t at = 0; at < sources.size() && read == kNoError; ++at) {
            read = ReadSource(table, sources[at], 0, index, made[at]);
        }
        return read;
    });
    if (code != kNoError) return code;
    series = std::move(made);
    return kNoError;
}

}  // namespace kz::chart
