/*
 * Turns pictures into enhanced metafiles and back by playing the one format into a recorder of the
 * other, and reads a metafile's frame out of its header. Both conversions check their input first,
 * then work out a frame in pixels that starts at (0, 0) and play into it; if the playing fails,
 * nothing is returned. Sizes pass between pixels and hundredths of a millimetre at 96 dots to the
 * inch.
 */
#include "platform/graphics/enhanced_metafile.h"

#include <algorithm>

#include "platform/graphics/metafile_player.h"
#include "platform/graphics/metafile_recorder.h"
#include "platform/graphics/metafile_records.h"
#include "platform/graphics/picture/picture.h"
#include "platform/graphics/picture/recorder.h"

namespace kz {

namespace {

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
    // The fields above are read unchecked; this one test must pass before the frame is used, so a
    // short input ends here.
    if (!in.Ok() || type != emr::kHeader || size < emr::kLeastHeaderSize || size > bits.size() ||
        signature != emr::kSignature) {
        return std::nullopt;
    }
    return frame;
}

namespace {

int32_t ToPixels(int64_t hundredthsOfMillimetre) {
    if (hundredthsOfMillimetre <= 0) return 0;
    const int64_t scaled = hundredthsOfMillimetre * kScreenDotsPerInch;
    // Adding the divisor less one rounds up: 1 unit gives (96 + 2539) / 2540 = 1 pixel, and 2540
    // units give exactly 96.
    return static_cast<int32_t>((scaled + kHundredthsOfMillimetrePerInch - 1) /
                                kHundredthsOfMillimetrePerInch);
}

}  // namespace

int32_t MetafileWidthInPixels(const MetafileFrame& frame) {
    // Widened before subtracting, since edges far apart on both sides of 0 would overflow 32 bits.
    return ToPixels(int64_t{frame.right} - frame.left);
}

int32_t MetafileHeightInPixels(const MetafileFrame& frame) {
    return ToPixels(int64_t{frame.bottom} - frame.top);
}

// Rounds towards zero, which ToPixels makes good by rounding up: 100 pixels become 2645 units, and
// those become 100 pixels again.
int32_t PixelsToMetafileUnits(int32_t pixels) {
    return static_cast<int32_t>(int64_t{pixels} * kHundredthsOfMillimetrePerInch /
                                kScreenDotsPerInch);
}

std::optional<EnhancedMetafile> MetafileOfPicture(ByteSpan picture, std::string_view description) {
    if (!IsSoundPicture(picture)) return std::nullopt;
    const Rect frame = PictureFrame(picture);
    if (frame.IsEmpty()) return std::nullopt;
    // Rect takes the bottom before the right, hence the height first.
    const Rect pixels(0, 0, frame.Height(), frame.Width());
    MetafileRecorder recorder;
    MetafileDrawingTarget target(recorder);
    if (!PlayPicture(picture, pixels, target)) return std::nullopt;
    const MetafileFrame units{0, 0, PixelsToMetafileUnits(pixels.right),
                              PixelsToMetafileUnits(pixels.bottom)};
    return recorder.Finish(pixels, units, description);
}

std::optional<ByteVector> PictureOfMetafile(ByteSpan bits) {
    const std::optional<MetafileFrame> frame = ReadMetafileFrame(bits);
    if (!frame || !IsSoundMetafile(bits)) return std::nullopt;
    // The sides are capped separately, so a frame with one side over the cap changes its
    // proportions.
    const int32_t width = std::min(MetafileWidthInPixels(*frame), int32_t{32767});
    const int32_t height = std::min(MetafileHeightInPixels(*frame), int32_t{32767});
    // An empty or inverted frame has come out as 0 and stops here.
    if (width <= 0 || height <= 0) return std::nullopt;
    const Rect pixels(0, 0, height, width);
    PictureRecorder recorder(pixels);
    if (!PlayMetafile(bits, pixels, recorder, pixels)) return std::nullopt;
    recorder.End();
    return recorder.TakeBytes();
}

}  // namespace kz
