/*
 * Lays out and edits single tree pages: offsets grow up from the header, cells grow down from the
 * page's end, and the gap between them is free. FetchNode is the way in and has IsWellFormed check
 * a frame once, since the readers follow offsets and lengths unchecked. NodeEditor writes through
 * the pager's Edit and ends each edit with SetCounts. Removal leaves holes, which Insert has
 * Rebuild close when the gap is too short.
 */
#include "db/engine/storage/tree_node.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "db/engine/errors.h"
#include "platform/check.h"

namespace kz::storage {

namespace {

constexpr size_t kCacheLine = 64;

// Record numbers mostly follow one another without gaps, and then a key's place in a leaf is its
// distance from the first. Negative for no guess.
int GuessPlace(const Node& node, std::string_view key) {
    if (key.size() != sizeof(uint32_t) || !node.IsLeaf() || node.Count() == 0) return -1;
    const std::string_view first = node.Key(0);
    if (first.size() != sizeof(uint32_t)) return -1;
    // The subtraction is unsigned and wraps: with a first key of 5, key 7 gives 2 and key 3 gives
    // -2. Gaps in the numbers make the guess too high, so the caller must compare the key at that
    // place.
    return static_cast<int>(LoadInteger<uint32_t>(key.data(), ByteOrder::Big) -
                            LoadInteger<uint32_t>(first.data(), ByteOrder::Big));
}

}  // namespace

// A 4-byte key with a 200-byte value costs 2 for the offset, 1 + 2 for the two lengths and 4 + 200
// for the bytes: 209.
size_t Cell::Cost() const {
    const size_t lengthBytes = value.size() < Node::kLongValue ? 2 : 3;
    return Node::kOffsetSize + lengthBytes + key.size() + value.size();
}

bool Node::IsWellFormed() const {
    const size_t lowest = Word(kLowestCellAt);
    if (Level() >= kMaxTreeDepth || OffsetPlace(Count()) > lowest || lowest > kPageSize) {
        return false;
    }
    size_t used = 0;
    for (int i = 0; i < Count(); ++i) {
        const size_t offset = OffsetOf(i);
        // Each length byte must be known to lie in the page before At reads it, so the order of
        // these tests matters.
        if (offset < lowest || offset >= kPageSize) return false;
        const size_t lengthAt = offset + 1 + bytes_[offset];
        if (lengthAt >= kPageSize) return false;
        if (bytes_[lengthAt] >= kLongValue && lengthAt + 1 >= kPageSize) return false;

        const Cell cell = At(i);
        const size_t size = cell.value.size();
        if (static_cast<size_t>(cell.value.data() - bytes_) + size > kPageSize) return false;
        if (IsLeaf() ? size > kMaxValueSize : size != sizeof(PageId)) return false;
        used += cell.Cost();
    }
    return used == Used() && used <= kCapacity;
}

int Node::LowerBound(std::string_view key) const {
    if (const int guess = GuessPlace(*this, key); guess >= 0 && HasKeyAt(guess, key)) return guess;

    // A search waits for memory far longer than it computes, so it asks for all the offsets at
    // once.
    for (size_t at = kCacheLine; at < OffsetPlace(Count()); at += kCacheLine) {
        __builtin_prefetch(bytes_ + at);
    }
    int first = 0;
    // Keys before `first` are below the key, those from first + count on are not. With count 5 and
    // a middle key below, first moves up by 3 and 2 cells remain.
    for (int count = Count(); count > 0;) {
        const int half = count / 2;
        // The cells lie scattered over the page; whichever way this goes, the next is on its way.
        __builtin_prefetch(bytes_ + OffsetOf(first + half / 2));
        __builtin_prefetch(bytes_ + OffsetOf(first + half + (count - half) / 2));
        if (CompareKeys(Key(first + half), key) < 0) {
            first += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    return first;
}

uint8_t* NodeEditor::PutCell(const Cell& cell, uint8_t* end) {
    uint8_t* const start = end - (cell.Cost() - kOffsetSize);
    uint8_t* next = start;
    *next++ = static_cast<uint8_t>(cell.key.size());
    next = std::ranges::copy(AsBytes(cell.key), next).out;
    const size_t length = cell.value.size();
    // A length of 300 is written as 129, 44: 128 + (300 >> 8), then the low byte. At reads it back
    // as (129 - 128) << 8 | 44.
    if (length >= kLongValue) *next++ = static_cast<uint8_t>(kLongValue + (length >> 8));
    *next++ = static_cast<uint8_t>(length);
    std::ranges::copy(cell.value, next);
    return start;
}

void NodeEditor::SetCounts(int count, size_t lowestCell, size_t used) {
    uint8_t* header = pager_.Edit(frame_, 0, kHeaderSize);
    StoreInteger(header + kCountAt, static_cast<uint16_t>(count));
    StoreInteger(header + kLowestCellAt, static_cast<uint16_t>(lowestCell));
    StoreInteger(header + kUsedAt, static_cast<uint16_t>(used));
}

void NodeEditor::Insert(int index, const Cell& cell) {
    KZ_ASSERT(HasRoomFor(cell) && index <= Count());
    // HasRoomFor counts the holes too, so the gap alone can be too short. Rebuild moves this
    // node's cells, hence `cell` must not point into them.
    if (OffsetPlace(Count()) + cell.Cost() > Word(kLowestCellAt)) {
        // Closes the holes that removed cells have left.
        Rebuild(Level(), Child(0), CellsOf(*this));
    }
    const size_t size = cell.Cost() - kOffsetSize;
    const size_t offset = Word(kLowestCellAt) - size;
    PutCell(cell, pager_.Edit(frame_, offset, size) + size);

    // Offsets from `index` on shift up one place; appending moves none. This needs the old
    // Count(), so SetCounts comes last.
    const size_t moved = OffsetPlace(Count()) - OffsetPlace(index);
    uint8_t* place = pager_.Edit(frame_, OffsetPlace(index), moved + kOffsetSize);
    std::memmove(place + kOffsetSize, place, moved);
    StoreInteger(place, static_cast<uint16_t>(offset));
    SetCounts(Count() + 1, offset, Used() + cell.Cost());
}

void NodeEditor::Remove(int index) {
    KZ_ASSERT(index < Count());
    // Taken first, because the move below can overwrite this cell's offset. The cell's bytes stay
    // behind as a hole, so Used() shrinks but the lowest offset stands.
    const size_t cost = At(index).Cost();
    const size_t moved = OffsetPlace(Count()) - OffsetPlace(index + 1);
    uint8_t* place = pager_.Edit(frame_, OffsetPlace(index), moved);
    std::memmove(place, place + kOffsetSize, moved);
    SetCounts(Count() - 1, Word(kLowestCellAt), Used() - cost);
}

void NodeEditor::Rebuild(int level, PageId firstChild, std::span<const Cell> cells) {
    // Built aside, since the cells may view the very bytes being replaced. With no cells the
    // lowest offset ends up as kPageSize, which IsWellFormed accepts.
    std::array<uint8_t, kPageSize> page{};
    page[kLevelAt] = static_cast<uint8_t>(level);
    StoreInteger(&page[kFirstChildAt], firstChild);
    uint8_t* lowest = page.data() + kPageSize;
    int count = 0;
    size_t used = 0;
    for (const Cell& cell : cells) {
        used += cell.Cost();
        KZ_ASSERT(used <= kCapacity);
        lowest = PutCell(cell, lowest);
        StoreInteger(&page[OffsetPlace(count++)], static_cast<uint16_t>(lowest - page.data()));
    }
    std::ranges::copy(page, pager_.Edit(frame_, 0, kPageSize));
    SetCounts(count, static_cast<size_t>(lowest - page.data()), used);
    frame_.verified = true;
}

std::vector<Cell> CellsOf(const Node& node) {
    std::vector<Cell> cells;
    cells.reserve(static_cast<size_t>(node.Count()) + 1);
    for (int i = 0; i < node.Count(); ++i) cells.push_back(node.At(i));
    return cells;
}

Frame* FetchNode(Pager& pager, PageId page, PageUse use, int level, ResultCode& error,
                 Residence residence) {
    Frame* frame = pager.Cache().Fetch(page, use, error, residence);
    if (!frame) return nullptr;
    const Node node(*frame);
    // The verdict stays with the frame, but the level is compared at each call, because it depends
    // on the parent that led here.
    if (!frame->verified) frame->verified = node.IsWellFormed();
    if (frame->verified && (level == kAnyLevel || node.Level() == level)) return frame;
    error = kDataDamaged;
    return nullptr;
}

}  // namespace kz::storage
