// The trailer of a graph object in a document stream, read into and written from `StoredGraph`.
#include <algorithm>
#include <cstring>

#include "chart/chart_results.h"
#include "chart/document/chart_stream.h"
#include "chart/graph/graph_layouts.h"
#include "chart/graph/graph_record.h"
#include "chart/graph/stored_graph.h"
#include "foundation/numbers/stored_real.h"

namespace kz::chart {

namespace {

constexpr size_t kHandleLengthSize = 4;
constexpr size_t kSeriesHeaderSize = 8;
constexpr size_t kStoredRealSize = 10;
constexpr size_t kTextItemSize = 6;
// Version 7 legend items keep 16 more bytes after their swatch, which nothing reads.
constexpr size_t kOldLegendItemExtra = 16;
constexpr uint32_t kOldLegendVersion = 7;
// The label steps that a header stored without them starts with.
constexpr size_t kLabelStepOffset = 126;

enum class TailStepKind : uint8_t { Block, List, Handle };

struct TailStep {
    TailStepKind kind;
    std::string_view layout;
};

constexpr TailStep Block(std::string_view layout) {
    return {TailStepKind::Block, layout};
}
constexpr TailStep List(std::string_view layout) {
    return {TailStepKind::List, layout};
}
constexpr TailStep kHandle{TailStepKind::Handle, {}};

// The 2D tail: the plot area and crossing, the value labels' fills, styles and format, the axes
// and grids, then for each axis its tick labels and title with their texts.
constexpr TailStep kTail2D[] = {
    Block(layout::kPlot2D),
    List(layout::kPaint),
    List(layout::kTextStyle),
    Block(layout::kValueLabels),
    kHandle,
    Block(layout::kAxes2D),
    Block(layout::kGrids2D),
    Block(layout::kAxisLabels),
    kHandle,
    Block(layout::kAxisLabels),
    kHandle,
    Block(layout::kAxisTitle),
    kHandle,
    kHandle,
    Block(layout::kAxisTitle),
    kHandle,
    kHandle,
};

constexpr TailStep kTail3D[] = {
    Block(layout::kView3DAngles),
    Block(layout::kWalls),
    Block(layout::kView3D),
    Block(layout::kAxes3D),
    Block(layout::kGrids3D),
    Block(layout::kAxisLabels),
    kHandle,
    Block(layout::kAxisLabels),
    kHandle,
    Block(layout::kAxisLabels),
    kHandle,
    Block(layout::kAxisTitle),
    kHandle,
    kHandle,
    Block(layout::kAxisTitle),
    kHandle,
    kHandle,
    Block(layout::kAxisTitle),
    kHandle,
    kHandle,
};

std::span<const TailStep> TailOf(uint8_t is2D) {
    if (is2D == 1) return kTail2D;
    return kTail3D;
}

StoredHandle ReadHandleBytes(ChartStreamReader& stream) {
    constexpr int32_t kNoHandle = -1;
    const int32_t length = stream.In().I32();
    if (!stream.Ok() || length == kNoHandle) return std::nullopt;
    if (!stream.Fits(length, 1)) return std::nullopt;
    const ByteSpan bytes = stream.In().Bytes(static_cast<size_t>(length));
    return ByteVector(bytes.begin(), bytes.end());
}

void WriteHandleBytes(ChartStreamWriter& stream, const StoredHandle& handle) {
    constexpr int32_t kNoHandle = -1;
    if (!handle.has_value()) {
        stream.Out().I32(kNoHandle);
        return;
    }
    stream.Out().I32(static_cast<int32_t>(handle->size()));
    stream.Out().Bytes(*handle);
}

// A block stored in `length` bytes, at most its layout's size; the rest reads as zero.
ByteVector ReadBlock(ChartStreamReader& stream, std::string_view layout, size_t length) {
    ByteVector stored(LayoutSize(layout), 0);
    const ByteSpan bytes = stream.In().Bytes(length);
    std::copy(bytes.begin(), bytes.end(), stored.begin());
    ByteVector memory(stored.size(), 0);
    BlockFromStream(layout, stored, stream.In().Order(), memory);
    return memory;
}

void WriteBlock(ChartStreamWriter& stream, std::string_view layout, const ByteVector& block) {
    if (block.size() != LayoutSize(layout)) {
        stream.Fail(kNotAChart);
        return;
    }
    BlockToStream(layout, block, stream.Out());
}

// Blocks whose stored length is given before them: longer than the record's room is damage.
ByteVector ReadSizedBlock(ChartStreamReader& stream, std::string_view layout) {
    const int16_t length = stream.In().I16();
    if (!stream.Ok()) return {};
    if (length < 1) {
        stream.Fail(kShortRead);
        return {};
    }
    if (static_cast<size_t>(length) > LayoutSize(layout)) {
        stream.Fail(kNotAChart);
        return {};
    }
    ByteVector block = ReadBlock(stream, layout, static_cast<size_t>(length));
    if (length == kOldGraphHeaderSize && layout == layout::kHeader) {
        block[kLabelStepOffset] = block[kLabelStepOffset + 1] = 1;
    }
    return block;
}

size_t ItemSizeOf(SeriesValueType type) {
    switch (type) {
        case SeriesValueType::Real: return kStoredRealSize;
        case SeriesValueType::Text: return kTextItemSize;
        case SeriesValueType::Time:
        case SeriesValueType::LongInteger:
        case SeriesValueType::Long: return 4;
        case SeriesValueType::Date: return 6;
        case SeriesValueType::Boolean: return 1;
        case SeriesValueType::Integer: return 2;
        case SeriesValueType::FixedText: return 0;
    }
    return 0;
}

// Each fixed-text item is a length byte and characters that must stay inside the item.
bool FixedTextFits(const StoredDataSeries& series) {
    for (size_t at = 0; at < series.items.size(); at += static_cast<size_t>(series.itemSize)) {
        if (series.items[at] >= series.itemSize) return false;
    }
    return true;
}

bool ItemSizeFits(const StoredDataSeries& series) {
    const auto type = static_cast<SeriesValueType>(series.valueType);
    if (type == SeriesValueType::FixedText) return series.itemSize >= 1;
    return static_cast<size_t>(series.itemSize) == ItemSizeOf(type);
}

void ReadItems(ChartStreamReader& stream, StoredDataSeries& series) {
    const auto type = static_cast<SeriesValueType>(series.valueType);
    const size_t count = static_cast<size_t>(series.count);
    if (type == SeriesValueType::Real) {
        for (size_t index = 0; index < count; ++index) {
            series.reals.push_back(ReadStoredReal(stream.In()));
        }
        series.itemSize = sizeof(double);
        return;
    }
    if (type == SeriesValueType::Text) {
        for (size_t index = 0; index < count && stream.Ok(); ++index) {
            series.texts.push_back(ReadHandleBytes(stream));
        }
        return;
    }
    const size_t itemSize = static_cast<size_t>(series.itemSize);
    const ByteSpan stored = stream.In().Bytes(count * itemSize);
    series.items.assign(stored.begin(), stored.end());
    const size_t width = type == SeriesValueType::Date ? 2 : itemSize;
    if (!stream.Reversed() || width < 2) return;
    for (size_t at = 0; at + width <= series.items.size(); at += width) {
        std::reverse(series.items.begin() + static_cast<ptrdiff_t>(at),
                     series.items.begin() + static_cast<ptrdiff_t>(at + width));
    }
}

StoredDataSeries ReadDataSeries(ChartStreamReader& stream) {
    StoredDataSeries series;
    series.valueType = stream.In().I16();
    series.itemSize = stream.In().I16();
    series.count = stream.In().I32();
    if (!stream.Ok()) return series;
    const auto type = static_cast<SeriesValueType>(series.valueType);
    const size_t smallest =
        type == SeriesValueType::Text ? kHandleLengthSize : static_cast<size_t>(series.itemSize);
    if (!ItemSizeFits(series) || !stream.Fits(series.count, smallest)) {
        stream.Fail(kNotAChart);
        return series;
    }
    ReadItems(stream, series);
    if (type == SeriesValueType::FixedText && !FixedTextFits(series)) stream.Fail(kNotAChart);
    return series;
}

void WriteItems(ChartStreamWriter& stream, const StoredDataSeries& series) {
    const auto type = static_cast<SeriesValueType>(series.valueType);
    if (type == SeriesValueType::Real) {
        for (const double value : series.reals) WriteStoredReal(stream.Out(), value);
        return;
    }
    if (type == SeriesValueType::Text) {
        for (const StoredHandle& text : series.texts) WriteHandleBytes(stream, text);
        return;
    }
    const size_t width = type == SeriesValueType::Date ? 2 : static_cast<size_t>(series.itemSize);
    if (stream.Out().Order() == kNativeOrder || width < 2) {
        stream.Out().Bytes(series.items);
        return;
    }
    ByteVector turned = series.items;
    for (size_t at = 0; at + width <= turned.size(); at += width) {
        std::reverse(turned.begin() + static_cast<ptrdiff_t>(at),
                     turned.begin() + static_cast<ptrdiff_t>(at + width));
    }
    stream.Out().Bytes(turned);
}

void WriteDataSeries(ChartStreamWriter& stream, const StoredDataSeries& series) {
    const auto type = static_cast<SeriesValueType>(series.valueType);
    const int16_t storedSize =
        type == SeriesValueType::Real ? static_cast<int16_t>(kStoredRealSize) : series.itemSize;
    stream.Out().I16(series.valueType);
    stream.Out().I16(storedSize);
    stream.Out().I32(series.count);
    WriteItems(stream, series);
}

void ReadLegendItems(ChartStreamReader& stream, StoredGraph& graph) {
    const bool old = stream.version == kOldLegendVersion;
    const size_t itemSize = kPaintSize + (old ? kOldLegendItemExtra : 0) + 1 + kHandleLengthSize;
    const int16_t count = stream.In().I16();
    if (!stream.Fits(count, itemSize)) return;
    for (int16_t index = 0; index < count && stream.Ok(); ++index) {
        StoredLegendItem item;
        item.swatch = ReadPaint(stream.In());
        if (old) stream.In().Skip(kOldLegendItemExtra);
        item.customText = stream.In().U8();
        item.text = ReadHandleBytes(stream);
        graph.legendItems.push_back(std::move(item));
    }
}

template <typename Entry, typename ReadEntry>
void ReadCounted(ChartStreamReader& stream, size_t smallest, std::vector<Entry>& entries,
                 const ReadEntry& readEntry) {
    const int16_t count = stream.In().I16();
    if (!stream.Fits(count, smallest)) return;
    for (int16_t index = 0; index < count && stream.Ok(); ++index) {
        entries.push_back(readEntry());
    }
}

void ReadSeriesList(ChartStreamReader& stream, StoredGraph& graph) {
    constexpr size_t kSmallestEntry = sizeof(int16_t) + kHandleLengthSize + kSeriesHeaderSize;
    ReadCounted(stream, kSmallestEntry, graph.seriesList, [&stream] {
        StoredSeriesEntry entry;
        entry.number = stream.In().I16();
        entry.formula = ReadHandleBytes(stream);
        entry.values = ReadDataSeries(stream);
        return entry;
    });
}

void ReadTail(ChartStreamReader& stream, StoredGraph& graph) {
    for (const TailStep& step : TailOf(graph.is2D)) {
        if (!stream.Ok()) return;
        StoredTailPart part;
        if (step.kind == TailStepKind::Block) {
            part.block = ReadBlock(stream, step.layout, LayoutSize(step.layout));
        } else if (step.kind == TailStepKind::List) {
            const size_t size = LayoutSize(step.layout);
            ReadCounted(stream, size, part.entries,
                        [&] { return ReadBlock(stream, step.layout, size); });
        } else {
            part.handle = ReadHandleBytes(stream);
        }
        graph.tail.push_back(std::move(part));
    }
}

void WriteTail(ChartStreamWriter& stream, const StoredGraph& graph) {
    const std::span<const TailStep> steps = TailOf(graph.is2D);
    if (graph.tail.size() != steps.size()) {
        stream.Fail(kNotAChart);
        return;
    }
    for (size_t index = 0; index < steps.size(); ++index) {
        const TailStep& step = steps[index];
        const StoredTailPart& part = graph.tail[index];
        if (step.kind == TailStepKind::Block) {
            WriteBlock(stream, step.layout, part.block);
        } else if (step.kind == TailStepKind::List) {
            stream.Count(part.entries.size());
            for (const ByteVector& entry : part.entries) WriteBlock(stream, step.layout, entry);
        } else {
            WriteHandleBytes(stream, part.handle);
        }
    }
}

}  // namespace

ResultOr<GraphPointer> ReadGraph(ChartStreamReader& stream) {
    auto stored = std::make_unique<StoredGraph>();
    StoredGraph& graph = *stored;
    graph.is2D = stream.In().U8();
    graph.header = ReadSizedBlock(stream, layout::kHeader);
    graph.legend = ReadSizedBlock(stream, layout::kLegend);
    ReadLegendItems(stream, graph);
    ReadCounted(stream, kPaintSize, graph.seriesFills,
                [&stream] { return ReadPaint(stream.In()); });
    ReadCounted(stream, kPenSize, graph.seriesPens, [&stream] { return ReadPen(stream.In()); });
    ReadSeriesList(stream, graph);
    graph.categories = ReadDataSeries(stream);
    graph.seriesNames = ReadDataSeries(stream);
    ReadTail(stream, graph);
    graph.typeData = ReadHandleBytes(stream);
    if (!stream.Ok()) return {Failure{stream.Error()}};
    GraphPointer record(new Graph);
    record->stored = std::move(stored);
    return record;
}

void WriteGraph(ChartStreamWriter& stream, const Graph& record) {
    if (record.stored == nullptr) {
        stream.Fail(kNotAChart);
        return;
    }
    const StoredGraph& graph = *record.stored;
    stream.Out().U8(graph.is2D);
    stream.Out().I16(kGraphHeaderSize);
    WriteBlock(stream, layout::kHeader, graph.header);
    stream.Out().I16(kLegendSize);
    WriteBlock(stream, layout::kLegend, graph.legend);
    stream.Count(graph.legendItems.size());
    for (const StoredLegendItem& item : graph.legendItems) {
        WritePaint(stream.Out(), item.swatch);
        stream.Out().U8(item.customText);
        WriteHandleBytes(stream, item.text);
    }
    stream.Count(graph.seriesFills.size());
    for (const ChartPaint& fill : graph.seriesFills) WritePaint(stream.Out(), fill);
    stream.Count(graph.seriesPens.size());
    for (const ChartPen& pen : graph.seriesPens) WritePen(stream.Out(), pen);
    stream.Count(graph.seriesList.size());
    for (const StoredSeriesEntry& entry : graph.seriesList) {
        stream.Out().I16(entry.number);
        WriteHandleBytes(stream, entry.formula);
        WriteDataSeries(stream, entry.values);
    }
    WriteDataSeries(stream, graph.categories);
    WriteDataSeries(stream, graph.seriesNames);
    WriteTail(stream, graph);
    WriteHandleBytes(stream, graph.typeData);
}

}  // namespace kz::chart
