// Shapes: the small geometric values of the class library. A shape has a frame (left, top, width,
// height) in the coordinates of whatever it lies in, y growing downwards, and answers hit tests;
// containment is half-open (the right column and the bottom row lie outside), while two frames
// that only touch still intersect. The drawing port draws shapes.
//
// Rectangles are plain values. A region shape holds a region, which it deletes when it owns it;
// its frame is the region's bounding box and its outline never changes with SetSize or Inset.
// The other kinds (ovals, rounded rectangles, arcs, lines, colour icons, polygons) live in
// figures.h.
//
// 'Wrgn', the stored form of a region (RegionShape::Flatten, Unflatten), in the machine's order:
//
//   0   tag 'Wrgn' (0x5772676E)
//   4   header: size of the header (32), kind (1, rectangles), rectangle count, size of the
//       rectangles in bytes, bounds (left, top, right, bottom; s32 each)
//   36  count rectangles (left, top, right, bottom; s32 each), in bands from top to bottom
//
// Unflatten reads only a whole, consistent form; anything else leaves the shape as it was.
#pragma once

#include <cstdint>

#include "foundation/classlib/base_object.h"
#include "platform/graphics/region.h"

namespace kz {

class Pane;
class PanePoint;
class OvalShape;
class PolygonShape;
class RectShapeB;

// Left and top of any shape, and the width of a rectangle (the Toolbox's names for them).
class Shape : public BaseObject {
public:
    Shape() = default;
    // A negative width or height is stored as its absolute value.
    Shape(int32_t left, int32_t top, int32_t width, int32_t height);
    Shape(const Shape&) = default;
    Shape& operator=(const Shape&) = default;

    int32_t GetLeft() const { return left_; }
    int32_t GetTop() const { return top_; }
    int32_t GetWidth() const { return width_; }
    int32_t GetHeight() const { return height_; }
    int32_t GetRight() const { return left_ + width_; }
    int32_t GetBottom() const { return top_ + height_; }

    virtual void MoveTo(int32_t left, int32_t top);
    virtual void SetSize(int32_t width, int32_t height);
    virtual bool ContainsPoint(const PanePoint& point) const;
    // A point relative to the top left corner.
    virtual bool ContainsLocalPoint(const PanePoint& point) const;
    virtual void Inset(int32_t dh, int32_t dv);
    // The frames overlap or touch.
    virtual bool Intersects(const Shape& other) const;

    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
        MoveTo(left, top);
        SetSize(width, height);
    }

protected:
    // Without a virtual call, for the kinds that keep their frame by other rules.
    void StoreFrame(int32_t left, int32_t top, int32_t width, int32_t height) {
        left_ = left;
        top_ = top;
        width_ = width;
        height_ = height;
    }

private:
    int32_t left_ = 0;
    int32_t top_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
};

inline int32_t GetShapeX(const Shape& shape) {
    return shape.GetLeft();
}
inline int32_t GetShapeY(const Shape& shape) {
    return shape.GetTop();
}

class RectShape : public Shape {
public:
    RectShape() = default;
    RectShape(int32_t left, int32_t top, int32_t width, int32_t height)
        : Shape(left, top, width, height) {}
    RectShape(const RectShape&) = default;
    RectShape& operator=(const RectShape&) = default;
    // The pane's frame: its place in its parent and its size.
    explicit RectShape(const Pane& pane) { SetFromPane(pane); }

    void SetFromPane(const Pane& pane);
    // The four values, without a virtual call.
    void Assign(const Shape& shape) {
        StoreFrame(shape.GetLeft(), shape.GetTop(), shape.GetWidth(), shape.GetHeight());
    }
    bool Equal(const Shape& shape) const;
    bool NotEqual(const Shape& shape) const { return !Equal(shape); }
    // The bounding rectangle of both.
    void Union(const Shape& shape);
    // The common part, or (0, 0, 0, 0) when the frames do not overlap.
    void Intersect(const Shape& shape);
    void OffsetBy(int32_t dh, int32_t dv) { MoveTo(GetLeft() + dh, GetTop() + dv); }
};

