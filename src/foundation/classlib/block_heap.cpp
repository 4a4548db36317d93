// A chunk is tiled by blocks and closed by an end marker. Free blocks form a binary tree ordered
// by size; those of a size that is already in the tree hang in a chain behind that node, so a
// burst of objects of one class does not deepen it. No two free blocks are neighbours.
#include "foundation/classlib/block_heap.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "foundation/memory/poison.h"
#include "platform/check.h"

namespace kz {

struct BlockHeap::Block {
    // In the payload of a free block.
    struct Links {
        Block* smaller;
        Block* larger;
        Block* parent;  // in a chain: the block before
        Block* sameSize;
    };

    Block* previous;  // in the chunk; null for its first block
    uint32_t size;    // of the payload; 0 in the end marker
    uint32_t requested : 31;
    uint32_t inUse : 1;

    uint8_t* Payload() { return reinterpret_cast<uint8_t*>(this + 1); }
    Links& Tree() { return *reinterpret_cast<Links*>(Payload()); }
    Block* Next() { return reinterpret_cast<Block*>(Payload() + size); }

    void Initialise(Block* before, size_t payload) {
        Unpoison(this, sizeof *this);
        *this = {before, static_cast<uint32_t>(payload), 0, false};
    }

    void AbsorbNext() {
        Block* const absorbed = Next();
        size += kHeaderSize + absorbed->size;
        Next()->previous = this;
        Poison(absorbed, kHeaderSize + sizeof(Links));
    }
};

namespace {

constexpr size_t kLargestRequest = INT32_MAX;

}  // namespace

BlockHeap::BlockHeap() {
    static_assert(sizeof(Block) == kHeaderSize && sizeof(Block::Links) <= kMinimumPayload);
    AddChunk(kChunkPayload);
}

void* BlockHeap::Allocate(size_t size) {
    if (size > kLargestRequest) return nullptr;
    const size_t payload = std::max((size + kAlignment - 1) & ~(kAlignment - 1), kMinimumPayload);
    Block* block = TakeBestFit(payload);
    if (block == nullptr && growthAllowed_ && AddChunk(std::max(payload, kChunkPayload))) {
        block = TakeBestFit(payload);
    }
    if (block == nullptr) return nullptr;

    if (const size_t spare = block->size - payload; spare >= kHeaderSize + kMinimumPayload) {
        block->size = static_cast<uint32_t>(payload);
        Block* const rest = block->Next();
        rest->Initialise(block, spare - kHeaderSize);
        rest->Next()->previous = rest;
        Insert(rest);
    }
    block->inUse = true;
    block->requested = static_cast<uint32_t>(size);
    Poison(block->Payload(), sizeof(Block::Links));
    Unpoison(block->Payload(), size);
    return block->Payload();
}

void* BlockHeap::AllocateWithHandler(size_t size) {
    void* block = Allocate(size);
    while (block == nullptr && newHandler_ != nullptr && newHandler_(size)) block = Allocate(size);
    return block;
}

void BlockHeap::Free(void* payload) {
    if (payload == nullptr) return;
    Block* block = static_cast<Block*>(payload) - 1;
    KZ_ASSERT(block->inUse);
    block->inUse = false;
    Poison(payload, block->size);
    if (!block->Next()->inUse) {
        Remove(block->Next());
        block->AbsorbNext();
    }
    if (block->previous != nullptr && !block->previous->inUse) {
        block = block->previous;
        Remove(block);
        block->AbsorbNext();
    }
    Insert(block);
}

size_t BlockHeap::RequestedSize(const void* block) {
    return (static_cast<const Block*>(block) - 1)->requested;
}

BlockHeap::NewHandler BlockHeap::SetNewHandler(NewHandler handler) {
    return std::exchange(newHandler_, handler);
}

BlockHeap::Totals BlockHeap::Statistics() const {
    Totals totals{.chunks = chunks_.size(), .blocks = chunks_.size()};
    for (Block* block : chunks_) {
        totals.chunkBytes -= kHeaderSize;
        for (; block->size != 0; block = block->Next()) {
            ++totals.blocks;
            totals.chunkBytes += kHeaderSize + block->size;
            ++(block->inUse ? totals.usedBlocks : totals.freeBlocks);
            (block->inUse ? totals.usedBytes : totals.freeBytes) += block->size;
            size_t& largest = block->inUse ? totals.largestUsed : totals.largestFree;
            largest = std::max<size_t>(largest, block->size);
        }
    }
    return totals;
}

void BlockHeap::ReleaseAll() {
    for (Block* chunk : chunks_) std::free(chunk);
    chunks_.clear();
    root_ = nullptr;
}

bool BlockHeap::AddChunk(size_t payload) {
    auto* const first = static_cast<Block*>(std::malloc(payload + 2 * kHeaderSize));
    if (first == nullptr) return false;
    chunks_.push_back(first);
    first->Initialise(nullptr, payload);
    first->Next()->Initialise(first, 0);
    first->Next()->inUse = true;
    Poison(first->Payload(), payload);
    Insert(first);
    return true;
}

// The tree ---------------------------------------------------------------------------------------

BlockHeap::Block* BlockHeap::TakeBestFit(size_t payload) {
    Block* best = nullptr;
    for (Block* node = root_; node != nullptr;) {
        if (node->size >= payload) best = node;
        if (node->size == payload) break;
        node = node->size > payload ? node->Tree().smaller : node->Tree().larger;
    }
    if (best == nullptr) return nullptr;
    if (best->Tree().sameSize != nullptr) best = best->Tree().sameSize;
    Remove(best);
    return best;
}

void BlockHeap::Insert(Block* block) {
    Unpoison(block->Payload(), sizeof(Block::Links));
    Block* parent = nullptr;
    Block** place = &root_;
    while (*place != nullptr && (*place)->size != block->size) {
        parent = *place;
        place = block->size < parent->size ? &parent->Tree().smaller : &parent->Tree().larger;
    }
    if (*place == nullptr) {
        block->Tree() = {.parent = parent};
        *place = block;
        return;
    }
    Block* const head = *place;
    Block* const successor = std::exchange(head->Tree().sameSize, block);
    block->Tree() = {.parent = head, .sameSize = successor};
    if (successor != nullptr) successor->Tree().parent = block;
}

void BlockHeap::Remove(Block* block) {
    Block::Links& links = block->Tree();
    if (links.parent != nullptr && links.parent->Tree().sameSize == block) {
        links.parent->Tree().sameSize = links.sameSize;
        if (links.sameSize != nullptr) links.sameSize->Tree().parent = links.parent;
        return;
    }
    if (links.sameSize == nullptr && (links.smaller == nullptr || links.larger == nullptr)) {
        return Replace(block, links.smaller ? links.smaller : links.larger);
    }

    Block* const heir = links.sameSize ? links.sameSize : DetachLargest(links.smaller);
    heir->Tree().smaller = links.smaller;
    heir->Tree().larger = links.larger;
    for (Block* child : {links.smaller, links.larger}) {
        if (child != nullptr) child->Tree().parent = heir;
    }
    Replace(block, heir);
}

// Takes the largest node, with its chain, out of a subtree.
BlockHeap::Block* BlockHeap::DetachLargest(Block* subtree) {
    while (subtree->Tree().larger != nullptr) subtree = subtree->Tree().larger;
    Replace(subtree, subtree->Tree().smaller);
    return subtree;
}

// Hooks `replacement`, which may be null, to the parent of `block`.
void BlockHeap::Replace(Block* block, Block* replacement) {
    Block* const parent = block->Tree().parent;
    if (replacement != nullptr) replacement->Tree().parent = parent;
    if (parent == nullptr) {
        root_ = replacement;
    } else if (parent->Tree().smaller == block) {
        parent->Tree().smaller = replacement;
    } else {
        parent->Tree().larger = replacement;
    }
}

}  // namespace kz
