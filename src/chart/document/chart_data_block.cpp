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

struct Section {
    int32_t offset = 0;
    int32_t length = 0;
};

ByteVector SettingsSection(const ChartDocument& document, ByteOrder order) {
    ChartStreamWriter stream(order);
    WriteSettingsPart(stream, document.settings, document.printRecord.get());
    return stream.Out().Take();
}

ResultOr<ByteVector> ObjectSection(const ChartObjectList& objects, ByteOrder order) {
    ChartStreamWriter stream(order);
    WriteObjectSection(stream, objects);
    if (stream.Error() != kNoError) return {Failure{stream.Error()}};
    return stream.Out().Take();
}

ByteVector PublicationSection(const ChartDocument& document, ByteOrder order) {
    ChartStreamWriter stream(order);
    WritePublicationsPart(stream, document.publishList);
    return stream.Out().Take();
}

// Reads the index at the start of `block`; false when it is no sound index.
bool ReadIndex(ByteSpan block, ChartDataBlock& index, ByteOrder& order) {
    if (block.size() < kDataBlockIndexSize) return false;
    ChartStreamReader stream(block, StreamSource::Memory);
    if (stream.ReadMagic() != kNoError || stream.ReadVersion() != kNoError) return false;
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
    if (total < static_cast<int64_t>(kDataBlockIndexSize) ||
        total > static_cast<int64_t>(block.size())) {
        return false;
    }
    for (const Section section : {Section{index.settingsOffset, index.settingsLength},
                                  Section{index.objectsOffset, index.objectsLength},
                                  Section{index.publicationsOffset, index.publicationsLength}}) {
        if (section.length == 0) continue;
        if (section.length < 0 || section.offset < static_cast<int32_t>(kDataBlockIndexSize) ||
            int64_t{section.offset} + section.length > total) {
            return false;
        }
    }
    return true;
}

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
    data.version = index.version;
    if (index.settingsLength > 0) {
        ChartStreamReader stream = SectionReader(
            block, {index.settingsOffset, index.settingsLength}, order, index.version);
        if (const ResultCode result = ReadSettingsPart(stream, data.settings, data.printRecord);
            result != kNoError) {
            return result;
        }
        data.hasSettings = true;
    }
    if (index.objectsLength > 0) {
        ChartStreamReader stream =
            SectionReader(block, {index.objectsOffset, index.objectsLength}, order, index.version);
        if (const ResultCode result = ReadObjectList(stream, data.objects); result != kNoError) {
            return result;
        }
        data.hasObjects = true;
    }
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

void ChartData::Clear() {
    for (PublishEntry& entry : publications) DisposeListShell(entry.objects);
    publications.clear();
    DisposeObjectList(objects);
    hasSettings = hasObjects = false;
    settings = ChartSettings{};
    printRecord.reset();
    version = kCurrentVersion;
}

ResultCode AppendChartDataBlock(ByteVector& bytes, const ChartDocument& document,
                                const ChartObjectList& objects, DataBlockParts parts,
                                ByteOrder order) {
    const bool whole = parts == DataBlockParts::WholeDocument;
    const ByteVector settings = whole ? SettingsSection(document, order) : ByteVector{};
    ResultOr<ByteVector> objectBytes = ObjectSection(objects, order);
    if (!objectBytes.Ok()) return objectBytes.code;
    const ByteVector publications = whole ? PublicationSection(document, order) : ByteVector{};

    Section sections[3];
    int32_t next = static_cast<int32_t>(kDataBlockIndexSize);
    const ByteVector* parts3[3] = {&settings, &objectBytes.value, &publications};
    for (size_t part = 0; part < 3; ++part) {
        const auto length = static_cast<int32_t>(parts3[part]->size());
        if (length > 0) sections[part] = {next, length};
        next += length;
    }
    const int32_t total = next + (next & 1);

    ByteWriter out(order);
    out.U32(kChartMagic);
    out.U32(kCurrentVersion);
    out.I32(total);
    for (const Section& section : sections) {
        out.I32(section.offset);
        out.I32(section.length);
    }
    out.Zeros(kDataBlockIndexSize - out.Size());
    for (const ByteVector* part : parts3) out.Bytes(*part);
    out.Zeros(static_cast<size_t>(total) - out.Size());
    const ByteSpan block = out.View();
    bytes.insert(bytes.end(), block.begin(), block.end());
    static_assert(kIndexWords == 16);
    return kNoError;
}

std::optional<size_t> FindChartDataBlock(ByteSpan bytes) {
    constexpr uint8_t kForward[] = {'C', 'T', 'D', 'C'};
    constexpr uint8_t kReversed[] = {'C', 'D', 'T', 'C'};
    for (size_t at = 0; at + kDataBlockIndexSize <= bytes.size(); ++at) {
        const ByteSpan four = bytes.subspan(at, 4);
        if (!std::ranges::equal(four, kForward) && !std::ranges::equal(four, kReversed)) continue;
        ChartData data;
        const ResultCode result = ReadChartDataBlock(bytes, at, data);
        data.Clear();
        if (result == kNoError) return at;
    }
    return std::nullopt;
}

ResultCode ReadChartDataBlock(ByteSpan bytes, size_t offset, ChartData& data) {
    data.Clear();
    if (offset > bytes.size()) return kNotAChart;
    const ByteSpan block = bytes.subspan(offset);
    ChartDataBlock index;
    ByteOrder order = kNativeOrder;
    if (!ReadIndex(block, index, order)) {
        ChartStreamReader stream(block, StreamSource::Memory);
        if (const ResultCode magic = stream.ReadMagic(); magic != kNoError) return magic;
        if (const ResultCode version = stream.ReadVersion(); version != kNoError) return version;
        return kNotAChart;
    }
    const ResultCode result =
        ReadSections(block.first(static_cast<size_t>(index.totalLength)), index, order, data);
    if (result != kNoError) data.Clear();
    return result;
}

}  // namespace kz::chart
