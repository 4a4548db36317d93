/*
 * Divides one stretch of memory into blocks that lie end to end, each a header unit followed by
 * its data. Free blocks are also linked into bins by size, and two of them never stay adjacent,
 * because MakeFree and Release merge them. Handles point to slots in masters_, so a block can move
 * as long as its slot is updated. Gathering pushes a gap upwards from sweepPoint_, which persists
 * between calls and must always name a live header. Free data stays poisoned, and each step that
 * hands out or moves memory adjusts the poison.
 */
#include "foundation/memory/heap_zone.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "foundation/memory/poison.h"
#include "platform/check.h"

namespace kz {

namespace {

constexpr size_t kUnit = HeapBlock::kUnit;
constexpr uint32_t kNone = HeapBlock::kNone;

// Small sizes have a bin each; above them each power of two is cut into sixteen.
constexpr int kExactBinBits = 6;
constexpr int kSubdivisionBits = 4;
// How far a bin of mixed sizes is searched before a larger block is split instead.
constexpr int kBinProbes = 8;
// What stepping over a block counts for, in bytes copied.
constexpr int64_t kWorkPerStep = 64;

// Bin numbers rise with size, so any block in a higher bin is larger. For 100 units the power is 6
// and the subdivision (100 >> 2) % 16 = 9, giving bin 73, which holds 100 to 103 units.
size_t BinFor(uint32_t units) {
    if (units < 1u << kExactBinBits) return units;
    const int power = static_cast<int>(std::bit_width(units)) - 1;
    const uint32_t subdivision = (units >> (power - kSubdivisionBits)) % (1u << kSubdivisionBits);
    return (1u << kExactBinBits) + ((power - kExactBinBits) << kSubdivisionBits) + subdivision;
}

void PoisonBetween(const void* start, const void* end) {
    if (start >= end) return;
    Poison(start, static_cast<const uint8_t*>(end) - static_cast<const uint8_t*>(start));
}

}  // namespace

HeapZone::HeapZone(Ptr memory, int32_t size) {
    KZ_ASSERT(size >= kSmallestZone);
    // The bytes to skip to reach the next unit boundary: an address ending in 4 skips 12 with
    // units of 16.
    const size_t misalignment = -reinterpret_cast<uintptr_t>(memory) % kUnit;
    const size_t units = (static_cast<size_t>(size) - misalignment) / kUnit;
    first_ = sweepPoint_ = reinterpret_cast<HeapBlock*>(memory + misalignment);
    end_ = first_ + units - 1;
    // Every block takes at least one unit, so there can never be more handles than slots. The
    // array is never reallocated, which keeps handles valid.
    masters_ = std::make_unique_for_overwrite<Ptr[]>(units);
    bins_.fill(kNone);

    *end_ = {};
    // Counting as in use, the end marker stops merging and searching without a separate bounds
    // test.
    end_->inUse = true;
    end_->master = kNone;
    PoisonBetween(first_, end_);
    // A previousSpan of 0 marks the first block; Release relies on it.
    MakeFree(first_, end_, 0);
}

HeapZone::~HeapZone() {
    Unpoison(first_, UnitNumber(end_) * kUnit);
}

Handle HeapZone::HandleOf(const HeapBlock* block) const {
    return block->inUse && block->master != kNone ? &masters_[block->master] : nullptr;
}

// One unit goes to the header of the single block that would fill the zone.
int32_t HeapZone::Capacity() const {
    return static_cast<int32_t>((UnitNumber(end_) - 1) * kUnit);
}

// Bins -------------------------------------------------------------------------------------------

void HeapZone::AddToBin(HeapBlock* block) {
    const size_t bin = BinFor(block->Units());
    block->previousFree = kNone;
    block->nextFree = bins_[bin];
    if (block->nextFree != kNone) first_[block->nextFree].previousFree = UnitNumber(block);
    bins_[bin] = UnitNumber(block);
    filledBins_[bin / 64] |= uint64_t{1} << bin % 64;
    totalFree_ += block->size;
}

void HeapZone::RemoveFromBin(HeapBlock* block) {
    KZ_ASSERT(!block->inUse);
    totalFree_ -= block->size;
    if (block->nextFree != kNone) first_[block->nextFree].previousFree = block->previousFree;
    // A block with a predecessor is not the head of its bin, so the bin and its bit stay as they
    // are.
    if (block->previousFree != kNone) {
        first_[block->previousFree].nextFree = block->nextFree;
        return;
    }
    const size_t bin = BinFor(block->Units());
    bins_[bin] = block->nextFree;
    if (bins_[bin] == kNone) filledBins_[bin / 64] &= ~(uint64_t{1} << bin % 64);
}

// Null does not prove that nothing fits: a suitable block may sit in the own bin beyond the last
// probe.
HeapBlock* HeapZone::FindFree(int32_t size) const {
    const size_t ownBin = BinFor(HeapBlock::UnitsFor(size));
    uint32_t candidate = bins_[ownBin];
    for (int probe = 0; probe < kBinProbes && candidate != kNone; ++probe) {
        if (first_[candidate].size >= size) return first_ + candidate;
        candidate = first_[candidate].nextFree;
    }

    // Keeps only the bits above the own bin: for bin 73 that is bit 10 and up of the second word.
    // The first block of any such bin is large enough.
    uint64_t higherBins = ~uint64_t{1} << ownBin % 64;
    for (size_t word = ownBin / 64; word < filledBins_.size(); ++word, higherBins = ~uint64_t{0}) {
        if (const uint64_t filled = filledBins_[word] & higherBins) {
            return first_ + bins_[word * 64 + std::countr_zero(filled)];
        }
    }
    return nullptr;
}

// Splitting and merging --------------------------------------------------------------------------

// The header of `absorbed` ceases to exist.
void HeapZone::Absorb(HeapBlock* absorbed, HeapBlock* survivor) {
    // The sweep would otherwise resume at a header that no longer exists.
    if (sweepPoint_ == absorbed) sweepPoint_ = survivor;
    Poison(absorbed, kUnit);
}

// Makes one free block of the poisoned space up to the header `end`, and of that block if it is
// free too.
HeapBlock* HeapZone::MakeFree(HeapBlock* start, HeapBlock* end, uint32_t previousSpan) {
    // One merge is enough, since the block after a free one is always in use.
    if (!end->inUse) {
        RemoveFromBin(end);
        Absorb(std::exchange(end, end->Next()), start);
    }
    Unpoison(start, kUnit);
    *start = {};
    start->previousSpan = previousSpan;
    start->size = static_cast<int32_t>((end - start - 1) * kUnit);
    // The next header's back link has to match, or Release would step to a wrong place.
    end->previousSpan = start->Span();
    AddToBin(start);
    return start;
}

// Gives a block in use its size and frees what is left of the space up to the header `end`. That
// space must be poisoned beyond the new size.
void HeapZone::Fit(HeapBlock* block, int32_t size, HeapBlock* end) {
    block->size = size;
    Unpoison(block->Data(), static_cast<size_t>(size));
    if (block->Next() == end) {
        end->previousSpan = block->Span();
    } else {
        MakeFree(block->Next(), end, block->Span());
    }
}

void HeapZone::Take(HeapBlock* block, int32_t size) {
    KZ_ASSERT(size >= 0 && size <= block->size);
    // Must come before Fit changes the size, from which the bin is found.
    RemoveFromBin(block);
    block->inUse = true;
    block->master = kNone;
    Fit(block, size, block->Next());
}

// Leaves the master slot alone: Dispose retires it, while Relocate has already handed it to the
// new block.
HeapBlock* HeapZone::Release(HeapBlock* block) {
    HeapBlock* const end = block->Next();
    PoisonBetween(block->Data(), end);
    HeapBlock* const previous = block - block->previousSpan;
    // The first block steps back by 0 and meets itself, so it has no predecessor to merge with.
    if (previous == block || previous->inUse) return MakeFree(block, end, block->previousSpan);
    RemoveFromBin(previous);
    Absorb(block, previous);
    return MakeFree(previous, end, previous->previousSpan);
}

// Handles ----------------------------------------------------------------------------------------

Handle HeapZone::TakeAsHandle(HeapBlock* block, int32_t size) {
    Take(block, size);
    // Retired slots are used again first, so an old handle may later name a different block.
    if (freeMasters_.empty()) {
        block->master = static_cast<uint32_t>(mastersUsed_++);
    } else {
        block->master = freeMasters_.back();
        freeMasters_.pop_back();
    }
    masters_[block->master] = block->Data();
    return &masters_[block->master];
}

HeapBlock* HeapZone::Dispose(Handle handle) {
    HeapBlock* const block = HeapBlock::Of(std::exchange(*handle, nullptr));
    freeMasters_.push_back(block->master);
    return Release(block);
}

bool HeapZone::ResizeInPlace(HeapBlock* block, int32_t size) {
    const uint32_t units = HeapBlock::UnitsFor(size);
    HeapBlock* end = block->Next();
    if (units > block->Units()) {
        // Absorbing the free neighbour gains its header too: 4 units beside a free block of 3 can
        // grow to 8. On failure nothing has changed.
        if (end->inUse || units > block->Units() + end->Span()) return false;
        RemoveFromBin(end);
        Absorb(std::exchange(end, end->Next()), block);
    } else {
        PoisonBetween(block->Data() + size, end);
    }
    Fit(block, size, end);
    return true;
}

// The handle keeps its value because only the pointer in its slot changes. The size may differ
// from the old one, and the copy stops at the smaller.
HeapBlock* HeapZone::Relocate(HeapBlock* block, HeapBlock* room, int32_t size) {
    KZ_ASSERT(block->IsMovable());
    Take(room, size);
    std::memcpy(room->Data(), block->Data(), static_cast<size_t>(std::min(size, block->size)));
    room->purgeable = block->purgeable;
    room->resource = block->resource;
    room->master = block->master;
    masters_[room->master] = room->Data();
    // Releasing comes last because it poisons the old data. The free block it answers includes any
    // gap next to the old place.
    return Release(block);
}

// Moving blocks ----------------------------------------------------------------------------------

HeapBlock* HeapZone::FindFreeElsewhere(int32_t size, HeapBlock* gap) {
    // Out of its bin, the gap cannot be found as room for the block beside it.
    RemoveFromBin(gap);
    HeapBlock* const room = FindFree(size);
    AddToBin(gap);
    return room;
}

// Exchanges a free block with the movable one after it, and answers the free block.
HeapBlock* HeapZone::SlideDown(HeapBlock* gap) {
    HeapBlock* const source = gap->Next();
    HeapBlock* const end = source->Next();
    // Saved because the move overwrites the gap's header, and the moved header brings the wrong
    // back link.
    const uint32_t previousSpan = gap->previousSpan;
    const size_t bytes = kUnit + static_cast<size_t>(source->size);
    RemoveFromBin(gap);
    if (sweepPoint_ == source) sweepPoint_ = gap;

    HeapBlock* const moved = gap;
    // The destination must be unpoisoned before the copy. The ranges overlap when the block is
    // larger than the gap, hence memmove.
    Unpoison(moved, bytes);
    std::memmove(static_cast<void*>(moved), source, bytes);
    moved->previousSpan = previousSpan;
    masters_[moved->master] = moved->Data();

    PoisonBetween(moved->Data() + moved->size, moved->Next());
    // Space below the old header is still poisoned from the gap, so only what the block vacated
    // needs it.
    PoisonBetween(std::max(source, moved->Next()), end);
    return MakeFree(moved->Next(), end, moved->Span());
}

// Pushes a gap from the sweep point towards the end of the zone until it holds `size` bytes.
HeapBlock* HeapZone::Sweep(int32_t size, int64_t& work) {
    // The budget is tested before each step, so the last move can overrun it by one block.
    for (; sweepPoint_ != end_ && work > 0; work -= kWorkPerStep) {
        HeapBlock* const gap = sweepPoint_;
        HeapBlock* const next = gap->Next();
        if (!gap->inUse && gap->size >= size) return gap;
        // A gap in front of an unmovable block stays behind, and the search goes on after that
        // block.
        if (gap->inUse || !next->IsMovable()) {
            sweepPoint_ = next;
            continue;
        }
        // A block that fits a hole elsewhere widens the gap; sliding it only moves the gap on. When
        // the whole zone is to be swept, a block moved further up would only be met again.
        work -= next->size;
        HeapBlock* const room = FindFreeElsewhere(next->size, gap);
        const bool worthMoving = room != nullptr && (room < gap || size <= totalFree_);
        sweepPoint_ = worthMoving ? Relocate(next, room, next->size) : SlideDown(gap);
    }
    return nullptr;
}

HeapBlock* HeapZone::Gather(int32_t size, int64_t work) {
    if (size > totalFree_) return nullptr;
    if (HeapBlock* const gap = Sweep(size, work)) return gap;
    // Stopping short of the end means that the work ran out; the next call resumes from there.
    if (sweepPoint_ != end_) return nullptr;
    sweepPoint_ = first_;
    // The second pass starts from the bottom with whatever work the first one left.
    return Sweep(size, work);
}

void HeapZone::Compact() {
    int64_t work = kUnlimitedWork;
    sweepPoint_ = first_;
    // No gap can reach this size, so the sweep covers the whole zone and relocates blocks only
    // downwards.
    Sweep(INT32_MAX, work);
    sweepPoint_ = first_;
}

HeapBlock* HeapZone::ClearLowSpace(int32_t size) {
    const uint32_t span = HeapBlock::UnitsFor(size) + 1;
    HeapBlock* start = first_;
    // Finds the lowest stretch without an unmovable block; each one met pushes the start past it.
    // For 100 bytes the stretch is 7 units and a header.
    for (HeapBlock* block = first_; block - start < span; block = block->Next()) {
        if (block == end_) return nullptr;
        if (block->inUse && !block->IsMovable()) start = block->Next();
    }

    // The start is the first block or follows an unmovable one, so freeing a block there never
    // merges downwards and the start stays a valid header.
    while (start->inUse || start->size < size) {
        HeapBlock* const obstacle = start->inUse ? start : start->Next();
        HeapBlock* const room =
            start->inUse ? FindFree(obstacle->size) : FindFreeElsewhere(obstacle->size, start);
        // Blocks already moved stay in their new places, and the zone remains consistent.
        if (room == nullptr) return nullptr;
        Relocate(obstacle, room, obstacle->size);
    }
    return start;
}

}  // namespace kz
