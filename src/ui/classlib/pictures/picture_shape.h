// A picture value placed in a rectangle, for the drawing port. The display mode tells the port how
// to fill the rectangle: 3 repeats the picture in tiles of the rectangle's own size, any other
// mode stretches it over the rectangle.
#pragma once

#include <memory>

#include "ui/classlib/pictures/picture_value.h"
#include "ui/classlib/shapes/shape.h"

namespace kz {

class ResourceFile;

namespace picture_mode {
constexpr int16_t kStretched = 1;
constexpr int16_t kTiled = 3;
}  // namespace picture_mode

class PictureShape final : public Shape {
public:
    // The bytes as a picture of the format, sized to it; a format without a value class gives a
    // shape without a picture.
    PictureShape(const uint8_t* bytes, int32_t count, PictureFormat format);
    // Takes the value over, or none.
    explicit PictureShape(std::unique_ptr<PictureValue> picture);
    // The 'PICT' resource of that name, or of that id when the name is null or empty.
    PictureShape(ResourceFile& resources, int16_t id, const char* name);

    PictureValue* GetPicture() const { return picture_.get(); }
    void SetPicture(std::unique_ptr<PictureValue> picture) { picture_ = std::move(picture); }
    int16_t GetDisplayMode() const { return displayMode_; }
    void SetDisplayMode(int16_t mode) { displayMode_ = mode; }

private:
    void SizeToPicture();

    std::unique_ptr<PictureValue> picture_;
    int16_t displayMode_ = picture_mode::kStretched;
    int16_t setting_ = 0;
};

}  // namespace kz
