/*
 * Resets image records and computes row sizes in whole 16-bit words.
 */
#include "chart/objects/image_record.h"

namespace kz::chart {

void ImageRecord::Drop() {
    *this = ImageRecord{};
}

int32_t ImageRowBytes(int32_t width, int32_t depth) {
    if (width <= 0 || depth <= 0) return 0;
    constexpr int32_t kBitsPerWord = 16;
    // Width 16 at depth 1 gives 0 x 2 + 2 = 2 bytes, width 17 gives 1 x 2 + 2 = 4.
    return ((width * depth - 1) / kBitsPerWord) * 2 + 2;
}

}  // namespace kz::chart
