/*
 * Reads and writes chart fields under an error that sticks: the reader gives its own stored code
 * first, then one that follows from running out of bytes. A stream is read magic first, since that
 * settles the byte order, then version, then fields. The writer goes on writing after a failure
 * and leaves it to the caller to ask for the error.
 */
#include "chart/document/chart_stream.h"

#include "chart/chart_results.h"

namespace kz::chart {

ChartStreamReader::ChartStreamReader(ByteSpan bytes, StreamSource source, ByteOrder order)
    : reader_(bytes, order), source_(source) {}

ResultCode ChartStreamReader::Error() const {
    if (error_ != kNoError) return error_;
    if (reader_.Ok()) return kNoError;
    return source_ == StreamSource::File ? kEndOfFile : kReadPastEnd;
}

void ChartStreamReader::Fail(ResultCode code) {
    // A failure reported after the bytes have already run out keeps the end-of-data code, which
    // came first. The code is stored before the reader is failed, because reader_.Ok() is false
    // from then on.
    if (error_ == kNoError) error_ = reader_.Ok() ? code : Error();
    reader_.Fail();
}

ResultCode ChartStreamReader::ReadMagic() {
    const uint32_t magic = reader_.U32();
    if (!Ok()) return Error();
    if (magic == kChartMagic) return kNoError;
    // Read as 0x43445443, the magic has its bytes reversed, and the order is flipped for the reads
    // that follow.
    if (ReverseBytes(magic) == kChartMagic) {
        reader_.SetOrder(reader_.Order() == ByteOrder::Big ? ByteOrder::Little : ByteOrder::Big);
        return kNoError;
    }
    Fail(kNotAChart);
    return Error();
}

ResultCode ChartStreamReader::ReadVersion() {
    const uint32_t read = reader_.U32();
    if (!Ok()) return Error();
    if (read < kOldestVersion) Fail(kVersionTooOld);
    if (read > kCurrentVersion) Fail(kVersionTooNew);
    if (Ok()) version = read;
    return Error();
}

bool ChartStreamReader::Fits(int64_t count, size_t itemSize) {
    if (!Ok()) return false;
    if (count < 0) {
        Fail(kNotAChart);
        return false;
    }
    if (static_cast<uint64_t>(count) * itemSize > reader_.Remaining()) {
        // No code is stored here, so Error() chooses between kEndOfFile and kReadPastEnd by the
        // source.
        reader_.Fail();
        return false;
    }
    return true;
}

void ChartStreamWriter::Fail(ResultCode code) {
    if (error_ == kNoError) error_ = code;
}

void ChartStreamWriter::Count(size_t count) {
    // 32767 is the largest count that fits. At 32768 the writer fails, yet two bytes are still
    // written.
    if (count > static_cast<size_t>(INT16_MAX)) Fail(kListFull);
    writer_.I16(static_cast<int16_t>(count));
}

OwnedHandle ReadHandle(ChartStreamReader& stream) {
    constexpr int32_t kNoHandle = -1;
    const int32_t length = stream.In().I32();
    // Null stands for both no handle and a failed read; stream.Ok() tells them apart.
    if (!stream.Ok() || length == kNoHandle) return nullptr;
    if (!stream.Fits(length, 1)) return nullptr;
    OwnedHandle handle(NewHandleFrom(stream.In().Bytes(static_cast<size_t>(length))));
    if (handle == nullptr) stream.Fail(kMemoryFull);
    return handle;
}

void WriteHandle(ChartStreamWriter& stream, Handle handle) {
    constexpr int32_t kNoHandle = -1;
    if (handle == nullptr) {
        stream.Out().I32(kNoHandle);
        return;
    }
    const std::span<uint8_t> bytes = HandleBytes(handle);
    stream.Out().I32(static_cast<int32_t>(bytes.size()));
    stream.Out().Bytes(bytes);
}

}  // namespace kz::chart
