// The reader and writer that every part of a chart stream goes through: a whole document, the
// parts of a chart data block, an object list alone. Both keep the first error: once a call has
// failed, later calls do nothing, so a codec reads a group of fields and asks once.
//
// Numbers are in the writer's byte order. A reader learns the order from the magic: found
// reversed, every integer wider than a byte is reversed as it is read. Reals are stored as 80-bit
// extended values, most significant byte first, in either order.
#pragma once

#include <cstdint>

#include "platform/byte_io.h"
#include "platform/result_code.h"
#include "platform/toolbox/memory.h"

namespace kz::chart {

constexpr uint32_t kChartMagic = 0x43544443;  // 'CTDC'
constexpr uint32_t kOldestVersion = 7;
constexpr uint32_t kCurrentVersion = 9;
// Groups inside groups: deeper nesting is taken for damage.
constexpr int kMaxGroupDepth = 64;

enum class StreamSource : uint8_t { Memory, File };

class ChartStreamReader {
public:
    // Reads in `order` until the magic says otherwise. A read past the end fails with 1001 in
    // memory and with end-of-file in a file.
    ChartStreamReader(ByteSpan bytes, StreamSource source, ByteOrder order = kNativeOrder);

    ByteReader& In() { return reader_; }
    [[nodiscard]] ResultCode Error() const;
    bool Ok() const { return Error() == kNoError; }
    // Keeps the first error; the reader reads nothing more.
    void Fail(ResultCode code);
    // Reads 'CTDC' in either order and takes that order; kNotAChart when it is neither.
    [[nodiscard]] ResultCode ReadMagic();
    // Reads and checks the version: kVersionTooOld below 7, kVersionTooNew above 9.
    [[nodiscard]] ResultCode ReadVersion();
    bool Reversed() const { return reader_.Order() != kNativeOrder; }
    // Whether `count` items of `itemSize` bytes can follow. A negative count fails the reader with
    // kNotAChart, and one that could not be followed fails it as a read past the end would, before
    // anything is allocated for them.
    bool Fits(int64_t count, size_t itemSize);

    uint32_t version = kCurrentVersion;
    int groupDepth = 0;

private:
    ByteReader reader_;
    StreamSource source_;
    ResultCode error_ = kNoError;
};

class ChartStreamWriter {
public:
    explicit ChartStreamWriter(ByteOrder order = kNativeOrder) : writer_(order) {}

    ByteWriter& Out() { return writer_; }
    [[nodiscard]] ResultCode Error() const { return error_; }
    void Fail(ResultCode code);
    void WriteMagic() { writer_.U32(kChartMagic); }
    // An s16 count or length; one that does not fit fails the writer with kListFull.
    void Count(size_t count);

private:
    ByteWriter writer_;
    ResultCode error_ = kNoError;
};

// Handles in the stream: an s32 length, -1 for none, then the bytes. A negative length other than
// -1, or one longer than what is left, fails the reader.
[[nodiscard]] OwnedHandle ReadHandle(ChartStreamReader& stream);
void WriteHandle(ChartStreamWriter& stream, Handle handle);

}  // namespace kz::chart
