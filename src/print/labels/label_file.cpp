/*
 * Turns a LabelDocument into an interchange 'FORM' and back, over a stream or over bytes in
 * memory. Writing sends 'Desc', 'Bloc' and then each element's parts followed by its 'Elem'. For
 * reading, a LabelReader serves as the library's handlers: ReadLabelForm finds the group,
 * ReadLabelChunks feeds its chunks to ReadChunk, and parts met before an 'Elem' wait in
 * WaitingParts until ReadElem takes them. The encoder and decoder of a chunk must name the same
 * values in the same order, since nothing in the bytes marks where a value starts.
 */
#include "print/labels/label_file.h"

#include <algorithm>
#include <optional>

#include "platform/graphics/picture/picture.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

constexpr FourCharCode kDescChunk = MakeFourCharCode("Desc");
constexpr FourCharCode kBlocChunk = MakeFourCharCode("Bloc");
constexpr FourCharCode kElemChunk = MakeFourCharCode("Elem");
constexpr FourCharCode kPictChunk = MakeFourCharCode("PICT");
constexpr FourCharCode kFieldsChunk = MakeFourCharCode("FFTS");
constexpr FourCharCode kTextChunk = MakeFourCharCode("TEXT");

// One length byte and room for 41 characters.
constexpr size_t kTextFieldBytes = 42;
constexpr size_t kFileNameFieldBytes = 256;
constexpr size_t kOlderStaticTextBytes = 256;
constexpr int kOlderFieldPairs = 5;
// Two 16-bit numbers, the table and then the field.
constexpr size_t kFieldPairBytes = 4;
// Older documents placed elements against a design area 45 points further right.
constexpr int16_t kOlderElementShift = 45;

// Encoding.

void WritePattern(ByteWriter& writer, const Pattern& pattern) {
    writer.Bytes(pattern.rows);
}

void WriteReserved(ByteWriter& writer, const LabelReservedValues& values) {
    for (const int32_t value : values) writer.I32(value);
}

// Offsets follow only from the order of the writes: seven rectangles of 8 bytes end at 56, four
// single bytes at 60, sixteen 16-bit values at 92 and three 42-byte texts at 218. A value moved or
// added here shifts what comes after it, and ReadBloc must change in step.
ByteVector EncodeBloc(const LabelDocument& document, ByteOrder order) {
    ByteWriter writer(order);
    for (const Rect& rect :
         {document.previewRect1, document.previewRect2, document.paperRect, document.pageRect,
          document.marginRect, document.labelRect, document.designAreaRect}) {
        writer.WriteRect(rect);
    }
    writer.U8(static_cast<uint8_t>(document.sizeMode));
    writer.U8(document.horizontal ? 1 : 0);
    writer.U8(document.fillVertically ? 1 : 0);
    writer.U8(document.runPerLabel ? 1 : 0);
    for (const int16_t value :
         {document.tool, document.elementUnderPointer, document.clickedElement, document.labelWidth,
          document.labelHeight, document.startLabel, document.labelsDown, document.labelsAcross,
          document.topMargin, document.bottomMargin, document.leftMargin, document.rightMargin,
          document.horizontalGap, document.verticalGap, document.labelsPerRecord,
          document.layoutForm}) {
        writer.I16(value);
    }
    writer.WritePStringField(document.layoutFormName, kTextFieldBytes);
    writer.WritePStringField(document.reservedText, kTextFieldBytes);
    writer.WritePStringField(document.methodName, kTextFieldBytes);
    writer.Bytes(document.printRecord);
    WriteReserved(writer, document.reservedValues);
    writer.WritePStringField(document.fileName, kFileNameFieldBytes);
    return writer.Take();
}

