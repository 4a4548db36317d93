/*
 * Keeps chart series as typed columns with 1-based items, and condenses them into categories and
 * cross tables. Reals sit in `reals`, texts in `texts` and the other types as packed items of
 * `itemSize` bytes in `items`, so the type and item size must be set before storage is sized or
 * read. `UniqueValues` squeezes a column to its distinct values and yields a class number per
 * item, the form in which `SumByCategory` and `CrossTabulate` take their maps. Both add up through
 * `SumWidening`, which may return a wider numeric type than it was given. The last routines bring
 * the lists of fills, pens, text attributes and legend items to a given length.
 */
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

// Bytes one item is given. For Real and Text the size is only recorded, since `ResizeDataSeries`
// puts those values in vectors of their own.
int16_t ItemSizeOf(SeriesValueType type, int fixedTextLength) {
    switch (type) {
        case SeriesValueType::FixedText:
            // One length byte precedes the characters, hence the limit of 255 and the extra 1: a
            // length of 20 makes items of 21 bytes.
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
    // Reached only by a number outside the enum; size 0 leaves `items` empty, so reads through
    // `ItemAs` fall back to zero.
    return 0;
}

// Tests against `count` alone; the accessors also test the storage itself, which could be shorter
// than `count`.
bool InSeries(int index, const DataSeries& series) {
    return index >= 1 && index <= series.count;
}

// Reads a T at a byte offset inside a packed item, or a zero T when the bytes would run past the
// store. The index must already be at least 1, because 0 would wrap in the unsigned arithmetic.
template <typename T>
T ItemAs(int index, const DataSeries& series, size_t offset = 0) {
    const size_t at =
        static_cast<size_t>(index - 1) * static_cast<size_t>(series.itemSize) + offset;
    if (at + sizeof(T) > series.items.size()) return T{};
    T value;
    // Copied bytewise because items are packed: a 4-byte field need not lie on an address aligned
    // for its type.
    std::memcpy(&value, series.items.data() + at, sizeof(T));
    return value;
}

// Counterpart of `ItemAs` for the start of an item; a write that would not fit is dropped without
// notice.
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

// Type and item size go in first, because `ResizeDataSeries` picks the vector and computes its
// byte length from them. The items start as zeros or absent texts, and `fixedTextLength` matters
// only for FixedText.
DataSeries NewDataSeries(SeriesValueType type, int32_t count, int fixedTextLength) {
    DataSeries series;
    series.valueType = static_cast<int16_t>(type);
    series.itemSize = ItemSizeOf(type, fixedTextLength);
    ResizeDataSeries(count, series);
    return series;
}

// Keeps the leading items, cuts off the rest or appends blank ones; a negative count empties the
// series. Only the vector belonging to the type is touched.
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

// Packs each date as three 16-bit words: day at byte 0, month at 2, year at 4. `SeriesValue` reads
// the same offsets back, so the two must change together.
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

// A number for Real, Integer, LongInteger and Date (as its day number). An index outside the
// series and the remaining types, Long and Time among them, give no value, which callers here turn
// into 0.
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

// Value ready for plotting on the given scale: a missing or non-finite one counts as 0. Off the
// linear scale it is the power of 10, so 1000 gives 3, while zero and negatives, which have no
// logarithm, give 0, the same as a value of 1.
double SeriesValueAsReal(ValueScale scale, int index, const DataSeries& series) {
    const double value = SeriesValue(index, series).value_or(0);
    if (!std::isfinite(value)) return 0;
    if (scale == ValueScale::Linear) return value;
    return value > 0 ? std::log10(value) : 0;
}

// The view points into the series' own storage, so it must not outlive the series or be used after
// a resize or a change to that item.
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
        // The stored length byte is capped at the room in the item, so a damaged length cannot
        // reach into the next one.
        const size_t length = std::min<size_t>(series.items[at], series.itemSize - 1);
        return {reinterpret_cast<const char*>(series.items.data() + at + 1), length};
    }
    return {};
}

// Writes numeric types only; for the others, Date included, the call does nothing. The casts drop
// the fraction and need a value within the integer's range, which `SumInto` checks before calling.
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

