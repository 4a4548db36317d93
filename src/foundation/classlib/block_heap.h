// The allocator behind the class library's objects: best fit from large chunks, with free
// neighbours merged at once. It grows chunk by chunk and never shrinks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kz {

class BlockHeap {
public:
    // Told the size that could not be had; answers whether to try again.
    using NewHandler = bool (*)(size_t size);

    struct Totals {
        size_t chunks = 0;
        size_t blocks = 0;  // the end marker of each chunk counts as one
        size_t chunkBytes = 0;
        size_t usedBlocks = 0;
        size_t usedBytes = 0;
        size_t largestUsed = 0;
        size_t freeBlocks = 0;
        size_t freeBytes = 0;
        size_t largestFree = 0;
    };

    static constexpr size_t kAlignment = 16;
    static constexpr size_t kHeaderSize = 16;
    static constexpr size_t kMinimumPayload = 32;
    static constexpr size_t kChunkPayload = 65536;

    BlockHeap();
    ~BlockHeap() { ReleaseAll(); }
    BlockHeap(const BlockHeap&) = delete;
    BlockHeap& operator=(const BlockHeap&) = delete;

    // Null when nothing fits and the heap cannot grow.
    [[nodiscard]] void* Allocate(size_t size);
    [[nodiscard]] void* AllocateWithHandler(size_t size);
    // Ignores null.
    void Free(void* block);
    static size_t RequestedSize(const void* block);

    // Returns the previous handler.
    NewHandler SetNewHandler(NewHandler handler);
    void SetGrowthAllowed(bool allowed) { growthAllowed_ = allowed; }
    bool IsGrowthAllowed() const { return growthAllowed_; }

    // Walks every block.
    Totals Statistics() const;

    // Gives every chunk back, whatever is still in it.
    void ReleaseAll();

private:
    struct Block;

    bool AddChunk(size_t payload);
    Block* TakeBestFit(size_t payload);
    void Insert(Block* block);
    void Remove(Block* block);
    Block* DetachLargest(Block* subtree);
    void Replace(Block* block, Block* replacement);

    std::vector<Block*> chunks_;  // the first block of each
    Block* root_ = nullptr;       // of the free blocks, ordered by size
    NewHandler newHandler_ = nullptr;
    bool growthAllowed_ = true;
};

}  // namespace kz