// Only texts and field elements keep a text, and only field elements a field list.
int16_t StoredTextLength(const LabelElement& element) {
    if (!element.HasText()) return 0;
    // Longer text is cut to the limit that ReadChunk accepts for a 'TEXT'. The length in the
    // 'Elem' and the chunk itself both come from this function, so they agree when
    // TakeWaitingParts compares them.
    return static_cast<int16_t>(std::min(element.text.size(), kMostLabelTextBytes));
}

int16_t StoredFieldCount(const LabelElement& element) {
    // Zero for other kinds even if their list holds something, so WriteElement leaves out the
    // 'FFTS' and the 'Elem' announces no fields.
    if (element.kind != LabelElementKind::Fields) return 0;
    return static_cast<int16_t>(element.fields.size());
}

// The text and the field list have chunks of their own; the 'Elem' holds just their length and
// count. The 151 bytes are 24 for rectangle and patterns, 1 for the style, 2 for the text length,
// 84 for two texts, 24 for twelve values and 16 reserved.
ByteVector EncodeElem(const LabelElement& element, ByteOrder order) {
    ByteWriter writer(order);
    writer.WriteRect(element.rect);
    WritePattern(writer, element.framePattern);
    WritePattern(writer, element.fillPattern);
    writer.U8(element.style);
    writer.I16(StoredTextLength(element));
    writer.WritePStringField(element.format, kTextFieldBytes);
    writer.WritePStringField(element.fontName, kTextFieldBytes);
    for (const int16_t value :
         {element.fontNumber, element.penWidth, element.penColour, element.frameBackground,
          element.reserved, element.fontSize, element.justification,
          static_cast<int16_t>(element.kind), element.colour, element.fillBackground,
          element.fieldType, StoredFieldCount(element)}) {
        writer.I16(value);
    }
    WriteReserved(writer, element.reservedValues);
    return writer.Take();
}

ByteVector EncodeFields(const std::vector<LabelField>& fields, ByteOrder order) {
    ByteWriter writer(order);
    for (const LabelField& field : fields) {
        writer.I16(field.table);
        writer.I16(field.field);
    }
    return writer.Take();
}

// The picture's header is kept in the machine's order in memory and in the file's order here.
ByteVector EncodePicture(const ByteVector& picture, ByteOrder order) {
    // Too short to hold a header, so there are no words to reorder.
    if (picture.size() < kPictureHeaderSize) return picture;
    ByteWriter writer(order);
    ByteReader header(ByteSpan(picture).first(kPictureHeaderSize), ByteOrder::Little);
    // Each word is read as little-endian and written in the file's order: 0x0102, in memory 02 01,
    // goes into a big-endian file as 01 02. The bytes after the header are copied unchanged in
    // either order.
    for (size_t word = 0; word < kPictureHeaderSize / 2; ++word) writer.I16(header.I16());
    writer.Bytes(ByteSpan(picture).subspan(kPictureHeaderSize));
    return writer.Take();
}

// The reverse of EncodePicture: the header words come in the file's order and leave as
// little-endian, so a picture written and read in the same order has its old bytes again.
ByteVector DecodePicture(ByteSpan stored, ByteOrder order) {
    if (stored.size() < kPictureHeaderSize) return ByteVector(stored.begin(), stored.end());
    ByteReader header(stored.first(kPictureHeaderSize), order);
    ByteWriter writer(ByteOrder::Little);
    for (size_t word = 0; word < kPictureHeaderSize / 2; ++word) writer.I16(header.I16());
    writer.Bytes(stored.subspan(kPictureHeaderSize));
    return writer.Take();
}

[[nodiscard]] ResultCode PutChunk(IffContext& form, FourCharCode identifier,
                                  const ByteVector& bytes) {
    return IffPutChunk(form, identifier, static_cast<int32_t>(bytes.size()), bytes.data());
}

