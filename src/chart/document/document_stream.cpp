/*
 * Turns a chart document into a byte stream and back. Writing puts out the header, the settings
 * with the print record, the objects and the publications, and reading has to take them in that
 * same order, since the sections simply follow one another. Both directions work through a stream
 * object that carries the byte order and keeps the error, so several steps can run before the
 * result is tested. A read fills a separate document, whose content replaces the caller's only
 * after the last section has come through. The file functions add whole-file transfers and keep
 * the outcome in the document's stream status.
 */
#include "chart/document/document_stream.h"

#include <algorithm>
#include <limits>

#include "chart/chart_results.h"
#include "chart/document/documents.h"
#include "chart/objects/object_stream.h"
#include "chart/objects/objects.h"
#include "platform/host/file_system.h"
#include "platform/toolbox/printing.h"

namespace kz::chart {

namespace {

constexpr int16_t kHeaderWords[] = {1, 0, 0};
constexpr size_t kPublicationNameField = 32;
// The fewest bytes a publication can take, one without ids: 4 for the link kind, 32 for the name
// and 2 for the count, 38 in all. A count of 10 publications therefore needs at least 380 more
// bytes.
constexpr size_t kPublicationFixedSize = sizeof(uint32_t) + kPublicationNameField + 2;

// The integer fields of the print record that a reader of the other byte order turns: version,
// device and resolutions, the same of the second information block, the band fields; and the
// page, paper and second page rectangles. The rest of the record is bytes to us.
constexpr size_t kPrintRecordWords[] = {0, 2, 4, 6, 32, 34, 36, 46, 48, 50, 52};
// Each offset starts four consecutive words, so 8 covers the words at 8, 10, 12 and 14. A word
// must not be reached from both tables, because turning it twice puts it back as it was.
constexpr size_t kPrintRecordRects[] = {8, 16, 38};

void TurnWord(MutableByteSpan bytes, size_t offset) {
    std::swap(bytes[offset], bytes[offset + 1]);
}

// Swapping undoes itself, so the writer and the reader share this function. The last word turned
// is at 52, so the record must have at least 54 bytes; both callers pass one of
// kPrintRecordLength.
void TurnPrintRecord(MutableByteSpan record) {
    for (const size_t offset : kPrintRecordWords) TurnWord(record, offset);
    for (const size_t rect : kPrintRecordRects) {
        for (size_t word = 0; word < 4; ++word) TurnWord(record, rect + word * 2);
    }
}

OwnedHandle DefaultPrintRecordHandle() {
    const auto record = EncodePrintRecord(DefaultPrintRecord());
    return OwnedHandle(NewHandleFrom(record));
}

void WritePrintRecord(ChartStreamWriter& stream, Handle printRecord) {
    // A null handle and a block of the wrong size are treated alike: a zero length is written with
    // nothing after it, and ReadPrintRecord answers that with the default record.
    const std::span<uint8_t> stored =
        printRecord != nullptr ? HandleBytes(printRecord) : std::span<uint8_t>{};
    if (stored.size() != static_cast<size_t>(kPrintRecordLength)) {
        stream.Out().I16(0);
        return;
    }
    // The words are turned in a copy, because the handle belongs to the caller and has to stay in
    // native order.
    ByteVector record(stored.begin(), stored.end());
    if (stream.Out().Order() != kNativeOrder) TurnPrintRecord(record);
    stream.Out().I16(kPrintRecordLength);
    stream.Out().Bytes(record);
}

// No record gives the default one; any length but 120 is damage.
OwnedHandle ReadPrintRecord(ChartStreamReader& stream) {
    const int16_t length = stream.In().I16();
    if (!stream.Ok()) return nullptr;
    // A negative length also counts as no record. Nothing is skipped for it, so the next section
    // is read from directly behind the length.
    if (length < 1) return DefaultPrintRecordHandle();
    if (length != kPrintRecordLength) {
        stream.Fail(kNotAChart);
        return nullptr;
    }
    const ByteSpan stored = stream.In().Bytes(static_cast<size_t>(length));
    // This test has to come before the turning, which indexes the record up to byte 53 and relies
    // on all its bytes being there.
    if (!stream.Ok()) return nullptr;
    ByteVector record(stored.begin(), stored.end());
    if (stream.Reversed()) TurnPrintRecord(record);
    OwnedHandle handle(NewHandleFrom(record));
    if (handle == nullptr) stream.Fail(kMemoryFull);
    return handle;
}

// After a failure the entry comes back partly filled, so the caller must look at the stream before
// keeping it. The object pointers are borrowed from `objects`, which has to be read first and must
// outlive the entry.
PublishEntry ReadPublication(ChartStreamReader& stream, const ChartObjectList& objects) {
    PublishEntry entry;
    ByteReader& in = stream.In();
    entry.linkKind = in.U32();
    entry.name = std::string(in.ReadPStringField(kPublicationNameField));
    const int16_t count = in.I16();
    if (!stream.Ok()) return entry;
    // The count is held against the bytes that are left before any id is read: 1000 ids need 4000
    // bytes.
    if (!stream.Fits(count, sizeof(int32_t))) return entry;
    for (int16_t index = 0; index < count && stream.Ok(); ++index) {
        ChartObject* object = FindObjectById(objects, in.I32(), SearchGroups::Yes);
        if (object == nullptr) {
            stream.Fail(kUnknownPublishedObject);
            break;
        }
        entry.objects.entries.push_back(object);
    }
    return entry;
}

void WriteHeader(ChartStreamWriter& stream) {
    stream.WriteMagic();
    stream.Out().U32(kCurrentVersion);
    for (const int16_t word : kHeaderWords) stream.Out().I16(word);
}

ResultCode ReadHeader(ChartStreamReader& stream) {
    if (const ResultCode magic = stream.ReadMagic(); magic != kNoError) return magic;
    if (const ResultCode version = stream.ReadVersion(); version != kNoError) return version;
    // The table only sets how many words to skip, which keeps this in step with WriteHeader if its
    // length changes.
    for ([[maybe_unused]] const int16_t word : kHeaderWords) stream.In().Skip(sizeof(int16_t));
    return stream.Error();
}

}  // namespace

void WriteSettingsPart(ChartStreamWriter& stream, const ChartSettings& settings,
                       Handle printRecord) {
    stream.Out().I32(kSettingsSize);
    WriteSettingsBlock(stream.Out(), settings);
    WritePrintRecord(stream, printRecord);
}

ResultCode ReadSettingsPart(ChartStreamReader& stream, ChartSettings& settings,
                            OwnedHandle& printRecord) {
    const int32_t length = stream.In().I32();
    if (!stream.Ok()) return stream.Error();
    // Every version writes the whole block. A shorter one would have the print record and the
    // objects read from inside it, and open as an empty chart with no word of what was lost.
    if (length < 1) stream.Fail(kShortRead);
    if (length != kSettingsSize) stream.Fail(kNotAChart);
    // A block that the stream stops inside is cut short, not foreign.
    if (!stream.Fits(length, sizeof(uint8_t))) return stream.Error();
    ChartSettings read = ReadSettingsBlock(stream.In(), length);
    OwnedHandle record = ReadPrintRecord(stream);
    if (!stream.Ok()) return stream.Error();
    // The caller's settings and record are assigned only here, once both have been read, so a
    // failure leaves them as they were.
    settings = read;
    printRecord = std::move(record);
    return kNoError;
}

void WritePublicationsPart(ChartStreamWriter& stream, const std::vector<PublishEntry>& entries) {
    ByteWriter& out = stream.Out();
    stream.Count(entries.size());
    for (const PublishEntry& entry : entries) {
        out.U32(entry.linkKind);
        out.WritePStringField(entry.name, kPublicationNameField);
        // Null entries are left out of the count as well as of the ids, because the reader takes
        // exactly as many ids as the count says. A list of an object, a null and another object is
        // written as 2 and two ids.
        const auto count =
            std::count_if(entry.objects.entries.begin(), entry.objects.entries.end(),
                          [](const ChartObject* object) { return object != nullptr; });
        stream.Count(static_cast<size_t>(count));
        for (const ChartObject* object : entry.objects.entries) {
            if (object != nullptr) out.I32(object->id);
        }
    }
}

ResultCode ReadPublicationsPart(ChartStreamReader& stream, const ChartObjectList& objects,
                                std::vector<PublishEntry>& entries) {
    const int16_t count = stream.In().I16();
    if (!stream.Ok()) return stream.Error();
    if (!stream.Fits(count, kPublicationFixedSize)) return stream.Error();
    std::vector<PublishEntry> read;
    for (int16_t index = 0; index < count && stream.Ok(); ++index) {
        read.push_back(ReadPublication(stream, objects));
    }
    // After a failure the entries gathered so far go away with `read`, and the caller's vector is
    // untouched.
    if (!stream.Ok()) return stream.Error();
    entries = std::move(read);
    return kNoError;
}

ResultOr<ByteVector> WriteDocument(const ChartDocument& document, ByteOrder order) {
    ChartStreamWriter stream(order);
    WriteHeader(stream);
    WriteSettingsPart(stream, document.settings, document.printRecord.get());
    WriteObjectSection(stream, document.objectList);
    WritePublicationsPart(stream, document.publishList);
    // The section writers return nothing and report trouble through the stream, so this one test
    // stands for them all.
    if (stream.Error() != kNoError) return {Failure{stream.Error()}};
    return stream.Out().Take();
}

namespace {

ResultCode ReadDocumentFrom(ChartDocument& document, ByteSpan bytes, StreamSource source) {
    ChartStreamReader stream(bytes, source);
    // Goes away on every path out. After a failure its destructor disposes of the objects read so
    // far; after a success the swap has already emptied it of them.
    ChartDocument aside;
    if (ReadHeader(stream) == kNoError &&
        ReadSettingsPart(stream, aside.settings, aside.printRecord) == kNoError &&
        ReadObjectList(stream, aside.objectList) == kNoError) {
        // Publications come last because their ids are looked up among the objects just read. The
        // pointers found stay good after the swap, which moves the list of objects and not the
        // objects themselves.
        DiscardResult(ReadPublicationsPart(stream, aside.objectList, aside.publishList),
                      "the stream keeps the error");
    }
    // Set after a success too, so that the error of an earlier read does not linger.
    document.stream.readError = stream.Error();
    if (!stream.Ok()) return stream.Error();
    aside.stream.fileVersion = stream.version;
    SwapDocumentContent(document, aside);
    document.pasteOffsetActive = 0;
    return kNoError;
}

// A file's bytes, or why they could not be had, read into the document.
ResultCode ReadFileBytes(ChartDocument& document, const ResultOr<ByteVector>& bytes) {
    if (!bytes.Ok()) {
        document.stream.readError = bytes.code;
        return bytes.code;
    }
    return ReadDocumentFrom(document, bytes.value, StreamSource::File);
}

// All of an open file from its start; a file too long for memory is kMemoryFull.
ResultOr<ByteVector> ReadOpenFile(FileRef file) {
    const ResultOr<int64_t> length = toolbox::GetEndOfFile(file);
    if (!length.Ok()) return {Failure{length.code}};
    // The read below takes a 32-bit count, so the length is tested before it is narrowed.
    if (length.value > std::numeric_limits<int32_t>::max()) return {Failure{kMemoryFull}};
    // Whoever opened the file may have left its position anywhere, while the length counts from
    // the start.
    if (const ResultCode moved = toolbox::SetFilePosition(file, PositionMode::FromStart, 0);
        moved != kNoError) {
        return {Failure{moved}};
    }
    ByteVector bytes(static_cast<size_t>(length.value));
    int32_t count = static_cast<int32_t>(length.value);
    if (const ResultCode read = toolbox::ReadFile(file, count, bytes.data()); read != kNoError) {
        return {Failure{read}};
    }
    return bytes;
}

}  // namespace

ResultCode ReadDocument(ChartDocument& document, ByteSpan bytes) {
    return ReadDocumentFrom(document, bytes, StreamSource::Memory);
}

ResultCode WriteDocumentFile(ChartDocument& document, const std::string& path, ByteOrder order) {
    ResultOr<ByteVector> bytes = WriteDocument(document, order);
    ResultCode result = bytes.code;
    // The whole stream is in memory before the file is touched, so a document that cannot be
    // stored leaves the old file alone.
    if (bytes.Ok()) result = host::ReplaceWholeFile(path, bytes.value);
    document.stream.writeError = result;
    return result;
}

ResultCode ReadDocumentFile(ChartDocument& document, const std::string& path) {
    return ReadFileBytes(document, host::ReadWholeFile(path));
}

ResultCode ReadDocumentFile(ChartDocument& document, FileRef file) {
    return ReadFileBytes(document, ReadOpenFile(file));
}

}  // namespace kz::chart
