/*
 * Turns an object's fixed part into bytes and back. Writing emits the header, lets std::visit pick
 * the PartWriter overload for the content, and ends with the link; reading first checks the length
 * against the kind, then walks the same order. PartWriter and PartReader mirror each other: a
 * field added, resized or moved in one must change alike in the other and in the size that
 * ObjectRecordSize gives. What the handles refer to is not stored here, so the reader leaves
 * texts, pictures, graphs, points, pixels and group members for its caller to fill.
 */
#include "chart/objects/object_record.h"

namespace kz::chart {

namespace {

// A cache means nothing outside memory: its slot is written empty and read as empty.
void WriteEmptyImage(ByteWriter& writer) {
    writer.Zeros(kImageRecordSize);
}

// Four bytes whatever a pointer takes in memory, so the fields behind the slot keep their offsets;
// PartReader skips the same four.
void WriteHandleSlot(ByteWriter& writer) {
    writer.U32(0);
}

// Writes 4 + 4 + 1 + 1 + 2 + 2 + 8 = 22 bytes, the same as an empty image, but with the real
// numbers, because a bitmap's pixels are stored and need their row size and bounds.
void WriteImage(ByteWriter& writer, const ImageRecord& image) {
    WriteHandleSlot(writer);
    writer.I32(image.size);
    writer.U8(image.temporaryMemory);
    writer.U8(0);
    writer.I16(image.depth);
    writer.I16(image.rowBytes);
    writer.WriteRect(image.bounds);
}

// Leaves the pixel handle empty. The row size and bounds read here are what the pixels are later
// checked against; the size, memory flag and depth are replaced when the pixels arrive.
ImageRecord ReadImage(ByteReader& reader) {
    ImageRecord image;
    reader.Skip(sizeof(uint32_t));
    image.size = reader.I32();
    image.temporaryMemory = reader.U8();
    reader.Skip(1);
    image.depth = reader.I16();
    image.rowBytes = reader.I16();
    image.bounds = reader.ReadRect();
    return image;
}

void WritePoint(ByteWriter& writer, const DocumentPoint& point) {
    writer.I32(point.v);
    writer.I32(point.h);
}

DocumentPoint ReadPoint(ByteReader& reader) {
    DocumentPoint point;
    point.v = reader.I32();
    point.h = reader.I32();
    return point;
}

// The overloads give each kind its size after the 30 bytes of header: a group adds 4 and makes 34,
// a rectangle adds 16 + 14 + 4 and makes 64, a bitmap adds 22 + 22 + 8 + 8 + 1 + 1 + 4 + 2 and
// makes 98.
struct PartWriter {
    ByteWriter& writer;

    void operator()(const TextContent& text) const {
        WriteEmptyImage(writer);
        WriteHandleSlot(writer);
        WriteHandleSlot(writer);
        WritePen(writer, text.framePen);
    }
    void operator()(const PictureContent& picture) const {
        WriteEmptyImage(writer);
        writer.U8(picture.followPicture);
        writer.U8(static_cast<uint8_t>(picture.placement));
        WriteHandleSlot(writer);
        writer.I16(picture.linkedTable);
        writer.I16(picture.linkedField);
    }
    void operator()(const GraphContent&) const { WriteHandleSlot(writer); }
    void operator()(const BitmapContent& bitmap) const {
        WriteEmptyImage(writer);
        WriteImage(writer, bitmap.pixels);
        writer.WriteRect(bitmap.sourceRect);
        writer.WriteRect(bitmap.drawnRect);
        writer.U8(bitmap.reserved);
        writer.U8(static_cast<uint8_t>(bitmap.colourKind));
        writer.I32(bitmap.colour);
        writer.I16(bitmap.shade);
    }
    void operator()(const RectangleContent& rectangle) const {
        WritePen(writer, rectangle.pen);
        WritePaint(writer, rectangle.fill);
        writer.I32(rectangle.cornerRadius);
    }
    void operator()(const PolygonContent& polygon) const {
        WritePen(writer, polygon.pen);
        WritePaint(writer, polygon.fill);
        WriteHandleSlot(writer);
    }
    void operator()(const ArcContent& arc) const {
        WritePen(writer, arc.pen);
        WritePaint(writer, arc.fill);
        writer.I32(arc.verticalRadius);
        writer.I32(arc.horizontalRadius);
        WritePoint(writer, arc.centre);
        writer.I16(arc.startAngle);
        writer.I16(arc.arcAngle);
    }
    void operator()(const LineContent& line) const {
        WritePen(writer, line.pen);
        writer.U8(line.lineEnds);
        writer.U8(static_cast<uint8_t>(line.arrows));
        WritePoint(writer, line.start);
        WritePoint(writer, line.end);
    }
    void operator()(const GroupContent&) const { WriteHandleSlot(writer); }
};

// Fills content that already holds the right alternative. Skipped slots and caches leave their
// members as ContentOfKind made them.
struct PartReader {
    ByteReader& reader;

