/*
 * Keeps the geometry of polygons, lines and icons in step with the frame that Shape stores, and
 * builds regions from polygons, ovals and rounded rectangles. A polygon edit changes the points
 * and then the frame, which UpdateFrame measures from the points unless the caller already knows
 * it. Icon loading ends in Adopt, which keeps the encoded bytes only if they decode;
 * PrepareBitmaps later makes the drawable bitmaps from those bytes. The region functions turn a
 * figure into its interior, combine that with region_ where the operation needs it, and pass the
 * result to Assign.
 */
#include "ui/classlib/shapes/figures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numbers>

#include "foundation/classlib/class_library.h"
#include "foundation/classlib/handle_manager.h"
#include "foundation/classlib/resource_files/resource_file.h"
#include "foundation/classlib/streams/stream.h"
#include "platform/graphics/enhanced_metafile.h"
#include "platform/graphics/shapes.h"

#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "ui/classlib/drawing/bitmap_conversions.h"
#include "ui/classlib/drawing/port_variants.h"

namespace kz {

constexpr FourCharCode kColorIconType = "cicn"_code;
constexpr FourCharCode kPolygonTag = "POLY"_code;
// A stored point is its h and its v as longs.
constexpr int64_t kStoredPointSize = 8;

namespace {

// A frame's width or height from its two edges, within 32 bits.
int32_t Span(int32_t low, int32_t high) {
    // Subtracts in 64 bits: edges at -2000000000 and 2000000000 lie 4000000000 apart, which is
    // capped at 2147483647. `low` must not exceed `high`.
    return static_cast<int32_t>(
        std::min<int64_t>(int64_t{high} - low, std::numeric_limits<int32_t>::max()));
}

int32_t Stretched(int32_t value, int32_t origin, double factor) {
    // Scales about `origin`, which itself stays put: 30 about 10 by 2 gives 50. The clamp precedes
    // the cast because converting a double outside the integer's range is undefined.
    const double stretched = factor * (static_cast<double>(value) - origin) + origin;
    return static_cast<int32_t>(std::clamp<double>(stretched, std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max()));
}

}  // namespace

PolygonShape::PolygonShape(std::vector<PolygonPoint> points) : points_(std::move(points)) {
    // AddPointRelative continues from this point.
    if (!points_.empty()) last_ = points_.back();
    UpdateFrame();
}

void PolygonShape::AddPoint(int32_t h, int32_t v) {
    points_.push_back({h, v});
    last_ = points_.back();
    // Measures all the points again at each addition, so a long polygon is cheaper to build
    // through the constructor that takes a vector.
    UpdateFrame();
}

void PolygonShape::AddPointRelative(int32_t dh, int32_t dv) {
    // The first point has nothing to be relative to, so its offsets become its coordinates.
    if (points_.empty()) {
        AddPoint(dh, dv);
    } else {
        AddPoint(last_.h + dh, last_.v + dv);
    }
}

void PolygonShape::Close() {
    // Repeats the first point at the end; below the minimum count nothing is added. The
    // coordinates are passed by value, so they survive the vector growing.
    if (std::ssize(points_) >= kFewestPolygonPoints) AddPoint(points_.front().h, points_.front().v);
}

void PolygonShape::SetSize(int32_t width, int32_t height) {
    // A flat polygon has no extent to divide by, so it stays as it is.
    if (GetWidth() <= 0 || GetHeight() <= 0 || (width == GetWidth() && height == GetHeight())) {
        return;
    }
    const double fx = static_cast<double>(width) / GetWidth();
    const double fy = static_cast<double>(height) / GetHeight();
    const int32_t left = GetLeft();
    const int32_t top = GetTop();
    for (PolygonPoint& point : points_) {
        point.h = Stretched(point.h, left, fx);
        point.v = Stretched(point.v, top, fy);
    }
    // Stores the size asked for instead of measuring: the points are truncated to whole numbers
    // and may span slightly less. At half size about 10, for example, 61 lands on 35.
    StoreFrame(left, top, width, height);
}

ResultCode PolygonShape::WriteTo(Stream& stream, int32_t) {
    // The count has 16 bits; a longer polygon keeps the points it can count.
    const auto count =
        static_cast<int16_t>(std::min<size_t>(points_.size(), std::numeric_limits<int16_t>::max()));
    // The tag comes first, then the count, then h and v of each point; three points take 4 + 2 +
    // 24 bytes. ReadFrom relies on this order.
    DiscardResult(stream.PutLong(static_cast<int32_t>(kPolygonTag)),
                  "the stream keeps its first failure");
    DiscardResult(stream.PutShort(count), "the stream keeps its first failure");
    for (int16_t index = 0; index < count; ++index) {
        DiscardResult(stream.PutLong(points_[static_cast<size_t>(index)].h),
                      "the stream keeps its first failure");
        DiscardResult(stream.PutLong(points_[static_cast<size_t>(index)].v),
                      "the stream keeps its first failure");
    }
    return stream.CurrentStatus();
}

ResultCode PolygonShape::ReadFrom(Stream& stream, int32_t) {
    if (static_cast<FourCharCode>(stream.ReadLong()) != kPolygonTag || !stream.Ok()) {
        return stream.CurrentStatus();
    }
    const int16_t count = stream.ReadShort();
    // Only points that the stream holds.
    if (!stream.Ok() || (count > 0 && !stream.Require(int64_t{count} * kStoredPointSize))) {
        // A stream that is still good but too short is reported as its end.
        return stream.Ok() ? kEndOfStream : stream.CurrentStatus();
    }
    // The old points go only after the tag, the count and the space for all points have been
    // checked, so a failure before this leaves the polygon intact. A count of 0 or less gives an
    // empty polygon.
    points_.clear();
    last_ = {};
    UpdateFrame();
    for (int16_t index = 0; index < count && stream.Ok(); ++index) {
        const int32_t h = stream.ReadLong();
        const int32_t v = stream.ReadLong();
        // A point is added only when both of its longs were read.
        if (stream.Ok()) AddPoint(h, v);
    }
    return stream.CurrentStatus();
}

void PolygonShape::UpdateFrame() {
    if (points_.empty()) {
        StoreFrame(0, 0, 0, 0);
        return;
    }
    const auto [minH, maxH] = std::minmax_element(
        points_.begin(), points_.end(), [](const auto& a, const auto& b) { return a.h < b.h; });
    const auto [minV, maxV] = std::minmax_element(
        points_.begin(), points_.end(), [](const auto& a, const auto& b) { return a.v < b.v; });
    StoreFrame(minH->h, minV->v, Span(minH->h, maxH->h), Span(minV->v, maxV->v));
}

void PolygonShape::MoveTo(int32_t left, int32_t top) {
    // Unsigned arithmetic wraps, where signed overflow would be undefined.
    const auto dh =
        static_cast<int32_t>(static_cast<uint32_t>(left) - static_cast<uint32_t>(GetLeft()));
    const auto dv =
        static_cast<int32_t>(static_cast<uint32_t>(top) - static_cast<uint32_t>(GetTop()));
    // An empty polygon has nothing to move and keeps its zero frame.
    if (points_.empty() || (dh == 0 && dv == 0)) return;
    // Coordinates wrap as the points' 32 bits do.
    for (PolygonPoint& point : points_) {
        point.h = static_cast<int32_t>(static_cast<uint32_t>(point.h) + static_cast<uint32_t>(dh));
        point.v = static_cast<int32_t>(static_cast<uint32_t>(point.v) + static_cast<uint32_t>(dv));
    }
    // Every point moved by the same amount, so the size is kept and no new measuring is needed.
    StoreFrame(left, top, GetWidth(), GetHeight());
}

ArcAngles ArcAngles::FromDegrees(int16_t startDegrees, int16_t arcDegrees) {
    constexpr int kFullTurn = 360;
    // A full turn is pi here, not two pi, so 90 degrees become pi / 4.
    constexpr double kDegree = std::numbers::pi / kFullTurn;
    int start = startDegrees % kFullTurn;
    // The remainder keeps the sign of a negative start, and this brings it into the turn: -90
    // becomes 270. The arc keeps its sign, which gives its direction: -450 becomes -90.
    if (start < 0) start += kFullTurn;
    return {start * kDegree, (arcDegrees % kFullTurn) * kDegree};
}

ArcAngles ArcAngles::FromTurnUnit(double start, double arc) {
    // Same unit as FromDegrees, a turn being pi. std::fmod keeps the sign too, so a start of -pi /
    // 4 becomes 3 pi / 4.
    double turned = std::fmod(start, std::numbers::pi);
    if (turned < 0) turned += std::numbers::pi;
    return {turned, std::fmod(arc, std::numbers::pi)};
}

LineShape::LineShape(int32_t firstH, int32_t firstV, int32_t secondH, int32_t secondV) {
    // Sorts the ends from left to right, so a line comes out with the same slope whichever end is
    // given first.
    const bool firstIsLeft = firstH <= secondH;
    const int32_t leftV = firstIsLeft ? firstV : secondV;
    const int32_t rightV = firstIsLeft ? secondV : firstV;
    // std::minmax answers references to its arguments; they hold because the parameters outlive
    // their use here.
    const auto [leftH, rightH] = std::minmax(firstH, secondH);
    const auto [topV, bottomV] = std::minmax(firstV, secondV);
    StoreFrame(leftH, leftV, Span(leftH, rightH), Span(topV, bottomV));
    // From 10, 50 to 40, 20 the right end has the smaller v, so the line rises. A level line
    // counts as rising.
    rising_ = rightV <= leftV;
}

void LineShape::SetSize(int32_t width, int32_t height) {
    // The sign of the height carries the direction: -30 stores a height of 30 and marks the line
    // as not rising.
    rising_ = height >= 0;
    Shape::SetSize(width, std::abs(height));
}

IconShape::IconShape(const char* resourceName) {
    const Handle handle = toolbox::GetNamedResource(kColorIconType, PStringView(resourceName));
    if (handle == nullptr) return;
    const std::span<uint8_t> bytes = HandleBytes(handle);
    // Adopt copies the bytes, so the icon does not depend on the handle afterwards.
    Adopt(ByteSpan(bytes.data(), bytes.size()));
}

IconShape::IconShape(ByteSpan stored) {
    Adopt(stored);
}

IconShape::IconShape(ResourceFile* file, int16_t iconId) : iconId_(iconId) {
    // The given file comes first. The application's resources are tried only when they are a
    // different file, so one file is not searched twice. iconId_ keeps the number asked for even
    // when neither has it.
    if (file != nullptr && DetachFrom(*file, iconId)) return;
    if (ApplicationResources != nullptr && ApplicationResources != file)
        DetachFrom(*ApplicationResources, iconId);
}

IconShape::IconShape(ResourceFile* file, const String& name) {
    LoadNamed(file, name);
}

IconShape::IconShape(ResourceFile* file, const char* name) {
    LoadNamed(file, name);
}

IconShape::IconShape(ResourceFile* file, PStringView name) {
    LoadNamed(file, name);
}

// The bitmaps are not copied; the copy makes its own from the stored bytes when PrepareBitmaps is
// first called. Its frame starts at 0, 0, wherever the original lies.
IconShape::IconShape(const IconShape& icon)
    : Shape(icon), stored_(icon.stored_), bounds_(icon.bounds_), iconId_(icon.iconId_) {
    StoreFrame(0, 0, icon.GetWidth(), icon.GetHeight());
}

namespace {

int16_t NamedIconId(ResourceFile& file, const String& name) {
    return file.GetResourceIdByStringName(kColorIconType, name);
}

int16_t NamedIconId(ResourceFile& file, const char* name) {
    // A null name gives -1, which LoadNamed takes as not found.
    return name != nullptr ? file.GetResourceIdByCStringName(kColorIconType, name) : int16_t{-1};
}

int16_t NamedIconId(ResourceFile& file, PStringView name) {
    return file.GetResourceIdByPascalName(kColorIconType, name);
}

}  // namespace

template <typename Name>
void IconShape::LoadNamed(ResourceFile* file, const Name& name) {
    // The overloads of NamedIconId let one search serve all three kinds of name. The first file
    // that knows the name ends the search, whatever DetachFrom answers.
    for (ResourceFile* source : {file, ApplicationResources}) {
        if (source == nullptr) continue;
        const int16_t id = NamedIconId(*source, name);
        if (id == -1) continue;
        iconId_ = id;
        DetachFrom(*source, id);
        return;
    }
}

bool IconShape::DetachFrom(ResourceFile& file, int16_t iconId) {
    const ResourceHandle resource = file.GetResource(kColorIconType, iconId, nullptr);
    if (resource == nullptr) return false;
    // Once detached, the data no longer belongs to the file, so it is disposed below.
    const Handle data = file.DetachResource(resource);
    if (data == nullptr) return false;
    // The lock keeps the block from moving while Adopt reads through the raw pointer. Adopt makes
    // its own copy, so unlocking and disposing can follow directly.
    const auto* bytes = reinterpret_cast<const uint8_t*>(HandleManager::LockHandle(data));
    const int32_t size = HandleManager::GetHandleSize(data);
    if (bytes != nullptr && size > 0) Adopt(ByteSpan(bytes, static_cast<size_t>(size)));
    HandleManager::UnlockHandle(data);
    HandleManager::DisposeHandle(data);
    // True says that the data was found, not that it decoded.
    return true;
}

void IconShape::Adopt(ByteSpan stored) {
    // Decoding first serves as the check: bytes that fail leave the icon as it was.
    const std::optional<ColorIcon> icon = DecodeColorIcon(stored);
    if (!icon) return;
    stored_.assign(stored.begin(), stored.end());
    bounds_ = icon->Bounds();
    // Only the size changes; the icon stays where it was placed.
    StoreFrame(GetLeft(), GetTop(), bounds_.Width(), bounds_.Height());
}

void IconShape::UpdateSize() {
    StoreFrame(0, 0, bounds_.Width(), bounds_.Height());
}

bool IconShape::PrepareBitmaps(GdiPort& port) {
    // Bitmaps are made once and then kept, whichever port a later call passes.
    if (bitmaps_) return true;
    if (stored_.empty()) return false;
    const std::optional<ColorIcon> icon = DecodeColorIcon(stored_);
    if (!icon) return false;
    IconBitmaps made{MakeMaskBitmap(port, icon->bitMap), MakeMaskBitmap(port, icon->mask),
                     PixMapToDib(port, icon->pixels)};
    // All three or none: bitmaps_ is set only with a full set, and a failed call leaves it empty,
    // so the next one tries again.
    if (!made.image || !made.mask || !made.colors) return false;
    bitmaps_ = std::move(made);
    return true;
}

std::unique_ptr<EnhancedMetafile> IconShape::ToPicture() {
    if (stored_.empty()) return nullptr;
    MetafilePort recorder(nullptr, 0, 0, bounds_.Width(), bounds_.Height());
    const int32_t left = GetLeft();
    const int32_t top = GetTop();
    // The recording is as large as the icon and starts at 0, 0, so the icon moves there while it
    // is drawn and goes back afterwards.
    StoreFrame(0, 0, GetWidth(), GetHeight());
    recorder.DrawColorIcon(*this, IconMode::Normal);
    StoreFrame(left, top, GetWidth(), GetHeight());
    return recorder.CloseMetafile();
}

}  // namespace kz

