/*
 * Does the frame arithmetic of plain shapes and rectangles, and keeps region shapes in step with
 * the region they hold. The set operations compute a new region from the held one and an operand,
 * then go through Assign, which overwrites the held region and refreshes the frame. Frame and
 * region have to agree, because moving and local hit tests work from the frame. Rectangles enter
 * region operations through ToRect, which clamps them to 16-bit coordinates. Whether the region is
 * owned decides who deletes it, but changes made in place reach a borrowed region too.
 */
#include "ui/classlib/shapes/shape.h"

#include <cstdlib>

#include "ui/classlib/commands/points.h"
#include "ui/classlib/panes/pane.h"

namespace kz {

Shape::Shape(int32_t left, int32_t top, int32_t width, int32_t height)
    : left_(left), top_(top), width_(std::abs(width)), height_(std::abs(height)) {}

void Shape::MoveTo(int32_t left, int32_t top) {
    left_ = left;
    top_ = top;
}

// The signs are kept here, unlike in the constructor; a frame with a negative width or height
// contains no point.
void Shape::SetSize(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
}

// With left 10 and width 5 the columns 10 to 14 are inside and 15 is not; a width of 0 contains
// nothing.
bool Shape::ContainsPoint(const PanePoint& point) const {
    return point.GetH() >= left_ && point.GetH() < left_ + width_ && point.GetV() >= top_ &&
           point.GetV() < top_ + height_;
}

bool Shape::ContainsLocalPoint(const PanePoint& point) const {
    return point.GetH() >= 0 && point.GetH() < width_ && point.GetV() >= 0 &&
           point.GetV() < height_;
}

// Both sides move, hence twice the distance: left 10, width 100 inset by 3 gives left 13, width
// 94. Negative distances enlarge the frame.
void Shape::Inset(int32_t dh, int32_t dv) {
    left_ += dh;
    width_ -= 2 * dh;
    top_ += dv;
    height_ -= 2 * dv;
}

// Compares frames only, so a region passed as the other shape counts as its whole bounding box.
bool Shape::Intersects(const Shape& other) const {
    return other.left_ <= left_ + width_ && left_ <= other.left_ + other.width_ &&
           other.top_ <= top_ + height_ && top_ <= other.top_ + other.height_;
}

void RectShape::SetFromPane(const Pane& pane) {
    MoveTo(pane.GetH(), pane.GetV());
    SetSize(pane.GetWidth(), pane.GetHeight());
}

// Only the frames count: a region with the same bounding box is equal, whatever its outline.
bool RectShape::Equal(const Shape& shape) const {
    return GetLeft() == shape.GetLeft() && GetTop() == shape.GetTop() &&
           GetWidth() == shape.GetWidth() && GetHeight() == shape.GetHeight();
}

// An empty frame still counts with its position: (0, 0, 0, 0) and (10, 10, 5, 5) give (0, 0, 15,
// 15).
void RectShape::Union(const Shape& shape) {
    const int32_t left = std::min(GetLeft(), shape.GetLeft());
    const int32_t top = std::min(GetTop(), shape.GetTop());
    const int32_t right = std::max(GetRight(), shape.GetRight());
    const int32_t bottom = std::max(GetBottom(), shape.GetBottom());
    StoreFrame(left, top, right - left, bottom - top);
}

void RectShape::Intersect(const Shape& shape) {
    const int32_t left = std::max(GetLeft(), shape.GetLeft());
    const int32_t top = std::max(GetTop(), shape.GetTop());
    const int32_t right = std::min(GetRight(), shape.GetRight());
    const int32_t bottom = std::min(GetBottom(), shape.GetBottom());
    // Frames that only touch end here, although Intersects accepts them: 0 to 10 and 10 to 20
    // leave a width of 0.
    if (right - left <= 0 || bottom - top <= 0) {
        StoreFrame(0, 0, 0, 0);
        return;
    }
    StoreFrame(left, top, right - left, bottom - top);
}

// The far edges are summed in 64 bits so that they cannot overflow before the clamping.
Rect ToRect(int32_t left, int32_t top, int32_t width, int32_t height) {
    return ClampedRect(top, left, int64_t{top} + height, int64_t{left} + width);
}

Rect ToRect(const Shape& shape) {
    return ToRect(shape.GetLeft(), shape.GetTop(), shape.GetWidth(), shape.GetHeight());
}

// --- Regions

RegionShape::RegionShape() : region_(new Region()), owned_(true) {}

RegionShape::RegionShape(Region* region, bool owned) : region_(region), owned_(owned) {
    // The replacement is always owned, whatever the caller passed, since nobody else could delete
    // it.
    if (region_ == nullptr) {
        region_ = new Region();
        owned_ = true;
    }
    UpdateBounds();
}

// The copy gets a region of its own even when the other shape only borrows one, so later changes
// to either do not reach the other.
RegionShape::RegionShape(const RegionShape& other)
    : Shape(other), region_(new Region(*other.region_)), owned_(true) {}

RegionShape::RegionShape(const RectShape& rect) : region_(new Region(ToRect(rect))), owned_(true) {
    StoreFrame(rect.GetLeft(), rect.GetTop(), rect.GetWidth(), rect.GetHeight());
}

RegionShape::RegionShape(int32_t left, int32_t top, int32_t width, int32_t height)
    : region_(new Region(ToRect(left, top, width, height))), owned_(true) {
    StoreFrame(left, top, width, height);
}

// A borrowed region stays with its owner and must outlive its use by this shape.
RegionShape::~RegionShape() {
    if (owned_) delete region_;
}

void RegionShape::UpdateBounds() {
    const Rect& box = region_->Bounds();
    StoreFrame(box.left, box.top, box.Width(), box.Height());
}

// The region is shifted by the distance from the current frame: from left 10 to left 25 it moves
// by 15. A stale frame would therefore misplace it.
void RegionShape::MoveTo(int32_t left, int32_t top) {
    *region_ = region_->Moved(left - GetLeft(), top - GetTop());
    StoreFrame(left, top, GetWidth(), GetHeight());
}

// Point takes v before h. A point in a hole of the region misses, even though it lies inside the
// frame.
bool RegionShape::ContainsPoint(const PanePoint& point) const {
    return region_->Contains(Point(point.GetV(), point.GetH()));
}

bool RegionShape::ContainsLocalPoint(const PanePoint& point) const {
    return region_->Contains(Point(point.GetV() + GetTop(), point.GetH() + GetLeft()));
}

bool RegionShape::Intersects(const Shape& other) const {
    return region_->Intersects(ToRect(other));
}

// Writes into the held object and keeps the pointer, so the owner of a borrowed region sees the
// change.
void RegionShape::Assign(const Region& region) {
    *region_ = region;
    UpdateBounds();
}

void RegionShape::CopyRegion(const RegionShape& other) {
    Assign(*other.region_);
}
void RegionShape::CopyRectShape(const RectShape& rect) {
    Assign(ToRect(rect));
}
void RegionShape::SetToRect(int32_t left, int32_t top, int32_t width, int32_t height) {
    Assign(ToRect(left, top, width, height));
}
// The result is complete before Assign overwrites the region, so the operand may be this same
// shape.
void RegionShape::UnionRegion(const RegionShape& other) {
    Assign(*region_ | *other.region_);
}
void RegionShape::UnionRectShape(const RectShape& rect) {
    Assign(*region_ | ToRect(rect));
}
void RegionShape::UnionRect(int32_t left, int32_t top, int32_t width, int32_t height) {
    Assign(*region_ | ToRect(left, top, width, height));
}
void RegionShape::IntersectRegion(const RegionShape& other) {
    Assign(*region_ & *other.region_);
}
void RegionShape::IntersectRectShape(const RectShape& rect) {
    Assign(*region_ & ToRect(rect));
}
void RegionShape::IntersectRect(int32_t left, int32_t top, int32_t width, int32_t height) {
    Assign(*region_ & ToRect(left, top, width, height));
}
// Order matters: what remains is this region without the operand.
void RegionShape::SubtractRegion(const RegionShape& other) {
    Assign(*region_ - *other.region_);
}
void RegionShape::SubtractRectShape(const RectShape& rect) {
    Assign(*region_ - ToRect(rect));
}
void RegionShape::SubtractRect(int32_t left, int32_t top, int32_t width, int32_t height) {
    Assign(*region_ - ToRect(left, top, width, height));
}
void RegionShape::XorRegion(const RegionShape& other) {
    Assign(*region_ ^ *other.region_);
}
void RegionShape::XorRectShape(const RectShape& rect) {
    Assign(*region_ ^ ToRect(rect));
}
void RegionShape::XorRect(int32_t left, int32_t top, int32_t width, int32_t height) {
    Assign(*region_ ^ ToRect(left, top, width, height));
}

// For an owned region, a pointer obtained earlier from GetHandle(false) is invalid after this.
void RegionShape::Clear() {
    if (owned_) {
        delete region_;
        region_ = new Region();
    } else {
        *region_ = Region();
    }
    StoreFrame(0, 0, 0, 0);
}

// Without `detach` the region stays with the shape; after changing it through the pointer, call
// UpdateBounds.
Region* RegionShape::GetHandle(bool detach) {
    Region* region = region_;
    if (!detach) return region;
    region_ = new Region();
    owned_ = true;
    StoreFrame(0, 0, 0, 0);
    return region;
}

void RegionShape::SetRegion(Region* region, bool adopt) {
    if (region == nullptr) return;
    if (adopt) {
        // Adopting the region already held must not delete it; that only makes a borrowed one
        // owned.
        if (owned_ && region != region_) delete region_;
        region_ = region;
        owned_ = true;
    } else {
        *region_ = *region;
    }
    UpdateBounds();
}

}  // namespace kz
