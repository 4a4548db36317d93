// Reading and making the value arrays of graphs (`DataSeries`, graph_record.h) and keeping the
// per-series lists of a graph as long as its series. A plotted value is an item read as a real:
// reals as they are, integers and long integers converted, dates as day numbers; other types have
// no value. None of these yields.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "chart/graph/graph_record.h"

namespace kz::chart {

// Count zero items of the type; a fixed text takes its declared length.
DataSeries NewDataSeries(SeriesValueType type, int32_t count, int fixedTextLength = 0);
// New items are zero; dropped texts go with their items.
void ResizeDataSeries(int32_t count, DataSeries& series);
DataSeries RealSeries(std::span<const double> values);
DataSeries IntegerSeries(std::span<const int16_t> values);
DataSeries LongSeries(std::span<const int32_t> values);
DataSeries TextSeries(std::span<const std::string_view> values);
DataSeries DateSeries(std::span<const int32_t> dayNumbers);

// The index-th item (from 1) as a value; none for a type without values or an index outside.
std::optional<double> SeriesValue(int index, const DataSeries& series);
// How a value is read off its series: as it is, or as its base-10 logarithm.
enum class ValueScale : uint8_t { Linear, Logarithmic };

constexpr ValueScale LogarithmicIf(bool logarithmic) {
    return logarithmic ? ValueScale::Logarithmic : ValueScale::Linear;
}

// The same with 0 for none; on a logarithmic scale, log10 of a positive value and 0 for the rest.
double SeriesValueAsReal(ValueScale scale, int index, const DataSeries& series);
// The characters of a text or fixed-text item; empty for others.
std::string_view SeriesText(int index, const DataSeries& series);
void SetSeriesValue(int index, double value, DataSeries& series);

// Whether items a and b (from 1) of the series are equal: texts by their characters (two empty
// texts are equal), reals by value, the other types by their bytes; types without values never.
bool ValuesEqual(const DataSeries& series, int a, int b);
// Gathers equal items: the series keeps one item for each class of equal items, in the order of
// their first appearance, and the answer gives each item as it was its class (from 1). None, and
// the series unchanged, when every item is unique.
std::optional<std::vector<int32_t>> UniqueValues(DataSeries& series);
// Each series becomes one item per class, the sum of its items of that class. Integers that leave
// their range are summed again as long integers, long integers as reals; series of types that do
// not add become zero items.
void SumByCategory(std::span<const int32_t> classes, int32_t classCount, SeriesList& list);
// A row by column matrix of the records' values: a series for each column with an item for each
// row, each record's value added into the cell its maps (or its own number) name. Integers widen
// as above, a column at a time; dates are copied into their cells.
SeriesList CrossTabulate(int32_t rows, int32_t columns, std::span<const int32_t> rowMap,
                         std::span<const int32_t> columnMap, const DataSeries& values);

// Reads `count` records of the table from its first: the category field into `categories`, and
// into each entry's series its field's value (a number of 1 or more) or its formula's (0 the
// formula's text, evaluated; negative, compiled). The table's current record is put back whatever
// happens. On a failure the caller's series are left as they were and the engine's code is
// answered. Yields: the engine evaluates formulas.
[[nodiscard]] ResultCode LoadSeriesFromRecords(int32_t count, int16_t table, int16_t categoryField,
                                               SeriesList& list, DataSeries& categories);
// The same for three fields of the table, without categories or formulas.
[[nodiscard]] ResultCode LoadFieldsFromRecords(int32_t count, int16_t table,
                                               const std::array<int16_t, 3>& fields,
                                               std::array<DataSeries, 3>& series);

// The lists grow with their defaults and shrink from the end. New fills take the document's
// default series fills in turn when asked (entry k the default k modulo their count), else the
// empty paint; new pens are solid black hairlines; new text styles 9-point application font.
enum class FillDefaults : uint8_t { Empty, Document };
void SetFillListCount(const ChartDocument* document, FillDefaults defaults, int count,
                      FillList& list);
void SetPenListCount(int count, PenList& list);
void SetTextAttrListCount(int count, TextAttrList& list);
void ResizeLegendItemList(int count, LegendItemList& list);

}  // namespace kz::chart
