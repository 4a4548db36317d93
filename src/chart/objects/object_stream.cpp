/*
 * Stores whole objects as a length, the fixed record and a trailer holding what the record cannot:
 * text, picture, graph, pixels, points or group members. Lists put a 16-bit count in front, and
 * groups store their members as such a list, so reading and writing recurse through the trailer
 * functions. Errors gather in the stream, which callers test after a step instead of passing codes
 * along. Counts and lengths are checked against the stream before anything is sized by them.
 * Equality is defined through the same writers, so a change to what is stored also changes what
 * counts as equal.
 */
#include "chart/objects/object_stream.h"

#include <algorithm>

#include "chart/chart_results.h"
#include "chart/document/chart_stream.h"
#include "chart/graph/graph_record.h"
#include "chart/objects/object_record.h"
#include "chart/objects/objects.h"
#include "platform/toolbox/drawing/pictures.h"

namespace kz::chart {

namespace {

// Texts longer than the text engine holds are damage.
constexpr int32_t kMaxTextLength = 32767;
// The fields of WriteStyleRun: 4 + 2 + 2 + 2 + 1 + 1 + 2 + 3 x 2. Lengths are computed from this,
// so it must follow any change there.
constexpr size_t kStyleRunSize = 20;
constexpr size_t kPointSize = 8;
// The smallest object in a stream: a length and the smallest record.
constexpr size_t kSmallestStoredObject = sizeof(int32_t) + 34;

// The picture's first ten bytes (size and frame) are in the machine's order in memory and in the
// writer's order in a stream.
void WritePicture(ChartStreamWriter& stream, const OwnedHandle& picture) {
    if (picture == nullptr || stream.Out().Order() == kNativeOrder) {
        WriteHandle(stream, picture.get());
        return;
    }
    const std::span<uint8_t> bytes = HandleBytes(picture.get());
    // The header is turned in a copy, since the object goes on using its picture in this machine's
    // order.
    ByteVector turned(bytes.begin(), bytes.end());
    SwapPictureHeader(turned);
    // A length and then the bytes, the form ReadHandle takes in, because ReadPicture reads
    // pictures of both byte orders through it.
    stream.Out().I32(static_cast<int32_t>(turned.size()));
    stream.Out().Bytes(turned);
}

OwnedHandle ReadPicture(ChartStreamReader& stream) {
    OwnedHandle picture = ReadHandle(stream);
    // Turned in place, as the handle was just read and belongs to this picture alone.
    if (picture != nullptr && stream.Reversed()) SwapPictureHeader(HandleBytes(picture.get()));
    return picture;
}

void WriteStyleRun(ByteWriter& out, const TextStyleRecord& run) {
    out.I32(run.firstCharacter);
    out.I16(run.lineHeight);
    out.I16(run.ascent);
    out.I16(run.font);
    out.U8(run.face);
    out.U8(run.filler);
    out.I16(run.size);
    out.U16(run.red);
    out.U16(run.green);
    out.U16(run.blue);
}

TextStyleRecord ReadStyleRun(ByteReader& in) {
    TextStyleRecord run;
    run.firstCharacter = in.I32();
    run.lineHeight = in.I16();
    run.ascent = in.I16();
    run.font = in.I16();
    run.face = in.U8();
    run.filler = in.U8();
    run.size = in.I16();
    run.red = in.U16();
    run.green = in.U16();
    run.blue = in.U16();
    return run;
}

void WriteTextBlock(ChartStreamWriter& stream, const ChartTextBlock& block) {
    ByteWriter& out = stream.Out();
    out.U8(block.justification);
    out.U8(block.lineBreakMode);
    out.WriteRect(block.destRect);
    out.WriteRect(block.viewRect);
    out.I32(static_cast<int32_t>(block.text.size()));
    out.Bytes(AsBytes(block.text));
    // Unstyled text stores a zero length and no run count, and ReadStyles stops at that zero.
    if (block.styles.empty()) {
        out.I32(0);
        return;
    }
    // The length includes the 16-bit count: two runs give 2 + 2 x 20 = 42.
    out.I32(static_cast<int32_t>(sizeof(int16_t) + block.styles.size() * kStyleRunSize));
    stream.Count(block.styles.size());
    for (const TextStyleRecord& run : block.styles) WriteStyleRun(out, run);
}

// Runs start inside the text, in order, so that the text engine can follow them.
bool RunsFit(const ChartTextBlock& block) {
    // Starting from 0 also refuses a negative first position. Runs may share a position, and one
    // may start right at the end: in a text of 5 characters 5 passes and 6 fails.
    int32_t previous = 0;
    for (const TextStyleRecord& run : block.styles) {
        if (run.firstCharacter < previous) return false;
        if (run.firstCharacter > static_cast<int32_t>(block.text.size())) return false;
        previous = run.firstCharacter;
    }
    return true;
}

// Needs the block's text to be in place already, because the runs are checked against its length.
void ReadStyles(ChartStreamReader& stream, ChartTextBlock& block) {
    ByteReader& in = stream.In();
    const int32_t length = in.I32();
    if (length == 0 || !stream.Fits(length, 1)) return;
    const int16_t count = in.I16();
    if (!stream.Fits(count, kStyleRunSize)) return;
    // Length and count state the same thing twice and must agree: a count of 2 is accepted only
    // with a length of 42. Otherwise whatever follows the styles would be read from the wrong
    // place.
    if (static_cast<size_t>(length) != sizeof(int16_t) + count * kStyleRunSize) {
        stream.Fail(kNotAChart);
        return;
    }
    for (int16_t index = 0; index < count; ++index) block.styles.push_back(ReadStyleRun(in));
    if (!RunsFit(block)) stream.Fail(kNotAChart);
}

void ReadTextBlock(ChartStreamReader& stream, ChartTextBlock& block) {
    ByteReader& in = stream.In();
    block.justification = in.U8();
    block.lineBreakMode = in.U8();
    block.destRect = in.ReadRect();
    block.viewRect = in.ReadRect();
    const int32_t length = in.I32();
    if (!stream.Fits(length, 1)) return;
    if (length > kMaxTextLength) {
        stream.Fail(kNotAChart);
        return;
    }
    block.text = std::string(AsText(in.Bytes(static_cast<size_t>(length))));
    ReadStyles(stream, block);
}

// The entry length goes first and does not count itself. Behind it come 4 x 2 + 2 x 2 + 1 + 1 = 14
// fixed bytes and the two texts, so a formula of 5 bytes and a format name of 3 make an entry of
// 22. Both text lengths precede both texts, which is the order ReadReference relies on.
void WriteReference(ChartStreamWriter& stream, const FieldReference& reference) {
    ByteWriter& out = stream.Out();
    stream.Count(reference.StoredSize());
    out.I16(reference.start);
    out.I16(reference.length);
    out.I16(reference.table);
    out.I16(reference.field);
    stream.Count(reference.formula.size());
    stream.Count(reference.formatName.size());
    out.U8(reference.formatKind);
    out.U8(reference.format);
    out.Bytes(AsBytes(reference.formula));
    out.Bytes(AsBytes(reference.formatName));
}

// The displayed run lies in the text (positions may count from 1), and both texts in the entry.
bool ReferenceFits(const FieldReference& reference, size_t textLength) {
    if (reference.start < 0 || reference.length < 0) return false;
    // With 10 characters, start 8 and length 3 make 11 and pass, being characters 8 to 10 counted
    // from 1; start 9 with the same length makes 12 and fails.
    return static_cast<size_t>(reference.start) + static_cast<size_t>(reference.length) <=
           textLength + 1;
}

void ReadReference(ChartStreamReader& stream, size_t textLength,
                   std::vector<FieldReference>& references) {
    ByteReader& in = stream.In();
    const int16_t entryLength = in.I16();
    if (!stream.Fits(entryLength, 1)) return;
    if (static_cast<size_t>(entryLength) < FieldReference::kFixedSize) {
        stream.Fail(kNotAChart);
        return;
    }
    // A reader of its own confines the fields to this entry, so wrong text lengths cannot reach
    // into the next one. Bytes left over at the entry's end are passed over, as the outer reader
    // already stands behind them.
    ByteReader entry(in.Bytes(static_cast<size_t>(entryLength)), in.Order());
    FieldReference reference;
    reference.start = entry.I16();
    reference.length = entry.I16();
    reference.table = entry.I16();
    reference.field = entry.I16();
    const int16_t formulaLength = entry.I16();
    const int16_t formatLength = entry.I16();
    reference.formatKind = entry.U8();
    reference.format = entry.U8();
    // The sum of two 16-bit lengths is formed as int and cannot overflow; negative lengths are
    // refused before the sum is converted to an unsigned size.
    if (formulaLength < 0 || formatLength < 0 ||
        static_cast<size_t>(formulaLength + formatLength) > entry.Remaining() ||
        !ReferenceFits(reference, textLength)) {
        stream.Fail(kNotAChart);
        return;
    }
    reference.formula = std::string(AsText(entry.Bytes(static_cast<size_t>(formulaLength))));
    reference.formatName = std::string(AsText(entry.Bytes(static_cast<size_t>(formatLength))));
    references.push_back(std::move(reference));
}

void WriteTextTrailer(ChartStreamWriter& stream, const TextContent& text) {
    WriteTextBlock(stream, text.textBlock);
    stream.Count(text.references.size());
    for (const FieldReference& reference : text.references) WriteReference(stream, reference);
}

// Text comes before references because each reference is checked against the text's length.
void ReadTextTrailer(ChartStreamReader& stream, TextContent& text) {
    ReadTextBlock(stream, text.textBlock);
    const int16_t count = stream.In().I16();
    // A reference takes at least its length word and the fixed fields, which bounds the count
    // before the loop starts.
    if (!stream.Fits(count, sizeof(int16_t) + FieldReference::kFixedSize)) return;
    for (int16_t index = 0; index < count && stream.Ok(); ++index) {
        ReadReference(stream, text.textBlock.text.size(), text.references);
    }
}

// A bitmap's pixels must cover the rows its record says it has, so that drawing stays inside.
bool PixelsFit(const ImageRecord& pixels) {
    // A bitmap without pixels is valid whatever its record says.
    if (pixels.pixels == nullptr) return true;
    const int32_t width = pixels.bounds.right - pixels.bounds.left;
    const int32_t height = pixels.bounds.bottom - pixels.bounds.top;
    if (width < 0 || height < 0) return false;
    // Rows may be longer than needed but not shorter: 17 pixels at depth 1 need 4 bytes, so 2
    // fails and 6 passes. With 6 and a height of 10, the handle must then hold at least 60 bytes.
    if (pixels.rowBytes < ImageRowBytes(width, pixels.depth) || pixels.rowBytes < 0) return false;
    if (pixels.rowBytes > kMaxImageRowBytes) return false;
    return int64_t{pixels.rowBytes} * height <= toolbox::GetHandleSize(pixels.pixels.get());
}

// Completes the image that ReadObjectRecord began, keeping its row size and bounds. The size comes
// from the handle itself rather than from the record, so it states what was really read.
void ReadBitmapTrailer(ChartStreamReader& stream, BitmapContent& bitmap) {
    constexpr int16_t kBitmapDepth = 1;
    ImageRecord& pixels = bitmap.pixels;
    pixels.pixels = ReadHandle(stream);
    pixels.size = pixels.pixels != nullptr ? toolbox::GetHandleSize(pixels.pixels.get()) : 0;
    pixels.temporaryMemory = 0;
    // Set before the check below, because PixelsFit derives the least row size from the depth.
    pixels.depth = kBitmapDepth;
    if (stream.Ok() && !PixelsFit(pixels)) stream.Fail(kNotAChart);
}

void WritePoints(ChartStreamWriter& stream, const std::vector<DocumentPoint>& points) {
    stream.Count(points.size());
    for (const DocumentPoint& point : points) {
        stream.Out().I32(point.v);
        stream.Out().I32(point.h);
    }
}

void ReadPoints(ChartStreamReader& stream, std::vector<DocumentPoint>& points) {
    const int16_t count = stream.In().I16();
    // Checked before the resize, so a damaged count cannot demand memory for points the stream
    // does not hold.
    if (!stream.Fits(count, kPointSize)) return;
    points.resize(static_cast<size_t>(count));
    for (DocumentPoint& point : points) {
        point.v = stream.In().I32();
        point.h = stream.In().I32();
    }
}

// Reading a group leads back here through ReadObjectList, ReadObject and ReadTrailer for each
// nested group, so the limit keeps a stream from driving the recursion arbitrarily deep. The depth
// is lowered again on failure as well, since ReadObjectList returns normally, and groups side by
// side therefore count as equally deep.
void ReadMembers(ChartStreamReader& stream, ChartObjectList& members) {
    if (stream.groupDepth >= kMaxGroupDepth) {
        stream.Fail(kNotAChart);
        return;
    }
    ++stream.groupDepth;
    DiscardResult(ReadObjectList(stream, members), "the stream keeps the error");
    --stream.groupDepth;
}

// Relies on ReadObjectRecord having made the content that belongs to the kind, as As<> picks the
// content by the case. Rectangles, arcs and lines are complete in their record and take no bytes
// here.
void ReadTrailer(ChartStreamReader& stream, ChartObject& object) {
    switch (object.kind) {
        case ChartObjectKind::Text: ReadTextTrailer(stream, object.As<TextContent>()); break;
        case ChartObjectKind::Picture:
            object.As<PictureContent>().picture = ReadPicture(stream);
            break;
        case ChartObjectKind::Graph: {
            ResultOr<GraphPointer> graph = ReadGraph(stream);
            if (graph.Ok()) object.As<GraphContent>().graph = std::move(graph.value);
            break;
        }
        case ChartObjectKind::Bitmap: ReadBitmapTrailer(stream, object.As<BitmapContent>()); break;
        case ChartObjectKind::Polygon:
            ReadPoints(stream, object.As<PolygonContent>().points);
            break;
        case ChartObjectKind::Group: ReadMembers(stream, object.As<GroupContent>().members); break;
        case ChartObjectKind::Rectangle:
        case ChartObjectKind::Arc:
        case ChartObjectKind::Line: break;
    }
}

// The counterpart of ReadTrailer: each case must write just what the same case there reads,
// because no length covers the trailer and a mismatch would shift all that follows.
void WriteTrailer(ChartStreamWriter& stream, const ChartObject& object) {
    switch (object.kind) {
        case ChartObjectKind::Text: WriteTextTrailer(stream, object.As<TextContent>()); break;
        case ChartObjectKind::Picture:
            WritePicture(stream, object.As<PictureContent>().picture);
            break;
        case ChartObjectKind::Graph: {
            const GraphPointer& graph = object.As<GraphContent>().graph;
            // The reader expects a graph here unconditionally and there is no mark for a missing
            // one, so an object without its graph fails the stream.
            if (graph == nullptr) {
                stream.Fail(kNotAChart);
                break;
            }
            WriteGraph(stream, *graph);
            break;
        }
        case ChartObjectKind::Bitmap:
            WriteHandle(stream, object.As<BitmapContent>().pixels.pixels.get());
            break;
        case ChartObjectKind::Polygon:
            WritePoints(stream, object.As<PolygonContent>().points);
            break;
        case ChartObjectKind::Group:
            WriteObjectSection(stream, object.As<GroupContent>().members);
            break;
        case ChartObjectKind::Rectangle:
        case ChartObjectKind::Arc:
        case ChartObjectKind::Line: break;
    }
}

}  // namespace

// The length in front covers the record and its link but not the trailer, which ReadTrailer
// measures by its own counts and lengths.
ChartObject* ReadObject(ChartStreamReader& stream) {
    const int32_t length = stream.In().I32();
    if (!stream.Fits(length, 1)) return nullptr;
    ChartObject* object =
        ReadObjectRecord(stream.In().Bytes(static_cast<size_t>(length)), stream.In().Order());
    if (object == nullptr) {
        stream.Fail(kNotAChart);
        return nullptr;
    }
    ReadTrailer(stream, *object);
    if (!stream.Ok()) DisposeObject(object);
    return object;
}

void WriteObject(ChartStreamWriter& stream, const ChartObject& object) {
    // This must equal what WriteObjectRecord emits, link included, since ReadObjectRecord accepts
    // no other length.
    stream.Out().I32(StoredRecordLength(object));
    WriteObjectRecord(stream.Out(), object);
    WriteTrailer(stream, object);
}

ResultCode ReadObjectList(ChartStreamReader& stream, ChartObjectList& list) {
    const int16_t count = stream.In().I16();
    // An object takes at least 4 + 34 = 38 bytes, so a count of 10 needs 380.
    if (!stream.Fits(count, kSmallestStoredObject)) return stream.Error();
    if (count > kMaxListEntries) {
        stream.Fail(kListFull);
        return stream.Error();
    }
    // Objects are gathered in a local list, so the caller's list stays as it was unless the whole
    // section reads well.
    ChartObjectList read;
    read.entries.reserve(static_cast<size_t>(count));
    for (int16_t index = 0; index < count && stream.Ok(); ++index) {
        if (ChartObject* object = ReadObject(stream)) read.entries.push_back(object);
    }
    if (!stream.Ok()) {
        DisposeObjectList(read);
        return stream.Error();
    }
    list = std::move(read);
    return kNoError;
}

void WriteObjectSection(ChartStreamWriter& stream, const ChartObjectList& list) {
    // The count precedes the objects, so the filled slots are counted first, with the same null
    // test as the loop below. Five entries with two null ones store 3, and the gaps are gone when
    // read back.
    const auto count = std::count_if(list.entries.begin(), list.entries.end(),
                                     [](const ChartObject* object) { return object != nullptr; });
    stream.Count(count);
    for (const ChartObject* object : list.entries) {
        if (object != nullptr) WriteObject(stream, *object);
    }
}

// Compares stored bytes, so the id, user value, flags and link count as well, and a copy under a
// new id is not equal. Caches do not count, as they are written empty.
bool ObjectsEqual(const ChartObject& first, const ChartObject& second) {
    ChartStreamWriter one;
    ChartStreamWriter other;
    WriteObject(one, first);
    WriteObject(other, second);
    return std::ranges::equal(one.Out().View(), other.Out().View());
}

// Order matters, empty slots do not: they are left out of both the count and the objects.
bool ObjectListsEqual(const ChartObjectList& first, const ChartObjectList& second) {
    ChartStreamWriter one;
    ChartStreamWriter other;
    WriteObjectSection(one, first);
    WriteObjectSection(other, second);
    return std::ranges::equal(one.Out().View(), other.Out().View());
}

}  // namespace kz::chart