// The parts must go out before the 'Elem', because the reader gives an element what it met since
// the previous one. Each step runs only while the result is kIffOk, so the first failure is the
// one returned. An empty part gets no chunk, and the 0 in the 'Elem' matches that on reading.
[[nodiscard]] ResultCode WriteElement(IffContext& form, const LabelElement& element,
                                      ByteOrder order) {
    ResultCode result = kIffOk;
    if (element.kind == LabelElementKind::Picture && !element.picture.empty()) {
        result = PutChunk(form, kPictChunk, EncodePicture(element.picture, order));
    }
    if (result == kIffOk && StoredFieldCount(element) > 0) {
        result = PutChunk(form, kFieldsChunk, EncodeFields(element.fields, order));
    }
    if (const int16_t length = StoredTextLength(element); result == kIffOk && length > 0) {
        const ByteSpan text = AsBytes(element.text).first(static_cast<size_t>(length));
        result = PutChunk(form, kTextChunk, ByteVector(text.begin(), text.end()));
    }
    if (result == kIffOk) result = PutChunk(form, kElemChunk, EncodeElem(element, order));
    return result;
}

[[nodiscard]] ResultCode WriteChunks(IffContext& form, const LabelDocument& document,
                                     ByteOrder order) {
    ByteWriter desc(order);
    desc.I16(kLabelVersion);
    desc.I16(static_cast<int16_t>(document.ElementCount()));
    ResultCode result = PutChunk(form, kDescChunk, desc.Take());
    if (result == kIffOk) result = PutChunk(form, kBlocChunk, EncodeBloc(document, order));
    // Elements are counted from 1, so entry 0 of the vector is not written. 'Desc' holds the same
    // ElementCount(), by which the reader knows when it has everything.
    for (int index = 1; result == kIffOk && index <= document.ElementCount(); ++index) {
        result = WriteElement(form, document.elements[static_cast<size_t>(index)], order);
    }
    return result;
}

// Decoding. What the chunks before an 'Elem' brought waits for it.
struct WaitingParts {
    // An empty optional means that no such chunk came since the last 'Elem'. A second chunk of the
    // same kind replaces the first.
    std::optional<ByteVector> picture;
    std::optional<std::vector<LabelField>> fields;
    std::optional<std::string> text;
};

// The state of one read. It derives from IffHandlers so that the library can carry it in
// context.handlers and ReadLabelForm can cast it back. 'Desc', 'Bloc' and the elements must come
// in that order; `announced` and `blocRead` tell how far that has gone.
struct LabelReader : IffHandlers {
    LabelDocument document;
    ByteOrder order = ByteOrder::Little;
    int16_t version = 0;
    int announced = -1;  // before 'Desc'
    bool blocRead = false;
    WaitingParts waiting;

    [[nodiscard]] ResultCode ReadChunk(FourCharCode identifier, ByteSpan payload);
    [[nodiscard]] ResultCode ReadDesc(ByteSpan payload);
    [[nodiscard]] ResultCode ReadBloc(ByteSpan payload);
    [[nodiscard]] ResultCode ReadElem(ByteSpan payload);
    [[nodiscard]] ResultCode ReadFieldList(ByteSpan payload);
    // A document that announces 0 elements is complete as soon as its 'Bloc' is read. The -1 does
    // no harm here, as ReadBloc refuses to run before 'Desc'.
    bool Complete() const { return blocRead && document.ElementCount() == announced; }
};

Pattern ReadPattern(ByteReader& reader) {
    Pattern pattern;
    const ByteSpan rows = reader.Bytes(pattern.rows.size());
    // With no bytes to copy the pattern keeps its default rows; the caller finds a short payload
    // through reader.Ok().
    if (!rows.empty()) std::ranges::copy(rows, pattern.rows.begin());
    return pattern;
}

LabelReservedValues ReadReserved(ByteReader& reader) {
    LabelReservedValues values{};
    for (int32_t& value : values) value = reader.I32();
    return values;
}

bool ReadFlag(ByteReader& reader) {
    return reader.U8() != 0;
}

