// The library window's sheet of thumbnails: a tile of 80 x 82 pixels for each picture of the
// library, its picture fitted into a box of 69 x 60 above its id. A thumbnail is made when its tile
// is first drawn and kept until its picture changes. Choosing a tile tells the parent chain the
// message kSelectThumbnail with the tile's number, from 1. Nothing here yields.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/classlib/base_object.h"
#include "ui/classlib/drawing/port_variants.h"
#include "ui/classlib/scroll/tile_pane.h"

namespace kz {

class ObjectList;
class PictureLibraryStore;

constexpr int32_t kSelectThumbnail = 325;
constexpr int32_t kOpenThumbnail = 327;

struct ThumbnailSize {
    int16_t width = 0;
    int16_t height = 0;
    friend bool operator==(const ThumbnailSize&, const ThumbnailSize&) = default;
};

// A picture smaller than the box both ways keeps its size; otherwise a wider than high one becomes
// 69 wide and height x 60 / width high, any other 60 high and width x 60 / height wide.
ThumbnailSize FitThumbnail(int32_t width, int32_t height);

// One entry of the library, by its index in the store, and its thumbnail once made.
class PictureThumbnailItem final : public BaseObject {
public:
    explicit PictureThumbnailItem(int16_t index) : index_(index) {}

    int16_t GetIndex() const { return index_; }
    DibSectionPort* GetThumbnail() const { return thumbnail_.get(); }
    void SetThumbnail(std::unique_ptr<DibSectionPort> thumbnail) {
        thumbnail_ = std::move(thumbnail);
    }

private:
    int16_t index_;
    std::unique_ptr<DibSectionPort> thumbnail_;
};

class PictureThumbnailPane final : public TilePane {
public:
    static constexpr int16_t kTileWidth = 80;
    static constexpr int16_t kTileHeight = 82;
    static constexpr int16_t kBoxWidth = kTileWidth - 11;
    static constexpr int16_t kBoxHeight = 60;

    // The items and the store stay the caller's.
    PictureThumbnailPane(ContainerPane* parent, ObjectList* items, PictureLibraryStore& store);

    // The tiles are drawn only while the sheet is shown.
    void SetShown(bool shown);
    // The item's thumbnail is made again when its tile is next drawn.
    void DropThumbnail(PictureThumbnailItem& item);

    void DrawCell(GdiPort& port, BaseObject* item, bool selected, bool single) override;
    // At most every 10 ticks, a sheet shown with a dropped thumbnail is drawn again.
    void UpdateContents(int32_t flag) override;
    bool IsEnabled() const override { return true; }

private:
    std::unique_ptr<DibSectionPort> MakeThumbnail(int16_t index) const;

    PictureLibraryStore& store_;
    bool shown_ = false;
    bool dirty_ = false;
    uint32_t lastIdleTick_ = 0;
};

}  // namespace kz
