/*
 * Draws the tiles of a picture library and makes their small images on demand. DrawCell asks
 * MakeThumbnail for an image when the item holds none and stores it in the item, so later draws
 * just copy pixels. DropThumbnail empties an item and sets a flag; UpdateContents turns that flag
 * into one redraw of the sheet, which brings DrawCell round again. While the sheet is not shown,
 * DrawCell makes nothing and the flag waits.
 */
#include "editors/pictures/window/picture_thumbnails.h"

#include <algorithm>
#include <string>

#include "db/files/structure_file.h"
#include "editors/pictures/picture_library_store.h"
#include "editors/pictures/picture_pixels.h"
#include "foundation/classlib/text/strings.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/memory.h"
#include "shell/resources/res_file.h"
#include "ui/classlib/looks/control_look.h"
#include "ui/classlib/pictures/picture_shape.h"

namespace kz {
namespace {

constexpr uint32_t kIdleTicks = 10;
// Where the box and its frame lie in a tile, and the id below them.
constexpr int16_t kBoxLeft = 5;
constexpr int16_t kBoxTop = 5;
constexpr int16_t kIdHeight = 14;
constexpr int16_t kIdBelow = 16;

}  // namespace

ThumbnailSize FitThumbnail(int32_t width, int32_t height) {
    constexpr int32_t box = PictureThumbnailPane::kBoxWidth;
    constexpr int32_t boxHeight = PictureThumbnailPane::kBoxHeight;
    if (width <= 0 || height <= 0) return {};
    if (width < box && height < boxHeight) {
        return {static_cast<int16_t>(width), static_cast<int16_t>(height)};
    }
    // 300 x 200 gives 69 x 40, and 200 x 300 gives 40 x 60; a square picture of 100 goes the
    // second way, to 60 x 60. The lower limit of 1 keeps a very flat picture visible: 1000 x 10
    // would come to a height of 0.
    if (width > height) {
        return {static_cast<int16_t>(box),
                static_cast<int16_t>(std::max<int32_t>(height * boxHeight / width, 1))};
    }
    return {static_cast<int16_t>(std::max<int32_t>(width * boxHeight / height, 1)),
            static_cast<int16_t>(boxHeight)};
}

PictureThumbnailPane::PictureThumbnailPane(ContainerPane* parent, ObjectList* items,
                                           PictureLibraryStore& store)
    : TilePane(parent, kTileWidth, kTileHeight, items, kSelectThumbnail, kOpenThumbnail),
      store_(store) {}

void PictureThumbnailPane::SetShown(bool shown) {
    shown_ = shown;
    if (shown) InvalidateAll(Redraw::Later);
}

void PictureThumbnailPane::DropThumbnail(PictureThumbnailItem& item) {
    item.SetThumbnail(nullptr);
    dirty_ = true;
}

// The picture fitted into a white box and centred in it; null when it cannot be read.
std::unique_ptr<DibSectionPort> PictureThumbnailPane::MakeThumbnail(int16_t index) const {
    const CurrentResFileScope scope(StructureResourceFile);
    Handle picture = store_.GetPicture(index);
    if (picture == nullptr) return nullptr;
    const std::span<uint8_t> bytes = HandleBytes(picture);
    PictureShape shape(bytes.data(), static_cast<int32_t>(bytes.size()), PictureFormat::Pict);
    std::unique_ptr<DibSectionPort> box = NewWhitePort(kBoxWidth, kBoxHeight);
    // A picture that the shape cannot take up leaves the box white, and that white box is kept as
    // the thumbnail. After a null result the item stays empty, so DrawCell tries again at the next
    // draw.
    if (box == nullptr || shape.GetPicture() == nullptr) return box;
    const ThumbnailSize size = FitThumbnail(shape.GetWidth(), shape.GetHeight());
    shape.SetBounds(kBoxWidth / 2 - size.width / 2, kBoxHeight / 2 - size.height / 2, size.width,
                    size.height);
    box->DrawPicture(shape);
    return box;
}

void PictureThumbnailPane::DrawCell(GdiPort& port, BaseObject* item, bool selected, bool) {
    auto* thumbnail = dynamic_cast<PictureThumbnailItem*>(item);
    if (!shown_ || thumbnail == nullptr) return;
    const RectShape tile(0, 0, kTileWidth, kTileHeight);
    port.SetFillRole(selected ? color_role::kSelection : color_role::kWhite);
    port.FillRect(tile);
    if (thumbnail->GetThumbnail() == nullptr) {
        thumbnail->SetThumbnail(MakeThumbnail(thumbnail->GetIndex()));
    }
    const RectShape box(kBoxLeft, kBoxTop, kBoxWidth, kBoxHeight);
    if (DibSectionPort* image = thumbnail->GetThumbnail()) {
        image->CopyBits(RectShape(0, 0, kBoxWidth, kBoxHeight), port, box, kCopyPixels);
    }
    port.SetPenRole(color_role::kBlack);
    // The frame lies one pixel outside the box: it starts at 4 and measures 71 x 62, so the image
    // does not cover it.
    port.FrameRect(RectShape(kBoxLeft - 1, kBoxTop - 1, kBoxWidth + 2, kBoxHeight + 2));
    port.SetTextRole(selected ? color_role::kSelectedText : color_role::kText);
    const Text255 id(std::to_string(store_.IdAt(thumbnail->GetIndex())), TextEncoding::Mac);
    port.DrawTextInRect(id, text_align::kCentre, text_align::kTop,
                        RectShape(kBoxLeft - 1, kTileHeight - kIdBelow, kTileWidth - 8, kIdHeight),
                        BoxText::Wrapped);
}

void PictureThumbnailPane::UpdateContents(int32_t flag) {
    TilePane::UpdateContents(flag);
    // The difference is unsigned, so it stays right when the tick count wraps round to 0. The time
    // is noted even when nothing is dirty, and several drops within one interval cost a single
    // redraw.
    if (toolbox::TickCount() - lastIdleTick_ < kIdleTicks) return;
    lastIdleTick_ = toolbox::TickCount();
    if (!dirty_ || !shown_) return;
    dirty_ = false;
    InvalidateAll(Redraw::Later);
}

}  // namespace kz