ResultCode LabelReader::ReadDesc(ByteSpan payload) {
    ByteReader reader(payload, order);
    version = reader.I16();
    const int16_t count = reader.I16();
    // A short chunk and a second 'Desc' are both refused before the version is judged.
    if (!reader.Ok() || announced >= 0) return kIffMalformed;
    // An unknown version counts as no label document, hence kIffNotIff and not kIffMalformed.
    if (version != kLabelVersion && version != kOlderLabelVersion) return kIffNotIff;
    if (count < 0 || count > kMostLabelElements) return kIffMalformed;
    announced = count;
    return kIffOk;
}

// A layout that printing and the editor could not divide: no labels in a line or too many, or
// none for a record.
bool HasSoundLayout(const LabelDocument& document) {
    const auto inLine = [](int16_t count) {
        return count >= kFewestLabelsInLine && count <= kMostLabelsInLine;
    };
    // The start label runs from 1 to LabelsOnAPage(): where that is 24, a start of 24 passes and
    // 25 is refused. A width or height of 0 passes, a negative one does not.
    return inLine(document.labelsAcross) && inLine(document.labelsDown) &&
           document.labelsPerRecord >= 1 && document.startLabel >= 1 &&
           document.startLabel <= document.LabelsOnAPage() && document.labelWidth >= 0 &&
           document.labelHeight >= 0;
}

// What the editor's screen and pointer were doing does not survive loading.
void ResetViewState(LabelDocument& document) {
    // The rectangles, the tool and the two element numbers were filled from the 'Bloc', so this
    // must run after the reading. The scales and flags are not in the file at all.
    document.previewRect1 = {};
    document.previewRect2 = {};
    document.designAreaRect = {};
    document.previewScale = 1.0;
    document.zoom = 1.0;
    document.designAreaActive = false;
    document.redrawPending = false;
    document.previewValid = false;
    document.layoutChanged = false;
    document.tool = kSelectionTool;
    document.elementUnderPointer = -1;
    document.clickedElement = -1;
}

ResultCode LabelReader::ReadBloc(ByteSpan payload) {
    // Needs the 'Desc' first, and takes one 'Bloc' only.
    if (announced < 0 || blocRead) return kIffMalformed;
    ByteReader reader(payload, order);
    LabelDocument& d = document;
    // The order is that of EncodeBloc. The view's values are read as well, although ResetViewState
    // discards them, to keep the offsets of what follows.
    for (Rect* rect : {&d.previewRect1, &d.previewRect2, &d.paperRect, &d.pageRect, &d.marginRect,
                       &d.labelRect, &d.designAreaRect}) {
        *rect = reader.ReadRect();
    }
    // Any value but 0 means Margins.
    const uint8_t sizeMode = reader.U8();
    d.sizeMode =
        sizeMode != 0 ? LabelDocument::SizeMode::Margins : LabelDocument::SizeMode::LabelSize;
    d.horizontal = ReadFlag(reader);
    d.fillVertically = ReadFlag(reader);
    d.runPerLabel = ReadFlag(reader);
    for (int16_t* value : {&d.tool, &d.elementUnderPointer, &d.clickedElement, &d.labelWidth,
                           &d.labelHeight, &d.startLabel, &d.labelsDown, &d.labelsAcross,
                           &d.topMargin, &d.bottomMargin, &d.leftMargin, &d.rightMargin,
                           &d.horizontalGap, &d.verticalGap, &d.labelsPerRecord, &d.layoutForm}) {
        *value = reader.I16();
    }
    d.layoutFormName = reader.ReadPStringField(kTextFieldBytes);
    d.reservedText = reader.ReadPStringField(kTextFieldBytes);
    d.methodName = reader.ReadPStringField(kTextFieldBytes);
    const ByteSpan printRecord = reader.Bytes(kPrintRecordSize);
    if (!printRecord.empty()) std::ranges::copy(printRecord, d.printRecord.begin());
    d.reservedValues = ReadReserved(reader);
    d.fileName = reader.ReadPStringField(kFileNameFieldBytes);
    // One check after the last read covers all reads above; the layout is judged only when the
    // payload was long enough.
    if (!reader.Ok() || !HasSoundLayout(d)) return kIffMalformed;
    ResetViewState(d);
    blocRead = true;
    return kIffOk;
}

