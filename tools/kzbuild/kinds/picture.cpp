// A picture of one image, which leaves its transparent pixels undrawn.
#include "platform/graphics/picture/picture.h"

#include "kzbuild/kind.h"
#include "kzbuild/pixmap.h"

namespace kz::build {
namespace {

// Turns an image into a picture that draws only its opaque pixels: the black pixels of the mask
// are gathered into a region, row by row, and the encoder gets that region unless it covers the
// whole image.
Region OpaquePart(const Surface& mask) {
    Region opaque;
    for (int v = mask.bounds.top; v < mask.bounds.bottom; ++v) {
        int runStart = mask.bounds.left;
        // The extra step at the right bound closes a run that reaches the edge, and counts on
        // ColorAt giving something other than black there.
        for (int h = mask.bounds.left; h <= mask.bounds.right; ++h) {
            if (mask.ColorAt({v, h}) == kBlackPixel) continue;
            // With black at columns 2 to 4 and another colour at 5, the run becomes the rectangle
            // from 2 up to 5, and the next may start at 6.
            if (h > runStart) opaque = opaque | Region(Rect(v, runStart, v + 1, h));
            runStart = h + 1;
        }
    }
    return opaque;
}

ByteVector Compile(const Node& entry) {
    const ColorIcon image = ReadColorImage(entry);
    const Region opaque = OpaquePart(image.mask);
    const bool isSolid = opaque == Region(image.Bounds());
    ByteVector picture = EncodeImagePicture(image.pixels, isSolid ? nullptr : &opaque);
    SwapPictureHeader(picture);
    return picture;
}

const KindRegistration kPicture({.name = "picture", .type = "PICT"_code, .compile = Compile});

}  // namespace
}  // namespace kz::build