    void operator()(TextContent& text) const {
        // The cache and two handle slots: 22 + 2 x 4 = 30 bytes before the frame pen.
        reader.Skip(kImageRecordSize + 2 * sizeof(uint32_t));
        text.framePen = ReadPen(reader);
    }
    void operator()(PictureContent& picture) const {
        reader.Skip(kImageRecordSize);
        picture.followPicture = reader.U8();
        picture.placement = static_cast<PicturePlacement>(reader.U8());
        reader.Skip(sizeof(uint32_t));
        picture.linkedTable = reader.I16();
        picture.linkedField = reader.I16();
    }
    void operator()(GraphContent&) const { reader.Skip(sizeof(uint32_t)); }
    void operator()(BitmapContent& bitmap) const {
        reader.Skip(kImageRecordSize);
        bitmap.pixels = ReadImage(reader);
        bitmap.sourceRect = reader.ReadRect();
        bitmap.drawnRect = reader.ReadRect();
        bitmap.reserved = reader.U8();
        bitmap.colourKind = static_cast<PaintKind>(reader.U8());
        bitmap.colour = reader.I32();
        bitmap.shade = reader.I16();
    }
    void operator()(RectangleContent& rectangle) const {
        rectangle.pen = ReadPen(reader);
        rectangle.fill = ReadPaint(reader);
        rectangle.cornerRadius = reader.I32();
    }
    void operator()(PolygonContent& polygon) const {
        polygon.pen = ReadPen(reader);
        polygon.fill = ReadPaint(reader);
        reader.Skip(sizeof(uint32_t));
    }
    void operator()(ArcContent& arc) const {
        arc.pen = ReadPen(reader);
        arc.fill = ReadPaint(reader);
        arc.verticalRadius = reader.I32();
        arc.horizontalRadius = reader.I32();
        arc.centre = ReadPoint(reader);
        arc.startAngle = reader.I16();
        arc.arcAngle = reader.I16();
    }
    void operator()(LineContent& line) const {
        line.pen = ReadPen(reader);
        line.lineEnds = reader.U8();
        line.arrows = static_cast<LineArrows>(reader.U8());
        line.start = ReadPoint(reader);
        line.end = ReadPoint(reader);
    }
    void operator()(GroupContent&) const { reader.Skip(sizeof(uint32_t)); }
};

void WriteLink(ByteWriter& writer, const LinkInfo& link) {
    // No bytes at all for an object without a link; the reader learns this from the link length in
    // the header, not from a marker here.
    if (!link.Subscribed()) return;
    writer.I32(link.editionStamp);
    writer.U32(link.dataKind);
    writer.WritePString(link.name.substr(0, kMaxLinkNameLength));
}

// The stored length comes from the header's second byte. It is checked against the name actually
// read, so the two statements of the link's size cannot disagree; false makes the caller discard
// the object.
bool ReadLink(ByteReader& reader, uint8_t storedLength, LinkInfo& link) {
    if (storedLength == 0) return true;
    if (storedLength < kLinkInfoHeaderSize) return false;
    link.editionStamp = reader.I32();
    link.dataKind = reader.U32();
    const PStringView name = reader.ReadPString();
    if (name.size() + kLinkInfoHeaderSize != storedLength) return false;
    // The name is copied because the view may point into the record's bytes, which the object
    // outlives.
    link.name = std::string(name);
    return true;
}

}  // namespace

// The header takes 1 + 1 + 2 + 4 + 4 + 16 + 2 = 30 bytes. The link length has to come this early
// because a reader needs it to check the record's whole length.
void WriteObjectRecord(ByteWriter& writer, const ChartObject& object) {
    writer.U8(static_cast<uint8_t>(object.kind));
    writer.U8(object.link.StoredLength());
    writer.U16(object.flags);
    writer.I32(object.id);
    writer.I32(object.userValue);
    const DocumentRect& bounds = object.bounds;
    for (const DocumentUnit value : {bounds.top, bounds.left, bounds.bottom, bounds.right}) {
        writer.I32(value);
    }
    writer.I16(object.angle);
    std::visit(PartWriter{writer}, object.content);
    WriteLink(writer, object.link);
}

// The caller owns the object returned. Nothing is allocated until the length has proved right for
// the kind.
ChartObject* ReadObjectRecord(ByteSpan record, ByteOrder order) {
    if (record.size() < kObjectHeaderSize) return nullptr;
    // Kind and link length are single bytes without byte order, so they can be looked at before
    // the reader exists; the header size check above makes both indexes valid.
    const int kind = record[0];
    const uint8_t linkLength = record[1];
    const int32_t size = ObjectRecordSize(kind);
    if (size == 0 || record.size() != static_cast<size_t>(size) + linkLength) return nullptr;
    ByteReader reader(record, order);
    auto* object = new ChartObject;
    object->kind = static_cast<ChartObjectKind>(reader.U8());
    reader.Skip(1);
    // Bits outside the mask are dropped, so a stream cannot set flags that are not meant to be
    // stored.
    object->flags = reader.U16() & kStoredFlagsMask;
    object->id = reader.I32();
    object->userValue = reader.I32();
    DocumentRect& bounds = object->bounds;
    for (DocumentUnit* value : {&bounds.top, &bounds.left, &bounds.bottom, &bounds.right}) {
        *value = reader.I32();
    }
    object->angle = reader.I16();
    // Must come before the visit: the alternative chosen here decides which PartReader overload
    // runs, and so how many bytes are taken.
    object->content = ContentOfKind(object->kind);
    std::visit(PartReader{reader}, object->content);
    // Ok() catches reads past the end and AtEnd() bytes left over, so a record that parses but has
    // the wrong extent is refused too.
    if (!ReadLink(reader, linkLength, object->link) || !reader.Ok() || !reader.AtEnd()) {
        // A plain delete will do, as no trailer has been read and a group has no members yet.
        delete object;
        return nullptr;
    }
    return object;
}

}  // namespace kz::chart
