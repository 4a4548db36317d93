/*
 * Builds a shape around a picture value made from bytes, handed over by the caller or loaded from
 * a resource, then takes the shape's size from it through SizeToPicture. A source that gives no
 * picture leaves picture_ null and the size untouched. SetPicture does not run SizeToPicture, so a
 * later picture leaves the size as it is.
 */
#include "ui/classlib/pictures/picture_shape.h"

#include "foundation/classlib/resource_files/resource_file.h"

namespace kz {

namespace {

constexpr FourCharCode kPictureResource = "PICT"_code;

}  // namespace

PictureShape::PictureShape(const uint8_t* bytes, int32_t count, PictureFormat format) {
    std::unique_ptr<ValueBase> value = NewPictureValue(format);
    if (value == nullptr) return;
    // The cast holds because NewPictureValue makes only PictureValue objects or ones derived from
    // it.
    picture_.reset(static_cast<PictureValue*>(value.release()));
    picture_->SetFromData(bytes, count);
    SizeToPicture();
}

PictureShape::PictureShape(std::unique_ptr<PictureValue> picture) : picture_(std::move(picture)) {
    SizeToPicture();
}

PictureShape::PictureShape(ResourceFile& resources, int16_t id, const char* name) {
    const ResourceHandle resource =
        name != nullptr && name[0] != '\0'
            ? resources.GetResourceByCStringName(kPictureResource, name, nullptr)
            : resources.GetResource(kPictureResource, id, nullptr);
    if (resource == nullptr) return;
    const auto* bytes = reinterpret_cast<const uint8_t*>(resources.LockResource(resource));
    const int32_t size = resources.GetResourceSize(resource);
    if (bytes != nullptr && size > 0) {
        // The value copies the bytes, so the resource can be unlocked and released below.
        picture_ = std::make_unique<PictureValue>(bytes, size);
        SizeToPicture();
    }
    resources.UnlockResource(resource);
    resources.ReleaseResource(resource);
}

void PictureShape::SizeToPicture() {
    if (picture_ == nullptr) return;
    int32_t width = 0;
    int32_t height = 0;
    picture_->GetSize(width, height);
    SetSize(width, height);
}

}  // namespace kz
