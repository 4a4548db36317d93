// After its opcode an image has: an address, if it is direct colour; a bit map or pixel map; a
// colour table, if it is an indexed pixel map; the source and destination rectangles; the mode; a
// region, if it is masked; its rows. A packed row starts with its length.
#include <algorithm>
#include <optional>

#include "platform/graphics/picture/operands.h"
#include "platform/graphics/pixel_depths.h"
#include "platform/graphics/pixel_format.h"
#include "platform/toolbox/bytes.h"

namespace kz {
namespace {

constexpr int kShortestPackedRow = 8;
constexpr int kLongestRowWithByteCount = 250;
constexpr uint32_t kDirectImageAddress = 0xFF;
// The opcodes of images with a mask region are the odd ones.
constexpr uint16_t kWithMaskRegion = 1;
constexpr uint16_t kDitheredPattern = 2;

// How the rows of one image are stored.
struct RowCoding {
    RowCoding(const PixelLayout& layout, bool mayBePacked)
        : width(layout.bounds.Width()),
          depth(layout.depth),
          rowBytes(layout.rowBytes),
          size(layout.rowBytes) {
        const bool hasByteChannels = depth > 16;
        if (hasByteChannels && layout.packing == RowPacking::DropPadding) {
            pixelStep = 3;
            size = width * pixelStep;
            return;
        }
        isPacked =
            mayBePacked && rowBytes >= kShortestPackedRow && layout.packing != RowPacking::None;
        if (!hasByteChannels) return;
        const int channels = (isPacked ? layout.components == 4 : depth == 32) ? 4 : 3;
        pixelStep = isPacked ? 1 : channels;
        channelStep = isPacked ? width : 1;
        firstRed = (channels - 3) * channelStep;
        if (isPacked) size = width * channels;
    }

    bool HasWordCount() const { return rowBytes > kLongestRowWithByteCount; }

