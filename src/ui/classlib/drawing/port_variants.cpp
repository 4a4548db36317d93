#include "ui/classlib/drawing/port_variants.h"

#include <algorithm>

#include "platform/graphics/picture/picture.h"
#include "ui/classlib/pictures/picture_value.h"

namespace kz {

namespace {

constexpr int16_t kScreenDepth = 32;
constexpr int32_t kLeastWidth = 8;

}  // namespace

WindowPort::WindowPort(DeviceContext* context, double scaleX, double scaleY) : GdiPort(context) {
    GdiPort::SetDeviceScale(scaleX, scaleY);
}

DibSectionPort::DibSectionPort(int32_t width, int32_t height, int16_t depth)
    : GdiPort(nullptr), width_(width), height_(height) {
    if (depth == 0) depth = kScreenDepth;
    const int32_t pixelsWide = std::max(width, kLeastWidth);
    const int32_t pixelsHigh = std::max(height, 1);
    if (pixelsWide > 32767 || pixelsHigh > 32767) return;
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
    shown.bounds =
        Rect(0, 0, static_cast<int16_t>(std::min(height_, int32_t{image_->bounds.bottom})),
             static_cast<int16_t>(std::min(width_, int32_t{image_->bounds.right})));
    ByteVector picture = EncodeImagePicture(shown);
    if (picture.size() < kPictureHeaderSize) return nullptr;
    SwapPictureHeader(picture);
    return std::make_unique<PictureValue>(picture.data(), static_cast<int32_t>(picture.size()));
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
