/*
 * Keeps two bitmaps for each segment, used and held, in words of 64 slots, and gives out the
 * lowest slot whose bit is clear in both. Release clears only the used bit, so a slot that is also
 * held becomes available only after HoldUsedOnly has dropped the hold.
 */
#include "db/engine/storage/slot_allocator.h"

#include <algorithm>
#include <bit>

namespace kz::storage {
namespace {

constexpr uint32_t kWordBits = 64;
constexpr uint64_t kHeaderSlots = (uint64_t{1} << Slot::kFirstForPages) - 1;

// Slot 70 is bit 6 of word 1.
uint64_t MaskOf(Slot slot) {
    return uint64_t{1} << slot.Index() % kWordBits;
}

}  // namespace

void SlotAllocator::SetCapacity(size_t segment, uint32_t slots) {
    while (segments_.size() <= segment) segments_.push_back({.words = {{.used = kHeaderSlots}}});
    segments_[segment].capacity = slots;
}

std::optional<Slot> SlotAllocator::Allocate() {
    for (size_t segment = 0; segment < segments_.size(); ++segment) {
        if (const auto slot = AllocateIn(segment, segments_[segment].capacity)) return slot;
    }
    return std::nullopt;
}

std::optional<Slot> SlotAllocator::AllocateInMainFile() {
    return AllocateIn(0, Slot::kPerSegment);
}

std::optional<Slot> SlotAllocator::AllocateIn(size_t segment, uint32_t capacity) {
    const std::vector<Word>& words = segments_[segment].words;
    size_t& word = segments_[segment].firstFreeWord;
    const auto taken = [&] {
        // Words past the end of the list count as free; WordOf adds them when one of their slots
        // is taken.
        return word < words.size() ? words[word].used | words[word].held : 0;
    };
    while (taken() == ~uint64_t{0}) ++word;

    // If word 1 is the first with room and its lowest three bits are taken, this gives 64 + 3 =
    // 67.
    const size_t index = word * kWordBits + static_cast<size_t>(std::countr_one(taken()));
    if (index >= capacity) return std::nullopt;
    const Slot slot = Slot::At(segment, static_cast<uint32_t>(index));
    WordOf(slot).used |= MaskOf(slot);
    return slot;
}

bool SlotAllocator::Claim(Slot slot) {
    Word& word = WordOf(slot);
    if (word.used & MaskOf(slot)) return false;
    word.used |= MaskOf(slot);
    return true;
}

void SlotAllocator::Release(Slot slot) {
    if (!slot.HoldsPage()) return;
    WordOf(slot).used &= ~MaskOf(slot);
    // The search may go on skipping a held slot; HoldUsedOnly starts it again from the first word.
    if (IsHeld(slot)) return;
    size_t& first = segments_[slot.Segment()].firstFreeWord;
    first = std::min<size_t>(first, slot.Index() / kWordBits);
}

bool SlotAllocator::IsHeld(Slot slot) const {
    return (segments_[slot.Segment()].words[slot.Index() / kWordBits].held & MaskOf(slot)) != 0;
}

void SlotAllocator::HoldUsedToo() {
    for (Segment& segment : segments_) {
        // Holds are only added here, so no slot becomes free and firstFreeWord stays right.
        for (Word& word : segment.words) word.held |= word.used;
    }
}

void SlotAllocator::HoldUsedOnly() {
    for (Segment& segment : segments_) {
        for (Word& word : segment.words) word.held = word.used;
        segment.firstFreeWord = 0;
    }
}

SlotAllocator::Word& SlotAllocator::WordOf(Slot slot) {
    std::vector<Word>& words = segments_[slot.Segment()].words;
    const size_t word = slot.Index() / kWordBits;
    if (word >= words.size()) words.resize(word + 1);
    return words[word];
}

}  // namespace kz::storage
