#include "chart/graph/data_series.h"

#include <cmath>
#include <cstring>

#include "chart/document/chart_document.h"
#include "chart/graph/new_graph.h"
#include "chart/graph/value_scale.h"

namespace kz::chart {

namespace {

constexpr int16_t kTextItemSize = 6;
constexpr int kLongestFixedText = 255;

int16_t ItemSizeOf(SeriesValueType type, int fixedTextLength) {
    switch (type) {
        case SeriesValueType::FixedText:
            return static_cast<int16_t>(std::clamp(fixedTextLength, 0, kLongestFixedText) + 1);
        case SeriesValueType::Real: return sizeof(double);
        case SeriesValueType::Text: return kTextItemSize;
        case SeriesValueType::Time:
        case SeriesValueType::LongInteger:
        case SeriesValueType::Long: return 4;
        case SeriesValueType::Date: return 6;
        case SeriesValueType::Boolean: return 1;
        case SeriesValueType::Integer: return 2;
    }
    return 0;
}

bool InSeries(int index, const DataSeries& series) {
    return index >= 1 && index <= series.count;
}

template <typename T>
T ItemAs(int index, const DataSeries& series, size_t offset = 0) {
    const size_t at =
        static_cast<size_t>(index - 1) * static_cast<size_t>(series.itemSize) + offset;
    if (at + sizeof(T) > series.items.size()) return T{};
    T value;
    std::memcpy(&value, series.items.data() + at, sizeof(T));
    return value;
}

template <typename T>
void StoreItem(int index, T value, DataSeries& series) {
    const size_t at = static_cast<size_t>(index - 1) * static_cast<size_t>(series.itemSize);
    if (at + sizeof(T) > series.items.size()) return;
    std::memcpy(series.items.data() + at, &value, sizeof(T));
}

template <typename T, typename Value>
DataSeries SeriesOf(SeriesValueType type, std::span<const Value> values) {
    DataSeries series = NewDataSeries(type, static_cast<int32_t>(values.size()));
    for (size_t index = 0; index < values.size(); ++index) {
        StoreItem(static_cast<int>(index + 1), static_cast<T>(values[index]), series);
    }
    return series;
}

}  // namespace

DataSeries NewDataSeries(SeriesValueType type, int32_t count, int fixedTextLength) {
    DataSeries series;
    series.valueType = static_cast<int16_t>(type);
    series.itemSize = ItemSizeOf(type, fixedTextLength);
    ResizeDataSeries(count, series);
    return series;
}

void ResizeDataSeries(int32_t count, DataSeries& series) {
    count = std::max(count, 0);
    series.count = count;
    const size_t items = static_cast<size_t>(count);
    if (series.Type() == SeriesValueType::Real) {
        series.reals.resize(items, 0.0);
    } else if (series.Type() == SeriesValueType::Text) {
        series.texts.resize(items);
    } else {
        series.items.resize(items * static_cast<size_t>(std::max<int16_t>(series.itemSize, 0)), 0);
    }
}

DataSeries RealSeries(std::span<const double> values) {
    DataSeries series = NewDataSeries(SeriesValueType::Real, static_cast<int32_t>(values.size()));
    series.reals.assign(values.begin(), values.end());
    return series;
}

DataSeries IntegerSeries(std::span<const int16_t> values) {
    return SeriesOf<int16_t>(SeriesValueType::Integer, values);
}

DataSeries LongSeries(std::span<const int32_t> values) {
    return SeriesOf<int32_t>(SeriesValueType::LongInteger, values);
}

DataSeries TextSeries(std::span<const std::string_view> values) {
    DataSeries series = NewDataSeries(SeriesValueType::Text, static_cast<int32_t>(values.size()));
    for (size_t index = 0; index < values.size(); ++index) {
        series.texts[index] = ByteVector(values[index].begin(), values[index].end());
    }
    return series;
}

DataSeries DateSeries(std::span<const int32_t> dayNumbers) {
    DataSeries series =
        NewDataSeries(SeriesValueType::Date, static_cast<int32_t>(dayNumbers.size()));
    for (size_t index = 0; index < dayNumbers.size(); ++index) {
        const CalendarDate date = DayNumberToDate(dayNumbers[index]);
        const int16_t words[3] = {date.day, date.month, date.year};
        std::memcpy(series.items.data() + index * 6, words, sizeof(words));
    }
    return series;
}

std::optional<double> SeriesValue(int index, const DataSeries& series) {
    if (!InSeries(index, series)) return std::nullopt;
    switch (series.Type()) {
        case SeriesValueType::Real:
            if (static_cast<size_t>(index) > series.reals.size()) return std::nullopt;
            return series.reals[static_cast<size_t>(index - 1)];
        case SeriesValueType::Integer: return ItemAs<int16_t>(index, series);
        case SeriesValueType::LongInteger: return ItemAs<int32_t>(index, series);
        case SeriesValueType::Date:
            return DateToDayNumber(ItemAs<int16_t>(index, series, 0),
                                   ItemAs<int16_t>(index, series, 2),
                                   ItemAs<int16_t>(index, series, 4));
        default: return std::nullopt;
    }
}

double SeriesValueAsReal(bool logarithmic, int index, const DataSeries& series) {
    const double value = SeriesValue(index, series).value_or(0);
    if (!std::isfinite(value)) return 0;
    if (!logarithmic) return value;
    return value > 0 ? std::log10(value) : 0;
}

std::string_view SeriesText(int index, const DataSeries& series) {
    if (!InSeries(index, series)) return {};
    if (series.Type() == SeriesValueType::Text) {
        if (static_cast<size_t>(index) > series.texts.size()) return {};
        const StoredHandle& text = series.texts[static_cast<size_t>(index - 1)];
        if (!text.has_value()) return {};
        return {reinterpret_cast<const char*>(text->data()), text->size()};
    }
    if (series.Type() == SeriesValueType::FixedText) {
        const size_t at = static_cast<size_t>(index - 1) * static_cast<size_t>(series.itemSize);
        if (at >= series.items.size()) return {};
        const size_t length = std::min<size_t>(series.items[at], series.itemSize - 1);
        return {reinterpret_cast<const char*>(series.items.data() + at + 1), length};
    }
    return {};
}

void SetSeriesValue(int index, double value, DataSeries& series) {
    if (!InSeries(index, series)) return;
    switch (series.Type()) {
        case SeriesValueType::Real:
            if (static_cast<size_t>(index) <= series.reals.size()) {
                series.reals[static_cast<size_t>(index - 1)] = value;
            }
            return;
        case SeriesValueType::Integer:
            StoreItem(index, static_cast<int16_t>(value), series);
            return;
        case SeriesValueType::LongInteger:
            StoreItem(index, static_cast<int32_t>(value), series);
            return;
        default: return;
    }
}

void SetFillListCount(const ChartDocument* document, FillDefaults defaults, int count,
                      FillList& list) {
    count = std::max(count, 0);
    const bool fromDocument = defaults == FillDefaults::Document && document != nullptr &&
                              !document->defaultSeriesFills.empty();
    while (static_cast<int>(list.size()) < count) {
        const size_t k = list.size();
        if (fromDocument) {
            list.push_back(document->defaultSeriesFills[k % document->defaultSeriesFills.size()]);
        } else {
            list.push_back(EmptyPaint());
        }
    }
    list.resize(static_cast<size_t>(count));
}

void SetPenListCount(int count, PenList& list) {
    list.resize(static_cast<size_t>(std::max(count, 0)), DefaultSeriesPen());
}

void SetTextAttrListCount(int count, TextAttrList& list) {
    list.resize(static_cast<size_t>(std::max(count, 0)), TextAttr{});
}

void ResizeLegendItemList(int count, LegendItemList& list) {
    list.resize(static_cast<size_t>(std::max(count, 0)));
}

}  // namespace kz::chart
