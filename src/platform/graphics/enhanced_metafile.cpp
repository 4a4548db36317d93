#include "platform/graphics/enhanced_metafile.h"

namespace kz {

namespace {

constexpr uint32_t kHeaderRecord = 1;
constexpr uint32_t kSignature = 0x464D4520;  // " EMF"
constexpr uint32_t kLeastHeaderSize = 88;
constexpr int64_t kScreenDotsPerInch = 96;
constexpr int64_t kHundredthsOfMillimetrePerInch = 2540;
constexpr uint32_t kCommentRecord = 70;
constexpr uint32_t kEndRecord = 14;
constexpr uint32_t kEndRecordSize = 20;
constexpr uint32_t kHeaderSize = 108;
constexpr uint32_t kPictureMark = 0x54434950;  // "PICT" as a little-endian word
constexpr uint32_t kRecordLimit = 1'000'000;

// A record's size rounded up to whole words, as the format keeps them.
uint32_t Padded(size_t size) {
    return static_cast<uint32_t>((size + 3) / 4 * 4);
}

}  // namespace

std::optional<MetafileFrame> ReadMetafileFrame(ByteSpan bits) {
    ByteReader in(bits, ByteOrder::Little);
    const uint32_t type = in.Integer<uint32_t>();
    const uint32_t size = in.Integer<uint32_t>();
    in.Skip(16);  // the bounds in device units
    MetafileFrame frame;
    frame.left = in.Integer<int32_t>();
    frame.top = in.Integer<int32_t>();
    frame.right = in.Integer<int32_t>();
    frame.bottom = in.Integer<int32_t>();
    const uint32_t signature = in.Integer<uint32_t>();
    if (!in.Ok() || type != kHeaderRecord || size < kLeastHeaderSize || size > bits.size() ||
        signature != kSignature) {
        return std::nullopt;
    }
    return frame;
}

namespace {

int32_t ToPixels(int64_t hundredthsOfMillimetre) {
    if (hundredthsOfMillimetre <= 0) return 0;
    const int64_t scaled = hundredthsOfMillimetre * kScreenDotsPerInch;
    return static_cast<int32_t>((scaled + kHundredthsOfMillimetrePerInch - 1) /
                                kHundredthsOfMillimetrePerInch);
}

}  // namespace

int32_t MetafileWidthInPixels(const MetafileFrame& frame) {
    return ToPixels(int64_t{frame.right} - frame.left);
}

int32_t MetafileHeightInPixels(const MetafileFrame& frame) {
    return ToPixels(int64_t{frame.bottom} - frame.top);
}

int32_t PixelsToMetafileUnits(int32_t pixels) {
    return static_cast<int32_t>(int64_t{pixels} * kHundredthsOfMillimetrePerInch /
                                kScreenDotsPerInch);
}

EnhancedMetafile MetafileOfPicture(ByteSpan storedPicture, const MetafileFrame& frame,
                                   std::string_view description) {
    std::u16string wide(description.begin(), description.end());
    wide.push_back(0);
    wide.push_back(0);
    const uint32_t descriptionBytes = Padded(wide.size() * 2);
    const uint32_t headerSize = kHeaderSize + descriptionBytes;
    const uint32_t commentSize = Padded(12 + 4 + storedPicture.size());
    const uint32_t total = headerSize + commentSize + kEndRecordSize;

    ByteWriter out(ByteOrder::Little);
    out.Integer<uint32_t>(kHeaderRecord);
    out.Integer<uint32_t>(headerSize);
    // The bounds in pixels, inclusive, then the frame.
    out.Integer<int32_t>(0);
    out.Integer<int32_t>(0);
    out.Integer<int32_t>(MetafileWidthInPixels(frame) - 1);
    out.Integer<int32_t>(MetafileHeightInPixels(frame) - 1);
    for (const int32_t edge : {frame.left, frame.top, frame.right, frame.bottom}) {
        out.Integer<int32_t>(edge);
    }
    out.Integer<uint32_t>(kSignature);
    out.Integer<uint32_t>(0x10000);  // version
    out.Integer<uint32_t>(total);
    out.Integer<uint32_t>(3);  // records
    out.Integer<uint16_t>(0);  // handles
    out.Integer<uint16_t>(0);
    out.Integer<uint32_t>(static_cast<uint32_t>(wide.size()));
    out.Integer<uint32_t>(kHeaderSize);
    out.Integer<uint32_t>(0);  // palette entries
    // The reference device: a screen of 96 pixels an inch, 1024 by 768.
    out.Integer<int32_t>(1024);
    out.Integer<int32_t>(768);
    out.Integer<int32_t>(static_cast<int32_t>(1024 * 254 / kScreenDotsPerInch / 10));
    out.Integer<int32_t>(static_cast<int32_t>(768 * 254 / kScreenDotsPerInch / 10));
    out.Integer<uint32_t>(0);  // pixel format
    out.Integer<uint32_t>(0);
    out.Integer<uint32_t>(0);  // no OpenGL
    out.Integer<uint32_t>(static_cast<uint32_t>(1024 * 254000 / kScreenDotsPerInch / 10));
    out.Integer<uint32_t>(static_cast<uint32_t>(768 * 254000 / kScreenDotsPerInch / 10));
    for (const char16_t unit : wide) out.Integer<uint16_t>(unit);
    while (out.Size() < headerSize) out.U8(0);

    out.Integer<uint32_t>(kCommentRecord);
    out.Integer<uint32_t>(commentSize);
    out.Integer<uint32_t>(static_cast<uint32_t>(4 + storedPicture.size()));
    out.Integer<uint32_t>(kPictureMark);
    out.Bytes(storedPicture);
    while (out.Size() < headerSize + commentSize) out.U8(0);

    out.Integer<uint32_t>(kEndRecord);
    out.Integer<uint32_t>(kEndRecordSize);
    out.Integer<uint32_t>(0);
    out.Integer<uint32_t>(16);
    out.Integer<uint32_t>(kEndRecordSize);
    return EnhancedMetafile{out.Take()};
}

std::optional<ByteVector> PictureInMetafile(ByteSpan bits) {
    if (!ReadMetafileFrame(bits)) return std::nullopt;
    ByteReader in(bits, ByteOrder::Little);
    // Every record gives its own size; only whole records within the bytes are read.
    for (uint32_t count = 0; count < kRecordLimit && in.Remaining() >= 8; ++count) {
        const size_t start = in.Position();
        const uint32_t type = in.Integer<uint32_t>();
        const uint32_t size = in.Integer<uint32_t>();
        if (size < 8 || size % 4 != 0 || size > bits.size() - start) return std::nullopt;
        if (type == kCommentRecord && size >= 16) {
            const uint32_t length = in.Integer<uint32_t>();
            const uint32_t mark = in.Integer<uint32_t>();
            if (mark == kPictureMark && length >= 4 && length <= size - 12) {
                const ByteSpan picture = in.Bytes(length - 4);
                if (in.Ok()) return ByteVector(picture.begin(), picture.end());
            }
        }
        if (type == kEndRecord) return std::nullopt;
        in.Seek(start + size);
    }
    return std::nullopt;
}

}  // namespace kz