// The rectangle in the platform's 16-bit form, its edges clamped to the coordinate plane.
Rect ToRect(const Shape& shape);
Rect ToRect(int32_t left, int32_t top, int32_t width, int32_t height);

// A region, owned or borrowed.
class RegionShape final : public Shape {
public:
    // Empty and owned.
    RegionShape();
    // Frame from the region's bounds; deletes it later only when `owned`.
    RegionShape(Region* region, bool owned);
    RegionShape(const RegionShape& other);
    explicit RegionShape(const RectShape& rect);
    RegionShape(int32_t left, int32_t top, int32_t width, int32_t height);
    explicit RegionShape(const OvalShape& oval);
    explicit RegionShape(const PolygonShape& polygon);
    explicit RegionShape(const RectShapeB& roundRect);
    ~RegionShape() override;
    RegionShape& operator=(const RegionShape&) = delete;

    void MoveTo(int32_t left, int32_t top) override;
    // A region keeps its outline: these two change nothing.
    void SetSize(int32_t, int32_t) override {}
    void Inset(int32_t, int32_t) override {}
    bool ContainsPoint(const PanePoint& point) const override;
    bool ContainsLocalPoint(const PanePoint& point) const override;
    bool Intersects(const Shape& other) const override;

    // Each combines the region in place with the operand, then recomputes the frame.
    void CopyRegion(const RegionShape& other);
    void CopyRectShape(const RectShape& rect);
    void CopyOval(const OvalShape& oval);
    void CopyPolygon(const PolygonShape& polygon);
    void CopyRoundRect(const RectShapeB& roundRect);
    void SetToRect(int32_t left, int32_t top, int32_t width, int32_t height);
    void UnionRegion(const RegionShape& other);
    void UnionRectShape(const RectShape& rect);
    void UnionOval(const OvalShape& oval);
    void UnionPolygon(const PolygonShape& polygon);
    void UnionRoundRect(const RectShapeB& roundRect);
    void UnionRect(int32_t left, int32_t top, int32_t width, int32_t height);
    void IntersectRegion(const RegionShape& other);
    void IntersectRectShape(const RectShape& rect);
    void IntersectOval(const OvalShape& oval);
    void IntersectPolygon(const PolygonShape& polygon);
    void IntersectRoundRect(const RectShapeB& roundRect);
    void IntersectRect(int32_t left, int32_t top, int32_t width, int32_t height);
    void SubtractRegion(const RegionShape& other);
    void SubtractRectShape(const RectShape& rect);
    void SubtractOval(const OvalShape& oval);
    void SubtractPolygon(const PolygonShape& polygon);
    void SubtractRoundRect(const RectShapeB& roundRect);
    void SubtractRect(int32_t left, int32_t top, int32_t width, int32_t height);
    void XorRegion(const RegionShape& other);
    void XorRectShape(const RectShape& rect);
    void XorOval(const OvalShape& oval);
    void XorPolygon(const PolygonShape& polygon);
    void XorRoundRect(const RectShapeB& roundRect);
    void XorRect(int32_t left, int32_t top, int32_t width, int32_t height);

    // Frame := the region's bounding box.
    void UpdateBounds();
    bool IsEmpty() const { return GetWidth() == 0 && GetHeight() == 0; }
    // An owned region is replaced by an empty one; a borrowed one is emptied in place.
    void Clear();
    const Region& GetRegion() const { return *region_; }
    // With `detach` the caller takes the region over and the shape starts again, empty and owned.
    Region* GetHandle(bool detach);
    // Adopting takes the region as owned; otherwise the shape copies it and the caller keeps it.
    void SetRegion(Region* region, bool adopt);
    // Replaces the region by a copy of `region`.
    void Assign(const Region& region);

    // The 'Wrgn' form in a new relocatable handle; null when memory is short.
    Handle Flatten() const;
    // False, with the shape unchanged, unless the handle holds a whole 'Wrgn' form.
    bool Unflatten(Handle handle);

private:
    Region* region_;
    bool owned_;
};

}  // namespace kz
