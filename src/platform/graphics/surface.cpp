/*
 * Checks, reads, allocates and copies blocks of pixels, and gathers the rectangles drawn on them.
 * Pixels are found by Row plus a column counted from the left edge of the bounds, so the readers
 * here ask IsUsable first. Image::Create supplies storage whose rows start out white, and CopyOf
 * builds on it to take part of another surface.
 */
#include "platform/graphics/surface.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#include "platform/graphics/pixel_format.h"

namespace kz {
namespace {

constexpr size_t kMaxImageBytes = size_t{512} << 20;
constexpr size_t kMaxPendingChanges = 128;
// Merged changes that come to fewer rectangles than this are kept apart; more become their bounds.
constexpr size_t kMergedChangesKept = kMaxPendingChanges / 2;
constexpr int kBitsPerByte = 8;

// Accepts 1, 2, 4, 8, 16 and 32. The sign needs its own test because the cast turns the least int
// into 2^31, which also has a single bit.
bool IsKnownDepth(int depth) {
    return depth <= 32 && std::has_single_bit(unsigned(depth)) && depth > 0;
}

}  // namespace

void ChangeTracker::Add(const Rect& rect) {
    if (rect.IsEmpty() || (!rects_.empty() && rects_.back().Union(rect) == rects_.back())) return;
    rects_.push_back(rect);
    if (rects_.size() < kMaxPendingChanges) return;
    // Take empties the list, so either branch refills it from nothing. At most 63 rectangles stay,
    // which puts the next merge at least 65 additions away.
    const Region merged = Take();
    if (merged.Rects().size() < kMergedChangesKept) {
        rects_.assign(merged.Rects().begin(), merged.Rects().end());
    } else {
        rects_.push_back(merged.Bounds());
    }
}

Region ChangeTracker::Take() {
    if (rects_.empty()) return {};
    Region changed = Region::UnionOf(rects_);
    rects_.clear();
    return changed;
}

bool Surface::IsUsable() const {
    if (!pixels || bounds.IsEmpty() || !IsKnownDepth(depth)) return false;
    // Or-ing the address with the row length keeps the low bits of both, so one remainder shows
    // whether all rows begin on a Color boundary.
    const bool isAligned = (std::bit_cast<uintptr_t>(pixels) | rowBytes) % sizeof(Color) == 0;
    return rowBytes >= (bounds.Width() * depth + 7) / 8 && (depth < 32 || isAligned);
}

std::shared_ptr<const ColorTable> Surface::Colors() const {
    if (!IsIndexed()) return nullptr;
    return colorTable ? colorTable : StandardColorTable(depth);
}

Color Surface::ColorAt(Point point) const {
    if (!IsUsable() || !bounds.Contains(point)) return kWhitePixel;
    return PixelFormat(*this).ColorOf(LoadPixel(Row(point.v), point.h - bounds.left, depth));
}

Region InkRegion(const Surface& bitMap) {
    if (!bitMap.IsUsable()) return {};
    std::vector<Rect> runs;
    for (int v = bitMap.bounds.top; v < bitMap.bounds.bottom; ++v) {
        for (int h = bitMap.bounds.left; h < bitMap.bounds.right; ++h) {
            if (LoadPixel(bitMap.Row(v), h - bitMap.bounds.left, bitMap.depth) == 0) continue;
            // Only the last run can grow, as the scan goes from left to right. Set pixels in
            // columns 2, 3 and 5 give the runs 2 to 4 and 5 to 6.
            if (!runs.empty() && runs.back().top == v && runs.back().right == h) {
                ++runs.back().right;
            } else {
                runs.emplace_back(v, h, v + 1, h + 1);
            }
        }
    }
    return Region::UnionOf(runs);
}

std::optional<Image> Image::Create(const Rect& bounds, int depth,
                                   std::shared_ptr<const ColorTable> colorTable) {
    if (bounds.IsEmpty() || !IsKnownDepth(depth)) return std::nullopt;
    Image image;
    image.rowBytes = RowBytesFor(bounds.Width(), depth);
    const size_t size = static_cast<size_t>(image.rowBytes) * bounds.Height();
    if (size > kMaxImageBytes) return std::nullopt;
    image.storage_.reset(new (std::nothrow) uint8_t[size]);
    if (!image.storage_) return std::nullopt;
    image.pixels = image.storage_.get();
    image.bounds = bounds;
    image.depth = static_cast<int16_t>(depth);
    image.colorTable = std::move(colorTable);

    const uint32_t white = image.IsIndexed() ? 0 : PixelFormat(image).PixelFor(kWhitePixel);
    // The storage comes uninitialized. The first row is cleared whole, padding included, gets its
    // white pixels and then serves as the pattern for the others.
    std::memset(image.pixels, 0, image.rowBytes);
    for (int column = 0; white != 0 && column < bounds.Width(); ++column) {
        StorePixel(image.pixels, column, depth, white);
    }
    for (int v = bounds.top + 1; v < bounds.bottom; ++v) {
        std::memcpy(image.Row(v), image.pixels, image.rowBytes);
    }
    return image;
}

std::optional<Image> Image::CopyOf(const Surface& source, const Rect& area) {
    if (!source.IsUsable()) return std::nullopt;
    const Rect part = area.Intersection(source.bounds);
    const int depth = source.depth;
    auto copy = Create(part, depth, source.colorTable);
    if (!copy) return std::nullopt;
    const int firstColumn = part.left - source.bounds.left;
    for (int v = part.top; v < part.bottom; ++v) {
        if (depth >= kBitsPerByte) {
            std::memcpy(copy->Row(v), source.Row(v) + firstColumn * depth / kBitsPerByte,
                        part.Width() * depth / kBitsPerByte);
            continue;
        }
        // Below eight bits a part may begin inside a byte, at column 3 of a bit map for instance,
        // so its pixels are moved singly.
        for (int column = 0; column < part.Width(); ++column) {
            StorePixel(copy->Row(v), column, depth,
                       LoadPixel(source.Row(v), firstColumn + column, depth));
        }
    }
    return copy;
}

}  // namespace kz
