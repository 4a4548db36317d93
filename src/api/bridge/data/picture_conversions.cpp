// Pictures between the class library's picture values and the handles the engine keeps: PICT data
// as it is, and enhanced metafiles played into PICT data, which is all the engine's picture
// variables hold. Nothing here yields.
#include <cstring>
#include <memory>

#include "api/engine_bridge.h"
#include "platform/graphics/enhanced_metafile.h"
#include "platform/toolbox/memory.h"
#include "ui/classlib/drawing/port_variants.h"
#include "ui/classlib/pictures/picture_value.h"

namespace kz {

namespace {

// Room added at the end of a copy made WithTrailer; it is not counted in the size reported to the
// caller.
constexpr int32_t kPictureTrailer = 6;

// Null passes through, so callers need not test for an absent metafile. Bits that do not convert,
// or convert to nothing, give null too, so a handle that comes back is a new one made from at
// least one byte.
Handle PictureOfMetafileBits(const EnhancedMetafile* metafile) {
    if (metafile == nullptr) return nullptr;
    const std::optional<ByteVector> picture = PictureOfMetafile(metafile->bits);
    if (!picture || picture->empty()) return nullptr;
    return toolbox::CopyPointerToHandle(picture->data(), static_cast<int32_t>(picture->size()));
}

}  // namespace

Handle EngineBridge::PictureValueToPictHandle(PictureValue& picture, PictureHandleUse use) {
    switch (picture.GetPictureFormat()) {
        case PictureFormat::Pict: {
            const Handle own = picture.GetHandle();
            if (own == nullptr) return nullptr;
            // Copy leaves the picture its handle; otherwise the picture gives up its own. The
            // metafile case below makes a new handle under either use.
            return use == PictureHandleUse::Copy ? toolbox::CopyHandle(own)
                                                 : picture.DetachHandle();
        }
        case PictureFormat::EnhancedMetafile:
            return PictureOfMetafileBits(static_cast<EmfPictureValue&>(picture).GetMetafile());
        default: return nullptr;
    }
}

Handle EngineBridge::PictureValueToEngineHandle(PictureValue& picture, int32_t& size,
                                                PictureRoom room) {
    size = 0;
    if (picture.GetPictureFormat() != PictureFormat::Pict) {
        const Handle made = PictureValueToPictHandle(picture, PictureHandleUse::Detach);
        if (made != nullptr) size = toolbox::GetHandleSize(made);
        return made;
    }
    const Handle own = picture.GetHandle();
    if (own == nullptr) return nullptr;
    const int32_t length = toolbox::GetHandleSize(own);
    // A PICT of 100 bytes asked for WithTrailer gets a handle of 106: the first 100 are copied,
    // the last 6 are not written here, and size answers 100.
    const Handle copy =
        toolbox::NewHandle(length + (room == PictureRoom::WithTrailer ? kPictureTrailer : 0));
    if (copy == nullptr) return nullptr;
    std::memcpy(*copy, *own, static_cast<size_t>(length));
    size = length;
    return copy;
}

Handle EngineBridge::MetafileToPicture(MetafilePort& metafile) {
    // Closing hands over the recorded metafile, which must live until its bits are converted and
    // is freed on return.
    const std::unique_ptr<EnhancedMetafile> recorded = metafile.CloseMetafile();
    return PictureOfMetafileBits(recorded.get());
}

}  // namespace kz
