#include "platform/graphics/enhanced_metafile.h"

namespace kz {

namespace {

constexpr uint32_t kHeaderRecord = 1;
constexpr uint32_t kSignature = 0x464D4520;  // " EMF"
constexpr uint32_t kLeastHeaderSize = 88;
constexpr int64_t kScreenDotsPerInch = 96;
constexpr int64_t kHundredthsOfMillimetrePerInch = 2540;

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

}  // namespace kz
