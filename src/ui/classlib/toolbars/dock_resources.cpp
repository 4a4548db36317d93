#include "ui/classlib/toolbars/dock_resources.h"

#include <algorithm>

#include "platform/pstring.h"

namespace kz {

namespace {

constexpr size_t kDockCountAt = 4;
constexpr size_t kRowTitleAt = 10;
constexpr size_t kTitleSlot = 32;
constexpr size_t kRowCountAt = 42;
constexpr size_t kRowItemsAt = 44;
constexpr size_t kMenuBarFirstTextAt = 42;
constexpr size_t kMenuBarSecondTextAt = 74;
constexpr size_t kMenuBarCountAt = 106;
constexpr size_t kMenuBarItemsAt = 108;
constexpr size_t kItemEntrySize = 6;
constexpr size_t kProfileCountAt = 4;
constexpr size_t kProfileEntriesAt = 6;
constexpr size_t kProfileEntrySize = 8;
constexpr size_t kVersionSize = 4;
constexpr size_t kIdSize = 2;

// The count stored at `at`, no larger than the entries of `entrySize` bytes that follow from
// `entriesAt`, and never negative.
size_t CheckedCount(ByteSpan bytes, size_t at, size_t entriesAt, size_t entrySize) {
    ByteReader in(bytes, kNativeOrder);
    in.Seek(at);
    const int16_t stored = in.I16();
    if (stored <= 0 || bytes.size() <= entriesAt) return 0;
    const size_t present = (bytes.size() - entriesAt) / entrySize;
    return std::min(static_cast<size_t>(stored), present);
}

std::string TitleAt(ByteSpan bytes, size_t at) {
    return std::string(PStringView::InField(bytes.subspan(at, kTitleSlot)));
}

std::vector<RowItemEntry> ReadItems(ByteSpan bytes, size_t countAt, size_t itemsAt) {
    const size_t count = CheckedCount(bytes, countAt, itemsAt, kItemEntrySize);
    ByteReader in(bytes, kNativeOrder);
    in.Seek(itemsAt);
    std::vector<RowItemEntry> items(count);
    for (RowItemEntry& item : items) {
        item.kind = in.U32();
        item.id = in.I16();
    }
    return items;
}

void ReadRowHead(ByteSpan bytes, RowDescription& row) {
    ByteReader in(bytes, kNativeOrder);
    row.side = in.U8();
    row.flags = in.U8();
    row.left = in.I32();
    row.top = in.I32();
    row.title = TitleAt(bytes, kRowTitleAt);
}

}  // namespace

std::optional<DockDescription> ReadDockDescription(ByteSpan bytes) {
    if (bytes.size() < kDockRowIdsAt) return std::nullopt;
    ByteReader in(bytes, kNativeOrder);
    DockDescription dock;
    dock.menuBarId = in.I16();
    dock.statusGroupId = in.I16();
    dock.rowIds.resize(CheckedCount(bytes, kDockCountAt, kDockRowIdsAt, kIdSize));
    in.Seek(kDockRowIdsAt);
    for (int16_t& id : dock.rowIds) id = in.I16();
    return dock;
}

std::optional<RowDescription> ReadRowDescription(ByteSpan bytes) {
    if (bytes.size() < kRowItemsAt) return std::nullopt;
    RowDescription row;
    ReadRowHead(bytes, row);
    row.items = ReadItems(bytes, kRowCountAt, kRowItemsAt);
    return row;
}

std::optional<RowDescription> ReadMenuBarDescription(ByteSpan bytes) {
    if (bytes.size() < kMenuBarItemsAt) return std::nullopt;
    RowDescription row;
    ReadRowHead(bytes, row);
    row.firstText = TitleAt(bytes, kMenuBarFirstTextAt);
    row.secondText = TitleAt(bytes, kMenuBarSecondTextAt);
    row.items = ReadItems(bytes, kMenuBarCountAt, kMenuBarItemsAt);
    return row;
}

std::optional<ProfileDescription> ReadProfile(ByteSpan bytes) {
    if (bytes.size() < kProfileEntriesAt) return std::nullopt;
    ByteReader in(bytes, kNativeOrder);
    ProfileDescription profile;
    profile.version = in.I32();
    profile.entries.resize(
        CheckedCount(bytes, kProfileCountAt, kProfileEntriesAt, kProfileEntrySize));
    in.Seek(kProfileEntriesAt);
    for (ProfileEntry& entry : profile.entries) {
        entry.type = in.U32();
        entry.firstId = in.I16();
        entry.lastId = in.I16();
    }
    return profile;
}

int32_t ReadDescriptionVersion(ByteSpan bytes) {
    if (bytes.size() < kVersionSize) return 0;
    ByteReader in(bytes, kNativeOrder);
    return in.I32();
}

int32_t RewriteDockRowIds(std::span<uint8_t> bytes, const std::vector<int16_t>& ids) {
    const size_t room = CheckedCount(bytes, kDockCountAt, kDockRowIdsAt, kIdSize);
    const size_t count = std::min(room, ids.size());
    for (size_t i = 0; i < count; ++i)
        StoreInteger(bytes.data() + kDockRowIdsAt + i * kIdSize, ids[i], kNativeOrder);
    return static_cast<int32_t>(count);
}

bool RewriteRowState(std::span<uint8_t> bytes, bool shown, uint8_t side, int32_t left,
                     int32_t top) {
    if (bytes.size() < kRowTitleAt || !RewriteShownFlag(bytes, shown)) return false;
    bytes[kRowSideAt] = side;
    StoreInteger(bytes.data() + kRowLeftAt, left, kNativeOrder);
    StoreInteger(bytes.data() + kRowTopAt, top, kNativeOrder);
    return true;
}

bool RewriteShownFlag(std::span<uint8_t> bytes, bool shown) {
    if (bytes.size() <= kRowFlagsAt) return false;
    bytes[kRowFlagsAt] = static_cast<uint8_t>((bytes[kRowFlagsAt] & ~row_flag::kShown) |
                                              (shown ? row_flag::kShown : 0));
    return true;
}

}  // namespace kz