namespace {

size_t ItemOffset(int index, const DataSeries& series) {
    return static_cast<size_t>(index - 1) * static_cast<size_t>(series.itemSize);
}

ByteSpan ItemBytes(int index, const DataSeries& series) {
    const size_t at = ItemOffset(index, series);
    if (at + static_cast<size_t>(series.itemSize) > series.items.size()) return {};
    return ByteSpan(series.items).subspan(at, static_cast<size_t>(series.itemSize));
}

// Expects both slots to exist. A text is moved rather than copied, so the source slot must not be
// read afterwards; `UniqueValues` meets this by copying an item only once its comparisons are
// done.
void CopyItem(int from, int to, DataSeries& series) {
    if (from == to) return;
    const size_t source = static_cast<size_t>(from - 1);
    const size_t target = static_cast<size_t>(to - 1);
    if (series.Type() == SeriesValueType::Real) {
        series.reals[target] = series.reals[source];
    } else if (series.Type() == SeriesValueType::Text) {
        series.texts[target] = std::move(series.texts[source]);
    } else {
        const size_t size = static_cast<size_t>(series.itemSize);
        std::memmove(series.items.data() + target * size, series.items.data() + source * size,
                     size);
    }
}

// An absent text and an empty one count as equal, so blanks fall into a single class.
bool TextsEqual(const StoredHandle& a, const StoredHandle& b) {
    const bool emptyA = !a.has_value() || a->empty();
    const bool emptyB = !b.has_value() || b->empty();
    if (emptyA || emptyB) return emptyA && emptyB;
    return *a == *b;
}

// Compares the length bytes and then only the characters in use; leftover bytes behind a shorter
// text do not make two items differ. An item missing from the store equals nothing.
bool FixedTextsEqual(ByteSpan a, ByteSpan b) {
    if (a.empty() || b.empty() || a[0] != b[0]) return false;
    const size_t length = std::min<size_t>(a[0], a.size() - 1);
    return std::equal(a.begin() + 1, a.begin() + 1 + static_cast<ptrdiff_t>(length), b.begin() + 1);
}

enum class SumKind : uint8_t { Real, Integer, Long, None };

// Dates, times, booleans, texts and Long have no sum and map to None.
SumKind SumKindOf(SeriesValueType type) {
    switch (type) {
        case SeriesValueType::Real: return SumKind::Real;
        case SeriesValueType::Integer: return SumKind::Integer;
        case SeriesValueType::LongInteger: return SumKind::Long;
        default: return SumKind::None;
    }
}

SeriesValueType TypeOfSum(SumKind kind) {
    switch (kind) {
        case SumKind::Integer: return SeriesValueType::Integer;
        case SumKind::Long: return SeriesValueType::LongInteger;
        default: return SeriesValueType::Real;
    }
}

// The sums of `values` by cell, in the kind given; false when a sum leaves that kind's range.
bool SumInto(SumKind kind, std::span<const int32_t> cells, const DataSeries& values, int32_t count,
             DataSeries& sums) {
    // Started afresh on each try, so values written before a failed range test are discarded on
    // the next, wider pass.
    sums = NewDataSeries(TypeOfSum(kind), count);
    // Totals gather in doubles, which hold 16- and 32-bit sums exactly well beyond those ranges.
    // An overflow therefore shows up in the test below instead of wrapping, and only the final
    // total counts, not the steps towards it.
    std::vector<double> totals(static_cast<size_t>(std::max(count, 0)), 0.0);
    for (size_t index = 0; index < cells.size(); ++index) {
        const int32_t cell = cells[index];
        // Cell 0 marks an item that belongs nowhere; `CrossTabulate` relies on this to leave out
        // records of other columns.
        if (cell < 1 || cell > count) continue;
        totals[static_cast<size_t>(cell - 1)] +=
            SeriesValue(static_cast<int>(index + 1), values).value_or(0);
    }
    for (int32_t cell = 1; cell <= count; ++cell) {
        const double total = totals[static_cast<size_t>(cell - 1)];
        if (kind == SumKind::Integer && (total < INT16_MIN || total > INT16_MAX)) return false;
        if (kind == SumKind::Long && (total < INT32_MIN || total > INT32_MAX)) return false;
        SetSeriesValue(cell, total, sums);
    }
    return true;
}

// Sums that keep widening until they fit: integers, long integers, then reals.
DataSeries SumWidening(std::span<const int32_t> cells, const DataSeries& values, int32_t count) {
    DataSeries sums;
    SumKind kind = SumKindOf(values.Type());
    // Types that cannot be added give a blank series of the same type and the new count. `itemSize
    // - 1` takes off the length byte again, so fixed texts keep their capacity.
    if (kind == SumKind::None) return NewDataSeries(values.Type(), count, values.itemSize - 1);
    // Integers 30000 and 10000 in one cell total 40000, above 32767, so the second pass yields
    // long integers. The loop ends because the Real pass has no range to fail.
    while (!SumInto(kind, cells, values, count, sums)) {
        kind = kind == SumKind::Integer ? SumKind::Long : SumKind::Real;
    }
    return sums;
}

}  // namespace

