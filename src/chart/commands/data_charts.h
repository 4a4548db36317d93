// The parts of the commands that make charts from data which other commands share: the checks of
// tables and fields, and the reading of the language's arrays. Arrays arrive as the language's
// value cells: a kind, a count and the handle of elements 0 to count, of which 1 to count are
// read. None of these yields but the engine calls, which may.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "chart/graph/graph_record.h"
#include "platform/result_code.h"

struct KZValueCell;

namespace kz::chart {

enum class FieldUse : uint8_t { Labels, Values };

// kBadTable for a table outside the structure or not shown.
[[nodiscard]] ResultCode CheckChartTable(int16_t table);
// kBadField for a field outside the table or hidden, kBadLabelField or kBadValueField for one of
// a type that cannot serve the use.
[[nodiscard]] ResultCode CheckChartField(FieldUse use, int16_t table, int16_t field);

// Element `index` of an integer, long integer or real array as it is; 0 outside the array.
double ArrayElementAsNumber(int32_t index, const KZValueCell& array);
// Element `index` of an integer, long integer or real array as a 16-bit number: long integers and
// reals are clamped to the 16-bit range and reals truncated toward zero; 0 outside the array.
int16_t ArrayElementAsShort(int32_t index, const KZValueCell& array);
// Makes an integer, long integer or real array hold the numbers as elements 1 to count, element
// 0 being 0. kBadArrayKind for another kind, a memory code when its block cannot grow; either
// leaves the array as it was.
[[nodiscard]] ResultCode StoreNumbersInArray(std::span<const int16_t> numbers, KZValueCell& array);
// The array's elements as a data series of the value type of its kind; kBadArrayKind for a kind
// without one (pictures, pointers, arrays of arrays).
[[nodiscard]] ResultCode ArrayToDataSeries(const KZValueCell& array, DataSeries& series);
// Series of `categories` items each from a values array of categories x series elements, in
// order: the first `categories` to the first series, and so on, one entry a series.
[[nodiscard]] ResultCode ValuesToSeries(int32_t categories, const KZValueCell& values,
                                        SeriesList& list);

// The data of a graph being made from a table: what the operations below gather into.
struct GraphFromData;

// Reads every entry of `data.series` (a field of the table, or a formula) over the records of
// the table's current selection, the categories from `categoryField`, and names the series after
// their fields or formulas. kNoRecords for an empty selection. Yields: formulas are evaluated.
[[nodiscard]] ResultCode LoadSeriesOfSelection(int16_t table, int16_t categoryField,
                                               GraphFromData& data);
// With `sum`, equal categories are merged and their values summed. kTooManyCategories when more
// categories remain than a graph takes.
[[nodiscard]] ResultCode SumCategoriesOfArrays(bool sum, GraphFromData& data);
// The three fields (category, series, value) over the records of the table's current selection;
// kNoRecords for an empty selection. Yields.
[[nodiscard]] ResultCode CountAndLoadFields(int16_t table, const std::array<int16_t, 3>& fields,
                                            std::array<DataSeries, 3>& source);
// The category-by-series matrix of three loaded series: equal categories, and equal series, are
// one row, one column when their merge is asked for, else every record is its own. Each series
// entry records `valueField`. kTooManyCategories or kTooManySeries beyond what a graph takes.
struct CrossTableSource {
    int16_t valueField = 0;
    uint8_t mergeCategories = 0;
    uint8_t mergeSeries = 0;
};
[[nodiscard]] ResultCode CrossTabulateSource(const CrossTableSource& cross,
                                             std::array<DataSeries, 3>& source,
                                             GraphFromData& data);

// Reads the graph's data again from the table it was made from, as it was made: its fields over
// the table's current selection, summed or cross-tabulated as at its making. A graph without a
// table keeps its data. Asked first when `ask` says so (kCancelled without a yes); kNoRecords for
// an empty selection; on any failure the graph keeps its data. Yields: the engine reads records.
enum class AskFirst : uint8_t { No, Yes };
[[nodiscard]] ResultCode ReloadGraphData(ChartDocument& document, AskFirst ask,
                                         ChartObject& object);

}  // namespace kz::chart
