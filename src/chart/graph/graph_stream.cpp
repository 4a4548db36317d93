// The trailer of a graph object in a document stream (graph_record.h gives its order). Each
// sub-record has one reader and one writer here, field by field in the stored order; integers go
// in the stream's order, reals as 10-byte extended values, and handle slots inside fixed blocks
// as 0 (the texts they hold follow as handles of their own).
#include <algorithm>
#include <cstring>

#include "chart/chart_results.h"
#include "chart/document/chart_stream.h"
#include "chart/graph/graph_messages.h"
#include "chart/graph/graph_record.h"
#include "foundation/numbers/stored_real.h"

namespace kz::chart {

namespace {

constexpr size_t kHandleLengthSize = 4;
// An item type and an item size of two bytes each, then a four-byte count, as ReadDataSeries takes
// them.
constexpr size_t kSeriesHeaderSize = 8;
constexpr size_t kStoredRealSize = 10;
// The item size a text series declares in its header. ItemSizeFits checks it, but the texts
// themselves are stored as a four-byte length plus characters, so it never measures stream bytes.
constexpr size_t kTextItemSize = 6;
constexpr size_t kHandleSlotSize = 4;
// The tip settings fill the last 96 bytes and the four label step bytes come just before them, so
// a header that ends where the label steps begin has 226 - 96 - 4 = 126 bytes. A field added to or
// dropped from ReadHeaderFields shifts both numbers.
constexpr int16_t kGraphHeaderSize = 226;
// Older versions stored the header only up to the label steps.
constexpr int16_t kOldGraphHeaderSize = 126;
constexpr int16_t kLegendSize = 64;
constexpr size_t kTextAttrSize = 10;
// Version 7 legend items keep 16 more bytes after their swatch, which nothing reads.
constexpr size_t kOldLegendItemExtra = 16;
constexpr uint32_t kOldLegendVersion = 7;
// Graphs of this layout version or older carry no usable tip settings.
constexpr int32_t kFirstTipVersion = 2;
// Widths of the fixed string fields in the tip settings, length byte included, so they hold at
// most 31 and 15 characters.
constexpr size_t kFormatTextField = 32;
constexpr size_t kMethodNameField = 16;

// ---- Handles ----

StoredHandle ReadHandleBytes(ChartStreamReader& stream) {
    // A length of -1 marks an absent handle, while 0 gives a present but empty one. Failed reads
    // also answer nullopt, so the result alone does not tell an absent handle from damage; callers
    // look at stream.Ok() for that.
    constexpr int32_t kNoHandle = -1;
    const int32_t length = stream.In().I32();
    if (!stream.Ok() || length == kNoHandle) return std::nullopt;
    // The length comes from the stream, so it is checked before it is cast to size_t and used for
    // a copy.
    if (!stream.Fits(length, 1)) return std::nullopt;
    const ByteSpan bytes = stream.In().Bytes(static_cast<size_t>(length));
    return ByteVector(bytes.begin(), bytes.end());
}

// Keeps absent and empty apart for ReadHandleBytes: nullopt goes out as the length -1 alone, an
// empty handle as the length 0 with no bytes after it.
void WriteHandleBytes(ChartStreamWriter& stream, const StoredHandle& handle) {
    constexpr int32_t kNoHandle = -1;
    if (!handle.has_value()) {
        stream.Out().I32(kNoHandle);
        return;
    }
    stream.Out().I32(static_cast<int32_t>(handle->size()));
    stream.Out().Bytes(*handle);
}

// ---- Fixed sub-records ----

TextAttr ReadTextAttr(ByteReader& in) {
    // Ten bytes in all, 2 + 2 + 1 + 1 + 4, which must stay equal to kTextAttrSize because
    // ReadTail2D uses that constant to check its style count. The unused byte is kept so that
    // writing gives it back unchanged.
    TextAttr attr;
    attr.font = in.I16();
    attr.size = in.I16();
    attr.style = in.U8();
    attr.unused = in.U8();
    attr.colour = in.I32();
    return attr;
}

void WriteTextAttr(ByteWriter& out, const TextAttr& attr) {
    out.I16(attr.font);
    out.I16(attr.size);
    out.U8(attr.style);
    out.U8(attr.unused);
    out.I32(attr.colour);
}

// The format's two bytes and its empty handle slot; the text, when stored, follows elsewhere.
NumberFormat ReadFormatBytes(ByteReader& in) {
    NumberFormat format;
    format.dateFormat = in.U8();
    format.timeFormat = in.U8();
    // The slot's stored value is dropped. Callers set format.text themselves, and only after this
    // function's result has been assigned, since that assignment replaces the whole format.
    in.Skip(kHandleSlotSize);
    return format;
}

void WriteFormatBytes(ByteWriter& out, const NumberFormat& format) {
    out.U8(format.dateFormat);
    out.U8(format.timeFormat);
    out.U32(0);
}

GraphAxis ReadAxis(ByteReader& in) {
    GraphAxis axis;
    axis.tickStyleA = in.U8();
    axis.tickStyleB = in.U8();
    axis.pen = ReadPen(in);
    axis.position = in.I16();
    axis.lineRect = in.ReadRect();
    axis.reversed = in.U8();
    axis.fixedCross = in.U8();
    return axis;
}

void WriteAxis(ByteWriter& out, const GraphAxis& axis) {
    out.U8(axis.tickStyleA);
    out.U8(axis.tickStyleB);
    WritePen(out, axis.pen);
    out.I16(axis.position);
    out.WriteRect(axis.lineRect);
    out.U8(axis.reversed);
    out.U8(axis.fixedCross);
}

GraphGrid ReadGrid(ByteReader& in) {
    // The unused bytes are carried along rather than skipped, so a grid that is read and written
    // again yields the same bytes.
    GraphGrid grid;
    grid.showA = in.U8();
    grid.unusedA = in.U8();
    grid.penA = ReadPen(in);
    grid.showB = in.U8();
    grid.unusedB = in.U8();
    grid.penB = ReadPen(in);
    return grid;
}

void WriteGrid(ByteWriter& out, const GraphGrid& grid) {
    out.U8(grid.showA);
    out.U8(grid.unusedA);
    WritePen(out, grid.penA);
    out.U8(grid.showB);
    out.U8(grid.unusedB);
    WritePen(out, grid.penB);
}

AxisLabels ReadAxisLabelsBlock(ByteReader& in) {
    AxisLabels labels;
    labels.placement = in.U8();
    labels.orientation = in.U8();
    labels.style = ReadTextAttr(in);
    labels.format = ReadFormatBytes(in);
    labels.rect = in.ReadRect();
    return labels;
}

void WriteAxisLabelsBlock(ByteWriter& out, const AxisLabels& labels) {
    out.U8(labels.placement);
    out.U8(labels.orientation);
    WriteTextAttr(out, labels.style);
    WriteFormatBytes(out, labels.format);
    out.WriteRect(labels.rect);
}

GraphWall ReadWall(ByteReader& in) {
    GraphWall wall;
    wall.pen = ReadPen(in);
    wall.fill = ReadPaint(in);
    return wall;
}

// ---- The header ----

std::string ReadFixedString(ByteReader& in, size_t field) {
    // The characters are copied out of the view, so the string does not depend on the buffer the
    // reader runs over, which ReadHeader drops when it returns.
    const PStringView text = in.ReadPStringField(field);
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

void WriteFixedString(ByteWriter& out, const std::string& text, size_t field) {
    // One byte of the field is the length, so text is cut at field - 1 characters. With a field of
    // 32, a 5-character text writes 1 + 5 + 26 zeros and a 40-character text writes 1 + 31 + 0;
    // both take exactly 32 bytes, which keeps the following fields in place. The field must be at
    // least 1, or field - 1 wraps around.
    const size_t length = std::min(text.size(), field - 1);
    out.U8(static_cast<uint8_t>(length));
    out.Bytes(AsBytes(std::string_view(text).substr(0, length)));
    out.Zeros(field - 1 - length);
}

// A fixed field has no mark for an absent text, so an empty one becomes nullopt. HandleText turns
// nullopt and an empty handle alike into an empty string, so a present but empty tip format text
// comes back as absent after a write and a read.
StoredHandle FormatTextHandle(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return ByteVector(text.begin(), text.end());
}

std::string HandleText(const StoredHandle& handle) {
    if (!handle.has_value()) return {};
    return std::string(handle->begin(), handle->end());
}

TipSettings ReadTipSettings(ByteReader& in) {
    // These settings take 96 bytes: 4 single bytes, two formats of 6 + 32 and a name of 16. Unlike
    // the other number formats of the graph, these two hold their text inline in a fixed field, so
    // no handle follows for them.
    TipSettings tips;
    tips.contents = in.U8();
    tips.inTB = in.U8();
    tips.mode = in.U8();
    tips.valueMode = in.U8();
    tips.valueFormat = ReadFormatBytes(in);
    tips.valueFormat.text = FormatTextHandle(ReadFixedString(in, kFormatTextField));
    tips.secondFormat = ReadFormatBytes(in);
    tips.secondFormat.text = FormatTextHandle(ReadFixedString(in, kFormatTextField));
    tips.methodName = ReadFixedString(in, kMethodNameField);
    return tips;
}

void WriteTipSettings(ByteWriter& out, const TipSettings& tips) {
    out.U8(tips.contents);
    out.U8(tips.inTB);
    out.U8(tips.mode);
    out.U8(tips.valueMode);
    WriteFormatBytes(out, tips.valueFormat);
    // Longer texts are cut to the field here without an error; the graph in memory keeps its full
    // text.
    WriteFixedString(out, HandleText(tips.valueFormat.text), kFormatTextField);
    WriteFormatBytes(out, tips.secondFormat);
    WriteFixedString(out, HandleText(tips.secondFormat.text), kFormatTextField);
    WriteFixedString(out, tips.methodName, kMethodNameField);
}

void ReadHeaderFields(ByteReader& in, Graph& graph) {
    graph.chartType = in.I8();
    graph.dirty = in.U8();
    // ReadGraph replaces this value afterwards with the one from the trailer's first byte.
    graph.is2D = in.U8();
    graph.layoutFlag = in.U8();
    graph.selectedPart = in.I32();
    graph.bounds = in.ReadRect();
    graph.frame = in.ReadRect();
    graph.plotRect = in.ReadRect();
    graph.createOption1 = in.U8();
    graph.createOption2 = in.U8();
    graph.valueKind = in.U8();
    graph.hasSeriesColumn = in.U8();
    for (int16_t& number : graph.sourceArgs) number = in.I16();
    graph.autoMin = in.U8();
    graph.autoMax = in.U8();
    graph.autoMinor = in.U8();
    graph.autoMajor = in.U8();
    graph.dataMin = ReadStoredReal(in);
    graph.dataMax = ReadStoredReal(in);
    graph.axisMin = ReadStoredReal(in);
    graph.axisMax = ReadStoredReal(in);
    graph.unitA = in.I16();
    graph.stepA = ReadStoredReal(in);
    graph.unitB = in.I16();
    graph.stepB = ReadStoredReal(in);
    graph.valueScale = ReadStoredReal(in);
    graph.version = in.I32();
    // The calls inside the braces run from left to right, as the language guarantees for a braced
    // list, so the first stored byte lands in the first element. Plain function arguments would
    // not give that order.
    graph.labelStep = {in.U8(), in.U8()};
    graph.autoLabelStep = {in.U8(), in.U8()};
    graph.tipSettings = ReadTipSettings(in);
}

void WriteHeaderFields(ByteWriter& out, const Graph& graph) {
    out.I8(graph.chartType);
    out.U8(graph.dirty);
    out.U8(graph.is2D);
    out.U8(graph.layoutFlag);
    out.I32(graph.selectedPart);
    out.WriteRect(graph.bounds);
    out.WriteRect(graph.frame);
    out.WriteRect(graph.plotRect);
    out.U8(graph.createOption1);
    out.U8(graph.createOption2);
    out.U8(graph.valueKind);
    out.U8(graph.hasSeriesColumn);
    for (const int16_t number : graph.sourceArgs) out.I16(number);
    out.U8(graph.autoMin);
    out.U8(graph.autoMax);
    out.U8(graph.autoMinor);
    out.U8(graph.autoMajor);
    // The list order is the stored order and must match the four reads in ReadHeaderFields.
    for (const double value : {graph.dataMin, graph.dataMax, graph.axisMin, graph.axisMax}) {
        WriteStoredReal(out, value);
    }
    out.I16(graph.unitA);
    WriteStoredReal(out, graph.stepA);
    out.I16(graph.unitB);
    WriteStoredReal(out, graph.stepB);
    WriteStoredReal(out, graph.valueScale);
    out.I32(graph.version);
    for (const uint8_t step : graph.labelStep) out.U8(step);
    for (const uint8_t step : graph.autoLabelStep) out.U8(step);
    WriteTipSettings(out, graph.tipSettings);
}

// A block stored with its length first: at most `size` bytes, the rest read as zero; a longer
// block is damage. Answers a reader over the padded bytes, kept in `padded`.
bool ReadSizedBlock(ChartStreamReader& stream, int16_t size, ByteVector& padded, int16_t& length) {
    // On success `padded` holds exactly `size` bytes and `length` tells how many of them were
    // stored. For a header of 126 bytes, bytes 126 to 225 are zero, so the field readers can run
    // to the end of the full layout without a test per field. The caller builds its own reader
    // over `padded` and must keep the vector alive while using it.
    length = stream.In().I16();
    if (!stream.Ok()) return false;
    // Zero and negative lengths stop here, before the cast to size_t would turn a negative one
    // into a huge count.
    if (length < 1) {
        stream.Fail(kShortRead);
        return false;
    }
    if (length > size) {
        stream.Fail(kNotAChart);
        return false;
    }
    const ByteSpan bytes = stream.In().Bytes(static_cast<size_t>(length));
    padded.assign(static_cast<size_t>(size), 0);
    std::copy(bytes.begin(), bytes.end(), padded.begin());
    return stream.Ok();
}

void ReadHeader(ChartStreamReader& stream, Graph& graph) {
    ByteVector padded;
    int16_t length = 0;
    // On a failed block the graph keeps the header values it was created with. Nothing is
    // returned, since ReadGraph tests the stream's state later.
    if (!ReadSizedBlock(stream, kGraphHeaderSize, padded, length)) return;
    // The padded copy still has the stream's byte order, so the new reader must take that order
    // over.
    ByteReader in(padded, stream.In().Order());
    ReadHeaderFields(in, graph);
    // The short header ends before the label steps, so they were read from the padding as 0; each
    // becomes 1 instead. The automatic steps keep their 0.
    if (length == kOldGraphHeaderSize) graph.labelStep = {1, 1};
    // This works on the version just read from the header: a graph of version 1 gets the default
    // tip settings in place of whatever its bytes held, while version 2 keeps what was read.
    if (graph.version < kFirstTipVersion) graph.tipSettings = InitTipSettings();
}

GraphLegend ReadLegendFields(ByteReader& in) {
    GraphLegend legend;
    legend.visible = in.U8();
    legend.vertical = in.U8();
    legend.reversed = in.U8();
    legend.swatchRight = in.U8();
    legend.placeH = in.U8();
    legend.placeV = in.U8();
    legend.rect = in.ReadRect();
    legend.pen = ReadPen(in);
    legend.fill = ReadPaint(in);
    legend.style = ReadTextAttr(in);
    legend.marginH = in.I16();
    legend.marginV = in.I16();
    legend.swatchSize = in.I16();
    // The slot stands for the legend's items, which follow the block as a counted list.
    in.Skip(kHandleSlotSize);
    return legend;
}

void WriteLegendFields(ByteWriter& out, const GraphLegend& legend) {
    for (const uint8_t byte : {legend.visible, legend.vertical, legend.reversed, legend.swatchRight,
                               legend.placeH, legend.placeV}) {
        out.U8(byte);
    }
    out.WriteRect(legend.rect);
    WritePen(out, legend.pen);
    WritePaint(out, legend.fill);
    WriteTextAttr(out, legend.style);
    out.I16(legend.marginH);
    out.I16(legend.marginV);
    out.I16(legend.swatchSize);
    out.U32(0);
}

void ReadLegend(ChartStreamReader& stream, Graph& graph) {
    ByteVector padded;
    int16_t length = 0;
    if (!ReadSizedBlock(stream, kLegendSize, padded, length)) return;
    ByteReader in(padded, stream.In().Order());
    // This assignment replaces the whole legend, items included, so it has to come before the loop
    // that appends them.
    graph.legend = ReadLegendFields(in);
    const bool old = stream.version == kOldLegendVersion;
    // The fewest bytes one item can take: its swatch, the custom text flag and a text handle that
    // is only a length. Beyond the swatch that is 1 + 4 = 5 bytes, or 21 in a version 7 stream.
    // Checking the count against it rejects an impossible count before the loop starts.
    const size_t itemSize = kPaintSize + (old ? kOldLegendItemExtra : 0) + 1 + kHandleLengthSize;
    const int16_t count = stream.In().I16();
    if (!stream.Fits(count, itemSize)) return;
    for (int16_t index = 0; index < count && stream.Ok(); ++index) {
        LegendItem item;
        item.swatch = ReadPaint(stream.In());
        if (old) stream.In().Skip(kOldLegendItemExtra);
        item.customText = stream.In().U8();
        item.text = ReadHandleBytes(stream);
        graph.legend.items.push_back(std::move(item));
    }
}

// Items go out without the extra bytes after the swatch, the layout ReadLegend expects for every
// stream version other than 7.
void WriteLegend(ChartStreamWriter& stream, const GraphLegend& legend) {
    stream.Out().I16(kLegendSize);
    WriteLegendFields(stream.Out(), legend);
    stream.Count(legend.items.size());
    for (const LegendItem& item : legend.items) {
        WritePaint(stream.Out(), item.swatch);
        stream.Out().U8(item.customText);
        WriteHandleBytes(stream, item.text);
    }
}

// ---- Data series ----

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
        // The size of fixed text is chosen by each series, so there is no answer here;
        // ItemSizeFits handles that type before it calls this function.
        case SeriesValueType::FixedText: return 0;
    }
    return 0;
}

// Each fixed-text item is a length byte and characters that must stay inside the item.
bool FixedTextFits(const DataSeries& series) {
    // The step is the item size, so it must be at least 1 or the loop would not advance;
    // ItemSizeFits has made sure of that. With an item size of 16, a length byte of 15 passes and
    // 16 fails, because the length byte itself takes one of the 16 bytes.
    for (size_t at = 0; at < series.items.size(); at += static_cast<size_t>(series.itemSize)) {
        if (series.items[at] >= series.itemSize) return false;
    }
    return true;
}

bool ItemSizeFits(const DataSeries& series) {
    // Meant for the size as stored in the stream. A real series passes with 10 here, but ReadItems
    // then sets its size to 8, so a series already in memory would not pass. Negative sizes fail
    // in both branches: directly for fixed text, and for the others because the cast makes them
    // far larger than any type's size.
    const SeriesValueType type = series.Type();
    if (type == SeriesValueType::FixedText) return series.itemSize >= 1;
    return static_cast<size_t>(series.itemSize) == ItemSizeOf(type);
}

void ReverseWords(ByteVector& items, size_t width) {
    // Turns each word in place, and doing it twice restores the bytes. With width 2 the bytes 1 2
    // 3 4 5 6 become 2 1 4 3 6 5. The width must not be 0, or the loop never advances; bytes left
    // over after the last full word stay as they are.
    for (size_t at = 0; at + width <= items.size(); at += width) {
        std::reverse(items.begin() + static_cast<ptrdiff_t>(at),
                     items.begin() + static_cast<ptrdiff_t>(at + width));
    }
}

// A date is three 16-bit words; the other fixed types one word of their item's size.
size_t WordWidth(const DataSeries& series) {
    // A date's item size is 6, but reversing all six bytes would also swap the order of its words,
    // so it is turned two bytes at a time. Fixed text answers 1, which callers take as nothing to
    // turn. Real and text series are handled before this is asked.
    if (series.Type() == SeriesValueType::Date) return 2;
    if (series.Type() == SeriesValueType::FixedText) return 1;
    return static_cast<size_t>(series.itemSize);
}

void ReadItems(ChartStreamReader& stream, DataSeries& series) {
    // Relies on ReadDataSeries having checked the item size and the count, so neither is negative
    // and the product below is bounded by the bytes in the stream.
    const size_t count = static_cast<size_t>(series.count);
    if (series.Type() == SeriesValueType::Real) {
        for (size_t index = 0; index < count; ++index) {
            series.reals.push_back(ReadStoredReal(stream.In()));
        }
        // The values are now doubles, so the size in memory is 8 rather than the stored 10.
        // WriteDataSeries puts the 10 back.
        series.itemSize = sizeof(double);
        return;
    }
    if (series.Type() == SeriesValueType::Text) {
        for (size_t index = 0; index < count && stream.Ok(); ++index) {
            series.texts.push_back(ReadHandleBytes(stream));
        }
        return;
    }
    const ByteSpan stored = stream.In().Bytes(count * static_cast<size_t>(series.itemSize));
    series.items.assign(stored.begin(), stored.end());
    // Items are held in the machine's own order, whatever order the stream had, and WriteItems
    // turns them again when it needs to.
    const size_t width = WordWidth(series);
    if (stream.Reversed() && width >= 2) ReverseWords(series.items, width);
}

DataSeries ReadDataSeries(ChartStreamReader& stream) {
    DataSeries series;
    series.valueType = stream.In().I16();
    series.itemSize = stream.In().I16();
    series.count = stream.In().I32();
    if (!stream.Ok()) return series;
    // A text may be absent and then takes just its four-byte length, so that is the least each one
    // needs: a count of 1000 calls for at least 4000 bytes. For the other types the stored item
    // size is exact, 10 for a real.
    const size_t smallest = series.Type() == SeriesValueType::Text
                                ? kHandleLengthSize
                                : static_cast<size_t>(series.itemSize);
    // The item size is tested first because a negative one makes `smallest` meaningless, and the
    // count check then does not run.
    if (!ItemSizeFits(series) || !stream.Fits(series.count, smallest)) {
        stream.Fail(kNotAChart);
        return series;
    }
    ReadItems(stream, series);
    // Checked at load so that code using the items can rely on each length byte staying within its
    // item.
    if (series.Type() == SeriesValueType::FixedText && !FixedTextFits(series)) {
        stream.Fail(kNotAChart);
    }
    return series;
}

void WriteItems(ChartStreamWriter& stream, const DataSeries& series) {
    if (series.Type() == SeriesValueType::Real) {
        for (const double value : series.reals) WriteStoredReal(stream.Out(), value);
        return;
    }
    if (series.Type() == SeriesValueType::Text) {
        for (const StoredHandle& text : series.texts) WriteHandleBytes(stream, text);
        return;
    }
    const size_t width = WordWidth(series);
    if (stream.Out().Order() == kNativeOrder || width < 2) {
        stream.Out().Bytes(series.items);
        return;
    }
    // The series is const and keeps its items in the machine's order, so a copy is turned.
    ByteVector turned = series.items;
    ReverseWords(turned, width);
    stream.Out().Bytes(turned);
}

void WriteDataSeries(ChartStreamWriter& stream, const DataSeries& series) {
    // In memory a real series has the item size of a double; the stream needs the size of the
    // stored form, or ItemSizeFits refuses the series when it is read back.
    const int16_t storedSize = series.Type() == SeriesValueType::Real
                                   ? static_cast<int16_t>(kStoredRealSize)
                                   : series.itemSize;
    stream.Out().I16(series.valueType);
    stream.Out().I16(storedSize);
    // The reader takes exactly this many items, so the count must agree with the number of reals
    // or texts, or with the length of the item bytes divided by the item size.
    stream.Out().I32(series.count);
    WriteItems(stream, series);
}

template <typename Entry, typename ReadEntry>
void ReadCounted(ChartStreamReader& stream, size_t smallest, std::vector<Entry>& entries,
                 const ReadEntry& readEntry) {
    // `smallest` is the least number of stream bytes one entry can take, so a count that the
    // remaining data cannot hold is turned down before anything is appended. Entries are added to
    // what the vector already has, so it should start empty. A failure inside the loop can leave a
    // partly read last entry, which ReadGraph discards with the graph.
    const int16_t count = stream.In().I16();
    if (!stream.Fits(count, smallest)) return;
    for (int16_t index = 0; index < count && stream.Ok(); ++index) {
        entries.push_back(readEntry());
    }
}

template <typename Entry, typename WriteEntry>
void WriteCounted(ChartStreamWriter& stream, const std::vector<Entry>& entries,
                  const WriteEntry& writeEntry) {
    stream.Count(entries.size());
    for (const Entry& entry : entries) writeEntry(entry);
}

void ReadSeriesList(ChartStreamReader& stream, Graph& graph) {
    // An entry is smallest with an absent formula and no values: 2 + 4 + 8 = 14 bytes, so a count
    // of 10 needs at least 140.
    constexpr size_t kSmallestEntry = sizeof(int16_t) + kHandleLengthSize + kSeriesHeaderSize;
    ReadCounted(stream, kSmallestEntry, graph.seriesList, [&stream] {
        SeriesEntry entry;
        entry.number = stream.In().I16();
        entry.formula = ReadHandleBytes(stream);
        entry.values = ReadDataSeries(stream);
        return entry;
    });
}

// ---- The tails of the two parts ----

void ReadAxisTexts(ChartStreamReader& stream, int axisCount, Graph& graph) {
    // All axes' labels come first, then all titles, so the two loops cannot be merged. Each block
    // is assigned before its text is read, since the assignment would otherwise wipe the text.
    for (int axis = 0; axis < axisCount && stream.Ok(); ++axis) {
        AxisLabels& labels = graph.axisLabels[static_cast<size_t>(axis)];
        labels = ReadAxisLabelsBlock(stream.In());
        labels.format.text = ReadHandleBytes(stream);
    }
    for (int axis = 0; axis < axisCount && stream.Ok(); ++axis) {
        AxisTitle& title = graph.axisTitles[static_cast<size_t>(axis)];
        title.labels = ReadAxisLabelsBlock(stream.In());
        // A title's block has one more handle slot than a label's, for the title text. The handles
        // then follow with the format's text first and the title's own text second.
        stream.In().Skip(kHandleSlotSize);
        title.labels.format.text = ReadHandleBytes(stream);
        title.text = ReadHandleBytes(stream);
    }
}

void WriteAxisTexts(ChartStreamWriter& stream, int axisCount, const Graph& graph) {
    for (int axis = 0; axis < axisCount; ++axis) {
        const AxisLabels& labels = graph.axisLabels[static_cast<size_t>(axis)];
        WriteAxisLabelsBlock(stream.Out(), labels);
        WriteHandleBytes(stream, labels.format.text);
    }
    for (int axis = 0; axis < axisCount; ++axis) {
        const AxisTitle& title = graph.axisTitles[static_cast<size_t>(axis)];
        WriteAxisLabelsBlock(stream.Out(), title.labels);
        stream.Out().U32(0);
        WriteHandleBytes(stream, title.labels.format.text);
        WriteHandleBytes(stream, title.text);
    }
}

void ReadAxesAndGrids(ByteReader& in, int axisCount, Graph& graph) {
    // The stream groups by kind, every axis and then every grid, rather than pairing each axis
    // with its grid.
    for (int axis = 0; axis < axisCount; ++axis)
        graph.axes[static_cast<size_t>(axis)] = ReadAxis(in);
    for (int axis = 0; axis < axisCount; ++axis)
        graph.grids[static_cast<size_t>(axis)] = ReadGrid(in);
}

void WriteAxesAndGrids(ByteWriter& out, int axisCount, const Graph& graph) {
    for (int axis = 0; axis < axisCount; ++axis)
        WriteAxis(out, graph.axes[static_cast<size_t>(axis)]);
    for (int axis = 0; axis < axisCount; ++axis)
        WriteGrid(out, graph.grids[static_cast<size_t>(axis)]);
}

void ReadTail2D(ChartStreamReader& stream, Graph& graph) {
    // A reference to the stream's own reader, so calls through `in` and through `stream` move the
    // same position and can be mixed freely. A copy would leave the two at different places after
    // the first read.
    ByteReader& in = stream.In();
    graph.categoriesOnTicks = in.U8();
    graph.depthH = in.I16();
    graph.depthV = in.I16();
    graph.plotPen = ReadPen(in);
    graph.plotFill = ReadPaint(in);
    graph.crossValue = ReadStoredReal(in);
    graph.crossMode = in.I16();
    ReadCounted(stream, kPaintSize, graph.labelFills, [&in] { return ReadPaint(in); });
    ReadCounted(stream, kTextAttrSize, graph.labelStyles, [&in] { return ReadTextAttr(in); });
    graph.labelPlacement = in.U8();
    graph.labelContent = in.U8();
    graph.labelOption = in.U8();
    graph.reservedLabel = in.U8();
    graph.labelFormat = ReadFormatBytes(in);
    // Read after the assignment above, which sets the whole format and would clear the text.
    graph.labelFormat.text = ReadHandleBytes(stream);
    ReadAxesAndGrids(in, 2, graph);
    ReadAxisTexts(stream, 2, graph);
}

void WriteTail2D(ChartStreamWriter& stream, const Graph& graph) {
    ByteWriter& out = stream.Out();
    out.U8(graph.categoriesOnTicks);
    out.I16(graph.depthH);
    out.I16(graph.depthV);
    WritePen(out, graph.plotPen);
    WritePaint(out, graph.plotFill);
    WriteStoredReal(out, graph.crossValue);
    out.I16(graph.crossMode);
    // Both lists go out even when empty, because the reader expects a count for each.
    WriteCounted(stream, graph.labelFills,
                 [&out](const ChartPaint& fill) { WritePaint(out, fill); });
    WriteCounted(stream, graph.labelStyles,
                 [&out](const TextAttr& style) { WriteTextAttr(out, style); });
    for (const uint8_t byte :
         {graph.labelPlacement, graph.labelContent, graph.labelOption, graph.reservedLabel}) {
        out.U8(byte);
    }
    WriteFormatBytes(out, graph.labelFormat);
    WriteHandleBytes(stream, graph.labelFormat.text);
    WriteAxesAndGrids(out, 2, graph);
    WriteAxisTexts(stream, 2, graph);
}

// The view record, 136 bytes: scale, centreH, centreV, rotation, elevation, the four sines and
// cosines, the pivot x, y, z, the eight corners {v, h} and the box's left, right, top, bottom,
// front and back; every field an s32.
View3D ReadView3D(ByteReader& in) {
    View3D view;
    // The list holds pointers so that the loop fills the view itself, in stored order. The 12
    // fields here, 16 corner values and 6 box edges make 34 values of four bytes, the 136 bytes
    // given above.
    for (Fixed1616* field :
         {&view.scale, &view.centreH, &view.centreV, &view.rotation, &view.elevation,
          &view.sinRotation, &view.cosRotation, &view.sinElevation, &view.cosElevation,
          &view.pivotX, &view.pivotY, &view.pivotZ}) {
        *field = in.I32();
    }
    for (ScaledPoint3D& corner : view.corners) {
        corner.v = in.I32();
        corner.h = in.I32();
    }
    for (Fixed1616* field : {&view.boxLeft, &view.boxRight, &view.boxTop, &view.boxBottom,
                             &view.boxFront, &view.boxBack}) {
        *field = in.I32();
    }
    return view;
}

void WriteView3D(ByteWriter& out, const View3D& view) {
    for (const Fixed1616 field :
         {view.scale, view.centreH, view.centreV, view.rotation, view.elevation, view.sinRotation,
          view.cosRotation, view.sinElevation, view.cosElevation, view.pivotX, view.pivotY,
          view.pivotZ}) {
        out.I32(field);
    }
    for (const ScaledPoint3D& corner : view.corners) {
        out.I32(corner.v);
        out.I32(corner.h);
    }
    for (const Fixed1616 field :
         {view.boxLeft, view.boxRight, view.boxTop, view.boxBottom, view.boxFront, view.boxBack}) {
        out.I32(field);
    }
}

void ReadTail3D(ChartStreamReader& stream, Graph& graph) {
    ByteReader& in = stream.In();
    // These two angles are stored apart from the rotation and elevation inside the view record,
    // and neither pair is derived from the other here.
    graph.viewRotation = in.I32();
    graph.viewElevation = in.I32();
    graph.attributeSeriesCount = in.I16();
    graph.categoriesOnTicks = in.U8();
    graph.seriesOnTicks = in.U8();
    // The number of walls is fixed by the array in Graph and has no count in the stream.
    for (GraphWall& wall : graph.walls) wall = ReadWall(in);
    graph.view3D = ReadView3D(in);
    ReadAxesAndGrids(in, 3, graph);
    ReadAxisTexts(stream, 3, graph);
}

void WriteTail3D(ChartStreamWriter& stream, const Graph& graph) {
    ByteWriter& out = stream.Out();
    out.I32(graph.viewRotation);
    out.I32(graph.viewElevation);
    out.I16(graph.attributeSeriesCount);
    out.U8(graph.categoriesOnTicks);
    out.U8(graph.seriesOnTicks);
    for (const GraphWall& wall : graph.walls) {
        WritePen(out, wall.pen);
        WritePaint(out, wall.fill);
    }
    WriteView3D(out, graph.view3D);
    WriteAxesAndGrids(out, 3, graph);
    WriteAxisTexts(stream, 3, graph);
}

// The type's block goes to its handler; a type without one keeps the bytes as they came.
void TakeTypeBlock(ChartStreamReader& stream, const StoredHandle& block, Graph& graph) {
    // An absent block reaches the handler as an empty span, so the graph is still set up for its
    // type. The bytes are passed with the stream's order because they have not been turned.
    const ByteSpan bytes = block.has_value() ? ByteSpan(*block) : ByteSpan();
    const ResultCode code = InitLoadedGraph(nullptr, {bytes, stream.In().Order()}, graph);
    if (code != kNoError) {
        stream.Fail(code);
        return;
    }
    // No handler data was made, so the raw bytes are kept with the graph. A present but empty
    // block is kept too; an absent one leaves the pointer null.
    if (graph.typeData.data == nullptr && block.has_value()) {
        auto saved = std::make_unique<SavedBlockData>();
        saved->bytes = *block;
        graph.typeData.data = std::move(saved);
    }
}

}  // namespace

