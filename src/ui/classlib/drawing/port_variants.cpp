/*
 * Sets up ports with pixels or a scale of their own. The image-backed constructors create pixels,
 * bind a context to them and attach that context last, so a failed creation leaves the port
 * detached. Their destructors detach first, because the context and image are members and are
 * destroyed before the GdiPort base that was given the context. A metafile port also hangs a
 * recorder on its context, and its three closing calls build on one another.
 */
#include "ui/classlib/drawing/port_variants.h"

#include <algorithm>

#include "platform/graphics/enhanced_metafile.h"
#include "platform/graphics/picture/picture.h"
#include "ui/classlib/pictures/picture_shape.h"
#include "ui/classlib/pictures/picture_value.h"
#include "ui/classlib/shapes/shape.h"

namespace kz {

namespace {

constexpr int16_t kScreenDepth = 32;
// Three bytes to a pixel, which the drawing core keeps in four.
constexpr int16_t kPackedDepth = 24;
constexpr int32_t kLeastWidth = 8;
// Bitmaps no wider or higher than a 16-bit coordinate reaches.
constexpr int32_t kLargestExtent = 32767;
constexpr std::string_view kMetafileDescription = "TEV Vantorix";

}  // namespace

WindowPort::WindowPort(DeviceContext* context, double scaleX, double scaleY) : GdiPort(context) {
    // Set after the base has taken the context, since attaching resets the scale.
    GdiPort::SetDeviceScale(scaleX, scaleY);
}

DibSectionPort::DibSectionPort(int32_t width, int32_t height, int16_t depth)
    : GdiPort(nullptr), width_(width), height_(height) {
    if (depth == 0 || depth == kPackedDepth) depth = kScreenDepth;
    // A request for 5 by 0 makes an image of 8 by 1, while width_ and height_ keep 5 and 0.
    const int32_t pixelsWide = std::max(width, kLeastWidth);
    const int32_t pixelsHigh = std::max(height, 1);
    if (pixelsWide > kLargestExtent || pixelsHigh > kLargestExtent) return;
    // Indexed depths take the standard table, which starts with white as a new image does.
    image_ = Image::Create(Rect(0, 0, pixelsHigh, pixelsWide), depth,
                           depth <= 8 ? StandardColorTable(depth) : nullptr);
    if (!image_) return;
    context_.Bind(*image_);
    AttachDc(&context_);
}

DibSectionPort::~DibSectionPort() {
    DetachDc();
}

std::unique_ptr<PictureValue> DibSectionPort::GetPicture() const {
    if (!image_ || width_ < 1 || height_ < 1) return nullptr;
    // The picture shows the size that was asked for, not the rounded-up image.
    Surface shown = *image_;
    // Only the copy's bounds shrink: asked for 5 wide, an image 8 wide is encoded as 5. The
    // minimum with the image's own bounds also keeps the casts within 16 bits.
    shown.bounds =
        Rect(0, 0, static_cast<int16_t>(std::min(height_, int32_t{image_->bounds.bottom})),
             static_cast<int16_t>(std::min(width_, int32_t{image_->bounds.right})));
    ByteVector picture = EncodeImagePicture(shown);
    // SwapPictureHeader works on the header in place, so shorter data is refused first.
    if (picture.size() < kPictureHeaderSize) return nullptr;
    SwapPictureHeader(picture);
    return std::make_unique<PictureValue>(picture.data(), static_cast<int32_t>(picture.size()));
}

MetafilePort::MetafilePort(DeviceContext*, int32_t x, int32_t y, int32_t width, int32_t height)
    : GdiPort(nullptr), frame_(ToRect(x, y, width, height)) {
    if (frame_.IsEmpty()) return;
    // The image lies at the frame's place, so that port coordinates need no offset.
    pixels_ = Image::Create(frame_, 32);
    if (!pixels_) return;
    context_.Bind(*pixels_);
    context_.SetRecorder(&recorder_);
    AttachDc(&context_);
    recording_ = true;
}

MetafilePort::~MetafilePort() {
    DetachDc();
}

std::unique_ptr<EnhancedMetafile> MetafilePort::CloseMetafile() {
    if (!recording_) return nullptr;
    // Cleared first, so a second close of whichever kind gets null.
    recording_ = false;
    DetachDc();
    context_.SetRecorder(nullptr);
    // Finish takes the same rectangle twice, in pixels and in metafile units.
    const MetafileFrame frame{PixelsToMetafileUnits(frame_.left), PixelsToMetafileUnits(frame_.top),
                              PixelsToMetafileUnits(frame_.right),
                              PixelsToMetafileUnits(frame_.bottom)};
    return std::make_unique<EnhancedMetafile>(
        recorder_.Finish(frame_, frame, kMetafileDescription));
}

std::unique_ptr<EmfPictureValue> MetafilePort::CloseAsPicture() {
    std::unique_ptr<EnhancedMetafile> metafile = CloseMetafile();
    if (!metafile) return nullptr;
    // release gives up the pointer, and Owned makes the picture value responsible for the
    // metafile.
    return std::make_unique<EmfPictureValue>(metafile.release(), PictureOwnership::Owned);
}

std::unique_ptr<PictureShape> MetafilePort::CloseAsPictureShape() {
    std::unique_ptr<EmfPictureValue> picture = CloseAsPicture();
    if (!picture) return nullptr;
    return std::make_unique<PictureShape>(std::move(picture));
}

BitmapPort::BitmapPort() : GdiPort(nullptr), pixel_(Image::Create(Rect(0, 0, 1, 1), 32)) {
    if (!pixel_) return;
    context_.Bind(*pixel_);
    AttachDc(&context_);
}

BitmapPort::~BitmapPort() {
    DetachDc();
}

}  // namespace kz
