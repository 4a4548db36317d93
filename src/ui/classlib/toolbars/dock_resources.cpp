/*
 * Turns the stored bytes of docks, rows, menu bars and profiles into plain structs, and writes row
 * ids, places and the shown bit back over such bytes. A reader of a counted resource first checks
 * the length of the fixed fields, then lets OrderOf infer the byte order from the entry count, and
 * reads as many entries as CheckedCount admits. The rewriting functions infer the order of
 * multi-byte values the same way, so that what they store agrees with the bytes around it. No
 * state is kept between calls.
 */
#include "ui/classlib/toolbars/dock_resources.h"

#include <algorithm>
#include <initializer_list>

#include "platform/pstring.h"

namespace kz {

namespace {

constexpr size_t kRowTitleAt = 10;
constexpr size_t kTitleSlot = 32;
constexpr size_t kMenuBarFirstTextAt = 42;
constexpr size_t kMenuBarSecondTextAt = 74;
constexpr size_t kVersionSize = 4;

// Where a resource keeps the count of its entries, and how long each entry is.
struct CountedList {
    size_t countAt;
    size_t entriesAt;
    size_t entrySize;
};

constexpr CountedList kDockRows = {.countAt = 4, .entriesAt = kDockRowIdsAt, .entrySize = 2};
constexpr CountedList kRowItems = {.countAt = 42, .entriesAt = 44, .entrySize = 6};
constexpr CountedList kMenuBarItems = {.countAt = 106, .entriesAt = 108, .entrySize = 6};
constexpr CountedList kProfileEntries = {.countAt = 4, .entriesAt = 6, .entrySize = 8};

// Bytes that end before the count read as a count of 0. RewriteRowState relies on this, as it
// tries the longer menu-bar layout on plain rows too.
int16_t StoredCount(ByteSpan bytes, const CountedList& list, ByteOrder order) {
    if (bytes.size() < list.countAt + sizeof(int16_t)) return 0;
    return LoadInteger<int16_t>(bytes.data() + list.countAt, order);
}

// A row with two items is 44 + 2 * 6 = 56 bytes long, so a count of 2 fits. Read in the opposite
// order the same count is 512, which does not.
bool CountFits(ByteSpan bytes, const CountedList& list, ByteOrder order) {
    const int16_t count = StoredCount(bytes, list, order);
    return count >= 0 &&
           bytes.size() == list.entriesAt + list.entrySize * static_cast<size_t>(count);
}

// Big-endian, unless only the machine's order gives a count that fills the resource exactly.
ByteOrder OrderOf(ByteSpan bytes, std::initializer_list<CountedList> lists) {
    // All layouts are tried as big-endian before the machine's order gets a turn, so a big-endian
    // fit to one of them wins.
    for (const CountedList& list : lists)
        if (CountFits(bytes, list, ByteOrder::Big)) return ByteOrder::Big;
    for (const CountedList& list : lists)
        if (CountFits(bytes, list, kNativeOrder)) return kNativeOrder;
    return ByteOrder::Big;
}

// The stored count, no larger than the entries present, and never negative.
size_t CheckedCount(ByteSpan bytes, const CountedList& list, ByteOrder order) {
    const int16_t stored = StoredCount(bytes, list, order);
    // The length test also keeps the subtraction below from wrapping around.
    if (stored <= 0 || bytes.size() <= list.entriesAt) return 0;
    // An incomplete last entry is dropped: a row of 60 bytes has room for (60 - 44) / 6 = 2 items,
    // so a stored count of 5 becomes 2.
    const size_t present = (bytes.size() - list.entriesAt) / list.entrySize;
    return std::min(static_cast<size_t>(stored), present);
}

// The slot must lie within the bytes, as subspan does not check. The last slot ends at 74 + 32 =
// 106, below the 108 bytes that ReadMenuBarDescription demands.
std::string TitleAt(ByteSpan bytes, size_t at) {
    return std::string(PStringView::InField(bytes.subspan(at, kTitleSlot)));
}

std::vector<RowItemEntry> ReadItems(ByteSpan bytes, const CountedList& list, ByteOrder order) {
    const size_t count = CheckedCount(bytes, list, order);
    ByteReader in(bytes, order);
    in.Seek(list.entriesAt);
    std::vector<RowItemEntry> items(count);
    for (RowItemEntry& item : items) {
        item.kind = in.U32();
        item.id = in.I16();
    }
    return items;
}

void ReadRowHead(ByteSpan bytes, ByteOrder order, RowDescription& row) {
    // The fields are read in stored order and take 1 + 1 + 4 + 4 = 10 bytes, which brings the
    // reader to the title.
    ByteReader in(bytes, order);
    row.side = in.U8();
    row.flags = in.U8();
    row.left = in.I32();
    row.top = in.I32();
    row.title = TitleAt(bytes, kRowTitleAt);
}

}  // namespace

std::optional<DockDescription> ReadDockDescription(ByteSpan bytes) {
    if (bytes.size() < kDockRowIdsAt) return std::nullopt;
    const ByteOrder order = OrderOf(bytes, {kDockRows});
    ByteReader in(bytes, order);
    DockDescription dock;
    dock.menuBarId = in.I16();
    dock.statusGroupId = in.I16();
    dock.rowIds.resize(CheckedCount(bytes, kDockRows, order));
    // Skips the row count, which CheckedCount has already read.
    in.Seek(kDockRowIdsAt);
    for (int16_t& id : dock.rowIds) id = in.I16();
    return dock;
}

std::optional<RowDescription> ReadRowDescription(ByteSpan bytes) {
    if (bytes.size() < kRowItems.entriesAt) return std::nullopt;
    const ByteOrder order = OrderOf(bytes, {kRowItems});
    RowDescription row;
    ReadRowHead(bytes, order, row);
    row.items = ReadItems(bytes, kRowItems, order);
    return row;
}

std::optional<RowDescription> ReadMenuBarDescription(ByteSpan bytes) {
    if (bytes.size() < kMenuBarItems.entriesAt) return std::nullopt;
    const ByteOrder order = OrderOf(bytes, {kMenuBarItems});
    RowDescription row;
    ReadRowHead(bytes, order, row);
    row.firstText = TitleAt(bytes, kMenuBarFirstTextAt);
    row.secondText = TitleAt(bytes, kMenuBarSecondTextAt);
    row.items = ReadItems(bytes, kMenuBarItems, order);
    return row;
}

std::optional<ProfileDescription> ReadProfile(ByteSpan bytes) {
    if (bytes.size() < kProfileEntries.entriesAt) return std::nullopt;
    const ByteOrder order = OrderOf(bytes, {kProfileEntries});
    ByteReader in(bytes, order);
    ProfileDescription profile;
    profile.version = in.I32();
    profile.entries.resize(CheckedCount(bytes, kProfileEntries, order));
    in.Seek(kProfileEntries.entriesAt);
    for (ProfileEntry& entry : profile.entries) {
        entry.type = in.U32();
        entry.firstId = in.I16();
        entry.lastId = in.I16();
    }
    return profile;
}

int32_t ReadDescriptionVersion(ByteSpan bytes) {
    if (bytes.size() < kVersionSize) return 0;
    // A version has no count from which to infer an order, so it is read in the order in which
    // BuildDockDescription writes it.
    ByteReader in(bytes, kNativeOrder);
    return in.I32();
}

int32_t RewriteDockRowIds(std::span<uint8_t> bytes, const std::vector<int16_t>& ids) {
    const ByteOrder order = OrderOf(bytes, {kDockRows});
    // Surplus ids are dropped: three ids for a stored count of 2 write the first two.
    const size_t count = std::min(CheckedCount(bytes, kDockRows, order), ids.size());
    for (size_t i = 0; i < count; ++i)
        StoreInteger(bytes.data() + kDockRowIdsAt + i * kDockRows.entrySize, ids[i], order);
    return static_cast<int32_t>(count);
}

bool RewriteRowState(std::span<uint8_t> bytes, bool shown, uint8_t side, int32_t left,
                     int32_t top) {
    // Ten bytes cover the side, the flags and both coordinates. The length is tested first, so a
    // resource that is too short is left unchanged.
    if (bytes.size() < kRowTitleAt || !RewriteShownFlag(bytes, shown)) return false;
    // The caller does not say which kind of row it has, so both layouts are tried. The writes
    // below end before either count, so a later call infers the same order.
    const ByteOrder order = OrderOf(bytes, {kRowItems, kMenuBarItems});
    bytes[kRowSideAt] = side;
    StoreInteger(bytes.data() + kRowLeftAt, left, order);
    StoreInteger(bytes.data() + kRowTopAt, top, order);
    return true;
}

bool RewriteShownFlag(std::span<uint8_t> bytes, bool shown) {
    if (bytes.size() <= kRowFlagsAt) return false;
    // Flags of 0x60 become 0xE0 when shown and return to 0x60 when hidden.
    bytes[kRowFlagsAt] = static_cast<uint8_t>((bytes[kRowFlagsAt] & ~row_flag::kShown) |
                                              (shown ? row_flag::kShown : 0));
    return true;
}

}  // namespace kz
