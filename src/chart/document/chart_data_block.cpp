/*
 * Packs a chart's settings, objects and publications into one block behind an index of fixed size,
 * and finds and reads such blocks again. WriteChartData leaves room for the index, has
 * AppendSections add the parts, and fills the index in last, when the lengths are known.
 * ReadChartData goes the other way: ReadIndex checks the offsets and lengths before ReadSections
 * opens a reader on a part. Offsets count from the block's own start, so a block can lie anywhere
 * among other bytes.
 */
#include "chart/document/chart_data_block.h"

#include <algorithm>

#include "chart/chart_results.h"
#include "chart/document/chart_stream.h"
#include "chart/document/document_stream.h"
#include "chart/objects/object_stream.h"
#include "chart/objects/objects.h"

namespace kz::chart {

namespace {

constexpr size_t kIndexWords = kDataBlockIndexSize / sizeof(int32_t);

using Section = DataBlockSection;

// Appends what `write` puts into a fresh writer; on failure `bytes` keeps its old size.
template <typename Write>
ResultOr<int32_t> AppendPart(ByteVector& bytes, ByteOrder order, const Write& write) {
    ChartStreamWriter stream(order);
    write(stream);
    if (stream.Error() != kNoError) return {Failure{stream.Error()}};
    const ByteSpan part = stream.Out().View();
    bytes.insert(bytes.end(), part.begin(), part.end());
    // This is the length of the new part alone, from which AppendSections works out the offsets.
    return static_cast<int32_t>(part.size());
}

// Reads the index at the start of `block`; false when it is no sound index.
bool ReadIndex(ByteSpan block, ChartDataBlock& index, ByteOrder& order) {
    if (block.size() < kDataBlockIndexSize) return false;
    ChartStreamReader stream(block, StreamSource::Memory);
    if (stream.ReadMagic() != kNoError || stream.ReadVersion() != kNoError) return false;
    // The order is asked for only after ReadMagic has seen the first bytes. The section readers
    // are later handed this order and the version instead of finding them again.
    order = stream.In().Order();
    ByteReader& in = stream.In();
    index.version = stream.version;
    index.totalLength = in.I32();
    index.settingsOffset = in.I32();
    index.settingsLength = in.I32();
    index.objectsOffset = in.I32();
    index.objectsLength = in.I32();
    index.publicationsOffset = in.I32();
    index.publicationsLength = in.I32();
    const auto total = static_cast<int64_t>(index.totalLength);
    // Other bytes may follow the chart, so the block may be longer than its total, but the total
    // must cover the index and end within the block.
    if (total < static_cast<int64_t>(kDataBlockIndexSize) ||
        total > static_cast<int64_t>(block.size())) {
        return false;
    }
    for (const Section section : {Section{index.settingsOffset, index.settingsLength},
                                  Section{index.objectsOffset, index.objectsLength},
                                  Section{index.publicationsOffset, index.publicationsLength}}) {
        // A part that was left out has length 0, and its offset is then not looked at.
        if (section.length == 0) continue;
        // The end is added up in 64 bits, because an offset of 2147483600 and a length of 100
        // would overflow 32.
        if (section.length < 0 || section.offset < static_cast<int32_t>(kDataBlockIndexSize) ||
            int64_t{section.offset} + section.length > total) {
            return false;
        }
    }
    return true;
}

// The section must already have been checked against the block: subspan requires a range inside
// it, and a negative offset would become a huge size_t.
ChartStreamReader SectionReader(ByteSpan block, Section section, ByteOrder order,
                                uint32_t version) {
    ChartStreamReader stream(
        block.subspan(static_cast<size_t>(section.offset), static_cast<size_t>(section.length)),
        StreamSource::Memory, order);
    stream.version = version;
    return stream;
}

ResultCode ReadSections(ByteSpan block, const ChartDataBlock& index, ByteOrder order,
                        ChartData& data) {
    // The version is set first because ReadSettingsAt and ReadObjectsAt take it from `data`.
    data.version = index.version;
    if (index.settingsLength > 0) {
        const Section section{index.settingsOffset, index.settingsLength};
        if (const ResultCode result = ReadSettingsAt(block, section, order, data);
            result != kNoError) {
            return result;
        }
    }
    if (index.objectsLength > 0) {
        const Section section{index.objectsOffset, index.objectsLength};
        if (const ResultCode result = ReadObjectsAt(block, section, order, data);
            result != kNoError) {
            return result;
        }
    }
    // Publications are read after the objects, since ReadPublicationsPart is given the object
    // list.
    if (index.publicationsLength > 0) {
        ChartStreamReader stream = SectionReader(
            block, {index.publicationsOffset, index.publicationsLength}, order, index.version);
        return ReadPublicationsPart(stream, data.objects, data.publications);
    }
    return kNoError;
}

}  // namespace

ChartData::~ChartData() {
    Clear();
}

// Leaves the data empty and ready to be read into again. It must bear being called repeatedly:
// ReadChartData clears before reading and after a failure, and the destructor clears once more.
void ChartData::Clear() {
    for (PublishEntry& entry : publications) DisposeListShell(entry.objects);
    publications.clear();
    DisposeObjectList(objects);
    hasSettings = hasObjects = false;
    settings = ChartSettings{};
    printRecord.reset();
    version = kCurrentVersion;
}

ResultOr<int32_t> AppendSettingsPart(ByteVector& bytes, const ChartDocument& document,
                                     ByteOrder order) {
    return AppendPart(bytes, order, [&document](ChartStreamWriter& stream) {
        WriteSettingsPart(stream, document.settings, document.printRecord.get());
    });
}

ResultOr<int32_t> AppendObjectListPart(ByteVector& bytes, const ChartObjectList& objects,
                                       ByteOrder order) {
    return AppendPart(bytes, order, [&objects](ChartStreamWriter& stream) {
        WriteObjectSection(stream, objects);
    });
}

ResultOr<int32_t> AppendPublicationsPart(ByteVector& bytes, const ChartDocument& document,
                                         ByteOrder order) {
    return AppendPart(bytes, order, [&document](ChartStreamWriter& stream) {
        WritePublicationsPart(stream, document.publishList);
    });
}

// The caller sets `data.version` beforehand. The flag goes up only when the whole part was read,
// so after a failure `data.settings` is not to be relied on.
ResultCode ReadSettingsAt(ByteSpan block, DataBlockSection section, ByteOrder order,
                          ChartData& data) {
    ChartStreamReader stream = SectionReader(block, section, order, data.version);
    if (const ResultCode result = ReadSettingsPart(stream, data.settings, data.printRecord);
        result != kNoError) {
        return result;
    }
    data.hasSettings = true;
    return kNoError;
}

ResultCode ReadObjectsAt(ByteSpan block, DataBlockSection section, ByteOrder order,
                         ChartData& data) {
    ChartStreamReader stream = SectionReader(block, section, order, data.version);
    if (const ResultCode result = ReadObjectList(stream, data.objects); result != kNoError) {
        return result;
    }
    data.hasObjects = true;
    return kNoError;
}

namespace {

// The parts of a block, each appended behind the index in turn; the index learns where each lies.
ResultCode AppendSections(ByteVector& block, const ChartDocument& document,
                          const ChartObjectList& objects, DataBlockParts parts, ByteOrder order,
                          Section (&sections)[3]) {
    const bool whole = parts == DataBlockParts::WholeDocument;
    ResultOr<int32_t> lengths[3] = {int32_t{0}, int32_t{0}, int32_t{0}};
    if (whole) lengths[0] = AppendSettingsPart(block, document, order);
    lengths[1] = AppendObjectListPart(block, objects, order);
    if (whole) lengths[2] = AppendPublicationsPart(block, document, order);
    int32_t next = static_cast<int32_t>(kDataBlockIndexSize);
    for (size_t part = 0; part < 3; ++part) {
        // A failed part has added nothing, but later parts may have been added, so the caller
        // drops the block. The first failure in part order is the one reported.
        if (!lengths[part].Ok()) return lengths[part].code;
        // With a 64-byte index, settings of 100 bytes and objects of 250 become {64, 100} and
        // {164, 250}. Without settings the objects start at 64.
        if (lengths[part].value > 0) sections[part] = {next, lengths[part].value};
        next += lengths[part].value;
    }
    return kNoError;
}

}  // namespace

ResultCode WriteChartData(ByteVector& bytes, const ChartDocument& document,
                          const ChartObjectList& objects, DataBlockParts parts, ByteOrder order) {
    // The block is built apart from `bytes`, which therefore stays untouched when a part fails.
    ByteVector block(kDataBlockIndexSize, 0);
    Section sections[3];
    if (const ResultCode result = AppendSections(block, document, objects, parts, order, sections);
        result != kNoError) {
        return result;
    }
    // The block is padded to an even length before the index records it, so the total counts the
    // padding: 165 bytes become 166. No section's length includes it.
    if ((block.size() & 1) != 0) block.push_back(0);

    // These fields must keep the order in which ReadIndex takes them.
    ByteWriter index(order);
    index.U32(kChartMagic);
    index.U32(kCurrentVersion);
    index.I32(static_cast<int32_t>(block.size()));
    for (const Section& section : sections) {
        index.I32(section.offset);
        index.I32(section.length);
    }
    const ByteSpan written = index.View();
    // Nine words are written over the start of the index; the rest of its sixteen keep the zeros
    // they were made with.
    std::copy(written.begin(), written.end(), block.begin());
    static_assert(kIndexWords == 16);
    bytes.insert(bytes.end(), block.begin(), block.end());
    return kNoError;
}

std::optional<size_t> FindChartData(ByteSpan bytes) {
    constexpr uint8_t kForward[] = {'C', 'T', 'D', 'C'};
    constexpr uint8_t kReversed[] = {'C', 'D', 'T', 'C'};
    // Adding on the left keeps the test right for input shorter than an index, where a subtraction
    // would wrap around.
    for (size_t at = 0; at + kDataBlockIndexSize <= bytes.size(); ++at) {
        const ByteSpan four = bytes.subspan(at, 4);
        if (!std::ranges::equal(four, kForward) && !std::ranges::equal(four, kReversed)) continue;
        ChartData data;
        // The four letters can turn up by chance, so a place counts only when the whole chart
        // reads without error; otherwise the search goes on one byte further.
        const ResultCode result = ReadChartData(bytes, at, data);
        data.Clear();
        if (result == kNoError) return at;
    }
    return std::nullopt;
}

ResultCode ReadChartData(ByteSpan bytes, size_t offset, ChartData& data) {
    data.Clear();
    if (offset > bytes.size()) return kNotAChart;
    const ByteSpan block = bytes.subspan(offset);
    ChartDataBlock index;
    ByteOrder order = kNativeOrder;
    if (!ReadIndex(block, index, order)) {
        // ReadIndex tells only that it failed, so the magic and version are read again to return
        // their own error codes. An index with bad lengths passes both and ends as kNotAChart.
        ChartStreamReader stream(block, StreamSource::Memory);
        if (const ResultCode magic = stream.ReadMagic(); magic != kNoError) return magic;
        if (const ResultCode version = stream.ReadVersion(); version != kNoError) return version;
        return kNotAChart;
    }
    const ResultCode result =
        ReadSections(block.first(static_cast<size_t>(index.totalLength)), index, order, data);
    // Sections read before the failure are dropped, so the caller gets a whole chart or empty
    // data.
    if (result != kNoError) data.Clear();
    return result;
}

}  // namespace kz::chart
