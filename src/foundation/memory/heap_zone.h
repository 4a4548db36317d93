// The blocks of the own handle heap. This is the mechanism alone: when to purge, compact or fall
// back to the Toolbox is decided in handle_heap.cpp.
//
// Invariants:
//   - Blocks tile the zone; each is a header and a whole number of 16-byte units. An end marker,
//     which counts as a block in use that cannot move, closes the zone.
//   - No two free blocks are neighbours.
//   - Every free block is in the bin of its size, so finding, taking and releasing a block take
//     constant time however large and full the zone is.
//   - Headers and the bytes that were asked for are addressable; everything else is poisoned.
//
// Master pointers lie in one table outside the zone, where they pin no block and take few Ref32
// regions. The table is as long as the zone can have blocks, and is touched only as it is used.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/handle.h"

namespace kz {

struct HeapBlock {
    static constexpr uint32_t kNone = UINT32_MAX;
    static constexpr size_t kUnit = 16;

    uint32_t previousSpan : 28;  // units back to the header before; 0 in the first block
    uint32_t inUse : 1;
    uint32_t locked : 1;
    uint32_t purgeable : 1;
    uint32_t resource : 1;
    int32_t size;  // as it was asked for; all of a free block's room
    union {
        uint32_t master;    // in use: the index of its master pointer, or kNone
        uint32_t nextFree;  // free: the unit numbers of its neighbours in the bin, or kNone
    };
    uint32_t previousFree;

    static uint32_t UnitsFor(int32_t bytes) {
        return static_cast<uint32_t>((static_cast<size_t>(bytes) + kUnit - 1) / kUnit);
    }
    static HeapBlock* Of(Ptr data) { return reinterpret_cast<HeapBlock*>(data) - 1; }

    Ptr Data() { return reinterpret_cast<Ptr>(this + 1); }
    uint32_t Units() const { return UnitsFor(size); }
    uint32_t Span() const { return Units() + 1; }
    HeapBlock* Next() { return this + Span(); }
    bool IsMovable() const { return inUse && !locked && master != kNone; }
};
static_assert(sizeof(HeapBlock) == HeapBlock::kUnit);

class HeapZone {
public:
    static constexpr int32_t kSmallestZone = 128;
    static constexpr int64_t kUnlimitedWork = INT64_MAX;

    HeapZone(Ptr memory, int32_t size);
    ~HeapZone();
    HeapZone(const HeapZone&) = delete;
    HeapZone& operator=(const HeapZone&) = delete;

    bool Owns(Handle handle) const {
        const auto distance =
            reinterpret_cast<uintptr_t>(handle) - reinterpret_cast<uintptr_t>(masters_.get());
        return distance < mastersUsed_ * sizeof(Ptr);
    }
    Handle HandleOf(const HeapBlock* block) const;

    HeapBlock* First() const { return first_; }
    HeapBlock* End() const { return end_; }
    int32_t Capacity() const;
    int32_t TotalFree() const { return totalFree_; }

    // A free block that holds `size` bytes, or null. It may overlook one that only just does.
    HeapBlock* FindFree(int32_t size) const;
    // Moves blocks until a free one holds `size` bytes. Gives up with null after about `work` bytes
    // of copying; the next call goes on from there.
    HeapBlock* Gather(int32_t size, int64_t work);
    // Moves blocks out of the lowest place that could hold `size` bytes; null if they fit nowhere.
    HeapBlock* ClearLowSpace(int32_t size);
    void Compact();

    // Turns the start of a free block into one of `size` bytes that cannot move.
    void Take(HeapBlock* block, int32_t size);
    // The same, with a master pointer.
    Handle TakeAsHandle(HeapBlock* block, int32_t size);
    // Answers the free block that now covers its place. The master pointer is left null.
    HeapBlock* Dispose(Handle handle);

    bool ResizeInPlace(HeapBlock* block, int32_t size);
    // Moves a handle's block into the free block `room` and gives it `size` bytes there. Answers
    // the free block that now covers its old place.
    HeapBlock* Relocate(HeapBlock* block, HeapBlock* room, int32_t size);

private:
    static constexpr size_t kBinCount = 448;

    uint32_t UnitNumber(const HeapBlock* block) const {
        return static_cast<uint32_t>(block - first_);
    }
    void AddToBin(HeapBlock* block);
    void RemoveFromBin(HeapBlock* block);
    void Absorb(HeapBlock* absorbed, HeapBlock* survivor);

    HeapBlock* MakeFree(HeapBlock* start, HeapBlock* end, uint32_t previousSpan);
    void Fit(HeapBlock* block, int32_t size, HeapBlock* end);
    HeapBlock* Release(HeapBlock* block);

    HeapBlock* FindFreeElsewhere(int32_t size, HeapBlock* gap);
    HeapBlock* SlideDown(HeapBlock* gap);
    HeapBlock* Sweep(int32_t size, int64_t& work);

    HeapBlock* first_;
    HeapBlock* end_;
    HeapBlock* sweepPoint_;  // where Gather goes on
    int32_t totalFree_ = 0;

    std::array<uint32_t, kBinCount> bins_;
    std::array<uint64_t, kBinCount / 64> filledBins_{};

    std::unique_ptr<Ptr[]> masters_;
    size_t mastersUsed_ = 0;
    std::vector<uint32_t> freeMasters_;
};

}  // namespace kz
