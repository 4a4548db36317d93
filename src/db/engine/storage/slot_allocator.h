// Knows which slots may be written.
//
// A slot is *used* while the state in memory points to it, and *held* while a state that a crash
// could bring back points to it. Only a slot that is neither is given out, and a held slot is
// never written.
#pragma once

#include <optional>
#include <vector>

#include "db/engine/storage/page.h"

namespace kz::storage {

class SlotAllocator {
public:
    // `slots` is how many the segment may have, its headers included.
    void SetCapacity(size_t segment, uint32_t slots);

    // The lowest free slot; nothing when every segment is at its capacity.
    std::optional<Slot> Allocate();
    // From the first segment, whatever its capacity.
    std::optional<Slot> AllocateInMainFile();
    // Marks a slot used. False when it is already.
    [[nodiscard]] bool Claim(Slot slot);
    // Ignores a slot that holds no page.
    void Release(Slot slot);

    bool IsHeld(Slot slot) const;
    // The state in memory may have reached the disk, and so may the earlier ones still.
    void HoldUsedToo();
    // It has, and the earlier ones are gone for good.
    void HoldUsedOnly();

private:
    struct Word {
        uint64_t used = 0;
        uint64_t held = 0;
    };
    struct Segment {
        std::vector<Word> words;
        uint32_t capacity = Slot::kPerSegment;
        // No word before this one has a free slot.
        size_t firstFreeWord = 0;
    };

    std::optional<Slot> AllocateIn(size_t segment, uint32_t capacity);
    Word& WordOf(Slot slot);

    std::vector<Segment> segments_;
};

}  // namespace kz::storage