ResultOr<GraphPointer> ReadGraph(ChartStreamReader& stream) {
    // The readers below report damage through the stream rather than by a return value, and their
    // order is the stored order. The graph is handed out only if the stream is still good at the
    // end, so callers never see a partly filled one.
    GraphPointer graph(new Graph);
    // The trailer's first byte decides the part, whatever the header says.
    const uint8_t is2D = stream.In().U8() == 1 ? 1 : 0;
    ReadHeader(stream, *graph);
    // Set again because ReadHeader has just overwritten it with the header's own copy. Any first
    // byte other than 1 counts as 0 and selects the 3D tail.
    graph->is2D = is2D;
    ReadLegend(stream, *graph);
    ReadCounted(stream, kPaintSize, graph->seriesFills,
                [&stream] { return ReadPaint(stream.In()); });
    ReadCounted(stream, kPenSize, graph->seriesPens, [&stream] { return ReadPen(stream.In()); });
    ReadSeriesList(stream, *graph);
    graph->categories = ReadDataSeries(stream);
    graph->seriesNames = ReadDataSeries(stream);
    // The two tails differ in layout, so neither is tried once an earlier part has failed.
    if (stream.Ok()) {
        if (graph->is2D == 1) {
            ReadTail2D(stream, *graph);
        } else {
            ReadTail3D(stream, *graph);
        }
    }
    const StoredHandle block = ReadHandleBytes(stream);
    if (stream.Ok()) TakeTypeBlock(stream, block, *graph);
    if (!stream.Ok()) return {Failure{stream.Error()}};
    return graph;
}

