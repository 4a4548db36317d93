// Pictures to edit and ways to read what the editor's bitmaps hold.
#pragma once

#include <memory>
#include <vector>

#include "editors/pictures/picture_edit_document.h"
#include "editors/pictures/picture_pixels.h"
#include "platform/byte_io.h"
#include "platform/toolbox/memory.h"
#include "support/drawing_samples.h"
#include "ui/classlib/drawing/port_variants.h"
#include "ui/classlib/pictures/picture_value.h"

namespace kz::test {

// Port colours (0x00BBGGRR) the samples paint with.
constexpr WindowsColor kPortRed = 0x0000FF;
constexpr WindowsColor kPortBlue = 0xFF0000;
constexpr WindowsColor kPortGreen = 0x00FF00;

// PICT data, in memory form, of a white picture with the rectangles painted in their colours.
struct Patch {
    int h, v, width, height;
    WindowsColor color;
};
inline ByteVector PictureOf(int width, int height, const std::vector<Patch>& patches = {}) {
    DibSectionPort port(width, height, kPicturePortDepth);
    ErasePort(port, WholeOf(width, height));
    for (const Patch& patch : patches) {
        port.SetFillRGB(patch.color);
        port.FillArea(patch.h, patch.v, patch.width, patch.height);
    }
    const std::unique_ptr<PictureValue> picture = port.GetPicture();
    const std::span<uint8_t> bytes = HandleBytes(picture->GetHandle());
    return ByteVector(bytes.begin(), bytes.end());
}

// A document of that picture, editing already.
inline std::unique_ptr<PictureEditDocument> EditedDocument(const ByteVector& picture) {
    auto document = std::make_unique<PictureEditDocument>(picture, Acceptance::Accepted);
    EXPECT_TRUE(document->BeginEdit());
    return document;
}

// The port's pixels as a sketch, cut to the picture's width ('.' white, '#' black, '+' other).
inline Sketch SketchOfPort(const DibSectionPort& port) {
    Sketch rows = SketchOf(*port.GetPixels());
    for (std::string& row : rows) row.resize(static_cast<size_t>(port.GetWidth()));
    rows.resize(static_cast<size_t>(port.GetHeight()));
    return rows;
}

// The whole store, every cell, copied out of the document.
inline std::unique_ptr<DibSectionPort> StoreCopy(PictureEditDocument& document) {
    const int width = document.GetTotalWidth();
    const int height = document.GetTotalHeight();
    auto copy = std::make_unique<DibSectionPort>(width, height, kPicturePortDepth);
    document.DrawStoreTo(WholeOf(width, height), *copy, WholeOf(width, height), kCopyPixels);
    return copy;
}

}  // namespace kz::test