ResultCode LabelReader::ReadFieldList(ByteSpan payload) {
    // 12 bytes give three fields and an empty payload gives none, while 10 bytes are refused.
    if (payload.size() % kFieldPairBytes != 0) return kIffMalformed;
    ByteReader reader(payload, order);
    std::vector<LabelField> fields(payload.size() / kFieldPairBytes);
    for (LabelField& field : fields) {
        field.table = reader.I16();
        field.field = reader.I16();
    }
    waiting.fields = std::move(fields);
    return kIffOk;
}

// The values after the font name: twelve in this version, eleven and five field pairs in the
// older one. Answers the text length and the field count that the element announces.
struct AnnouncedParts {
    int16_t textLength = 0;
    int16_t fieldCount = 0;
};

void ReadElementValues(ByteReader& reader, LabelElement& element, int16_t version,
                       AnnouncedParts& announced) {
    for (int16_t* value :
         {&element.fontNumber, &element.penWidth, &element.penColour, &element.frameBackground,
          &element.reserved, &element.fontSize, &element.justification}) {
        *value = reader.I16();
    }
    element.kind = static_cast<LabelElementKind>(reader.I16());
    element.colour = reader.I16();
    element.fillBackground = reader.I16();
    // Here the fields themselves come from the 'FFTS' chunk, and only their number is in the
    // 'Elem'. For the older version both numbers in `announced` stay 0, and TakeWaitingParts does
    // not compare them.
    if (version == kLabelVersion) {
        element.fieldType = reader.I16();
        announced.fieldCount = reader.I16();
        return;
    }
    for (int pair = 0; pair < kOlderFieldPairs; ++pair) {
        // Initialisers in braces are evaluated from left to right, so the table is read before the
        // field, as stored.
        const LabelField field{.table = reader.I16(), .field = reader.I16()};
        // A pair with table 0 is an unused place: (2,1), (0,0), (2,3), (0,0), (0,0) leave two
        // fields.
        if (field.table != 0) element.fields.push_back(field);
    }
}

// Takes what waits for the element when its kind has a use for it. A text or field list that does
// not have the announced length makes the document malformed.
bool TakeWaitingParts(LabelElement& element, WaitingParts& waiting, AnnouncedParts announced,
                      int16_t version) {
    // The picture is the one part taken in either version, and the one without an announced length
    // to compare.
    if (element.kind == LabelElementKind::Picture && waiting.picture) {
        element.picture = std::move(*waiting.picture);
    }
    if (version == kLabelVersion && element.kind == LabelElementKind::Fields) {
        if (waiting.fields) element.fields = std::move(*waiting.fields);
        // Without an 'FFTS' the list is empty, so only an announced 0 passes. An announced 3 with
        // an 8-byte 'FFTS', which holds two fields, is refused.
        if (std::ssize(element.fields) != announced.fieldCount) return false;
    }
    if (version == kLabelVersion && element.HasText()) {
        if (waiting.text) element.text = std::move(*waiting.text);
        if (std::ssize(element.text) != announced.textLength) return false;
    }
    // This also drops parts that the kind had no use for, so a text met before a picture element
    // does not pass to the next element.
    waiting = {};
    return true;
}