    int width;
    int depth;
    int rowBytes;
    int size;  // of an unpacked row
    bool isPacked = false;
    // Where the channels of direct colour lie in an unpacked row.
    int firstRed = 0;
    int pixelStep = 0;
    int channelStep = 1;
};

// The same runs as TbUnpackBits reads, but of two-byte units; it answers likewise.
std::optional<size_t> UnpackWords(ByteSpan packed, MutableByteSpan row) {
    ByteReader reader(packed);
    while (!row.empty()) {
        const int flag = reader.I8();
        const ByteSpan run = reader.Bytes(flag < 0 ? 2 : 2 * (flag + 1));
        const size_t copies = flag < 0 ? 1 - flag : 1;
        if (!reader.Ok() || copies * run.size() > row.size()) return std::nullopt;
        for (size_t copy = 0; copy < copies; ++copy, row = row.subspan(run.size())) {
            std::ranges::copy(run, row.begin());
        }
    }
    return reader.Position();
}

enum class LengthSize { Byte, Word };
// Exact: the packed bytes make the row and nothing is left over; Loose: some are left over.
enum class RowFit { Exact, Loose };

// The row packed at the reader's place, unpacked into `row`, and the reader after it; nothing
// when it does not make a row that fits as asked. The reader itself does not move.
std::optional<ByteReader> UnpackRow(ByteReader reader, const RowCoding& coding, LengthSize length,
                                    RowFit fit, MutableByteSpan row) {
    const size_t count = length == LengthSize::Word ? reader.U16() : reader.U8();
    const ByteSpan packed = reader.Bytes(count);
    if (!reader.Ok()) return std::nullopt;
    const std::optional<size_t> used =
        coding.depth == 16 ? UnpackWords(packed, row) : TbUnpackBits(packed, row);
    if (!used || (fit == RowFit::Exact && *used != packed.size())) return std::nullopt;
    return reader;
}

// A packed row begins with its length, of one byte in rows of up to 250 bytes and of two beyond.
// Some writers give one byte to the length of every row that packs into fewer than 251 bytes,
// whatever the image's row width, so a two-byte length that does not make exactly one row is
// read again as one byte. Empty if the row is damaged.
ByteSpan ReadRow(ByteReader& reader, const RowCoding& coding, ByteVector& buffer) {
    if (!coding.isPacked) return reader.Bytes(coding.size);
    buffer.resize(coding.size);
    const LengthSize length = coding.HasWordCount() ? LengthSize::Word : LengthSize::Byte;
    std::optional<ByteReader> after = UnpackRow(reader, coding, length, RowFit::Exact, buffer);
    if (!after && length == LengthSize::Word) {
        after = UnpackRow(reader, coding, LengthSize::Byte, RowFit::Exact, buffer);
    }
    if (!after) after = UnpackRow(reader, coding, length, RowFit::Loose, buffer);
    if (!after) {
        reader.Fail();
        return {};
    }
    reader = *after;
    return buffer;
}

void StoreRow(ByteSpan stored, const RowCoding& coding, uint8_t* row) {
    if (coding.depth <= kMostIndexedDepth) {
        std::copy_n(stored.begin(), (coding.width * coding.depth + 7) / 8, row);
        return;
    }
    for (int column = 0; column < coding.width; ++column) {
        if (coding.depth == kHighColourDepth) {
            StorePixel(row, column, kHighColourDepth,
                       LoadInteger<uint16_t>(&stored[2 * column], ByteOrder::Big));
            continue;
        }
        const uint8_t* red = &stored[coding.firstRed + column * coding.pixelStep];
        reinterpret_cast<Color*>(row)[column] =
            MakeColor(red[0], red[coding.channelStep], red[2 * coding.channelStep]);
    }
}

Image ReadRows(ByteReader& reader, const PixelLayout& layout, const RowCoding& coding,
               std::shared_ptr<const ColorTable> colors, PixelRows rows) {
    Image image;
    if (rows == PixelRows::Decode) {
        const int depth = layout.depth == 24 ? 32 : layout.depth;
        image = Image::Create(layout.bounds, depth, std::move(colors)).value_or(Image());
    }
    ByteVector buffer;
    for (int v = layout.bounds.top; v < layout.bounds.bottom && reader.Ok(); ++v) {
        const ByteSpan stored = ReadRow(reader, coding, buffer);
        if (image.pixels && reader.Ok()) StoreRow(stored, coding, image.Row(v));
    }
    return image;
}

ByteVector UnpackedRow(const Surface& source, int v, const RowCoding& coding) {
    ByteVector stored(coding.size);
    if (source.IsIndexed()) {
        std::copy_n(source.Row(v), std::min(coding.size, source.rowBytes), stored.begin());
        return stored;
    }
    std::vector<Color> colors(coding.width);
    PixelFormat(source).ReadColors(source.Row(v), 0, colors);
    for (int column = 0; column < coding.width; ++column) {
        uint8_t* red = &stored[coding.firstRed + column * coding.pixelStep];
        red[0] = RedOf(colors[column]);
        red[coding.channelStep] = GreenOf(colors[column]);
        red[2 * coding.channelStep] = BlueOf(colors[column]);
    }
    return stored;
}

void WriteRows(ByteWriter& writer, const Surface& source, const RowCoding& coding) {
    for (int v = source.bounds.top; v < source.bounds.bottom; ++v) {
        ByteVector row = UnpackedRow(source, v, coding);
        if (coding.isPacked) {
            row = TbPackBits(row);
            if (coding.HasWordCount()) writer.U8(static_cast<uint8_t>(row.size() >> 8));
            writer.U8(static_cast<uint8_t>(row.size()));
        }
        writer.Bytes(row);
    }
}

// Direct colour is always stored with 32 bits a pixel.
PixelLayout StoredLayout(const Surface& source) {
    PixelLayout layout = PixelLayout::Of(source);
    if (source.IsIndexed()) return layout;
    layout.depth = 32;
    layout.rowBytes = RowBytesFor(source.bounds.Width(), 32);
    layout.packing = RowPacking::PlaneRuns;
    return layout;
}

}  // namespace

void WriteBitsOperation(ByteWriter& writer, const BitsTransfer& transfer) {
    const Surface& source = transfer.source;
    std::optional<ByteVector> mask;
    if (transfer.mask) mask = EncodeRegion(*transfer.mask);
    const PictureOp op = source.IsIndexed() ? PictureOp::PackedBits : PictureOp::DirectBits;
    writer.U16(static_cast<uint16_t>(op) + mask.has_value());

    const PixelLayout layout = StoredLayout(source);
    if (!source.IsIndexed()) writer.U32(kDirectImageAddress);
    WritePixelLayout(writer, layout);
    if (layout.isPixelMap && source.IsIndexed()) WriteColorTable(writer, *source.Colors());
    writer.WriteRect(transfer.sourceRect);
    writer.WriteRect(transfer.destinationRect);
    writer.I16(static_cast<int16_t>(transfer.mode));
    if (mask) writer.Bytes(*mask);
    WriteRows(writer, source, RowCoding(layout, true));
}

BitsOperands ReadBitsOperands(ByteReader& reader, PictureOp op, PixelRows rows) {
    const bool isDirect = op >= PictureOp::DirectBits;
    if (isDirect) reader.Skip(kStoredAddressSize);
    const PixelLayout layout = ReadPixelLayout(reader);
    if (isDirect != (layout.depth > kMostIndexedDepth)) reader.Fail();
    std::shared_ptr<const ColorTable> colors;
    if (layout.isPixelMap && !isDirect) colors = ReadColorTable(reader);

    BitsOperands bits;
    bits.sourceRect = reader.ReadRect();
    bits.destinationRect = reader.ReadRect();
    bits.mode = static_cast<TransferMode>(reader.I16());
    if ((static_cast<uint16_t>(op) & kWithMaskRegion) != 0) bits.mask = ReadRegion(reader);
    const RowCoding coding(layout, op >= PictureOp::PackedBits);
    bits.image = ReadRows(reader, layout, coding, std::move(colors), rows);
    return bits;
}

Pattern ReadPixelPattern(ByteReader& reader) {
    const uint16_t kind = reader.U16();
    const Pattern plain = ReadPattern(reader);
    if (kind == kDitheredPattern) {
        ReadColor(reader);
        return plain;
    }
    const PixelLayout layout = ReadPixelLayout(reader);
    ReadColorTable(reader);
    ReadRows(reader, layout, RowCoding(layout, true), nullptr, PixelRows::Skip);
    return plain;
}

}  // namespace kz
