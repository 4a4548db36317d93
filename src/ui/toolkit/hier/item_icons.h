// The icons of list rows, triangles and tools, and the caches they come from.
//
// An ItemCacheArray keeps loaded resources by number, sorted, each with a count of its users. An
// entry that nobody uses stays loaded until memory runs short and the cache is purged, unless the
// cache gives it back at once on release. A permanent entry is never counted nor purged.
//
// The shared item icon cache is one such cache of colour icons, made on first use. A ListItemIcon
// takes one use of its icon from it for as long as it lives.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/classlib/base_object.h"
#include "platform/geometry.h"
#include "platform/graphics/drawing_state.h"
#include "platform/graphics/image_resources.h"

namespace kz {

constexpr uint16_t kPermanentUse = 0x8300;

class ItemCacheArray {
public:
    struct Entry {
        int16_t number = 0;
        uint16_t useCount = 0;
        void* handle = nullptr;  // null while not loaded
    };

    virtual ~ItemCacheArray() = default;

    // Null when the resource cannot be loaded or the entry cannot be kept.
    void* Acquire(int16_t number, intptr_t extra);
    void* AcquireForGood(int16_t number, intptr_t extra);
    // Loads a missing entry with no user; answers its index, or -1 when it cannot be loaded.
    int Preload(int16_t number);
    // Without a number known to the cache, the entry is found by its handle.
    void Release(int16_t number, const void* handle);
    // Frees unused entries in order until that many bytes came back (all of them for 0 or less).
    int32_t Purge(int32_t bytesWanted);
    void FreeAll();
    // The entry's index, negative when it is missing.
    int Find(int16_t number) const;

    const std::vector<Entry>& Entries() const { return entries_; }
    bool purgeOnRelease = false;

protected:
    virtual void* Load(int16_t number, intptr_t extra) = 0;
    // Answers the bytes given back.
    virtual int32_t Free(void* handle, int16_t number) = 0;

private:
    void* AcquireCounted(int16_t number, intptr_t extra, bool forGood);

    std::vector<Entry> entries_;  // ascending by number
};

int CompareCacheNumbers(const ItemCacheArray::Entry& first, const ItemCacheArray::Entry& second);

// Colour icons by resource id.
class ColorIconCache : public ItemCacheArray {
public:
    ~ColorIconCache() override;

protected:
    void* Load(int16_t number, intptr_t extra) override;
    int32_t Free(void* handle, int16_t number) override;
};

class ListItemIcon : public BaseObject {
public:
    // With a plain fallback, an icon that the cache lacks is read from the resources at each draw.
    ListItemIcon(int16_t number, bool plainFallback);
    ~ListItemIcon() override;
    ListItemIcon(const ListItemIcon&) = delete;
    ListItemIcon& operator=(const ListItemIcon&) = delete;

    enum class Centring { None, Centred };
    enum class Dimming { None, Dimmed };
    // Centred, the rectangle shrinks to the icon's size in its middle.
    void Draw(const Rect& rect, Centring centring, Dimming dimming) const;
    // In the 16 x 16 square at the point.
    void DrawAt(int left, int top, Dimming dimming) const;
    void DrawSelected(const Rect& rect, Centring centring) const;
    // Black, white and greys in the look's colours.
    void DrawRecoloured(const Rect& rect, Centring centring) const;
    void CopyToPort(const Rect& rect, TransferMode mode) const;
    enum class Plane { Image, Mask };
    void DrawImageOrMask(const Rect& rect, Plane plane) const;
    // 0 x 0 without a cached icon: h the width, v the height.
    Point GetSize() const;
    bool HitTest(Point point, const Rect& rect) const;

    const ColorIcon* Cached() const { return icon_; }
    int16_t Number() const { return number_; }

private:
    Rect Place(const Rect& rect, Centring centring) const;

    int16_t number_;
    bool plainFallback_;
    ColorIcon* icon_ = nullptr;
};

void SetListItemIconCache(ItemCacheArray* cache);
// Draws the icon with its mask at the rectangle's top left; nothing when the cache lacks it.
void DrawCachedIcon(ItemCacheArray* cache, const Rect& rect, int16_t number);

// The shared cache; made on first use, null when it cannot be made.
ItemCacheArray* GetItemIconCache();
ColorIcon* AcquireItemIconForGood(int16_t number);
ColorIcon* AcquireItemIcon(int16_t number);
void ReleaseItemIcon(int16_t number);
// Frees every icon that nobody uses; nothing before the cache exists.
void PurgeItemIconCache();
void DrawItemIconInRect(const Rect& rect, int16_t number, ListItemIcon::Centring centring,
                        ListItemIcon::Dimming dimming);
void DrawItemIconSelected(const Rect& rect, int16_t number, ListItemIcon::Centring centring);
// For tests: the shared cache is destroyed, and the next use makes it again unless making it is
// to fail.
enum class CacheMaking { Allowed, Fails };
void ResetItemIconCache(CacheMaking making = CacheMaking::Allowed);

}  // namespace kz
