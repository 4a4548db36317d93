/*
 * Keeps loaded icons in an array sorted by number, with a use count for each, and draws the icons
 * of list items from it. The array decides when something is loaded or freed, and ColorIconCache
 * supplies the loading and freeing. A ListItemIcon takes one use from the installed cache when it
 * is built and gives it back when it is destroyed, drawing in between. GetItemIconCache makes the
 * shared cache on demand and installs it, and ResetItemIconCache takes it away again. An entry
 * whose icon was freed stays in the array with a null handle and is loaded again at the next
 * acquire.
 */
#include "ui/toolkit/hier/item_icons.h"

#include <algorithm>
#include <new>

#include "platform/toolbox/drawing/bits.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/port.h"
#include "ui/toolkit/pictures/recolouring.h"

namespace kz {

// --- The cache array

int CompareCacheNumbers(const ItemCacheArray::Entry& first, const ItemCacheArray::Entry& second) {
    if (first.number > second.number) return 1;
    if (first.number < second.number) return -1;
    return 0;
}

// Relies on the entries being sorted. With numbers 3, 7 and 9, asking for 7 gives index 1, while 8
// lands on the entry for 9 and gives -1. An index holds only until an insertion or FreeAll.
int ItemCacheArray::Find(int16_t number) const {
    const auto at = std::ranges::lower_bound(entries_, number, {}, &Entry::number);
    if (at == entries_.end() || at->number != number) return -1;
    return static_cast<int>(at - entries_.begin());
}

void* ItemCacheArray::AcquireCounted(int16_t number, intptr_t extra, bool forGood) {
    const int index = Find(number);
    if (index < 0) {
        void* handle = Load(number, extra);
        if (handle == nullptr) return nullptr;
        // Find answers just -1 for a missing number, so the place that keeps the array sorted is
        // searched for here.
        const auto at = std::ranges::lower_bound(entries_, number, {}, &Entry::number);
        try {
            entries_.insert(at, Entry{number, forGood ? kPermanentUse : uint16_t{1}, handle});
        } catch (const std::bad_alloc&) {
            // No entry holds the handle when the insertion fails, so it would leak if it were not
            // freed here.
            Free(handle, number);
            return nullptr;
        }
        return handle;
    }
    Entry& entry = entries_[static_cast<size_t>(index)];
    // The entry was emptied by Release or Purge: its icon is loaded again and its count starts
    // afresh.
    if (entry.handle == nullptr) {
        entry.handle = Load(number, extra);
        if (entry.handle == nullptr) return nullptr;
        entry.useCount = forGood ? kPermanentUse : uint16_t{1};
        return entry.handle;
    }
    // kPermanentUse is a mark and not a count. Ordinary acquires leave it alone, and Release does
    // too.
    if (forGood)
        entry.useCount = kPermanentUse;
    else if (entry.useCount != kPermanentUse)
        ++entry.useCount;
    return entry.handle;
}

void* ItemCacheArray::Acquire(int16_t number, intptr_t extra) {
    return AcquireCounted(number, extra, false);
}

void* ItemCacheArray::AcquireForGood(int16_t number, intptr_t extra) {
    return AcquireCounted(number, extra, true);
}

// Loads without taking a use: the new entry starts at 0, so Purge may free it until someone
// acquires it. A number that already has an entry gives its index at once, without loading.
int ItemCacheArray::Preload(int16_t number) {
    if (const int index = Find(number); index >= 0) return index;
    void* handle = Load(number, 0);
    if (handle == nullptr) return -1;
    const auto at = std::ranges::lower_bound(entries_, number, {}, &Entry::number);
    const auto index = at - entries_.begin();
    try {
        entries_.insert(at, Entry{number, 0, handle});
        return static_cast<int>(index);
    } catch (const std::bad_alloc&) {
        Free(handle, number);
        return -1;
    }
}

void ItemCacheArray::Release(int16_t number, const void* handle) {
    int index = Find(number);
    // When the number is unknown, the entry is looked for by its handle instead; a null handle is
    // not searched for, as it would match any emptied entry.
    if (index < 0 && handle != nullptr) {
        const auto at = std::ranges::find(entries_, handle, &Entry::handle);
        if (at != entries_.end()) index = static_cast<int>(at - entries_.begin());
    }
    if (index < 0) return;
    Entry& entry = entries_[static_cast<size_t>(index)];
    // Stopping at 0 keeps a surplus release from wrapping the unsigned count.
    if (entry.useCount == kPermanentUse || entry.useCount == 0) return;
    // Without purgeOnRelease the unused icon stays loaded, ready for the next acquire, until Purge
    // or FreeAll.
    if (--entry.useCount == 0 && purgeOnRelease && entry.handle != nullptr) {
        Free(entry.handle, entry.number);
        entry.handle = nullptr;
    }
}

// Zero or less frees everything unused. Otherwise it stops once enough is freed: with 1000 wanted
// and three unused icons of 600 bytes, it frees two and answers 1200. Entries are emptied and not
// erased, so indexes stay valid.
int32_t ItemCacheArray::Purge(int32_t bytesWanted) {
    int32_t freed = 0;
    for (Entry& entry : entries_) {
        if (bytesWanted > 0 && freed >= bytesWanted) break;
        if (entry.handle == nullptr || entry.useCount != 0) continue;
        freed += Free(entry.handle, entry.number);
        entry.handle = nullptr;
    }
    return freed;
}

// Ignores the use counts, permanent ones included, so pointers handed out earlier are dead
// afterwards.
void ItemCacheArray::FreeAll() {
    for (Entry& entry : entries_) {
        if (entry.handle != nullptr) Free(entry.handle, entry.number);
    }
    entries_.clear();
}

// --- Colour icons

ColorIconCache::~ColorIconCache() {
    // Has to happen in this destructor: by the time the base destructor runs, a virtual call no
    // longer reaches ColorIconCache::Free.
    FreeAll();
}

void* ColorIconCache::Load(int16_t number, intptr_t /*extra*/) {
    return toolbox::GetColorIcon(number);
}

int32_t ColorIconCache::Free(void* handle, int16_t /*number*/) {
    auto* icon = static_cast<ColorIcon*>(handle);
    // The size is worked out before the disposal, as it is read from the icon itself.
    const Rect bounds = icon->Bounds();
    // The colour pixels and the two planes of one bit.
    const int32_t bytes = bounds.Height() * (RowBytesFor(bounds.Width(), icon->pixels.depth) +
                                             2 * RowBytesFor(bounds.Width(), 1));
    toolbox::DisposeColorIcon(icon);
    return bytes;
}

namespace {

// Rect lists top before left, so RectAt(10, 20, 16, 16) gives top 20, left 10, bottom 36, right
// 26.
Rect RectAt(int left, int top, int width, int height) {
    return {top, left, top + height, left + width};
}

ItemCacheArray* IconCacheForIcons = nullptr;
ColorIconCache* SharedCache = nullptr;
// While true, GetItemIconCache makes no cache and answers null.
bool SharedCacheFails = false;

void PlotIcon(const Rect& place, const ColorIcon& icon) {
    toolbox::PlotColorIcon(place, &icon);
}

// Icons are drawn black on white, so that their one-bit planes keep their colours.
class [[nodiscard]] IconColours {
    ScopedColors colours_{kBlackColor, kWhiteColor};
};

}  // namespace

void SetListItemIconCache(ItemCacheArray* cache) {
    IconCacheForIcons = cache;
}

ListItemIcon::ListItemIcon(int16_t number, bool plainFallback)
    : number_(number), plainFallback_(plainFallback) {
    if (IconCacheForIcons != nullptr)
        icon_ = static_cast<ColorIcon*>(IconCacheForIcons->Acquire(number, 0));
}

ListItemIcon::~ListItemIcon() {
    // The use goes back to the cache installed at this moment, so the same cache must stay
    // installed for the icon's whole life.
    if (icon_ != nullptr && IconCacheForIcons != nullptr)
        IconCacheForIcons->Release(number_, icon_);
}

// Without centring the icon keeps the rectangle's top left corner and its own size. Centred, a 16
// by 16 icon in a rectangle 40 wide and 20 high at left 100, top 50 goes to left 112, top 52. A
// larger icon sticks out on both sides.
Rect ListItemIcon::Place(const Rect& rect, Centring centring) const {
    if (icon_ == nullptr) return rect;
    const int width = icon_->Bounds().Width();
    const int height = icon_->Bounds().Height();
    if (centring == Centring::None) return RectAt(rect.left, rect.top, width, height);
    const int left = rect.left + (rect.Width() - width) / 2;
    const int top = rect.top + (rect.Height() - height) / 2;
    return RectAt(left, top, width, height);
}

void ListItemIcon::Draw(const Rect& rect, Centring centring, Dimming dimming) const {
    if (icon_ == nullptr) {
        // The fallback loads the icon for this one drawing and disposes of it afterwards. It fills
        // the given rectangle and takes no notice of the centring.
        if (!plainFallback_) return;
        ColorIcon* icon = toolbox::GetColorIcon(number_);
        if (icon == nullptr) return;
        const IconColours colours;
        if (dimming == Dimming::Dimmed)
            DrawColorIconDisabled(rect, *icon);
        else
            toolbox::PlotColorIcon(rect, icon);
        toolbox::DisposeColorIcon(icon);
        return;
    }
    const Rect place = Place(rect, centring);
    const IconColours colours;
    if (dimming == Dimming::Dimmed)
        DrawColorIconDisabled(place, *icon_);
    else
        PlotIcon(place, *icon_);
}

void ListItemIcon::DrawAt(int left, int top, Dimming dimming) const {
    Draw(RectAt(left, top, 16, 16), Centring::Centred, dimming);
}

void ListItemIcon::DrawSelected(const Rect& rect, Centring centring) const {
    if (icon_ == nullptr) return;
    const IconColours colours;
    DrawColorIconDimmed(Place(rect, centring), *icon_);
}

void ListItemIcon::DrawRecoloured(const Rect& rect, Centring centring) const {
    if (icon_ == nullptr) return;
    const IconColours colours;
    DrawColorIconSystemColors(Place(rect, centring), *icon_);
}

// Copies the colour pixels alone, without the mask, so the whole rectangle of the icon is
// transferred in the caller's mode.
void ListItemIcon::CopyToPort(const Rect& rect, TransferMode mode) const {
    if (icon_ == nullptr) return;
    toolbox::CopyBits(icon_->pixels, CurrentPort().surface, icon_->Bounds(),
                      Place(rect, Centring::None), mode);
}

void ListItemIcon::DrawImageOrMask(const Rect& rect, Plane plane) const {
    if (icon_ == nullptr) {
        Draw(rect, Centring::None, Dimming::None);
        return;
    }
    const IconColours colours;
    const Image& bits = plane == Plane::Mask ? icon_->mask : icon_->bitMap;
    toolbox::CopyBits(bits, CurrentPort().surface, bits.bounds, Place(rect, Centring::None),
                      TransferMode::SourceCopy);
}

Point ListItemIcon::GetSize() const {
    if (icon_ == nullptr) return {0, 0};
    // Point holds v before h, hence the height first.
    return {static_cast<int16_t>(icon_->Bounds().Height()),
            static_cast<int16_t>(icon_->Bounds().Width())};
}

bool ListItemIcon::HitTest(Point point, const Rect& rect) const {
    if (icon_ == nullptr) return false;
    const Rect place = Place(rect, Centring::None);
    // Points outside are turned away before the mask is read. For an icon placed at left 100, top
    // 50 with mask bounds starting at 0, a point at h 105, v 53 tests the mask at h 5, v 3. Only
    // black mask pixels count as hits, and the placement is uncentred.
    if (!place.Contains(point)) return false;
    const Point within{static_cast<int16_t>(point.v - place.top + icon_->mask.bounds.top),
                       static_cast<int16_t>(point.h - place.left + icon_->mask.bounds.left)};
    return icon_->mask.ColorAt(within) == kBlackPixel;
}

void DrawCachedIcon(ItemCacheArray* cache, const Rect& rect, int16_t number) {
    if (cache == nullptr) return;
    auto* icon = static_cast<ColorIcon*>(cache->Acquire(number, 0));
    if (icon == nullptr) return;
    {
        const IconColours colours;
        PlotIcon(RectAt(rect.left, rect.top, icon->Bounds().Width(), icon->Bounds().Height()),
                 *icon);
    }
    // Comes after the drawing, because releasing the last use may free the icon.
    cache->Release(number, icon);
}

// --- The shared cache

ItemCacheArray* GetItemIconCache() {
    if (SharedCache == nullptr && !SharedCacheFails) {
        // A failed allocation gives null and is tried again at the next request.
        SharedCache = new (std::nothrow) ColorIconCache;
        if (SharedCache != nullptr) SetListItemIconCache(SharedCache);
    }
    return SharedCache;
}

// The icon needs no release: Purge passes over it, and it lives until the cache is reset.
ColorIcon* AcquireItemIconForGood(int16_t number) {
    ItemCacheArray* cache = GetItemIconCache();
    return cache != nullptr ? static_cast<ColorIcon*>(cache->AcquireForGood(number, 0)) : nullptr;
}

ColorIcon* AcquireItemIcon(int16_t number) {
    ItemCacheArray* cache = GetItemIconCache();
    return cache != nullptr ? static_cast<ColorIcon*>(cache->Acquire(number, 0)) : nullptr;
}

void ReleaseItemIcon(int16_t number) {
    if (ItemCacheArray* cache = GetItemIconCache()) cache->Release(number, nullptr);
}

void PurgeItemIconCache() {
    if (SharedCache != nullptr) SharedCache->Purge(0);
}

void DrawItemIconInRect(const Rect& rect, int16_t number, ListItemIcon::Centring centring,
                        ListItemIcon::Dimming dimming) {
    // Uses whichever cache is installed and does not make the shared one; with none installed,
    // nothing is drawn.
    const ListItemIcon icon(number, false);
    icon.Draw(rect, centring, dimming);
}

void DrawItemIconSelected(const Rect& rect, int16_t number, ListItemIcon::Centring centring) {
    const ListItemIcon icon(number, false);
    icon.DrawSelected(rect, centring);
}

void ResetItemIconCache(CacheMaking making) {
    // Uninstalled before the deletion, so that IconCacheForIcons is not left pointing at a dead
    // cache; a different installed cache stays. Icons acquired from the shared cache must be out
    // of use by now, even those acquired for good.
    if (IconCacheForIcons == SharedCache) SetListItemIconCache(nullptr);
    delete SharedCache;
    SharedCache = nullptr;
    SharedCacheFails = making == CacheMaking::Fails;
}

}  // namespace kz
