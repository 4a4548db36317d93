// Reading and making the value arrays of graphs (`DataSeries`, graph_record.h) and keeping the
// per-series lists of a graph as long as its series. A plotted value is an item read as a real:
// reals as they are, integers and long integers converted, dates as day numbers; other types have
// no value. None of these yields.
#pragma once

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
// The same with 0 for none; with `logarithmic`, log10 of a positive value and 0 for the rest.
double SeriesValueAsReal(bool logarithmic, int index, const DataSeries& series);
// The characters of a text or fixed-text item; empty for others.
std::string_view SeriesText(int index, const DataSeries& series);
void SetSeriesValue(int index, double value, DataSeries& series);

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