namespace kz {

namespace {

// The pixels inside the polygon, its points clamped to the coordinate plane.
Region PolygonArea(const PolygonShape& polygon) {
    Polygon outline;
    for (const PolygonPoint& point : polygon.GetPoints()) {
        // The region's points take v before h and have 16 bits, so an h of 40000 becomes 32767.
        outline.points.emplace_back(static_cast<int16_t>(std::clamp(point.v, -32767, 32767)),
                                    static_cast<int16_t>(std::clamp(point.h, -32767, 32767)));
    }
    // Fewer than three points enclose nothing and give an empty region.
    return outline.points.size() < 3 ? Region() : FigureInterior(outline);
}

Region OvalArea(const OvalShape& oval) {
    return FigureInterior(OvalFigure{ToRect(oval)});
}

Region RoundRectArea(const RectShapeB& roundRect) {
    // Height comes before width, in the same v, h order; a negative corner becomes 0.
    const Point corner(std::clamp(roundRect.GetCornerHeight(), 0, 32767),
                       std::clamp(roundRect.GetCornerWidth(), 0, 32767));
    return FigureInterior(RoundRectFigure{ToRect(roundRect), corner});
}

}  // namespace

// The region is allocated here, and owned_ marks it as this shape's own. The bounds are taken from
// it afterwards, as in the two constructors below.
RegionShape::RegionShape(const PolygonShape& polygon)
    : region_(new Region(PolygonArea(polygon))), owned_(true) {
    UpdateBounds();
}

RegionShape::RegionShape(const OvalShape& oval)
    : region_(new Region(OvalArea(oval))), owned_(true) {
    UpdateBounds();
}

RegionShape::RegionShape(const RectShapeB& roundRect)
    : region_(new Region(RoundRectArea(roundRect))), owned_(true) {
    UpdateBounds();
}

void RegionShape::CopyOval(const OvalShape& oval) {
    // A copy does not read the old region. The other operations dereference region_, so they need
    // one to be present.
    Assign(OvalArea(oval));
}
void RegionShape::UnionOval(const OvalShape& oval) {
    // The combined region is complete before Assign receives it, so region_ is still unchanged
    // while it is read.
    Assign(*region_ | OvalArea(oval));
}
void RegionShape::IntersectOval(const OvalShape& oval) {
    Assign(*region_ & OvalArea(oval));
}
void RegionShape::SubtractOval(const OvalShape& oval) {
    // The order matters: the figure is taken away from the region, not the region from the figure.
    Assign(*region_ - OvalArea(oval));
}
void RegionShape::XorOval(const OvalShape& oval) {
    // Keeps the pixels that lie in exactly one of the two, so applying the same oval twice brings
    // the region back.
    Assign(*region_ ^ OvalArea(oval));
}
void RegionShape::CopyRoundRect(const RectShapeB& roundRect) {
    Assign(RoundRectArea(roundRect));
}
void RegionShape::UnionRoundRect(const RectShapeB& roundRect) {
    Assign(*region_ | RoundRectArea(roundRect));
}
void RegionShape::IntersectRoundRect(const RectShapeB& roundRect) {
    Assign(*region_ & RoundRectArea(roundRect));
}
void RegionShape::SubtractRoundRect(const RectShapeB& roundRect) {
    Assign(*region_ - RoundRectArea(roundRect));
}
void RegionShape::XorRoundRect(const RectShapeB& roundRect) {
    Assign(*region_ ^ RoundRectArea(roundRect));
}

void RegionShape::CopyPolygon(const PolygonShape& polygon) {
    // A polygon of fewer than three points has an empty area: copying or intersecting it empties
    // the region, while union, subtraction and exclusive or leave the pixels as they were.
    Assign(PolygonArea(polygon));
}
void RegionShape::UnionPolygon(const PolygonShape& polygon) {
    Assign(*region_ | PolygonArea(polygon));
}
void RegionShape::IntersectPolygon(const PolygonShape& polygon) {
    Assign(*region_ & PolygonArea(polygon));
}
void RegionShape::SubtractPolygon(const PolygonShape& polygon) {
    Assign(*region_ - PolygonArea(polygon));
}
void RegionShape::XorPolygon(const PolygonShape& polygon) {
    Assign(*region_ ^ PolygonArea(polygon));
}

}  // namespace kz