bool ValuesEqual(const DataSeries& series, int a, int b) {
    if (a < 1 || b < 1 || a > series.count || b > series.count) return false;
    switch (series.Type()) {
        // Compared as numbers, so a NaN differs even from another NaN and gets a class of its own.
        case SeriesValueType::Real: return SeriesValue(a, series) == SeriesValue(b, series);
        case SeriesValueType::Text:
            return TextsEqual(series.texts[static_cast<size_t>(a - 1)],
                              series.texts[static_cast<size_t>(b - 1)]);
        case SeriesValueType::FixedText:
            return FixedTextsEqual(ItemBytes(a, series), ItemBytes(b, series));
        case SeriesValueType::Time:
        case SeriesValueType::Date:
        case SeriesValueType::Boolean:
        case SeriesValueType::Integer:
        case SeriesValueType::LongInteger:
        case SeriesValueType::Long: {
            const ByteSpan first = ItemBytes(a, series);
            const ByteSpan second = ItemBytes(b, series);
            return !first.empty() &&
                   std::equal(first.begin(), first.end(), second.begin(), second.end());
        }
    }
    return false;
}

// Gives each item the number of its distinct value, in order of first appearance, and packs those
// values at the front: 5, 7, 5, 9 becomes 5, 7, 9 with classes 1, 2, 1, 3. Time grows with the
// square of the count when most values differ.
std::optional<std::vector<int32_t>> UniqueValues(DataSeries& series) {
    const int32_t count = std::max(series.count, 0);
    std::vector<int32_t> classes(static_cast<size_t>(count), 0);
    int32_t found = 0;
    for (int32_t item = 1; item <= count; ++item) {
        if (classes[static_cast<size_t>(item - 1)] != 0) continue;
        classes[static_cast<size_t>(item - 1)] = ++found;
        for (int32_t later = item + 1; later <= count; ++later) {
            if (classes[static_cast<size_t>(later - 1)] == 0 && ValuesEqual(series, item, later)) {
                classes[static_cast<size_t>(later - 1)] = found;
            }
        }
        // Must follow the comparisons with `item`. As `found` never exceeds `item`, the copy
        // overwrites only slots already dealt with.
        CopyItem(item, found, series);
    }
    // No value repeats (or the series is empty), so the series is unchanged and no map is needed:
    // item n is simply class n.
    if (found == count) return std::nullopt;
    ResizeDataSeries(found, series);
    return classes;
}

// Replaces each series by its sums per class, item n going to `classes[n - 1]`. Every entry is
// widened on its own, so series of one list can end up with different types.
void SumByCategory(std::span<const int32_t> classes, int32_t classCount, SeriesList& list) {
    for (auto entry = list.rbegin(); entry != list.rend(); ++entry) {
        entry->values = SumWidening(classes, entry->values, classCount);
    }
}

// Builds one series per column with `rows` cells each. A record beyond the end of a map stands for
// its own number, so an empty map means identity, matching the case where `UniqueValues` returns
// none.
SeriesList CrossTabulate(int32_t rows, int32_t columns, std::span<const int32_t> rowMap,
                         std::span<const int32_t> columnMap, const DataSeries& values) {
    SeriesList matrix;
    const int32_t records = std::max(values.count, 0);
    for (int32_t column = 1; column <= columns; ++column) {
        // The cells of this column: each record of the column goes to its row, others nowhere.
        std::vector<int32_t> cells(static_cast<size_t>(records), 0);
        for (int32_t record = 1; record <= records; ++record) {
            const size_t at = static_cast<size_t>(record - 1);
            const int32_t recordColumn = at < columnMap.size() ? columnMap[at] : record;
            if (recordColumn == column) cells[at] = at < rowMap.size() ? rowMap[at] : record;
        }
        DataSeries cellsOfColumn;
        // Dates cannot be summed, so their bytes are copied; when several records share a cell the
        // last one wins, and a cell without a record keeps zero bytes.
        if (values.Type() == SeriesValueType::Date) {
            cellsOfColumn = NewDataSeries(SeriesValueType::Date, rows);
            for (size_t at = 0; at < cells.size(); ++at) {
                const int32_t cell = cells[at];
                if (cell < 1 || cell > rows) continue;
                const ByteSpan item = ItemBytes(static_cast<int>(at + 1), values);
                std::copy(item.begin(), item.end(),
                          cellsOfColumn.items.begin() +
                              static_cast<ptrdiff_t>(ItemOffset(cell, cellsOfColumn)));
            }
        } else {
            cellsOfColumn = SumWidening(cells, values, rows);
        }
        matrix.push_back({static_cast<int16_t>(column), std::nullopt, std::move(cellsOfColumn)});
    }
    return matrix;
}

// Existing fills stay. New ones continue the cycle of the document's defaults by position: with 3
// defaults, growing from 2 fills to 5 adds the third, first and second. Without a document, or
// with no defaults in it, the new fills are empty paint.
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
    // Only ever shortens, as the loop has already reached `count`.
    list.resize(static_cast<size_t>(count));
}

// Pens already in the list are kept; the default pen fills only the added places, and a negative
// count clears the list.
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
