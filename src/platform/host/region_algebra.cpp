/*
 * Does the set operations with pixman: rectangles go in as boxes, pixman keeps them as disjoint
 * bands, and the boxes come out as rectangles again. A PixmanRegion lives only for the length of
 * one call.
 */
#include "platform/host/region_algebra.h"

#include <pixman.h>

namespace kz::host {
namespace {

class PixmanRegion {
public:
    explicit PixmanRegion(std::span<const Rect> rects) {
        std::vector<pixman_box32_t> boxes;
        boxes.reserve(rects.size());
        for (const Rect& rect : rects) {
            if (!rect.IsEmpty()) boxes.push_back({rect.left, rect.top, rect.right, rect.bottom});
        }
        // Pixman copies the boxes and merges those that overlap, so the vector can go afterwards.
        pixman_region32_init_rects(&region_, boxes.data(), static_cast<int>(boxes.size()));
    }
    ~PixmanRegion() { pixman_region32_fini(&region_); }
    PixmanRegion(const PixmanRegion&) = delete;
    PixmanRegion& operator=(const PixmanRegion&) = delete;

    pixman_region32_t* Get() { return &region_; }

    std::vector<Rect> Rects() {
        int count = 0;
        // The boxes belong to the region, so they are copied out while it lives.
        const pixman_box32_t* boxes = pixman_region32_rectangles(&region_, &count);
        std::vector<Rect> rects;
        rects.reserve(count);
        for (const pixman_box32_t& box : std::span(boxes, count)) {
            // Rect takes top and left first, pixman x first: the box 10, 20, 30, 40 becomes
            // Rect(20, 10, 40, 30).
            rects.emplace_back(box.y1, box.x1, box.y2, box.x2);
        }
        return rects;
    }

private:
    pixman_region32_t region_;
};

template <typename Operation>
std::vector<Rect> Combine(std::span<const Rect> a, std::span<const Rect> b, Operation operation) {
    PixmanRegion result(a);
    // Pixman lets the result be one of its operands. The temporary region lasts until the call
    // returns.
    operation(result.Get(), result.Get(), PixmanRegion(b).Get());
    return result.Rects();
}

}  // namespace

std::vector<Rect> UniteRects(std::span<const Rect> rects) {
    // Building the region already unites the rectangles.
    return PixmanRegion(rects).Rects();
}

std::vector<Rect> IntersectRects(std::span<const Rect> a, std::span<const Rect> b) {
    return Combine(a, b, pixman_region32_intersect);
}

std::vector<Rect> SubtractRects(std::span<const Rect> a, std::span<const Rect> b) {
    return Combine(a, b, pixman_region32_subtract);
}

}  // namespace kz::host
