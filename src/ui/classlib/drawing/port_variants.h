// The ports that bring their own pixels or their own scale: a port on a given context through a
// device scale (for pages), a port on an image of a chosen depth that can give its pixels as a
// picture, and a port on a single pixel for measuring text where there is no window.
#pragma once

#include <memory>
#include <optional>

#include "platform/graphics/device_context.h"
#include "platform/graphics/metafile_recorder.h"
#include "platform/graphics/surface.h"
#include "ui/classlib/drawing/gdi_port.h"

namespace kz {

class EmfPictureValue;
class PictureShape;
class PictureValue;
struct EnhancedMetafile;

class WindowPort final : public GdiPort {
public:
    // The scale is active when either factor is not exactly 1.
    WindowPort(DeviceContext* context, double scaleX, double scaleY);
    // Again, for instance after AttachDc, which resets the scale.
    void SetDeviceScale(double scaleX, double scaleY) { GdiPort::SetDeviceScale(scaleX, scaleY); }
};

class DibSectionPort final : public GdiPort {
public:
    // Depth 1, 2, 4, 8, 16 or 32; 0 takes the screen's, 32. The image is at least 8 pixels wide
    // and 1 high; a depth or size it cannot have leaves the port detached.
    DibSectionPort(int32_t width, int32_t height, int16_t depth);
    ~DibSectionPort() override;

    int32_t GetWidth() const override { return width_; }
    int32_t GetHeight() const override { return height_; }
    // The pixels of the asked-for size as a PICT picture; null when detached.
    std::unique_ptr<PictureValue> GetPicture() const;
    // Null when detached.
    const Surface* GetPixels() const { return image_ ? &*image_ : nullptr; }

private:
    int32_t width_;
    int32_t height_;
    std::optional<Image> image_;
    DeviceContext context_;
};

// Records an enhanced metafile of what is drawn in the rectangle (x, y, width, height) of its
// coordinates: every fill, copy and text becomes records of the format, so the metafile plays
// back at any size. The port also draws into pixels of its own, which answer GetPixel and what
// the records cannot say, such as a picture drawn into the recording.
class MetafilePort final : public GdiPort {
public:
    // The reference context only serves to size the frame and may be null.
    MetafilePort(DeviceContext* reference, int32_t x, int32_t y, int32_t width, int32_t height);
    ~MetafilePort() override;

    bool IsMetafile() const override { return true; }
    // Each ends the recording and hands it over, owned by the caller; null when nothing was
    // recorded or it was taken already.
    std::unique_ptr<EnhancedMetafile> CloseMetafile();
    std::unique_ptr<EmfPictureValue> CloseAsPicture();
    std::unique_ptr<PictureShape> CloseAsPictureShape();

private:
    Rect frame_;
    std::optional<Image> pixels_;
    MetafileRecorder recorder_;
    DeviceContext context_;
    bool recording_ = false;
};

class BitmapPort final : public GdiPort {
public:
    BitmapPort();
    ~BitmapPort() override;

private:
    std::optional<Image> pixel_;
    DeviceContext context_;
};

}  // namespace kz
