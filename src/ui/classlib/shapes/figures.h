// The shapes beyond rectangles and regions that the port draws: polygons and colour icons.
//
// A polygon keeps its points in the coordinates it lies in; its frame is their bounding box, and
// moving or sizing the frame moves or stretches every point.
//
// 'POLY', its stream form, each number in the stream's order: the tag 'POLY' (32 bits), the point
// count (16 bits), then h and v of each point (32 bits each). A colour icon is read from a 'cicn'
// resource and keeps the stored form; the three images the port draws with (colours, mask, black
// and white) are made from it when first needed and may be released to be made again.
#pragma once

#include <optional>
#include <vector>

#include "foundation/classlib/base_object.h"
#include "platform/byte_io.h"
#include "platform/graphics/image_resources.h"
#include "ui/classlib/shapes/shape.h"

namespace kz {

struct PolygonPoint {
    int32_t h = 0;
    int32_t v = 0;
    friend bool operator==(const PolygonPoint&, const PolygonPoint&) = default;
};

class PolygonShape final : public Shape {
public:
    PolygonShape() = default;
    explicit PolygonShape(std::vector<PolygonPoint> points);

    Status ReadFrom(Stream& stream, int32_t mode) override;
    Status WriteTo(Stream& stream, int32_t mode) override;
    // Nothing without points; the last point added stays where it was.
    void MoveTo(int32_t left, int32_t top) override;
    // Stretches the points about the top left corner; nothing while the width or height is 0.
    void SetSize(int32_t width, int32_t height) override;

    void AddPoint(int32_t h, int32_t v);
    // From the last point added, or from (0, 0) without one.
    void AddPointRelative(int32_t dh, int32_t dv);
    // With three points or more, the first again.
    void Close();
    const std::vector<PolygonPoint>& GetPoints() const { return points_; }
    int32_t GetPointCount() const { return static_cast<int32_t>(points_.size()); }

private:
    void UpdateFrame();

    std::vector<PolygonPoint> points_;
    PolygonPoint last_;
};

class IconShape final : public Shape {
public:
    IconShape() = default;
    // The 'cicn' of that name in the program's resources; without one the icon is empty and
    // draws nothing.
    explicit IconShape(const char* resourceName);
    // From the stored form; a damaged one gives an empty icon.
    explicit IconShape(ByteSpan stored);

    // The frame takes the icon's size; the icon's own size never changes.
    void SetSize(int32_t, int32_t) override {}

    bool HasData() const { return !stored_.empty(); }
    // Makes the images when they are missing; false when there is no data or it is damaged.
    bool MakeBitmaps();
    void ReleaseBitmaps() { images_.reset(); }
    bool HasBitmaps() const { return images_.has_value(); }
    // Null until MakeBitmaps succeeded.
    const ColorIcon* GetBitmaps() const { return images_ ? &*images_ : nullptr; }

private:
    void Adopt(ByteSpan stored);

    ByteVector stored_;
    std::optional<ColorIcon> images_;
};

}  // namespace kz
