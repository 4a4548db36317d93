// The 'Wrgn' form of region shapes.
#include <limits>
#include <vector>

#include "platform/byte_io.h"
#include "platform/toolbox/memory.h"
#include "ui/classlib/shapes/shape.h"

namespace kz {

namespace {

constexpr uint32_t kRegionTag = 0x5772676E;  // 'Wrgn'
constexpr uint32_t kHeaderSize = 32;
constexpr uint32_t kRectangles = 1;
constexpr size_t kRectBytes = 16;
// The tag and the 32 header bytes, 36 in all; a form with two rectangles takes 36 + 2 * 16 = 68
// bytes.
constexpr size_t kFormStart = 4 + kHeaderSize;

// The form stores 32-bit edges but a Rect holds 16-bit ones, so an edge such as 40000 makes
// Unflatten refuse the form rather than clamp it.
bool FitsCoordinate(int32_t value) {
    return value >= std::numeric_limits<int16_t>::min() &&
           value <= std::numeric_limits<int16_t>::max();
}

}  // namespace

Handle RegionShape::Flatten() const {
    ByteWriter out(kNativeOrder);
    const std::span<const Rect> rects = region_->Rects();
    const Rect& bounds = region_->Bounds();
    out.Integer<uint32_t>(kRegionTag);
    out.Integer<uint32_t>(kHeaderSize);
    out.Integer<uint32_t>(kRectangles);
    out.Integer<uint32_t>(static_cast<uint32_t>(rects.size()));
    out.Integer<uint32_t>(static_cast<uint32_t>(rects.size() * kRectBytes));
    for (const int32_t edge : {bounds.left, bounds.top, bounds.right, bounds.bottom}) {
        out.Integer<int32_t>(region_->IsEmpty() ? 0 : edge);
    }
    for (const Rect& rect : rects) {
        for (const int32_t edge : {rect.left, rect.top, rect.right, rect.bottom}) {
            out.Integer<int32_t>(edge);
        }
    }
    return NewHandleFrom(out.View());
}

bool RegionShape::Unflatten(Handle handle) {
    if (handle == nullptr) return false;
    const std::span<uint8_t> bytes = HandleBytes(handle);
    ByteReader in(ByteSpan(bytes.data(), bytes.size()), kNativeOrder);
    if (in.Integer<uint32_t>() != kRegionTag || in.Integer<uint32_t>() != kHeaderSize ||
        in.Integer<uint32_t>() != kRectangles || !in.Ok()) {
        return false;
    }
    const uint32_t count = in.Integer<uint32_t>();
    const uint32_t size = in.Integer<uint32_t>();
    in.Skip(16);  // the bounds, which the rectangles give again
    // Only whole entries that the handle holds, and a size that agrees with the count.
    if (!in.Ok() || in.Position() != kFormStart ||
        count > (bytes.size() - kFormStart) / kRectBytes ||
        (size != 0 && size != count * kRectBytes)) {
        // The position is tested before the subtraction, which would wrap for a handle under 36
        // bytes. Dividing avoids an overflow with a huge count: 60 bytes hold (60 - 36) / 16 = 1
        // rectangle, so a count of 2 fails here, before anything is reserved. A stored size of 0
        // is accepted.
        return false;
    }
    std::vector<Rect> rects;
    rects.reserve(count);
    for (uint32_t index = 0; index < count; ++index) {
        const int32_t left = in.Integer<int32_t>();
        const int32_t top = in.Integer<int32_t>();
        const int32_t right = in.Integer<int32_t>();
        const int32_t bottom = in.Integer<int32_t>();
        if (!FitsCoordinate(left) || !FitsCoordinate(top) || !FitsCoordinate(right) ||
            !FitsCoordinate(bottom) || right <= left || bottom <= top) {
            // Empty and inverted rectangles are refused as well; the shape has not been touched
            // yet.
            return false;
        }
        // Rect takes top before left, unlike the stored order.
        rects.emplace_back(top, left, bottom, right);
    }
    if (!in.Ok()) return false;
    // The shape adopts the new region: an old one it owned is deleted, a borrowed one is let go
    // unchanged.
    SetRegion(new Region(Region::UnionOf(rects)), true);
    return true;
}

}  // namespace kz
