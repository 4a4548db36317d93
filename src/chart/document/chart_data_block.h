// Chart data behind a 64-byte index: appended to a picture (after the picture's own bytes), kept in
// a picture or BLOB field, or put on the clipboard. The sections are those of the document file.
//
//   offset  field                       offset  field
//   0       'CTDC' in the writer's order  20    s32 offset of the object section
//   4       s32 version (9; 7 to 9 read)   24    s32 its length
//   8       s32 total length, even         28    s32 offset of the publication section
//   12      s32 offset of the settings     32    s32 its length
//   16      s32 its length                 36    28 bytes zero
//
// Offsets count from the start of the index; an absent section has offset and length 0. The
// settings section is the s32 length, the settings block and the print record; publications come
// only with the settings, and only when the objects are the whole document.
#pragma once

#include <cstdint>
#include <optional>

#include "chart/document/chart_document.h"
#include "platform/byte_io.h"
#include "platform/result_or.h"

namespace kz::chart {

constexpr size_t kDataBlockIndexSize = 64;

struct ChartDataBlock {
    uint32_t version = 9;
    int32_t totalLength = 0;
    int32_t settingsOffset = 0;
    int32_t settingsLength = 0;
    int32_t objectsOffset = 0;
    int32_t objectsLength = 0;
    int32_t publicationsOffset = 0;
    int32_t publicationsLength = 0;
};

// What a block gives back: each part only when its section was there.
struct ChartData {
    bool hasSettings = false;
    ChartSettings settings;
    OwnedHandle printRecord;
    uint32_t version = 9;
    ChartObjectList objects;
    bool hasObjects = false;
    std::vector<PublishEntry> publications;

    ChartData() = default;
    ChartData(ChartData&&) noexcept = default;
    ChartData& operator=(ChartData&&) = delete;
    // Disposes of the objects read that nobody took.
    ~ChartData();
    void Clear();
};

enum class DataBlockParts : uint8_t { ObjectsOnly, WholeDocument };

// Where a section lies, counted from the start of the index.
struct DataBlockSection {
    int32_t offset = 0;
    int32_t length = 0;
};

// Each appends one section at the end of `bytes`, in the writer's order, and answers the number
// of bytes added; on failure `bytes` is as it was.
[[nodiscard]] ResultOr<int32_t> AppendSettingsPart(ByteVector& bytes, const ChartDocument& document,
                                                   ByteOrder order = kNativeOrder);
[[nodiscard]] ResultOr<int32_t> AppendObjectListPart(ByteVector& bytes,
                                                     const ChartObjectList& objects,
                                                     ByteOrder order = kNativeOrder);
[[nodiscard]] ResultOr<int32_t> AppendPublicationsPart(ByteVector& bytes,
                                                       const ChartDocument& document,
                                                       ByteOrder order = kNativeOrder);

// Read one section of the block that starts `block`, which the index has checked lies inside it,
// into `data` (of `data.version`).
[[nodiscard]] ResultCode ReadSettingsAt(ByteSpan block, DataBlockSection section, ByteOrder order,
                                        ChartData& data);
[[nodiscard]] ResultCode ReadObjectsAt(ByteSpan block, DataBlockSection section, ByteOrder order,
                                       ChartData& data);

// Appends a block holding the document's settings and print record (WholeDocument only), the
// objects, and the publications (WholeDocument only), in the writer's order. On failure (an object
// that cannot be stored) `bytes` is as it was.
[[nodiscard]] ResultCode WriteChartData(ByteVector& bytes, const ChartDocument& document,
                                        const ChartObjectList& objects, DataBlockParts parts,
                                        ByteOrder order = kNativeOrder);

// The first place in `bytes` where a sound index begins: the magic in either order, a version from
// 7 to 9, and sections that lie inside the block and can be read. A magic in drawn text or damaged
// data is passed over for the next one. Nothing when there is none.
std::optional<size_t> FindChartData(ByteSpan bytes);
// Reads the block that starts at `offset`. Publications name objects of `data.objects`. Fails with
// kNotAChart, the version codes or the first error of a section, leaving `data` empty.
[[nodiscard]] ResultCode ReadChartData(ByteSpan bytes, size_t offset, ChartData& data);

}  // namespace kz::chart