void WriteGraph(ChartStreamWriter& stream, const Graph& graph) {
    // Also stored inside the header, but this copy is the one ReadGraph uses to choose the tail.
    stream.Out().U8(graph.is2D);
    // The full header is written even for a graph that was read from the short one.
    stream.Out().I16(kGraphHeaderSize);
    WriteHeaderFields(stream.Out(), graph);
    WriteLegend(stream, graph.legend);
    WriteCounted(stream, graph.seriesFills,
                 [&stream](const ChartPaint& fill) { WritePaint(stream.Out(), fill); });
    WriteCounted(stream, graph.seriesPens,
                 [&stream](const ChartPen& pen) { WritePen(stream.Out(), pen); });
    WriteCounted(stream, graph.seriesList, [&stream](const SeriesEntry& entry) {
        stream.Out().I16(entry.number);
        WriteHandleBytes(stream, entry.formula);
        WriteDataSeries(stream, entry.values);
    });
    WriteDataSeries(stream, graph.categories);
    WriteDataSeries(stream, graph.seriesNames);
    if (graph.is2D == 1) {
        WriteTail2D(stream, graph);
    } else {
        WriteTail3D(stream, graph);
    }
    // The type's data is asked for in the stream's order, since its bytes go out as they are.
    WriteHandleBytes(stream, GetGraphSaveData(graph, stream.Out().Order()));
}

bool GraphsEqual(const Graph& first, const Graph& second) {
    // Two graphs are equal when they would be stored as the same bytes. Fields that are not
    // written do not count, and neither do tip format texts that differ only after their 31st
    // character. Elsewhere an absent handle and an empty one do differ, by their lengths -1 and 0.
    ChartStreamWriter one;
    ChartStreamWriter other;
    WriteGraph(one, first);
    WriteGraph(other, second);
    const ByteSpan a = one.Out().View();
    const ByteSpan b = other.Out().View();
    // The form with both ends also compares the lengths, so a stream that is merely the start of
    // the other is not equal to it.
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace kz::chart