ResultCode LabelReader::ReadElem(ByteSpan payload) {
    // The 'Bloc' must come first, and no more elements are taken than 'Desc' announced.
    if (!blocRead || document.ElementCount() >= announced) return kIffMalformed;
    ByteReader reader(payload, order);
    LabelElement element;
    element.rect = reader.ReadRect();
    element.framePattern = ReadPattern(reader);
    element.fillPattern = ReadPattern(reader);
    element.style = reader.U8();
    AnnouncedParts parts;
    // The versions differ here, 2 bytes of length against 256 bytes of text, and again at the end
    // of ReadElementValues. The rest of the layout is shared.
    if (version == kLabelVersion) {
        parts.textLength = reader.I16();
    } else {
        element.text = reader.ReadPStringField(kOlderStaticTextBytes);
    }
    element.format = reader.ReadPStringField(kTextFieldBytes);
    element.fontName = reader.ReadPStringField(kTextFieldBytes);
    ReadElementValues(reader, element, version, parts);
    element.reservedValues = ReadReserved(reader);
    if (!reader.Ok()) return kIffMalformed;
    // The parts can be taken only now, because the kind that decides their use is read after the
    // texts.
    if (!TakeWaitingParts(element, waiting, parts, version)) return kIffMalformed;
    if (version == kOlderLabelVersion) {
        // An older 'Elem' has places for a text and five pairs whatever its kind, so what the kind
        // does not use is cleared once the kind is known.
        if (!element.HasText()) element.text.clear();
        if (element.kind != LabelElementKind::Fields) element.fields.clear();
        // A left of 10 and a right of 110 become 55 and 155: the element moves and its width stays
        // 100.
        element.rect.left = static_cast<int16_t>(element.rect.left + kOlderElementShift);
        element.rect.right = static_cast<int16_t>(element.rect.right + kOlderElementShift);
    }
    document.elements.push_back(std::move(element));
    return kIffOk;
}

ResultCode LabelReader::ReadChunk(FourCharCode identifier, ByteSpan payload) {
    switch (identifier) {
        case kDescChunk: return ReadDesc(payload);
        case kBlocChunk: return ReadBloc(payload);
        case kElemChunk: return ReadElem(payload);
        // Accepted for any version; the kind in the next 'Elem' decides whether it is used.
        case kPictChunk: waiting.picture = DecodePicture(payload, order); return kIffOk;
        // The older 'Elem' carries its fields itself, so a separate list is passed over. The same
        // happens before 'Desc', while the version is still 0.
        case kFieldsChunk: return version == kLabelVersion ? ReadFieldList(payload) : kIffOk;
        case kTextChunk:
            if (payload.size() > kMostLabelTextBytes) return kIffMalformed;
            waiting.text = std::string(AsText(payload));
            return kIffOk;
        // Unknown chunks are skipped and do not fail the read.
        default: return kIffOk;
    }
}

[[nodiscard]] ResultCode ReadLabelChunks(LabelReader& reader, IffContext& level) {
    ByteVector payload;
    // Ends with the last announced element; chunks after it in the group are not looked at.
    while (!reader.Complete()) {
        const ResultCode next = IffNextChunkNested(level);
        if (next < 0) return next;
        if (next == kIffOk) continue;  // a nested group, read by its handler
        // A negative size becomes 0, as a direct cast to size_t would ask for a huge buffer. The
        // buffer is used again for the next chunk, so ReadChunk must keep no view into it.
        payload.resize(static_cast<size_t>(std::max(level.size, 0)));
        const auto size = static_cast<int32_t>(payload.size());
        if (const ResultCode read = IffReadBytes(level, payload.data(), size); read != kIffOk) {
            return read;
        }
        const ResultCode chunk = reader.ReadChunk(static_cast<FourCharCode>(next), payload);
        if (chunk != kIffOk) return chunk;
    }
    return kIffOk;
}

ResultCode ReadLabelForm(IffContext& context) {
    auto& reader = *static_cast<LabelReader*>(context.handlers);
    // Forms of another subtype are passed over without an error, so a list may hold them beside a
    // label form. Once a document is complete, later label forms are passed over too.
    if (context.subtype != kLabelGroup || reader.Complete()) return kIffOk;
    // The counterpart of WriteLabelDocument, which sets `swap` for big-endian.
    reader.order = context.swap ? ByteOrder::Big : ByteOrder::Little;
    IffContext level;
    ResultCode result = IffOpenReadGroup(context, level);
    if (result == kIffOk) result = ReadLabelChunks(reader, level);
    DiscardResult(IffCloseReadGroup(level),
                  "the document is read; a failure to pass its end shows in the next read");
    return result;
}

