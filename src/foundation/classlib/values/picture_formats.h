// The formats of picture values, and the one call by which a value stream makes an empty picture
// of a stored format. Value streams sit below the pictures; the class library's picture values
// implement the call.
#pragma once

#include <cstdint>
#include <memory>

namespace kz {

class ValueBase;

// Format codes of stored pictures.
enum class PictureFormat : int32_t {
    None = 0,
    Pict = 1,
    EnhancedMetafile = 2,
    OldMetafile = 3,
    Dxf = 4,
    Epsf = 5,
    Bmp = 100,
    Gif = 101,
    Pcx = 102,
    Jpeg = 103,
    Tiff = 104,
    QuickTimeImage = 105,
    NullPicture = 106,
};

// An empty value of the class for the format (PICT and QuickTime images, enhanced metafiles, the
// null picture), or null for any other.
std::unique_ptr<ValueBase> NewPictureValue(PictureFormat format);

}  // namespace kz
