// How a picture fills a bar of a picture graph: placed once at its own size or stretched to the
// bar along each direction, or repeated at its own size from an edge or from the middle. The
// tiles that this answers are drawn clipped to the bar.
//
// Example: a picture 30 pixels wide repeated from the middle of a bar 0 to 100 wide gives tiles
// starting at -25, 5, 35, 65 and 95.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/geometry.h"

namespace kz::chart {

enum class PictureAlign : uint8_t { Start = 0, Centre = 1, End = 2 };  // left or top first
enum class PictureFit : uint8_t { OwnSize = 0, Stretched = 1, Repeated = 2 };
constexpr int16_t kLastPictureAlign = static_cast<int16_t>(PictureAlign::End);
constexpr int16_t kLastPictureFit = static_cast<int16_t>(PictureFit::Repeated);

struct PictureInBar {
    PictureAlign alignH = PictureAlign::Centre;
    PictureAlign alignV = PictureAlign::End;
    PictureFit fitH = PictureFit::OwnSize;
    PictureFit fitV = PictureFit::Stretched;
};

// A bar 16-bit pixels long holds at most this many tiles of one pixel along one direction. A
// tiny picture repeated both ways over a huge bar stops after `kMostTiles` tiles, row by row.
constexpr int32_t kMostTilesAlong = 32768;
constexpr int32_t kMostTiles = 65536;

// The rectangles the picture, whose frame is `picture`, is drawn into inside `bar`. A picture
// without width or height, or a bar without area, gives none.
std::vector<Rect> PictureTiles(const Rect& bar, const Rect& picture, const PictureInBar& placement);

}  // namespace kz::chart
