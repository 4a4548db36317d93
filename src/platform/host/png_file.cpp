/*
 * Builds a PNG in memory and writes it to disk in one go. The pixels become rows of red, green and
 * blue bytes, the rows become a zlib stream of stored blocks, and the stream becomes the data of a
 * single chunk. Each stage takes the whole output of the one before, so the image is held several
 * times over while it is saved.
 */
#include "platform/host/png_file.h"

#include <array>
#include <fstream>

#include "platform/byte_io.h"
#include "platform/graphics/pixel_format.h"

namespace kz::host {
namespace {

constexpr std::string_view kSignature = "\x89PNG\r\n\x1A\n";
constexpr uint8_t kTrueColor = 2;
constexpr uint8_t kUnfilteredRow = 0;
constexpr uint16_t kZlibHeader = 0x7801;
constexpr size_t kMaxStoredBlock = 0xFFFF;

// The table for the reflected CRC-32 that PNG uses, made at compile time: an entry is what eight
// single-bit steps make of its index.
constexpr std::array<uint32_t, 256> kCrcTable = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t byte = 0; byte < table.size(); ++byte) {
        uint32_t crc = byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (crc & 1 ? 0xEDB88320 : 0);
        table[byte] = crc;
    }
    return table;
}();

uint32_t Crc32(ByteSpan bytes) {
    uint32_t crc = ~0u;
    for (const uint8_t byte : bytes) crc = kCrcTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

uint32_t Adler32(ByteSpan bytes) {
    // The largest prime below 65536. Both sums stay under it, so each fits its half of the result.
    constexpr uint32_t kModulus = 65521;
    uint32_t low = 1;
    uint32_t high = 0;
    for (const uint8_t byte : bytes) {
        low = (low + byte) % kModulus;
        high = (high + low) % kModulus;
    }
    return high << 16 | low;
}

// A zlib stream without compression: screenshots are looked at, not kept.
ByteVector StoredStream(ByteSpan bytes) {
    ByteWriter stream;
    stream.U16(kZlibHeader);
    for (ByteSpan rest = bytes; !rest.empty();) {
        const auto count = static_cast<uint16_t>(std::min(rest.size(), kMaxStoredBlock));
        // A set lowest bit marks the last block, and the clear bits above it mean stored. 70000
        // bytes go out as 65535 with a 0, then 4465 with a 1.
        stream.U8(count == rest.size());
        // Deflate wants the length and its complement with the low byte first, while the writer
        // puts the high byte first, as the rest of a PNG needs.
        stream.U16(ReverseBytes(count));
        stream.U16(ReverseBytes(static_cast<uint16_t>(~count)));
        stream.Bytes(rest.first(count));
        rest = rest.subspan(count);
    }
    stream.U32(Adler32(bytes));
    return stream.Take();
}

ByteVector ImageRows(const Surface& surface) {
    const PixelFormat format(surface);
    std::vector<Color> colors(surface.bounds.Width());
    // The one byte more in each row names its filter.
    ByteVector rows((colors.size() * 3 + 1) * surface.bounds.Height());
    uint8_t* next = rows.data();
    for (int v = surface.bounds.top; v < surface.bounds.bottom; ++v) {
        format.ReadColors(surface.Row(v), 0, colors);
        *next++ = kUnfilteredRow;
        for (const Color color : colors) {
            *next++ = RedOf(color);
            *next++ = GreenOf(color);
            *next++ = BlueOf(color);
        }
    }
    return rows;
}

void WriteChunk(ByteWriter& file, std::string_view type, ByteSpan data) {
    file.U32(static_cast<uint32_t>(data.size()));
    // Taken after the length, because the checksum covers the type and the data but not the
    // length.
    const size_t start = file.Size();
    file.Bytes(AsBytes(type));
    file.Bytes(data);
    file.U32(Crc32(file.View().subspan(start)));
}

}  // namespace

bool SavePng(const Surface& surface, const std::string& path) {
    if (!surface.IsUsable()) return false;
    ByteWriter header;
    header.I32(surface.bounds.Width());
    header.I32(surface.bounds.Height());
    header.U8(8);  // bits to a channel
    header.U8(kTrueColor);
    header.Zeros(3);  // the default compression and filters; not interlaced

    ByteWriter png;
    png.Bytes(AsBytes(kSignature));
    WriteChunk(png, "IHDR", header.View());
    WriteChunk(png, "IDAT", StoredStream(ImageRows(surface)));
    WriteChunk(png, "IEND", {});

    std::ofstream file(path, std::ios::binary);
    // Flushed before the stream is tested, so that an error in the last write still shows in the
    // result.
    return static_cast<bool>(file << AsText(png.View()) << std::flush);
}

}  // namespace kz::host
