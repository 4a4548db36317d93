// A 16 x 16 cursor, in which '~' inverts what lies under it.
#include "kzbuild/kind.h"
#include "kzbuild/pixmap.h"

namespace kz::build {
namespace {

ByteVector Compile(const Node& entry) {
    constexpr int kSide = 16;
    std::string picture = ReadPixmap(entry["pixels"], kSide).characters;
    // Transparent pixels become spaces before the check, so that one search can refuse whatever is
    // not black, white, inverting or transparent, colours included.
    std::ranges::replace(picture, kTransparentPixel, ' ');
    if (picture.find_first_not_of("#.~ ") != std::string::npos) {
        entry["pixels"].Fail("a cursor is made of '#', '.', '~' and '_'");
    }

    // Read as x and y within the 16 x 16 picture; a point outside it stops the compile before
    // anything is encoded.
    const Point hotSpot = entry["hot-spot"].AsPoint();
    if (!Rect(0, 0, kSide, kSide).Contains(hotSpot)) {
        entry["hot-spot"].Fail("the hot spot lies outside the cursor");
    }
    return EncodeCursor(MakeCursor(picture, hotSpot));
}

const KindRegistration kCursor({.name = "cursor", .type = "CURS"_code, .compile = Compile});

}  // namespace
}  // namespace kz::build
