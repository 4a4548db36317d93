/*
 * Works out where the copies of a picture go inside a bar, handling each direction on its own.
 * PictureTiles calls RunAlong once across and once down, and each run gives a first position, a
 * signed step, a count and a tile size. The two runs are then crossed into rectangles, row by row.
 * Tiles may reach past the bar's edges.
 */
#include "chart/types/picture_tiling.h"

#include <algorithm>

namespace kz::chart {

namespace {

// The tiles' start and step along one direction, and how many there are.
struct TileRun {
    int32_t first = 0;
    int32_t step = 0;
    int32_t count = 1;
    int32_t size = 0;
};

TileRun RunAlong(int32_t low, int32_t high, int32_t own, PictureAlign align, PictureFit fit) {
    TileRun run;
    run.size = fit == PictureFit::Stretched ? high - low : own;
    const bool repeated = fit == PictureFit::Repeated;
    switch (align) {
        case PictureAlign::Start:
            run.first = low;
            run.step = run.size;
            break;
        case PictureAlign::Centre:
            // The middle tile is placed first; only a repeated run then steps back until it starts
            // at or before the low edge.
            run.first = ((low + high) >> 1) - (run.size >> 1);
            run.step = run.size;
            while (repeated && run.first > low) run.first -= run.size;
            break;
        case PictureAlign::End:
            run.first = high - run.size;
            run.step = -run.size;
            break;
    }
    if (!repeated) return run;
    run.count = 0;
    if (run.step < 0) {
        // Tiles are counted by their far edges here: 30-pixel tiles from 100 down to 0 have them
        // at 100, 70, 40 and 10, so there are four, the last starting at -20.
        for (int32_t at = run.first + run.size; at > low && run.count < kMostTilesAlong;
             at += run.step) {
            ++run.count;
        }
    } else {
        for (int32_t at = run.first; at < high && run.count < kMostTilesAlong; at += run.step) {
            ++run.count;
        }
    }
    return run;
}

}  // namespace

std::vector<Rect> PictureTiles(const Rect& bar, const Rect& picture,
                               const PictureInBar& placement) {
    std::vector<Rect> tiles;
    if (bar.IsEmpty() || picture.IsEmpty()) return tiles;
    const TileRun across =
        RunAlong(bar.left, bar.right, picture.Width(), placement.alignH, placement.fitH);
    const TileRun down =
        RunAlong(bar.top, bar.bottom, picture.Height(), placement.alignV, placement.fitV);
    // Whole rows are dropped: 32768 tiles across leave room for two rows.
    const int32_t rows = std::min(down.count, kMostTiles / std::max(across.count, 1));
    tiles.reserve(static_cast<size_t>(across.count) * static_cast<size_t>(rows));
    int32_t y = down.first;
    for (int32_t row = 0; row < rows; ++row, y += down.step) {
        int32_t x = across.first;
        for (int32_t column = 0; column < across.count; ++column, x += across.step) {
            tiles.push_back({y, x, y + down.size, x + across.size});
        }
    }
    return tiles;
}

}  // namespace kz::chart
