// The shapes beyond rectangles and regions: ovals, rounded rectangles, arcs, lines, polygons and
// colour icons. Ovals, rounded rectangles, arcs and lines are plain values over their frame.
//
// Arc angles are kept in a unit in which a full turn is pi (a degree is pi / 360); the start
// always lies in [0, pi), the arc keeps its sign.
//
// A polygon keeps its points in the coordinates it lies in; its frame is their bounding box, and
// moving or sizing the frame moves or stretches every point.
//
// 'POLY', its stream form, each number in the stream's order: the tag 'POLY' (32 bits), the point
// count (16 bits), then h and v of each point (32 bits each). A colour icon is read from a 'cicn'
// resource and keeps the stored form; the three images the port draws with (colours, mask, black
// and white) are made from it when first needed and may be released to be made again.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "foundation/classlib/base_object.h"
#include "platform/byte_io.h"
#include "platform/graphics/drawing_objects.h"
#include "platform/graphics/image_resources.h"
#include "platform/pstring.h"
#include "ui/classlib/shapes/shape.h"

namespace kz {

class GdiPort;
class ResourceFile;
class String;
struct EnhancedMetafile;

// The oval inscribed in the frame.
class OvalShape : public Shape {
public:
    OvalShape() = default;
};

// A rectangle marked as rounded; whoever draws it chooses the corners.
class RoundRectShape : public Shape {
public:
    RoundRectShape() = default;
    // A negative width or height is stored as its absolute value.
    RoundRectShape(int32_t left, int32_t top, int32_t width, int32_t height)
        : Shape(left, top, width, height) {}
};

// A rounded rectangle with its own corner oval.
class RectShapeB : public RectShape {
public:
    RectShapeB() = default;
    RectShapeB(int32_t left, int32_t top, int32_t width, int32_t height, int32_t cornerWidth,
               int32_t cornerHeight)
        : RectShape(left, top, width, height),
          cornerWidth_(cornerWidth),
          cornerHeight_(cornerHeight) {}

    int32_t GetCornerWidth() const { return cornerWidth_; }
    int32_t GetCornerHeight() const { return cornerHeight_; }

private:
    int32_t cornerWidth_ = 0;
    int32_t cornerHeight_ = 0;
};

// Start and extent of an arc in the arc's unit (a full turn is pi).
struct ArcAngles {
    double start = 0;
    double arc = 0;

    // Whole degrees: the start is taken modulo 360 into 0..359, the arc modulo 360 keeps its sign.
    static ArcAngles FromDegrees(int16_t startDegrees, int16_t arcDegrees);
    // Angles already in the arc's unit, brought into range the same way modulo pi.
    static ArcAngles FromTurnUnit(double start, double arc);
};

// An arc of the oval inscribed in the frame.
class ArcShape : public Shape {
public:
    ArcShape() = default;
    ArcShape(int32_t left, int32_t top, int32_t width, int32_t height, ArcAngles angles)
        : Shape(left, top, width, height), startAngle_(angles.start), arcAngle_(angles.arc) {}
    ArcShape(int32_t left, int32_t top, int32_t width, int32_t height, int16_t startDegrees,
             int16_t arcDegrees)
        : ArcShape(left, top, width, height, ArcAngles::FromDegrees(startDegrees, arcDegrees)) {}

    double GetStartAngle() const { return startAngle_; }
    double GetArcAngle() const { return arcAngle_; }

private:
    double startAngle_ = 0;
    double arcAngle_ = 0;
};

// Two further arc kinds with the same data, told apart by their class.
class ArcShapeB : public ArcShape {
public:
    using ArcShape::ArcShape;
};
class ArcShapeC : public ArcShape {
public:
    using ArcShape::ArcShape;
};

// A line across its frame: from the bottom left to the top right corner when rising, else from
// the top left to the bottom right.
class LineShape : public Shape {
public:
    LineShape() = default;
    LineShape(int32_t firstH, int32_t firstV, int32_t secondH, int32_t secondV);

    // A negative height makes the line fall; the frame keeps its absolute value.
    void SetSize(int32_t width, int32_t height) override;
    bool IsRising() const { return rising_; }

private:
    bool rising_ = false;
};

struct PolygonPoint {
    int32_t h = 0;
    int32_t v = 0;
    friend bool operator==(const PolygonPoint&, const PolygonPoint&) = default;
};

// Fewer points enclose no area: such a polygon is neither closed, filled nor framed.
constexpr int32_t kFewestPolygonPoints = 3;

class PolygonShape final : public Shape {
public:
    PolygonShape() = default;
    explicit PolygonShape(std::vector<PolygonPoint> points);

    [[nodiscard]] ResultCode ReadFrom(Stream& stream, int32_t mode) override;
    [[nodiscard]] ResultCode WriteTo(Stream& stream, int32_t mode) override;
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

// What the port draws a colour icon with; see IconShape::PrepareBitmaps.
struct IconBitmaps {
    std::unique_ptr<GdiBitmap> image;
    std::unique_ptr<GdiBitmap> mask;
    std::unique_ptr<GdiBitmap> colors;
};

class IconShape final : public Shape {
public:
    IconShape() = default;
    // The 'cicn' of that name in the program's resources; without one the icon is empty and
    // draws nothing.
    explicit IconShape(const char* resourceName);
    // From the stored form; a damaged one gives an empty icon.
    explicit IconShape(ByteSpan stored);
    // The 'cicn' of that id in `file`, else in the application's resources. The data is detached
    // from the file that had it; a missing or damaged icon is empty and draws nothing.
    IconShape(ResourceFile* file, int16_t iconId);
    // By name: the id is looked up in `file`, else in the application's resources, and the icon
    // taken from the file where the name was found. Without one the id is -1.
    IconShape(ResourceFile* file, const String& name);
    IconShape(ResourceFile* file, const char* name);
    IconShape(ResourceFile* file, PStringView name);
    // The same size at (0, 0), the same data and id, and no images until asked for.
    IconShape(const IconShape& icon);
    IconShape& operator=(const IconShape&) = delete;

    // The frame takes the icon's size; the icon's own size never changes.
    void SetSize(int32_t, int32_t) override {}

    bool HasData() const { return !stored_.empty(); }
    // The resource id, -1 when the icon did not come from a resource file.
    int16_t GetIconId() const { return iconId_; }
    // The frame becomes (0, 0) and the size of the icon's pixel map.
    void UpdateSize();
    // Makes the three bitmaps for the port when they are missing: the mask and the black and
    // white image, each inverted, and the colours. False when there is no data.
    bool PrepareBitmaps(GdiPort& port);
    void ReleaseBitmaps() { bitmaps_.reset(); }
    bool HasBitmaps() const { return bitmaps_.has_value(); }
    // Null until PrepareBitmaps succeeded.
    const IconBitmaps* GetBitmaps() const { return bitmaps_ ? &*bitmaps_ : nullptr; }
    // The icon drawn normally at (0, 0), recorded as a metafile of its size; null without data.
    std::unique_ptr<EnhancedMetafile> ToPicture();

private:
    void Adopt(ByteSpan stored);
    // Takes the icon of that id out of `file`; false when it has none.
    bool DetachFrom(ResourceFile& file, int16_t iconId);
    // The id of the first file whose icons hold the name, then the icon from that file.
    template <typename Name>
    void LoadNamed(ResourceFile* file, const Name& name);

    ByteVector stored_;
    Rect bounds_;  // of the pixel map
    std::optional<IconBitmaps> bitmaps_;
    int16_t iconId_ = -1;
};

}  // namespace kz
