// One page of a tree. Numbers are little-endian.
//
//   0   u8   level: 0 for a leaf
//   1   u8   0
//   2   u16  number of cells
//   4   u16  offset of the lowest cell
//   6   u16  bytes taken by the cells and their offsets
//   8   u32  above the leaves: the child that holds the keys below the first cell's
//   12  u16  offset of each cell, in the order of the keys
//
// The cells fill the page from its end: u8 length of the key, the key, the length of the value (one
// byte below 128, else two, high byte first with its top bit set), the value. Above the leaves the
// value is the child that holds the keys from this cell's on.
#pragma once

#include <algorithm>
#include <span>
#include <string_view>

#include "db/engine/storage/pager.h"

namespace kz::storage {

constexpr size_t kMaxKeySize = 255;
// Small enough that either half of a node that is split has room.
constexpr size_t kMaxValueSize = 2000;
constexpr int kMaxTreeDepth = 12;

struct Cell {
    std::string_view key;
    ByteSpan value;

    // The room that it takes in a node, its offset included.
    size_t Cost() const;
};

// Like memcmp, with a key coming before those that begin with it.
inline int CompareKeys(std::string_view first, std::string_view second) {
    // Most keys are told apart by their first word, for which a call would be the greater cost.
    const size_t common = std::min(first.size(), second.size());
    if (common >= sizeof(uint64_t)) {
        const auto a = LoadInteger<uint64_t>(first.data(), ByteOrder::Big);
        const auto b = LoadInteger<uint64_t>(second.data(), ByteOrder::Big);
        if (a != b) return a < b ? -1 : 1;
    } else if (common >= sizeof(uint32_t)) {
        const auto a = LoadInteger<uint32_t>(first.data(), ByteOrder::Big);
        const auto b = LoadInteger<uint32_t>(second.data(), ByteOrder::Big);
        if (a != b) return a < b ? -1 : 1;
        if (first.size() == sizeof(uint32_t) && second.size() == sizeof(uint32_t)) return 0;
    }
    return first.compare(second);
}

// Reads a node, whose bytes it does not own.
class Node {
public:
    static constexpr size_t kHeaderSize = 12;
    static constexpr size_t kCapacity = kPageSize - kHeaderSize;

    explicit Node(const uint8_t* bytes) : bytes_(bytes) {}
    explicit Node(const Frame& frame) : bytes_(frame.bytes) {}

    // Whether the calls below stay inside the page. Nothing else may be asked before this.
    bool IsWellFormed() const;

    int Level() const { return bytes_[kLevelAt]; }
    bool IsLeaf() const { return Level() == 0; }
    int Count() const { return Word(kCountAt); }
    size_t Used() const { return Word(kUsedAt); }

    std::string_view Key(int index) const {
        const uint8_t* cell = bytes_ + OffsetOf(index);
        return {reinterpret_cast<const char*>(cell + 1), cell[0]};
    }
    Cell At(int index) const {
        const std::string_view key = Key(index);
        const auto* next = reinterpret_cast<const uint8_t*>(key.data() + key.size());
        size_t length = *next++;
        if (length >= kLongValue) length = (length - kLongValue) << 8 | *next++;
        return {key, {next, length}};
    }
    // From 0 to Count().
    PageId Child(int index) const {
        return LoadInteger<PageId>(index == 0 ? bytes_ + kFirstChildAt
                                              : At(index - 1).value.data());
    }

    // The number of cells whose keys are below `key`.
    int LowerBound(std::string_view key) const;
    bool HasKeyAt(int index, std::string_view key) const {
        return index < Count() && Key(index) == key;
    }
    // The child in which the key belongs.
    int ChildFor(std::string_view key) const {
        const int index = LowerBound(key);
        return HasKeyAt(index, key) ? index + 1 : index;
    }

protected:
    friend struct Cell;

    static constexpr size_t kLevelAt = 0;
    static constexpr size_t kCountAt = 2;
    static constexpr size_t kLowestCellAt = 4;
    static constexpr size_t kUsedAt = 6;
    static constexpr size_t kFirstChildAt = 8;
    static constexpr size_t kOffsetSize = 2;
    static constexpr size_t kLongValue = 128;

    static size_t OffsetPlace(int index) {
        return kHeaderSize + kOffsetSize * static_cast<size_t>(index);
    }
    uint16_t Word(size_t place) const { return LoadInteger<uint16_t>(bytes_ + place); }
    size_t OffsetOf(int index) const { return Word(OffsetPlace(index)); }

    const uint8_t* bytes_;
};

// Changes a pinned node inside one of the pager's changes.
class NodeEditor : public Node {
public:
    NodeEditor(Pager& pager, Frame& frame) : Node(frame), pager_(pager), frame_(frame) {}

    bool HasRoomFor(const Cell& cell) const { return Used() + cell.Cost() <= kCapacity; }

    // There must be room.
    void Insert(int index, const Cell& cell);
    void Remove(int index);
    // The cells must fit, and may lie in this very node.
    void Rebuild(int level, PageId firstChild, std::span<const Cell> cells);

private:
    // Writes the cell so that it ends at `end`, and gives its start.
    static uint8_t* PutCell(const Cell& cell, uint8_t* end);
    void SetCounts(int count, size_t lowestCell, size_t used);

    Pager& pager_;
    Frame& frame_;
};

// They point into the node.
std::vector<Cell> CellsOf(const Node& node);

constexpr int kAnyLevel = -1;

// Fetches a node and makes sure that it is well-formed and of the level that its parent implies.
// Null after a failure, which `error` receives.
Frame* FetchNode(Pager& pager, PageId page, PageUse use, int level, ResultCode& error,
                 Residence residence = Residence::Keep);

}  // namespace kz::storage