// Goes into the list with the same handlers, so the forms in it reach the same LabelReader.
ResultCode LabelListHandler(IffContext& context) {
    return IffReadListOrCat(context, context.handlers);
}

}  // namespace

ResultCode WriteLabelDocument(IffStream& stream, const LabelDocument& document, ByteOrder order) {
    // ReadDesc refuses a greater count, so such a document could not be read back.
    if (document.ElementCount() > kMostLabelElements) return kIffMisuse;
    IffContext top;
    if (const ResultCode begun = IffBeginWrite(stream, top, kIffUnknownSize); begun != kIffOk) {
        return begun;
    }
    // This and the order given to the encoders must agree, because ReadLabelForm takes the order
    // of the payloads from `swap`.
    top.swap = order == ByteOrder::Big;
    IffContext form;
    ResultCode result = IffBeginWriteGroup(top, kIffForm, kIffUnknownSize, kLabelGroup, form);
    if (result == kIffOk) result = WriteChunks(form, document, order);
    // The size was given as unknown at the start, so the group is ended only when its chunks are
    // all written.
    if (result == kIffOk) result = IffEndWriteGroup(form);
    return result;
}

ResultCode ReadLabelDocument(IffStream& stream, LabelDocument& document) {
    LabelReader reader;
    reader.list = LabelListHandler;
    reader.form = ReadLabelForm;
    reader.concatenation = IffIgnoreGroup;
    ResultCode result = IffReadFile(stream, &reader);
    // Stopping early is no failure in itself; the next check decides whether the document is
    // whole.
    if (result == kIffStoppedEarly) result = kIffOk;
    if (result == kIffOk && !reader.Complete()) {
        // Without a 'Desc' there was no label document; after one, the 'Bloc' or some elements are
        // lacking.
        result = reader.announced < 0 ? kIffNotIff : kIffEndOfGroup;
    }
    if (result == kIffOk) document = std::move(reader.document);
    return result;
}

// A stream that does not open or a write that fails gives an empty vector, the caller's only sign
// of failure.
ByteVector EncodeLabelDocument(const LabelDocument& document, ByteOrder order) {
    const OwnedHandle bytes(toolbox::NewHandle(0));
    IffStream* stream = IffOpenHandleStream(bytes.get(), 0);
    ByteVector encoded;
    if (stream != nullptr && WriteLabelDocument(*stream, document, order) == kIffOk) {
        // Trimmed before the size is taken, so that the handle's size is the length of what was
        // written.
        IffTrimHandle(*stream);
        const auto size = static_cast<size_t>(toolbox::GetHandleSize(bytes.get()));
        // A handle's block can move while it grows, so its pointer is taken only after the
        // writing.
        encoded.assign(*bytes.get(), *bytes.get() + size);
    }
    // Closed while `bytes` still owns the handle, which is released when the function returns.
    if (stream != nullptr) IffCloseHandleStream(stream);
    return encoded;
}

ResultOr<LabelDocument> DecodeLabelDocument(ByteSpan bytes) {
    const OwnedHandle handle(NewHandleFrom(bytes));
    if (handle.get() == nullptr) return Failure{kIffStreamFailed};
    IffStream* stream = IffOpenHandleStream(handle.get(), 0);
    if (stream == nullptr) return Failure{kIffStreamFailed};
    LabelDocument document;
    const ResultCode result = ReadLabelDocument(*stream, document);
    // Closed before the result is looked at, so that success and failure both release the stream.
    IffCloseHandleStream(stream);
    if (result != kIffOk) return Failure{result};
    return document;
}

}  // namespace kz
