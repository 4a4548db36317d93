// A graph in the form the document file carries it (graph_record.h gives the trailer's order):
// its fixed blocks as bytes in this machine's order, with each real as a double at the start of its
// 10-byte slot and every handle slot 0; its lists and handles as values.
#pragma once

#include <optional>
#include <vector>

#include "chart/objects/chart_paint.h"
#include "platform/byte_io.h"

namespace kz::chart {

// A handle of the stream: none, or its bytes.
using StoredHandle = std::optional<ByteVector>;

constexpr int16_t kGraphHeaderSize = 226;
// Older versions stored the header only up to the label steps.
constexpr int16_t kOldGraphHeaderSize = 126;
constexpr int16_t kLegendSize = 64;

enum class SeriesValueType : int16_t {
    FixedText = 0,
    Real = 1,
    Text = 2,
    Time = 3,
    Date = 4,
    Boolean = 6,
    Integer = 8,
    LongInteger = 9,
    Long = 11,
};

// An array of values: category labels, series names, the values of one series.
struct StoredDataSeries {
    int16_t valueType = 0;
    int16_t itemSize = 0;  // in memory: 8 for reals, 6 for texts
    int32_t count = 0;
    std::vector<double> reals;        // Real
    std::vector<StoredHandle> texts;  // Text: the characters of each item
    ByteVector items;                 // every other type, count x itemSize bytes

    bool operator==(const StoredDataSeries&) const = default;
};

struct StoredLegendItem {
    ChartPaint swatch;
    uint8_t customText = 0;
    StoredHandle text;
    bool operator==(const StoredLegendItem&) const = default;
};

struct StoredSeriesEntry {
    int16_t number = 0;  // the field giving the values; 0 or negative: a formula
    StoredHandle formula;
    StoredDataSeries values;
    bool operator==(const StoredSeriesEntry&) const = default;
};

// One step of the 2D or 3D tail: a fixed block, a counted list of fixed entries, or a handle.
struct StoredTailPart {
    ByteVector block;
    std::vector<ByteVector> entries;
    StoredHandle handle;
    bool operator==(const StoredTailPart&) const = default;
};

struct StoredGraph {
    uint8_t is2D = 1;
    ByteVector header;  // kGraphHeaderSize bytes
    ByteVector legend;  // kLegendSize bytes
    std::vector<StoredLegendItem> legendItems;
    std::vector<ChartPaint> seriesFills;
    std::vector<ChartPen> seriesPens;
    std::vector<StoredSeriesEntry> seriesList;
    StoredDataSeries categories;
    StoredDataSeries seriesNames;
    std::vector<StoredTailPart> tail;
    StoredHandle typeData;

    bool operator==(const StoredGraph&) const = default;
};

}  // namespace kz::chart
